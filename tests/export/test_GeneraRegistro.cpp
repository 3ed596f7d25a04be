// The communication's and the annual declaration's submission files.

#include "BaseFicheros.h"

#include "export/GeneraAnual.h"
#include "export/GeneraComunicacion.h"

namespace {

// Communication 5 has a full row, two materials and the statements 9 and 2. Communication 6 has
// only a tax id, notification province 14 and municipality 0, and the single statement 4. The
// statement rows carry ID_EXPEDIENTE 0 with the communication's id.
class GeneraComunicacionTest : public BaseFicheros {
protected:
    // Province 0 with municipality 7 on communication 5, and 14 with 0 on communication 6, show
    // that a zero code is written empty in either column. TX_NOMBRE holds an ampersand and double
    // quotes to test escaping.
    void SetUp() override {
        BaseFicheros::SetUp();
        cx->executeScript(
            "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, FH_COMUNICACION, LG_INICIO, LG_CESE, "
            "CD_TIPO_INDUSTRIA, TX_CIFNIF, TX_NOMBRE, TX_TVIA, CD_PROVINCIA, CD_PROVINCIA_NOT, "
            "CD_MUNICIPIO_NOT, "
            "NU_TECNICO, LG_FACTURACION) VALUES (5, '2024-03-05 00:00:00', 1, 2, 1, 'B12345674', 'Aceites & "
            "\"Olivos\"', 'CL', 41, 0, 7, '3', 1);"
            "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF, CD_PROVINCIA_NOT, "
            "CD_MUNICIPIO_NOT) VALUES "
            "(6, '12345678Z', 14, 0);"
            "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
            "VALUES (5, 7, 0, "
            "2.5);"
            "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
            "VALUES (5, 3, 1, "
            "4);"
            "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, "
            "ID_COMUNICACION) VALUES (1, 9, 0, 5);"
            "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, "
            "ID_COMUNICACION) VALUES (2, 2, 0, 5);"
            "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, "
            "ID_COMUNICACION) VALUES (3, 4, 0, 6);");
    }
};

// The name is CO, then TX_CIFNIF, then .XML.
TEST_F(GeneraComunicacionTest, WritesTheCommunicationItsMaterialsAndStatements) {
    const QString ruta = GenerarFicheroComunicacion(5, dirSalida.path());
    EXPECT_EQ(ruta, dirSalida.filePath("COB12345674.XML"));
    const DocumentoXML d = LeerDocumento(ruta);
    // Exactly these three sections, in this order.
    ASSERT_EQ(d.nombres(),
              QStringList({"VORND_COMUNICACIONES", "VORND_MAT_PROD_COMUNICADO", "VORNR_DECLARATIVAS_ANEXO"}));
    const FilaXML& c = d["VORND_COMUNICACIONES"].filas.at(0);
    EXPECT_EQ(c.nombres(), QStringList({"ID_COMUNICACION",
                                        "CD_TIPO_INDUSTRIA",
                                        "LG_INICIO",
                                        "LG_CESE",
                                        "TX_NOMBRE",
                                        "TX_CIFNIF",
                                        "TX_TVIA",
                                        "TX_NVIAC",
                                        "TX_NUMER",
                                        "TX_CNUMER",
                                        "TX_KMT",
                                        "TX_BLOQ",
                                        "TX_PORT",
                                        "TX_ESCA",
                                        "TX_PLAN",
                                        "TX_PUER",
                                        "CD_MUNICIPIO",
                                        "CD_PROVINCIA",
                                        "NU_POSTAL",
                                        "TX_TELEFONO",
                                        "TX_FAX",
                                        "TX_MAIL",
                                        "TX_ROTULO",
                                        "NU_ESTABLECIMIENTO",
                                        "TX_NOMBRE_REP",
                                        "TX_CIFNIF_REP",
                                        "TX_CARGO_REP",
                                        "TX_TVIA_NOT",
                                        "TX_NVIAC_NOT",
                                        "TX_NUMER_NOT",
                                        "TX_CNUMER_NOT",
                                        "TX_KMT_NOT",
                                        "TX_BLOQ_NOT",
                                        "TX_PORT_NOT",
                                        "TX_ESCA_NOT",
                                        "TX_PLAN_NOT",
                                        "TX_PUER_NOT",
                                        "CD_PROVINCIA_NOT",
                                        "CD_MUNICIPIO_NOT",
                                        "NU_POSTAL_NOT",
                                        "TX_TELEFONO_NOT",
                                        "TX_FAX_NOT",
                                        "TX_EMAIL_NOT",
                                        "FH_COMUNICACION",
                                        "CD_ACTIVIDAD",
                                        "NU_TECNICO",
                                        "NU_ADMINISTRATIVO",
                                        "NU_FIJOS",
                                        "NU_JORNALES_EVENTUALES",
                                        "LG_FACTURACION"}));
    // Read back, the name is intact; in the raw bytes, & and the double quotes are escaped as
    // &amp; and &quot;.
    EXPECT_EQ(c["TX_NOMBRE"], "Aceites & \"Olivos\"");
    EXPECT_TRUE(d.bytes.contains("<TX_NOMBRE>Aceites &amp; &quot;Olivos&quot;</TX_NOMBRE>"));
    // LG_CESE 2 is written as the number, not turned into True or False.
    EXPECT_EQ(c["LG_CESE"], "2");
    // A zero notification province is written empty, while municipality 7 is kept. FH_COMUNICACION
    // loses its time, and an unset TX_KMT is empty.
    EXPECT_EQ(c["CD_PROVINCIA_NOT"], "");
    EXPECT_EQ(c["CD_MUNICIPIO_NOT"], "7");
    EXPECT_EQ(c["FH_COMUNICACION"], "05/03/2024");
    EXPECT_EQ(c["TX_KMT"], "");

    const SeccionXML& m = d["VORND_MAT_PROD_COMUNICADO"];
    ASSERT_EQ(m.filas.size(), 2u);
    EXPECT_EQ(m.filas[0].nombres(), QStringList({"ID_COMUNICACION", "L_CONSUMO", "C_MATERIA", "N_CANTIDAD"}));
    // Each material is folded into one string such as M3=4, so the rows can be compared whatever
    // their order.
    QStringList materias = {m.filas[0]["L_CONSUMO"] + m.filas[0]["C_MATERIA"] + "=" + m.filas[0]["N_CANTIDAD"],
                            m.filas[1]["L_CONSUMO"] + m.filas[1]["C_MATERIA"] + "=" + m.filas[1]["N_CANTIDAD"]};
    materias.sort(); // ordered by the communication only
    // L_CONSUMO 1 is written as M and 0 as P, and the quantity 2.5 becomes 2,5.
    EXPECT_EQ(materias, QStringList({"M3=4", "P7=2,5"}));
    // Statements 9 and 2 come out in ascending order, and communication 6's statement 4 is not
    // included.
    EXPECT_EQ(Columna(d["VORNR_DECLARATIVAS_ANEXO"], "ID_DECLARATIVA"), QStringList({"2", "9"}));
    EXPECT_EQ(d["VORNR_DECLARATIVAS_ANEXO"].filas[0].nombres(), QStringList({"ID_COMUNICACION", "ID_DECLARATIVA"}));
}

TEST_F(GeneraComunicacionTest, WithoutMaterialsOrStatementsTheirSectionsAreEmpty) {
    int pasos = 0; // one per section and one for the saved file, for the window's progress bar
    const DocumentoXML d = LeerDocumento(GenerarFicheroComunicacion(6, dirSalida.path(), [&] { ++pasos; }));
    // Three sections plus the saved file give four calls, even though two of the sections have few
    // or no rows.
    EXPECT_EQ(pasos, 4);
    // Province 14 is kept and municipality 0 is written empty, the reverse of communication 5.
    EXPECT_EQ(d["VORND_COMUNICACIONES"].filas.at(0)["CD_PROVINCIA_NOT"], "14");
    EXPECT_EQ(d["VORND_COMUNICACIONES"].filas.at(0)["CD_MUNICIPIO_NOT"], "");
    // A communication with no materials still gets the element with an empty ROWSET.
    EXPECT_TRUE(d.bytes.contains(
        "<VORND_MAT_PROD_COMUNICADO>\r\n<ROWSET>\r\n</ROWSET>\r\n</VORND_MAT_PROD_COMUNICADO>"));
    // Its single statement, 4.
    EXPECT_EQ(d["VORNR_DECLARATIVAS_ANEXO"].filas.size(), 1u);
}

// Every call below must fail and leave no file anywhere under base.
TEST_F(GeneraComunicacionTest, BadEntriesAndNamesAreRefusedWithoutWritingAnything) {
    // A tax identifier that would lead the file out of the chosen folder.
    cx->executeScript("INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF) VALUES (7, '/../../x');"
                      "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF) VALUES (8, '..\\x');"
                      "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF) VALUES (9, NULL);"
                      "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF) VALUES (10, '  ');");
    // The output goes to base/salida, so a file that escaped one level up would still lie inside
    // base and be found by the final scan.
    QTemporaryDir base;
    const QString dentro = base.filePath("salida");
    ASSERT_TRUE(QDir().mkpath(dentro));
    const QString noGenerado = QStringLiteral("No se ha podido generar el fichero. Error: ");
    // An unknown id is reported on its own.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(99, dentro); }),
              noGenerado + QString::fromUtf8("No existe la comunicación 99."));
    // Tax ids with slash or backslash path parts give a name that is refused whole; the message
    // shows it with the CO prefix and the extension.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(7, dentro); }),
              noGenerado + QString::fromUtf8("El nombre de fichero «CO/../../x.XML» no es válido."));
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(8, dentro); }),
              noGenerado + QString::fromUtf8("El nombre de fichero «CO..\\x.XML» no es válido."));
    // A NULL tax id and an all-blank one give the same message, so blanks count as missing.
    for (int sinNif : {9, 10})
        EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(sinNif, dentro); }),
                  noGenerado + QString::fromUtf8("La comunicación %1 no tiene N.I.F./C.I.F. de la Industria. "
                                                 "Complételo y guarde la comunicación antes de generar su fichero.")
                                   .arg(sinNif));
    // An output folder that does not exist is refused, not created.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(5, base.filePath("no-existe")); }),
              noGenerado + QString::fromUtf8("No se encuentra la carpeta «%1».").arg(base.filePath("no-existe")));
    QStringList todo;
    // A recursive scan that includes hidden files; anything found is printed with the failure.
    for (QDirIterator it(base.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        todo << it.next();
    EXPECT_TRUE(todo.isEmpty()) << todo.join(' ').toStdString();
}

TEST_F(GeneraComunicacionTest, AConnectionThatCannotBeOpenedIsReported) {
    // Pointing the data folder at a path without a database makes the connection fail. This
    // message has no "Error: " part.
    gDatos->setDirectorio(dirSalida.filePath("sin-base"));
    // MensajeDe is given the call in a lambda, and the test compares the whole message it returns
    // against the expected text.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(5, dirSalida.path()); }),
              QString::fromUtf8(
                  "No se ha podido generar el fichero. Error al establecer la conexión a la base de datos."));
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

TEST_F(GeneraComunicacionTest, ADatabaseReplacedAtTheSamePathIsReadAfresh) {
    // A first successful run, so that a connection is kept before the database is replaced.
    ASSERT_FALSE(GenerarFicheroComunicacion(5, dirSalida.path()).isEmpty()); // the kept connection now exists
    // Another database takes the same path (the user restores a copy): communication 5 is gone there.
    gDatos->setConexion(nullptr);
    cx.reset();
    const QString ruta = dirBD.filePath(QStringLiteral("Vorn.mdb"));
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
    // The copy is given owner read and write permission before it is opened.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    cx = db::Connection::open(ruta, ClaveBaseDatos());
    gDatos->setConexion(cx);
    // Communication 5 is now reported missing, so the generator reads the replaced database, not
    // the earlier data.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroComunicacion(5, dirSalida.path()); }),
              QString::fromUtf8("No se ha podido generar el fichero. Error: No existe la comunicación 5."));
}

