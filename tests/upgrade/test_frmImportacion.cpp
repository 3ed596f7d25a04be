/*
 * Tests the window that imports master tables from a ZIP archive of tab-separated text files into
 * the application database. Each test gets a temporary application folder holding a writable copy
 * of VORN_NEW.MDB, global data objects bound to that connection, one earlier VERSIONES row and a
 * snapshot of the tables. A scoped fake user interaction answers file dialogs and records messages
 * and opened files. Tests build archives with testzip, open the window through Abrir, which waits
 * for the reloj1 timer to stop, then check the tables, the log text and colours, the buttons, the
 * filed archive and the load record.
 */
#include "../support/TestZip.h"
#include "app/ComandosMenu.h"
#include "app/Globales.h"
#include "app/frmAcercaDe.h"
#include "app/shell/ComandosPrograma.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "export/cXMLExport.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"
#include "upgrade/DocumentoRTF.h"
#include "upgrade/frmImportacion.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Kind = ui::FakeUserInteraction::Kind;

// Title the open-file dialog must carry; expectOpenFile answers only a dialog with this title.
const QString kTitulo = QStringLiteral("Seleccione el fichero de actualización.");
// Closing message when every table loaded; kRevise below is shown instead as soon as any table or
// the whole archive fails.
const QString kBien = QStringLiteral("Tareas solicitadas finalizadas. Importación realizada correctamente.");
const QString kRevise =
    QStringLiteral("Tareas solicitadas finalizadas. Revise la información sobre las operaciones "
                   "para comprobar el error ocurrido en las mismas.");
// Line of 32 underscores that the log writes before each table's result line.
const QString kRaya = QString(32, '_');

// Gives the archives one byte per character, as in ISO-8859-1 text, so that "más" is three bytes
// rather than four.
QByteArray latin1(const char* utf8) {
    return QString::fromUtf8(utf8).toLatin1();
}

// Three master tables of the installed design, with their new contents.
const testzip::Entry kSectores{"LOVA_SECTORES.txt", latin1("98\tSector nuevo\r\n99\tOtro más\r\n")};
// Lines have three tab-separated fields; the table's earlier rows are expected to be replaced by
// the archive's rows.
const testzip::Entry kCamaras{"VORN_TIPOS_CAMARA.txt", latin1("7\tDepósito\tl\r\n")};
// VORN_MATERIAS is never in a good archive except here, so tests can check it stays as it was.
const testzip::Entry kMaterias{"VORN_MATERIAS.txt", latin1("1\tUva\tkg\r\n2\tMosto\tl\r\n")};
// The third line has one field too many.
const testzip::Entry kMateriasMal{"VORN_MATERIAS.txt",
                                  latin1("1\tUva\tkg\r\n2\tMosto\tl\r\n3\tVino\tl\tde más\r\n")};

// Fixture shared by every test below except DocumentoRTF; all state is rebuilt per test.
class ImportacionTest : public ::testing::Test {
protected:
    // The application folder is set first, because the window looks there for archives and files
    // loads under it.
    void SetUp() override {
        EstablecerDirectorioAplicacion(app.path());
        const QString ruta = app.filePath("Vorn.mdb");
        // Fails the test at once if the installed database cannot be copied, since every later
        // step needs it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // The copy is made writable owner-only, so the import can write to it whatever permissions
        // the source file had.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataComun = std::make_unique<cDataComun>();
        // An earlier load record, so tests can tell whether VERSIONES was replaced or left alone.
        cx->executeNative("INSERT INTO VERSIONES VALUES ('01/02/2023 10:00:00', 'KEVACT_ANTERIOR.zip')");
        // Snapshot taken after that insert, so antes[3] includes the earlier record.
        antes = Tablas();
    }
    // Globals are released in the reverse order of SetUp, and the folder is cleared so no later
    // test sees this one's.
    void TearDown() override {
        gDataComun.reset();
        gDatos.reset();
        EstablecerDirectorioAplicacion({});
    }

