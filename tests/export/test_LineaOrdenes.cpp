// "vorn generar ...": the built program run as a child process without any display, and its entry
// routine called directly for the failures.

#include "BaseFicheros.h"

#include "../support/ProgramaVorn.h"
#include "app/clave/DatosLineaOrdenes.h"
#include "export/GeneraAnual.h"
#include "export/GeneracionFicheros.h"
#include "export/LineaOrdenes.h"

#include <QTextStream>

namespace {

class LineaOrdenesTest : public BaseFicheros {
protected:
    void SetUp() override {
        BaseFicheros::SetUp();
        // Expedient 10 is a request with CIF, province 41 and number 123. Its declaration 11
        // points back to it, and both write FSD4100123.XML. Communications 5 and 6 share one CIF.
        // Annual 20 (14/7) has one packed product, and annual 21 (14/8) has none. Production 12
        // and stock 4 belong to winery 11/00012.
        cx->executeScript(
            // A declaration (11) and its request (10).
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, "
            "C_PROV_KEV, "
            "C_NUM_KEV) VALUES (10, 'I', 11, 'B12345674', 41, 123);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA) VALUES (11, 'D', "
            "10);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (10);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (11);"
            "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (10, 21);"
            // A communication, and a later one of the same firm: its file has the same name.
            "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF) VALUES (5, '12345678Z');"
            "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF) VALUES (6, '12345678Z');"
            // Annual declarations, 20 with packed products and 21 without.
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, C_PROV_KEV, C_NUM_KEV, "
            "T_EJERCICIO) VALUES "
            "(20, 'A', 14, 7, 2023);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (20);"
            "INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, NU_CANTIDAD) VALUES (20, 1, 5);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, C_PROV_KEV, C_NUM_KEV, "
            "T_EJERCICIO) VALUES "
            "(21, 'A', 14, 8, 2023);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (21);"
            // A production declaration with one Anexo III line and a stock declaration, of winery 11/00012.
            "INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, CD_MUNICIPIO, "
            "LG_BODEGA, "
            "NU_INDUSTRIAS, NU_POSTAL) VALUES (3, 11, 12, 20, 1, 1, 11400);"
            "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB, TX_CIFNIF, NU_CAMP, TX_LUGAR) "
            "VALUES "
            "(12, 3, '12345678Z', 2023, 'Jerez');"
            "INSERT INTO VORND_DECL_PROD_3A (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO) VALUES (1, 12, 41);"
            "INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, "
            "NU_SECUENCIAL, "
            "ID_CODPROD, NU_HLTINTO, ID_TIPO_PRODUCTO_B, TX_PROVEEDOR, TX_CIFNIF, CD_PROVINCIA) VALUES (1, "
            "12, 41, 1, "
            "1, 5, 50, 'O''Brien', 'A1111111A', '11');"
            "INSERT INTO VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS, ID_NIDPB, TX_CIFNIF, NU_CAMP) VALUES (4, "
            "3, "
            "'12345678Z', 2006);");
        TearDown(); // the program opens the file on its own
    }

    // "vorn generar ..." run by the built program.
    static ResultadoVorn vorn(const QStringList& argumentos, const QString& carpetaAplicacion = {}) {
        // Puts "generar" in front of the arguments. The application folder is passed on to
        // EjecutarVorn as given.
        return EjecutarVorn(QStringList{QStringLiteral("generar")} + argumentos, carpetaAplicacion);
    }