// Annual declaration 20 of the firm 01/00012 for the year 987.
class GeneraAnualTest : public BaseFicheros {
protected:
    // Declaration 20 is type 'A'. Industry 21 is type 'I' with its own request row, which lets the
    // tests show that only annual declarations are accepted and that 21's material is left out.
    // Declaration 20 has notification province 0, municipality 33 and T_FAX_NOTIF 957.
    void SetUp() override {
        BaseFicheros::SetUp();
        cx->executeScript(
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, C_PROV_KEV, C_NUM_KEV, "
            "T_EJERCICIO, NU_REGISTRO_ENV, C_PROVINCIA_NOTIF, C_MUNICIPIO_NOTIF, N_POSTAL_NOTIF, TX_NVIAC_NOT, "
            "T_FAX_NOTIF) VALUES (20, 'A', 'Bodega', 1, 12, 987, 45, 0, 33, 14001, 'Mayor', '957');"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (20);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO) VALUES (21, 'I');"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (21);");
    }
};

TEST_F(GeneraAnualTest, NameAndHeaderArePaddedAndAFileWithoutMaterialsStillHasItsHeader) {
    // The name is DA, the province padded to two digits and the number to five (0100012), an
    // underscore, then the year padded to four digits (0987).
    EXPECT_EQ(NombreFicheroAnual(20), "DA0100012_0987.XML");
    // There are no materials yet, so AnualTieneProductos is false.
    EXPECT_FALSE(AnualTieneProductos(20));
    const DocumentoXML d = LeerDocumento(GenerarFicheroAnual(20, dirSalida.path()));
    EXPECT_EQ(ficherosSalida(), QStringList({"DA0100012_0987.XML"}));
    ASSERT_EQ(d.nombres(),
              QStringList({"CABECERA", "VORN_INDUSTRIAS", "VORN_DECLARACION_ANUAL", "VORND_DECLARACION_ANUAL_ENV"}));
    const FilaXML& c = d["CABECERA"].filas.at(0);
    // MATRICULA is the same padded province and number, and both ENTRADA counts are 0 without
    // materials.
    EXPECT_EQ(c.nombres(), QStringList({"CI_EXPEDIENTE", "N_AGNO", "MATRICULA", "NU_REGISTRO_ENV", "ENTRADA_CONSUMO",
                                        "ENTRADA_PRODUCTO"}));
    EXPECT_EQ(c["N_AGNO"], "987");
    EXPECT_EQ(c["MATRICULA"], "0100012");
    EXPECT_EQ(c["NU_REGISTRO_ENV"], "45");
    EXPECT_EQ(c["ENTRADA_CONSUMO"], "0");
    EXPECT_EQ(c["ENTRADA_PRODUCTO"], "0");
    const FilaXML& n = d["VORN_INDUSTRIAS"].filas.at(0);
    // The notification columns are read from the *_NOTIF fields: T_FAX_NOTIF 957 is written as
    // T_FAX_NOT, and province 0 as empty.
    EXPECT_EQ(n.nombres(), QStringList({"CI_EXPEDIENTE", "C_PROVINCIA_NOT", "C_MUNICIPIO_NOT", "N_POSTAL_NOT",
                                        "T_TELEFONO_NOT", "T_FAX_NOT", "TX_TVIA_NOT", "TX_NVIAC_NOT", "TX_NUMER_NOT",
                                        "TX_CNUMER_NOT", "TX_KMT_NOT", "TX_BLOQ_NOT", "TX_PORT_NOT", "TX_ESCA_NOT",
                                        "TX_PLAN_NOT", "TX_PUER_NOT"}));
    EXPECT_EQ(n["C_PROVINCIA_NOT"], "");
    EXPECT_EQ(n["C_MUNICIPIO_NOT"], "33");
    EXPECT_EQ(n["N_POSTAL_NOT"], "14001");
    EXPECT_EQ(n["T_FAX_NOT"], "957");
    EXPECT_EQ(n["TX_NVIAC_NOT"], "Mayor");
    // Both detail sections are still present, just without rows.
    EXPECT_TRUE(d["VORN_DECLARACION_ANUAL"].filas.empty());
    EXPECT_TRUE(d["VORND_DECLARACION_ANUAL_ENV"].filas.empty());
}