    // By default the archive goes in the application folder, where the window looks for KEVACT
    // archives by itself; another folder makes it reachable only through the dialog.
    QString Zip(const QString& nombre, const std::vector<testzip::Entry>& miembros,
                const QString& carpeta = {}) {
        const QString ruta = QDir(carpeta.isEmpty() ? app.path() : carpeta).filePath(nombre);
        testzip::write(ruta, miembros);
        return ruta;
    }
    // Flattens a result set: cells joined with '|', rows with ';'. Rows 98 "Sector nuevo" and 99
    // "Otro más" give "98|Sector nuevo;99|Otro más"; no rows give an empty string.
    QString Valores(const std::string& sql) {
        const db::Recordset r = cx->queryNative(sql);
        QStringList filas;
        for (int i = 0; i < r.RecordCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < r.fieldCount(); ++c)
                celdas << r.at(i, c).str();
            filas << celdas.join('|');
        }
        return filas.join(';');
    }
    // The three tables the archives replace, and the load record.
    QStringList Tablas() {
        return {Valores("SELECT * FROM LOVA_SECTORES ORDER BY 1"),
                Valores("SELECT * FROM VORN_TIPOS_CAMARA ORDER BY 1"),
                Valores("SELECT * FROM VORN_MATERIAS ORDER BY 1"), Versiones()};
    }
    // Not ordered, so it is meant for checks where VERSIONES holds one row.
    QString Versiones() { return Valores("SELECT * FROM VERSIONES"); }

    // Loads the window and lets reloj1 run the import; it has finished once the timer is off.
    std::unique_ptr<frmImportacion> Abrir(const zipfile::Limits& limites = {}) {
        // Limits and clock are set before Cargar because Cargar already chooses the archive and
        // arms the timer.
        auto f = std::make_unique<frmImportacion>();
        f->EstablecerLimites(limites);
        // The lambda reads the fixture's reloj member on each call, so a test that moves reloj
        // between loads changes the date recorded by the next one.
        f->EstablecerReloj([this] { return reloj; });
        f->Cargar();
        // This local reloj is the window's timer and hides the fixture's clock member within the
        // rest of this function.
        auto* reloj = f->findChild<QTimer*>("reloj1");
        EXPECT_EQ(reloj->interval(), 200);
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
        // returns a value; a hang is reported and the window is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reloj->isActive(); }, 20000)) << "the import never ended";
        return f;
    }
    static QString Log(const frmImportacion& f) {
        return f.findChild<QTextEdit*>("txtProgresoImportacion")->toPlainText();
    }
    static QString Texto(const frmImportacion& f, const char* etiqueta) {
        return f.findChild<QLabel*>(QString::fromLatin1(etiqueta))->text();
    }
    // Three letters for load, start and save, with '-' for a disabled button; "C-G" means the
    // import is over and only loading another archive and saving the result remain.
    static QString Botones(const frmImportacion& f) {
        QString s;
        s += f.findChild<QToolButton*>("btnCargarFichero")->isEnabled() ? 'C' : '-';
        s += f.findChild<QPushButton*>("btnComenzar")->isEnabled() ? 'I' : '-';
        s += f.findChild<QPushButton*>("btnGuardarResultado")->isEnabled() ? 'G' : '-';
        return s;
    }
    // Colour and weight of the first occurrence of a text in the log.
    static QString Formato(const frmImportacion& f, const QString& texto) {
        QTextDocument* d = f.findChild<QTextEdit*>("txtProgresoImportacion")->document();
        // Only the first occurrence is examined, so callers pass text that is unique in the log or
        // whose first occurrence is the one meant.
        const qsizetype en = d->toPlainText().indexOf(texto);
        if (en < 0)
            return "<no está>";
        QTextCursor c(d);
        // A cursor's character format is that of the character before its position, so en + 1
        // reads the first character of the text itself.
        c.setPosition(int(en + 1));
        const QTextCharFormat cf = c.charFormat();
        // Text with no foreground brush yields an invalid QColor, whose components read as 0, so
        // default black text gives "0,0,0".
        const QColor color = cf.foreground().style() == Qt::NoBrush ? QColor() : cf.foreground().color();
        return QStringLiteral("%1,%2,%3%4")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(cf.fontWeight() >= QFont::Bold ? " negrita" : "");
    }
    // Folder inside the application folder where successfully imported archives are moved.
    QString Cargados(const QString& nombre) const { return app.filePath("ZIP CARGADOS/" + nombre); }

    QTemporaryDir app;
    // Fixed clock, so the load record reads "25/03/2024 14:05:09" and saved result names are
    // predictable.
    QDateTime reloj{QDate(2024, 3, 25), QTime(14, 5, 9)};
    std::shared_ptr<db::Connection> cx;
    QStringList antes;
    // Fake user interaction installed for this fixture's lifetime; tests queue dialog answers on
    // it and read back what was shown.
    ui::ScopedFakeInteraction fake;
};