    // The same, through the entry routine in this process.
    static ResultadoVorn generar(const QStringList& argumentos) {
        ResultadoVorn r;
        // Both streams write into the result's strings, so the test reads what the entry routine
        // printed.
        QTextStream salida(&r.salida), errores(&r.errores);
        // The list starts with the program name, as a process's argument list does. No application
        // folder is given.
        r.codigo =
            EjecutarLineaOrdenes(QStringList{QStringLiteral("vorn"), QStringLiteral("generar")} + argumentos,
                                 QString(), salida, errores);
        return r;
    }
};

TEST_F(LineaOrdenesTest, WritesEachFileUnderItsFixedNameReplacingAnOldOne) {
    // An old file under a name the run will use, with contents that are not XML.
    QFile viejo(dirSalida.filePath("CO12345678Z.XML"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    struct Caso {
        QStringList argumentos;
        QString fichero;
        QString primeraSeccion;
    };
    // Declaration 11 and its request 10 both write FSD4100123.XML, so the second case replaces the
    // first case's file.
    const std::vector<Caso> casos = {
        {{"declaracion", "11"}, "FSD4100123.XML", "VORN_REGISTROS"},
        {{"declaracion", "10"}, "FSD4100123.XML", "VORN_REGISTROS"},
        {{"comunicacion", "5"}, "CO12345678Z.XML", "VORND_COMUNICACIONES"},
        {{"anual", "20"}, "DA1400007_2023.XML", "CABECERA"},
        {{"anual", "21", "--sin-productos"}, "DA1400008_2023.XML", "CABECERA"},
        {{"produccion", "12"}, "EP12345678Z_1100012_2023.XML", "VORND_DECL_PRODUCCION"},
        {{"existencias", "4"}, "EB12345678Z_1100012_2006.XML", "VORND_DECL_EXISTENCIAS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const ResultadoVorn r =
            vorn(c.argumentos + QStringList{"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()});
        EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
        // The program prints only the written path, with native separators and a newline.
        EXPECT_EQ(r.salida, QDir::toNativeSeparators(dirSalida.filePath(c.fichero)) + "\n");
        EXPECT_TRUE(r.errores.isEmpty()) << r.errores.toStdString();
        // Reading the file as XML shows that the old "viejo" contents were replaced.
        const DocumentoXML d = LeerDocumento(dirSalida.filePath(c.fichero));
        ASSERT_FALSE(d.secciones.empty());
        EXPECT_EQ(d.secciones.front().nombre, c.primeraSeccion);
    }
    // Seven cases leave six files, because two of them share a name.
    EXPECT_EQ(ficherosSalida(), QStringList({"CO12345678Z.XML", "DA1400007_2023.XML", "DA1400008_2023.XML",
                                             "EB12345678Z_1100012_2006.XML", "EP12345678Z_1100012_2023.XML",
                                             "FSD4100123.XML"}));
}

TEST_F(LineaOrdenesTest, TheDatabaseDefaultsToTheApplicationFolder) {
    QTemporaryDir vacia;
    ASSERT_TRUE(vacia.isValid());
    struct Caso {
        QStringList antes; // the program's options, before the command
        QString entorno;   // VORN_CARPETA_APLICACION
    };
    // In the first case only the environment variable gives the folder, and in the second only the
    // option does. In the third, the "=" form of the option is used while the environment points
    // to an empty folder. No case passes --base-datos.
    const std::vector<Caso> casos = {
        {{}, dirBD.path()},
        {{"--carpeta-aplicacion", dirBD.path()}, {}},
        {{"--carpeta-aplicacion=" + dirBD.path()}, vacia.path()}, // the option wins
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes.join(' ').toStdString() + " / " + c.entorno.toStdString());
        // Deleted first, so each case has to write the file again.
        QFile::remove(dirSalida.filePath("CO12345678Z.XML"));
        // The application folder option goes before "generar". The second argument is the
        // environment value for the child process.
        const ResultadoVorn r = EjecutarVorn(
            c.antes + QStringList{"generar", "comunicacion", "5", "--carpeta=" + dirSalida.path()},
            c.entorno);
        EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
        EXPECT_EQ(ficherosSalida(), QStringList({"CO12345678Z.XML"}));
    }
}

// What the program prints reaches the right stream with the right status.
TEST_F(LineaOrdenesTest, TheProgramPrintsFailuresOnStandardError) {
    const QStringList destino = {"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()};
    // An entry that does not exist gives status 1, a message on standard error and nothing on
    // standard output.
    ResultadoVorn r = vorn(QStringList{"comunicacion", "99"} + destino);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, QString::fromUtf8(
                             "No se ha podido generar el fichero. Error: No existe la comunicación 99.\n"));
    EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();

    // An unknown kind of file gives status 2, followed by the command's usage text.
    r = vorn(QStringList{"solicitud", "5"} + destino);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.errores, QString::fromUtf8("Tipo de fichero desconocido: «solicitud». Debe ser declaracion, "
                                           "comunicacion, anual, produccion o existencias.\n") +
                             UsoGenerar());
    EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

TEST_F(LineaOrdenesTest, FailuresPrintTheMessageAndWriteNothing) {
    const QStringList destino = {"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()};
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString mensaje;
    };
    // Status 1 marks failures while generating: annual 21 without --sin-productos, missing
    // entries, a folder without a database and a missing output folder. Status 2 marks arguments
    // that cannot be read.
    const std::vector<Caso> casos = {
        {QStringList{"anual", "21"} + destino, 1, PreguntaAnualSinProductos()},
        {QStringList{"anual", "99"} + destino, 1,
         QString::fromUtf8("No se ha podido generar el fichero. Error: No existe la declaración anual 99.")},
        {QStringList{"comunicacion", "99"} + destino, 1,
         QString::fromUtf8("No se ha podido generar el fichero. Error: No existe la comunicación 99.")},
        {QStringList{"declaracion", "5"} + destino, 1,
         QString::fromUtf8("No se ha podido generar el fichero. Error: No existe el expediente 5.")},
        {QStringList{"produccion", "5"} + destino, 1,
         QString::fromUtf8(
             "No se ha podido generar el fichero. Error: No existe la declaración de producción 5.")},
        {QStringList{"existencias", "5"} + destino, 1,
         QString::fromUtf8(
             "No se ha podido generar el fichero. Error: No existe la declaración de existencias 5.")},
        {{"comunicacion", "5", "--carpeta", dirSalida.path(), "--base-datos", dirSalida.path()},
         1,
         QString::fromUtf8("No hay ninguna base de datos en")},
        {{"comunicacion", "5", "--carpeta", dirSalida.filePath("falta"), "--base-datos", dirBD.path()},
         1,
         QString::fromUtf8("No se ha podido generar el fichero. Error: No se encuentra la carpeta «%1».")
             .arg(dirSalida.filePath("falta"))},
        {QStringList{"solicitud", "5"} + destino, 2,
         QString::fromUtf8("Tipo de fichero desconocido: «solicitud».")},
        {QStringList{"comunicacion", "cinco"} + destino, 2,
         QString::fromUtf8("El número de entrada «cinco» no es válido.")},
        {QStringList{"comunicacion", "0"} + destino, 2,
         QString::fromUtf8("El número de entrada «0» no es válido.")},
        {{"comunicacion", "5", "--base-datos", dirBD.path()},
         2,
         QString::fromUtf8("Falta la carpeta de destino (--carpeta CARPETA).")},
        {QStringList{"comunicacion", "5", "--todo"} + destino, 2,
         QString::fromUtf8("Opción desconocida: «--todo».")},
        {{"comunicacion", "5", "--carpeta"}, 2, QString::fromUtf8("Falta el valor de la opción --carpeta.")},
        {QStringList{"comunicacion"} + destino, 2,
         QString::fromUtf8("Indique el tipo de fichero y el número de la entrada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        // Runs in this process, so each case gets the same fixture state.
        const ResultadoVorn r = generar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo);
        // Only the start is compared, because some messages go on with a path or the usage text.
        EXPECT_TRUE(r.errores.startsWith(c.mensaje)) << r.errores.toStdString();
        // Unreadable arguments come with the command's help, the program's messages without.
        EXPECT_EQ(r.errores.endsWith(UsoGenerar()), c.codigo == 2) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
        // No case, whatever its status, leaves a file behind.
        EXPECT_TRUE(ficherosSalida().isEmpty());
    }
}

// A batch writes what it can: one line per entry, the failures named by their entry and on one
// line each, status 1 when any failed.
TEST_F(LineaOrdenesTest, ABatchWritesEveryEntryItCanAndNamesEachFailure) {
    const QStringList destino = {"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()};
    // Entry 20 can be written, 99 does not exist, and 21 has no products without the option.
    const ResultadoVorn r = vorn(QStringList{"anual", "20", "99", "21"} + destino);
    // Status 1 because two entries failed, although entry 20 was written.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.salida, QDir::toNativeSeparators(dirSalida.filePath("DA1400007_2023.XML")) + "\n");
    // Each failure line is prefixed with its kind and number. In a batch, 21's question is
    // followed by the hint about --sin-productos.
    EXPECT_EQ(r.errores,
              QString::fromUtf8("anual 99: No se ha podido generar el fichero. Error: No existe la declaración anual 99.\n"
                                "anual 21: ") +
                  PreguntaAnualSinProductos() +
                  QString::fromUtf8(" Para generarlo sin productos, añada la opción --sin-productos.\n"));
    EXPECT_EQ(ficherosSalida(), QStringList({"DA1400007_2023.XML"}));
    // Parsing the file shows it was written whole.
    LeerDocumento(dirSalida.filePath("DA1400007_2023.XML"));
}

// A batch puts its files in place together: one that cannot take its target's place fails on its
// own line, the others are whole, and no temporary file is left beside them.
TEST_F(LineaOrdenesTest, ABatchPutsItsFilesInPlaceTogetherAndLeavesNoTemporaryFile) {
    // A folder with entry 20's target name, so that file cannot be put in place.
    ASSERT_TRUE(QDir(dirSalida.path()).mkdir("DA1400007_2023.XML")); // a file cannot replace a folder
    const QStringList destino = {"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()};
    const ResultadoVorn a = generar(QStringList{"anual", "20", "21", "--sin-productos"} + destino);
    EXPECT_EQ(a.codigo, 1);
    EXPECT_EQ(a.salida, QDir::toNativeSeparators(dirSalida.filePath("DA1400008_2023.XML")) + "\n");
    EXPECT_TRUE(a.errores.startsWith(
        QString::fromUtf8("anual 20: No se ha podido generar el fichero. Error: Error de acceso a la ruta o el archivo: ") +
        dirSalida.filePath("DA1400007_2023.XML")))
        << a.errores.toStdString();
    // Only entry 20 fails, on a single line.
    EXPECT_EQ(a.errores.count('\n'), 1);
    EXPECT_EQ(ficherosSalida(), QStringList({"DA1400008_2023.XML"}));
    // The folder is left as it was.
    EXPECT_TRUE(QFileInfo(dirSalida.filePath("DA1400007_2023.XML")).isDir());
    LeerDocumento(dirSalida.filePath("DA1400008_2023.XML"));
}

TEST_F(LineaOrdenesTest, AllEntriesOfAKind) {
    const QStringList destino = {"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()};
    // --todas takes both annual entries in order, and --sin-productos lets 21 through.
    ResultadoVorn r = generar(QStringList{"anual", "--todas", "--sin-productos"} + destino);
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QDir::toNativeSeparators(dirSalida.filePath("DA1400007_2023.XML")) + "\n" +
                            QDir::toNativeSeparators(dirSalida.filePath("DA1400008_2023.XML")) + "\n");
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.toStdString();

    // Two communications of one firm share the file's name: the second must not replace the first.
    r = generar(QStringList{"comunicacion", "--todas"} + destino);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.salida, QDir::toNativeSeparators(dirSalida.filePath("CO12345678Z.XML")) + "\n");
    EXPECT_TRUE(r.errores.startsWith(QString::fromUtf8("comunicacion 6: No se ha podido generar el fichero. Error: "
                                                       "Otra entrada ya ha escrito el fichero")))
        << r.errores.toStdString();
    // The file keeps entry 5's data.
    EXPECT_EQ(LeerDocumento(dirSalida.filePath("CO12345678Z.XML"))["VORND_COMUNICACIONES"].filas.at(0)["ID_COMUNICACION"],
              "5");
}

TEST_F(LineaOrdenesTest, UnreadableBatchesAreRefusedBeforeWritingAnything) {
    const QStringList destino = {"--carpeta", dirSalida.path(), "--base-datos", dirBD.path()};
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString mensaje;
    };
    // Repeats are detected by value, so "05" counts as 5. A non-number or a negative number is
    // refused. Numbers cannot be combined with --todas. --todas still needs --carpeta. A missing
    // folder fails with status 1.
    const std::vector<Caso> casos = {
        {QStringList{"comunicacion", "5", "5"} + destino, 2, QString::fromUtf8("El número de entrada «5» está repetido.")},
        {QStringList{"comunicacion", "5", "05"} + destino, 2, QString::fromUtf8("El número de entrada «05» está repetido.")},
        {QStringList{"comunicacion", "5", "x", "6"} + destino, 2, QString::fromUtf8("El número de entrada «x» no es válido.")},
        {QStringList{"comunicacion", "5", "-6"} + destino, 2, QString::fromUtf8("El número de entrada «-6» no es válido.")},
        {QStringList{"comunicacion", "--todas", "5"} + destino, 2,
         QString::fromUtf8("Indique los números de las entradas o la opción --todas, no las dos cosas.")},
        {{"comunicacion", "--todas", "--base-datos", dirBD.path()}, 2,
         QString::fromUtf8("Falta la carpeta de destino (--carpeta CARPETA).")},
        // A folder that is not there fails once for the whole batch.
        {{"comunicacion", "5", "6", "--carpeta", dirSalida.filePath("falta"), "--base-datos", dirBD.path()},
         1,
         QString::fromUtf8("No se ha podido generar el fichero. Error: No se encuentra la carpeta «%1».\n")
             .arg(dirSalida.filePath("falta"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const ResultadoVorn r = generar(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(r.errores.startsWith(c.mensaje)) << r.errores.toStdString();
        // With status 1 the whole of standard error is that one line, so the missing folder is not
        // reported once per entry.
        if (c.codigo == 1) {
            EXPECT_EQ(r.errores, c.mensaje);
        }
        EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
        // No case writes a file, not even for the entries that could have been generated.
        EXPECT_TRUE(ficherosSalida().isEmpty());
    }
}

// The files of a command are written through the connection it opened: the key is derived once.
TEST_F(LineaOrdenesTest, TheFilesUseTheCommandsOwnConnection) {
    // Opens the database folder, with an empty second argument.
    DatosLineaOrdenes datos(dirBD.path(), {});
    // The connection used for files is the same object that datos holds, not a second one.
    EXPECT_EQ(AbrirConexionFichero().get(), &datos.conexion());
}

} // namespace