// Declaration 20 gets three materials and one packed product; industry 21's material 6 must not
// appear.
TEST_F(GeneraAnualTest, MaterialsAndPackedProductsCarryTheYear) {
    cx->executeScript(
        "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (20, 3, "
        "1, 1.5);"
        "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (20, 4, "
        "1, 2);"
        "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (20, 5, "
        "0, 3);"
        "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (21, 6, "
        "0, 9);"
        "INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, TX_MARCA, TX_ENVASE, "
        "TX_MEDIDA, NU_CAPACIDAD, NU_CANTIDAD) VALUES (20, 1, 2, 'La Marca', 'Botella', 'l', 0.75, 1200);");
    EXPECT_TRUE(AnualTieneProductos(20));
    const DocumentoXML d = LeerDocumento(GenerarFicheroAnual(20, dirSalida.path()));
    // ENTRADA_CONSUMO 2 matches the two rows with L_CONSUMO 1.
    EXPECT_EQ(d["CABECERA"].filas.at(0)["ENTRADA_CONSUMO"], "2");
    EXPECT_EQ(d["CABECERA"].filas.at(0)["ENTRADA_PRODUCTO"], "1");
    const SeccionXML& m = d["VORN_DECLARACION_ANUAL"];
    // Three rows: industry 21's material is excluded.
    ASSERT_EQ(m.filas.size(), 3u);
    EXPECT_EQ(m.filas[0].nombres(),
              QStringList({"CI_EXPEDIENTE", "N_AGNO", "C_MATERIA", "N_CANTIDAD", "L_CONSUMO"}));
    QStringList materias;
    for (const FilaXML& f : m.filas)
        materias << f["N_AGNO"] + " " + f["L_CONSUMO"] + f["C_MATERIA"] + "=" + f["N_CANTIDAD"];
    materias.sort();
    EXPECT_EQ(materias, QStringList({"987 M3=1,5", "987 M4=2", "987 P5=3"}));
    const FilaXML& e = d["VORND_DECLARACION_ANUAL_ENV"].filas.at(0);
    EXPECT_EQ(e.nombres(), QStringList({"CI_EXPEDIENTE", "NU_AGNO", "ID_PRODUCTO", "TX_MARCA", "TX_ENVASE",
                                        "NU_CAPACIDAD", "TX_MEDIDA", "ID_SUBPRODUCTO", "NU_PRODUCCION"}));
    // The packed product carries the year as NU_AGNO. Its NU_CANTIDAD 1200 is written as
    // NU_PRODUCCION, and the capacity 0.75 as 0,75.
    EXPECT_EQ(e["NU_AGNO"], "987");
    EXPECT_EQ(e["NU_CAPACIDAD"], "0,75");
    EXPECT_EQ(e["NU_PRODUCCION"], "1200");
}

TEST_F(GeneraAnualTest, OnlyAnnualDeclarationsAreWritten) {
    const QString noGenerado = QStringLiteral("No se ha podido generar el fichero. Error: ");
    // A non-annual entry (21, type 'I') and an unknown one (99) give the same "does not exist"
    // message, and no file is written.
    for (int n : {21, 99})
        EXPECT_EQ(MensajeDe([&] { GenerarFicheroAnual(n, dirSalida.path()); }),
                  noGenerado + QString::fromUtf8("No existe la declaración anual %1.").arg(n));
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

} // namespace