TEST_F(ImportacionTest, TheOneKevactArchiveIsImportedWithoutAQuestionFiledAndRecorded) {
    // The one KEVACT archive in the application folder is chosen without opening the dialog.
    const QString zip = Zip("kevact_2024_03.zip", {kSectores, kCamaras});
    const auto f = Abrir();

    EXPECT_EQ(fake->count(Kind::OpenFile), 0);
    EXPECT_EQ(fake->programMessages(), QStringList{kBien});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Actualizaciones de datos básicos.");
    EXPECT_EQ(Texto(*f, "lblNombreDelArchivo"), QDir::toNativeSeparators(zip));
    EXPECT_EQ(Texto(*f, "lblArchivoActivo"), "Las operaciones solicitadas finalizaron.");
    EXPECT_EQ(Botones(*f), "C-G");
    const auto* barra = f->findChild<QProgressBar*>("bProgreso");
    // Two members, two steps: the bar ends full at 2 of 2.
    EXPECT_EQ(barra->value(), 2);
    EXPECT_EQ(barra->maximum(), 2);

    const QStringList ahora = Tablas();
    EXPECT_EQ(ahora[0], "98|Sector nuevo;99|Otro más");
    EXPECT_EQ(ahora[1], "7|Depósito|l");
    EXPECT_EQ(ahora[2], antes[2]) << "a table the archive does not name is left alone";

    // Member names are listed and reported upper-cased, whatever their case in the archive.
    EXPECT_EQ(Log(*f), "EL FICHERO CONTIENE LOS SIGUIENTES ARCHIVOS:\n\n"
                       "LOVA_SECTORES.TXT\nVORN_TIPOS_CAMARA.TXT\n\n" +
                           kRaya + "\nTABLA LOVA_SECTORES.TXT.- CORRECTO\n" + kRaya +
                           "\nTABLA VORN_TIPOS_CAMARA.TXT.- CORRECTO\n"
                           "\nImportación correcta.\n");
    EXPECT_EQ(Formato(*f, "EL FICHERO CONTIENE"), "128,128,255 negrita");
    EXPECT_EQ(Formato(*f, "CORRECTO\n"), "0,128,0 negrita");
    EXPECT_EQ(Formato(*f, "Importación correcta."), "0,0,128 negrita");
    EXPECT_EQ(Formato(*f, "TABLA LOVA"), "0,0,0");

    // Filed away, so it is not offered again, and recorded as the one load.
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_TRUE(QFile::exists(Cargados("kevact_2024_03.zip")));
    // The earlier row from SetUp is gone: VERSIONES holds exactly this load.
    const db::Recordset r = cx->queryNative("SELECT ultima_carga, nombreZIP FROM VERSIONES");
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.at(0, 1).str(), "kevact_2024_03.zip");
    // Date as dd/mm/yyyy, optionally followed by the time, since the check reads the record back
    // as text.
    EXPECT_TRUE(
        QRegularExpression(R"(^\d\d/\d\d/\d{4}( \d{1,2}:\d\d:\d\d)?$)").match(r.at(0, 0).str()).hasMatch())
        << r.at(0, 0).str().toStdString();

    // The about box reads the same VERSIONES row and shows its date and archive name.
    frmAcercaDe acerca;
    acerca.Cargar();
    EXPECT_EQ(acerca.findChild<QLabel*>("lblFechaUltimaCarga")->text(),
              "Carga de datos básicos.- " + r.at(0, 0).str() + "\nkevact_2024_03.zip");

    // The next opening finds no archive to offer and asks; cancelling closes the window.
    fake->expectOpenFile(kTitulo, {});
    const auto otra = Abrir();
    EXPECT_FALSE(otra->isVisible());
    EXPECT_EQ(otra->result(), QDialog::Rejected);
}

// Name matching ignores case: both KEVACT1.zip and KevAct2.ZIP count, and with two candidates the
// window asks instead of choosing.
TEST_F(ImportacionTest, TwoKevactArchivesOpenTheDialogAndCancellingClosesTheWindow) {
    const QString a = Zip("KEVACT1.zip", {kSectores});
    const QString b = Zip("KevAct2.ZIP", {kCamaras});
    fake->expectOpenFile(kTitulo, {});
    auto f = std::make_unique<frmImportacion>();
    // The window is built here rather than through Abrir, because it closes itself and the spy on
    // finished shows when.
    QSignalSpy terminado(f.get(), &QDialog::finished);
    f->Cargar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminado.count() == 1; }, 5000));
    EXPECT_FALSE(f->isVisible());

    const auto dialogos = fake->recordsOf(Kind::OpenFile);
    ASSERT_EQ(dialogos.size(), 1u);
    EXPECT_EQ(dialogos[0].title, kTitulo);
    EXPECT_EQ(QDir(dialogos[0].startDir), QDir(app.path()));
    EXPECT_EQ(dialogos[0].filters, QStringList{"Archivos comprimidos (*.zip)"});
    EXPECT_TRUE(fake->programMessages().isEmpty());
    // Cancelling touches no table and moves neither archive.
    EXPECT_EQ(Tablas(), antes);
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b));
}

TEST_F(ImportacionTest, AnArchiveChosenInTheDialogIsCountedThenImported) {
    QTemporaryDir fuera;
    // The directory entry "vacia/" counts as a member, so the log says 2 while only one table is
    // loaded.
    const QString zip = Zip("datos.zip", {kSectores, {"vacia/", ""}}, fuera.path());
    fake->expectOpenFile(kTitulo, zip);
    auto f = std::make_unique<frmImportacion>();
    f->Cargar();
    // Before reloj1 ticks: the count of members is in the log and the import can be started.
    EXPECT_EQ(Log(*f), "Nº DE ARCHIVOS EN EL ZIP:2\n\n");
    EXPECT_EQ(Botones(*f), "CI-");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->findChild<QTimer*>("reloj1")->isActive(); }, 20000));
    EXPECT_EQ(fake->programMessages(), QStringList{kBien});
    EXPECT_EQ(Tablas()[0], "98|Sector nuevo;99|Otro más");
    EXPECT_TRUE(QFile::exists(Cargados("datos.zip")));
    EXPECT_EQ(Versiones().section('|', 1), "datos.zip");
}

TEST_F(ImportacionTest, ABadLineFailsItsTableAloneAndNothingIsFiledOrRecorded) {
    // The bad table sits between two good ones, showing that later tables still load after a
    // failure.
    const QString zip = Zip("KEVACT.zip", {kSectores, kMateriasMal, kCamaras});
    const auto f = Abrir();

    const QStringList ahora = Tablas();
    EXPECT_EQ(ahora[0], "98|Sector nuevo;99|Otro más");
    EXPECT_EQ(ahora[1], "7|Depósito|l");
    // The bad table keeps every earlier row, not just those before the bad line.
    EXPECT_EQ(ahora[2], antes[2]) << "rolled back";
    EXPECT_EQ(ahora[3], antes[3]) << "VERSIONES keeps its previous row";
    EXPECT_TRUE(QFile::exists(zip));
    // With any error the archive stays where it was and the filing folder is not even created.
    EXPECT_FALSE(QDir(app.filePath("ZIP CARGADOS")).exists());
    EXPECT_EQ(fake->programMessages(), QStringList{kRevise});
    EXPECT_EQ(Botones(*f), "C-G");

    const QString log = Log(*f);
    EXPECT_TRUE(log.contains("\nTABLA VORN_MATERIAS.TXT.- OCURRIÓ EL ERROR Nº 3346\n")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\nImportación con 1 error.\n")) << log.toStdString();
    // The closing summary is dark red and bold on failure; the failing table's line is the same
    // red without bold.
    EXPECT_EQ(Formato(*f, "Importación con 1 error."), "192,0,0 negrita");
    EXPECT_EQ(Formato(*f, "TABLA VORN_MATERIAS.TXT.- OCURRIÓ"), "192,0,0");
    EXPECT_EQ(Formato(*f, "TABLA LOVA_SECTORES.TXT.- "), "0,0,0");
}

TEST_F(ImportacionTest, MembersThatCannotBeLoadedFailOneByOneWithAClearLine) {
    // Each case is one member that cannot be loaded, with the log line it must produce.
    const struct {
        testzip::Entry miembro;
        const char* linea;
    } casos[] = {
        {{"NO_EXISTE.txt", "1\t2\r\n"}, "TABLA NO_EXISTE.TXT.- OCURRIÓ EL ERROR Nº 3078"},
        {{"../LOVA_PROVINCIAS.txt", "1\tX\tS\r\n"},
         "TABLA ../LOVA_PROVINCIAS.TXT.- EL ARCHIVO NO SE HA EXTRAÍDO: SU NOMBRE SALE DE LA CARPETA DE "
         "TRABAJO (\"..\")."},
        {{"/tmp/LOVA_PROVINCIAS.txt", "1\tX\tS\r\n"},
         "TABLA /TMP/LOVA_PROVINCIAS.TXT.- EL ARCHIVO NO SE HA EXTRAÍDO: SU NOMBRE ES UNA RUTA ABSOLUTA."},
        {{"VORN_TIPOS_INDUSTRIA.txt", "/etc/passwd", true},
         "TABLA VORN_TIPOS_INDUSTRIA.TXT.- EL ARCHIVO NO SE HA EXTRAÍDO: ES UN ENLACE."},
        {{"VORN_TIPOS_CAMARA.txt", QByteArray(5000, 'x')},
         "TABLA VORN_TIPOS_CAMARA.TXT.- EL ARCHIVO NO SE HA EXTRAÍDO: OCUPA MÁS DE 4 KB AL DESCOMPRIMIRLO."},
    };
    // A good table first, to show it still loads while every other member fails.
    std::vector<testzip::Entry> miembros{kSectores};
    for (const auto& c : casos)
        miembros.push_back(c.miembro);
    const QString provincias = Valores("SELECT * FROM LOVA_PROVINCIAS ORDER BY 1");
    const QString industrias = Valores("SELECT * FROM VORN_TIPOS_INDUSTRIA ORDER BY 1");
    Zip("KEVACT.zip", miembros);

    // 4096 bytes per member, so the 5000-byte member is refused, reported as more than 4 KB.
    const auto f = Abrir({.maxMemberSize = 4096, .maxTotalSize = 1024 * 1024});

    const QString log = Log(*f);
    for (const auto& c : casos) {
        EXPECT_TRUE(log.contains(kRaya + '\n' + QString::fromUtf8(c.linea))) << c.linea << "\n"
                                                                             << log.toStdString();
        EXPECT_EQ(Formato(*f, QString::fromUtf8(c.linea)), "192,0,0") << c.linea;
    }
    EXPECT_TRUE(log.endsWith("\nImportación con 5 errores.\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("TABLA LOVA_SECTORES.TXT.- CORRECTO"));
    EXPECT_EQ(Tablas()[0], "98|Sector nuevo;99|Otro más");
    EXPECT_EQ(Tablas()[1], antes[1]);
    EXPECT_EQ(Valores("SELECT * FROM LOVA_PROVINCIAS ORDER BY 1"), provincias);
    EXPECT_EQ(Valores("SELECT * FROM VORN_TIPOS_INDUSTRIA ORDER BY 1"), industrias);
    // The member named with an absolute path was not written there.
    EXPECT_FALSE(QFile::exists("/tmp/LOVA_PROVINCIAS.txt"));
    // The temporary extraction folder, with prefix vorn_importacion_, is removed even after
    // failures.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"vorn_importacion_*"}, QDir::Dirs), QStringList{})
        << "the temporary folder goes";
    EXPECT_EQ(fake->programMessages(), QStringList{kRevise});
}

// Failures of the whole archive, before any table is touched, each with its own limits.
TEST_F(ImportacionTest, AnArchiveThatCannotBeUnpackedChangesNoTable) {
    const struct {
        const char* caso;
        std::function<void(const QString&)> crear;
        zipfile::Limits limites;
        const char* motivo;
    } casos[] = {
        {"too big",
         [](const QString& r) {
             // Sizes add up beyond the 6000-byte total limit, the 6000-byte filler alone being at
             // the limit.
             testzip::write(r, {kSectores, kCamaras, {"RELLENO.txt", QByteArray(6000, 'r')}});
         },
         {.maxMemberSize = 8192, .maxTotalSize = 6000},
         "más de los 6000 bytes permitidos. No se ha cargado nada."},
        {"not a zip",
         [](const QString& r) {
             QFile f(r);
             f.open(QIODevice::WriteOnly);
             f.write("no soy un zip");
         },
         {},
         "El fichero no es un archivo ZIP válido o está incompleto."},
    };
    for (const auto& c : casos) {
        // Both cases reuse one path; each overwrites the previous archive, which stays in place
        // after failing.
        const QString zip = app.filePath("KEVACT.zip");
        c.crear(zip);
        // Messages from the previous case are cleared so each case checks only its own.
        fake->clearRecords();
        const auto f = Abrir(c.limites);
        EXPECT_EQ(Tablas(), antes) << c.caso;
        EXPECT_TRUE(QFile::exists(zip)) << c.caso;
        const QString motivo = Texto(*f, "lblArchivoActivo");
        EXPECT_TRUE(motivo.endsWith(QString::fromUtf8(c.motivo))) << c.caso << ": " << motivo.toStdString();
        // The reason shown in lblArchivoActivo is also the log's only line.
        EXPECT_EQ(Log(*f), motivo + '\n') << c.caso;
        EXPECT_EQ(Formato(*f, motivo), "192,0,0") << c.caso;
        EXPECT_EQ(fake->programMessages(), QStringList{kRevise}) << c.caso;
        EXPECT_EQ(Botones(*f), "C-G") << c.caso;
        const auto* barra = f->findChild<QProgressBar*>("bProgreso");
        // The bar is filled even though nothing was imported.
        EXPECT_EQ(barra->value(), barra->maximum()) << c.caso;
    }
}

TEST_F(ImportacionTest, WindowsTextKeepsItsCharactersAndTooLongValuesAreRefusedWhereTheyAre) {
    // "ANSI" text from Windows: “ ” € … are the bytes 0x93 0x94 0x80 0x85.
    const testzip::Entry sectores{"LOVA_SECTORES.txt", "98\tVino \x93Reserva\x94 \x80 5\x85\r\n"};
    // The second line carries a 256-character value, which the test expects the table's field to
    // refuse.
    const testzip::Entry materias{"VORN_MATERIAS.txt", "1\tUva\tkg\r\n2\t" + QByteArray(256, 'M') + "\tl\r\n"};
    Zip("KEVACT.zip", {sectores, materias});
    const auto f = Abrir();

    // The Windows bytes must come back as these characters, not as C1 control characters.
    const QString vino = QString::fromUtf8("Vino “Reserva” € 5…");
    EXPECT_EQ(Tablas()[0], "98|" + vino);
    EXPECT_EQ(Tablas()[2], antes[2]) << "the table with the long value is left as it was";
    EXPECT_TRUE(Log(*f).contains(QString::fromUtf8(
        "TABLA VORN_MATERIAS.TXT.- OCURRIÓ EL ERROR Nº 3163\nEL CAMPO ES DEMASIADO PEQUEÑO")))
        << Log(*f).toStdString();
    // The error names the table, the line within the file and the field, so the user can find the
    // value.
    EXPECT_TRUE(Log(*f).contains(QString::fromUtf8("(TABLA VORN_MATERIAS, LÍNEA 2, CAMPO D_MATERIA)")))
        << Log(*f).toStdString();

    // What cannot be written in an ISO-8859-1 submission file goes out as character references.
    const QByteArray fichero = cXMLExport::codificar(QStringLiteral("<D_SECTOR>") + vino + QStringLiteral("</D_SECTOR>"));
    // Characters beyond ISO-8859-1 become decimal character references of their code points.
    EXPECT_TRUE(fichero.contains("Vino &#8220;Reserva&#8221; &#8364; 5&#8230;")) << fichero.toStdString();
}

TEST_F(ImportacionTest, TheSameArchiveImportedTwiceReplacesTheFiledCopy) {
    QTemporaryDir fuera;
    const QString zip = Zip("datos.zip", {kSectores}, fuera.path());
    fake->expectOpenFile(kTitulo, zip);
    Abrir();
    EXPECT_EQ(Versiones(), "25/03/2024 14:05:09|datos.zip");

    // One second later, so the second load record can be told from the first.
    reloj = reloj.addSecs(1);
    Zip("datos.zip", {kCamaras}, fuera.path());
    // Same path, new contents: the second archive carries only VORN_TIPOS_CAMARA.
    fake->expectOpenFile(kTitulo, zip);
    fake->clearRecords();
    const auto f = Abrir();

    EXPECT_EQ(fake->programMessages(), QStringList{kBien});
    EXPECT_EQ(Texto(*f, "lblArchivoActivo"), "Las operaciones solicitadas finalizaron.");
    EXPECT_EQ(Tablas()[1], "7|Depósito|l");
    EXPECT_FALSE(QFile::exists(zip));
    // Only one filed copy exists, under the same name, and it is the newer one.
    EXPECT_EQ(QDir(app.filePath("ZIP CARGADOS")).entryList(QDir::Files), QStringList{"datos.zip"});
    QFile cargado(Cargados("datos.zip"));
    ASSERT_TRUE(cargado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cargado.readAll().contains("VORN_TIPOS_CAMARA.txt")) << "the newer copy is kept";
    // Still one VERSIONES row: each load replaces the record of the one before.
    EXPECT_EQ(cx->queryNative("SELECT count(*) FROM VERSIONES").at(0, 0).str(), "1");
    EXPECT_EQ(Versiones(), "25/03/2024 14:05:10|datos.zip") << "the second load is recorded";
}

TEST_F(ImportacionTest, AnArchiveGoneBeforeTheImportIsToldAndNothingHappens) {
    QTemporaryDir fuera;
    const QString zip = Zip("datos.zip", {kSectores}, fuera.path());
    fake->expectOpenFile(kTitulo, zip);
    frmImportacion f;
    f.Cargar();
    // Stopping the timer before it fires keeps the import from starting by itself, so the file can
    // be removed first.
    f.findChild<QTimer*>("reloj1")->stop();
    QFile::remove(zip);
    // Starting by hand checks the file again and stops with a message; no table is touched.
    f.findChild<QPushButton*>("btnComenzar")->click();
    EXPECT_EQ(fake->programMessages(),
              QStringList{"El fihero que ha seleccionado ya no existe en esa ubicación."});
    EXPECT_EQ(Botones(f), "C-G");
    EXPECT_EQ(Tablas(), antes);
}

TEST_F(ImportacionTest, TheSavedResultHoldsTheColouredLogAndIsOpened) {
    Zip("KEVACT.zip", {kSectores, kMateriasMal});
    const auto f = Abrir();
    fake->clearRecords();

    // A different clock, so the saved file's name shows how dates are written without zero
    // padding.
    reloj = QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7));
    f->findChild<QPushButton*>("btnGuardarResultado")->click();

    // "KEV", then day, month, year, hour, minute and second without padding.
    const QStringList rtf = QDir(app.path()).entryList({"KEV*.rtf"}, QDir::Files);
    ASSERT_EQ(rtf, QStringList{"KEV532024957.rtf"}); // 5/3/2024 9:05:07
    EXPECT_EQ(
        fake->programMessages(),
        QStringList{"Se ha creado el fichero, " + rtf[0] +
                    ", en el mismo directorio de la aplicación, con la información de los resultados."});
    const auto abiertos = fake->recordsOf(Kind::OpenWithProgram);
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(QFileInfo(abiertos[0].path), QFileInfo(app.filePath(rtf[0])));

    QFile fichero(app.filePath(rtf[0]));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray contenido = fichero.readAll();
    // RTF header declaring Windows-1252, which matches the \'f3 escape for ó checked below.
    EXPECT_TRUE(contenido.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << contenido.left(60).toStdString();
    EXPECT_TRUE(contenido.endsWith("}\r\n"));
    // The colour table, and runs that use its entries.
    const QRegularExpression tabla(R"(\{\\colortbl ;((?:\\red\d+\\green\d+\\blue\d+;)+)\})");
    const auto m = tabla.match(QString::fromLatin1(contenido));
    ASSERT_TRUE(m.hasMatch()) << contenido.toStdString();
    const QStringList colores = m.captured(1).split(';', Qt::SkipEmptyParts);
    // In RTF, \cf0 is the default colour and \cfN the Nth entry of the colour table, so the index
    // found in the list plus one is the number a run must use.
    auto indice = [&](const char* color) {
        return QByteArray::number(colores.indexOf(QString::fromLatin1(color)) + 1);
    };
    for (const char* color :
         {"\\red0\\green128\\blue0", "\\red128\\green128\\blue255", "\\red192\\green0\\blue0"})
        EXPECT_TRUE(colores.contains(QString::fromLatin1(color))) << color;
    // Each coloured run is its own group carrying its colour, and \b when bold.
    EXPECT_TRUE(contenido.contains("{\\cf" + indice("\\red0\\green128\\blue0") + "\\b CORRECTO}"));
    EXPECT_TRUE(contenido.contains("{\\cf" + indice("\\red128\\green128\\blue255") +
                                   "\\b EL FICHERO CONTIENE LOS SIGUIENTES ARCHIVOS:}"));
    EXPECT_TRUE(contenido.contains("{\\cf" + indice("\\red192\\green0\\blue0") +
                                   "\\b Importaci\\'f3n con 1 error.}"));
    EXPECT_TRUE(contenido.contains("{\\cf" + indice("\\red192\\green0\\blue0") +
                                   " TABLA VORN_MATERIAS.TXT.- OCURRI\\'d3 EL ERROR N\\'ba 3346}"));
}

TEST(DocumentoRTF, EscapesWhatRtfReservesAndWritesCharactersBeyondLatin1AsUnicode) {
    QTextDocument d;
    // Text with RTF's reserved characters, a tab, a Latin-1 letter, two characters beyond Latin-1
    // and two lines.
    d.setPlainText(QString::fromUtf8("a{b}c\\d\tñ € 中\nsegunda"));
    const QByteArray rtf = DocumentoRTF(d);
    EXPECT_TRUE(rtf.contains("{\\cf0 a\\{b\\}c\\\\d\\tab \\'f1 \\u8364? \\u20013?}\\par\r\n{\\cf0 segunda}"))
        << rtf.toStdString();
    // With no coloured text the colour table holds only the empty default entry.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;}"));
}

TEST_F(ImportacionTest, TheMainWindowCommandsOpenTheImportAndTheAboutBox) {
    // Menu commands are registered first, so Ejecutar can find them by name.
    RegistrarComandosPrograma();
    // No archive to offer: the window asks, and closing the dialog ends the command.
    fake->expectOpenFile(kTitulo, {});
    EXPECT_TRUE(ComandosMenu::Ejecutar("ID_Importardatosmaestros"));
    EXPECT_EQ(fake->count(Kind::OpenFile), 1);

    // The driver takes the modal about box, records it and closes it with Reject, so the command
    // returns.
    ui::ModalDriver driver;
    driver.expect({}, ui::ModalDriver::Finish::Reject);
    EXPECT_TRUE(ComandosMenu::Ejecutar("ID_Acercade"));
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].className, "frmAcercaDe");
    EXPECT_EQ(driver.seen()[0].windowTitle, "Vorn.-  Tesmora.");
    // The about box still shows the SetUp record, since the cancelled import recorded nothing.
    EXPECT_TRUE(driver.seen()[0].labels.contains(
        "Carga de datos básicos.- 01/02/2023 10:00:00\nKEVACT_ANTERIOR.zip"));
}

} // namespace
