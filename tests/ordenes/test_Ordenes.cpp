// The program's command line: the built program run without any display, the dispatch called
// directly, and the manual page, completion and README checked against the help texts.

#include "../support/ProgramaVorn.h"
#include "app/Globales.h"
#include "ordenes/Ordenes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace {

// Throws std::logic_error when the real command table has no entry of that name, so a renamed
// command fails the test loudly.
const Orden& orden(const QString& nombre) {
    for (const Orden& o : Ordenes())
        if (o.nombre == nombre)
            return o;
    throw std::logic_error("no such command");
}

// The options named in a usage text's synopsis (its first paragraph).
QStringList opcionesSinopsis(const QString& uso) {
    QStringList opciones;
    // The synopsis ends at the first blank line.
    const QString sinopsis = uso.section(QStringLiteral("\n\n"), 0, 0);
    // Each option starts with one or two dashes and a letter, and must not follow a word character
    // or a dash, so "re-hacer" adds nothing. For example, "Uso: vorn generar TIPO N [--carpeta
    // DIR]" gives ["--carpeta"].
    static const QRegularExpression opcion(QStringLiteral("(?<![\\w-])(--?[a-zA-Z][\\w-]*)"));
    for (const auto& m : opcion.globalMatch(sinopsis))
        opciones << m.captured(1);
    return opciones;
}

// The lines of a usage text's "Opciones:" list.
QStringList lineasOpciones(const QString& uso) {
    // The list is the text after "Opciones:" up to its first blank line.
    const QString lista = uso.section(QStringLiteral("Opciones:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    return lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The entry types a command's help lists ("TIPO    a, b o c.").
QStringList tipos(const QString& uso) {
    const QStringList lineas = uso.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].startsWith(QLatin1String("TIPO "))) {
            // mid(4) drops the word TIPO.
            QString lista = lineas[i].mid(4).trimmed();
            // A long list goes on in the indented lines below it, up to its full stop.
            while (!lista.endsWith(QLatin1Char('.')) && i + 1 < lineas.size() &&
                   lineas[i + 1].startsWith(QLatin1String("        ")))
                lista += QLatin1Char(' ') + lineas[++i].trimmed();
            lista.chop(1);
            // For example, "TIPO    a, b o c." becomes "a, b o c" after the chop, then "a, b, c",
            // then ["a", "b", "c"].
            return lista.replace(QLatin1String(" o "), QLatin1String(", ")).split(QStringLiteral(", "));
        }
    return {};
}

QString leer(const QString& ruta) {
    QFile f(ruta);
    // A failed EXPECT does not stop the test, so an unreadable file gives empty text and later
    // checks fail too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Runs the built program through EjecutarVorn and compares its exit code, standard output and
// standard error exactly. Help exits 0 on standard output. An unknown command or option, or a
// missing option value, exits 2 with one message followed by the relevant usage on standard error.
// Having no display exits 1.
TEST(LineaOrdenesPrograma, AnswersWithoutADisplay) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString generar = orden("generar").uso, imprimir = orden("imprimir").uso;
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString salida, errores;
    };
    const std::vector<Caso> casos = {
        {{"--help"}, 0, UsoGeneral(), {}},
        {{"-h"}, 0, UsoGeneral(), {}},
        {{"--carpeta-aplicacion", carpeta.path(), "--help"}, 0, UsoGeneral(), {}},
        {{"generar", "--help"}, 0, generar, {}},
        {{"generar", "-h"}, 0, generar, {}},
        {{"generar", "comunicacion", "5", "--help"}, 0, generar, {}},
        {{"--carpeta-aplicacion", carpeta.path(), "generar", "-h"}, 0, generar, {}},
        {{"imprimir", "--help"}, 0, imprimir, {}},
        {{"exportar"}, 2, {}, QString::fromUtf8("Orden desconocida: «exportar».\n") + UsoGeneral()},
        {{"--todo"}, 2, {}, QString::fromUtf8("Opción desconocida: «--todo».\n") + UsoGeneral()},
        {{"-x", "generar"}, 2, {}, QString::fromUtf8("Opción desconocida: «-x».\n") + UsoGeneral()},
        {{"--carpeta-aplicacion"},
         2,
         {},
         QString::fromUtf8("Falta el valor de la opción --carpeta-aplicacion.\n") + UsoGeneral()},
        {{"generar", "comunicacion", "5", "--todo"},
         2,
         {},
         QString::fromUtf8("Opción desconocida: «--todo».\n") + generar},
        // The desktop program needs a display: one line, not Qt's abort.
        {{}, 1, {}, TextoSinPantalla() + "\n"},
        {{"--carpeta-aplicacion", carpeta.path()}, 1, {}, TextoSinPantalla() + "\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const ResultadoVorn r = EjecutarVorn(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.salida, c.salida);
        EXPECT_EQ(r.errores, c.errores);
    }
    // The desktop runs were given this folder, and it must still be empty afterwards.
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty()) << "the desktop program touched its folder without a display";

    // Both spellings must print exactly "vorn" and three dotted numbers on one line.
    for (const QString& v : {QStringLiteral("--version"), QStringLiteral("-V")}) {
        const ResultadoVorn r = EjecutarVorn({v});
        EXPECT_EQ(r.codigo, 0);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^vorn \\d+\\.\\d+\\.\\d+\\n$")).match(r.salida).hasMatch())
            << r.salida.toStdString();
        EXPECT_TRUE(r.errores.isEmpty()) << r.errores.toStdString();
    }
}

// Whether or not this build has the printing command, it fails without a database and writes nothing.
TEST(LineaOrdenesPrograma, PrintingWithoutADatabaseFailsAndWritesNothing) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // The database folder is the empty temporary folder, and the PDF would go in it, so the folder
    // must stay empty.
    const ResultadoVorn r = EjecutarVorn(
        {"imprimir", "solicitud", "1", "--pdf", carpeta.filePath("x.pdf"), "--base-datos", carpeta.path()});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
    EXPECT_FALSE(r.errores.trimmed().isEmpty());
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
}

// Calls the command-line parser and dispatcher in this process, with a table of test commands
// instead of the real ones.
class Despacho : public ::testing::Test {
protected:
    void SetUp() override {
        // qgetenv gives a null array when the variable is unset, which TearDown tells apart from a
        // variable set to empty text.
        entorno = qgetenv("VORN_CARPETA_APLICACION");
        qunsetenv("VORN_CARPETA_APLICACION");
    }
    void TearDown() override {
        if (entorno.isNull())
            qunsetenv("VORN_CARPETA_APLICACION");
        else
            qputenv("VORN_CARPETA_APLICACION", entorno);
        // Resets the application folder that a dispatch may have set, so later tests do not
        // inherit it.
        EstablecerDirectorioAplicacion({});
    }

    // A table with a command that records its call, one that fails and one not in this build.
    std::vector<Orden> ordenes() {
        // prueba records the arguments and application folder it sees and returns 7, so the test
        // can see its exit code passed through. falla throws, and ausente has the flag true and no
        // function.
        return {
            {"prueba", QString::fromUtf8("Una orden de prueba."), "Uso: vorn prueba\n", false,
             [this](const QStringList& a, QTextStream& salida, QTextStream&) {
                 recibidos = a;
                 carpeta = DirectorioAplicacion();
                 salida << "hecho\n";
                 return 7;
             }},
            {"falla", "Falla.", "Uso: vorn falla\n", false,
             [](const QStringList&, QTextStream&, QTextStream&) -> int { throw std::runtime_error("roto"); }},
            {"ausente", "No existe.", "Uso: vorn ausente\n", true, nullptr},
        };
    }

    // Parses and dispatches as main would, capturing both streams into the returned strings.
    ResultadoVorn ejecutar(const QStringList& argumentos, const std::vector<Orden>& tabla) {
        ResultadoVorn r;
        QTextStream salida(&r.salida), errores(&r.errores);
        r.codigo = EjecutarPeticion(LeerLineaOrdenes(argumentos, tabla), salida, errores, tabla);
        return r;
    }

    QByteArray entorno;
    // Filled by the prueba command, together with carpeta below.
    QStringList recibidos;
    QString carpeta;
};

TEST_F(Despacho, TheCommandGetsItsArgumentsAndTheApplicationFolder) {
    const auto tabla = ordenes();
    const QString dir = QDir::cleanPath(QDir::tempPath() + "/opcion");
    // The "--opcion=valor" form is accepted and removed. Everything after the command name, "--b"
    // included, goes to the command, which also receives the program name and its own name.
    ResultadoVorn r = ejecutar({"vorn", "--carpeta-aplicacion=" + dir, "prueba", "a", "--b", "c"}, tabla);
    EXPECT_EQ(r.codigo, 7);
    EXPECT_EQ(r.salida, "hecho\n");
    EXPECT_EQ(recibidos, QStringList({"vorn", "prueba", "a", "--b", "c"}));
    EXPECT_EQ(carpeta, dir);

    // The environment names the folder unless the option does.
    const QString delEntorno = QDir::cleanPath(QDir::tempPath() + "/entorno");
    qputenv("VORN_CARPETA_APLICACION", delEntorno.toLocal8Bit());
    ejecutar({"vorn", "prueba"}, tabla);
    EXPECT_EQ(carpeta, delEntorno);
    // The option wins over the environment variable.
    ejecutar({"vorn", "--carpeta-aplicacion", dir, "prueba"}, tabla);
    EXPECT_EQ(carpeta, dir);

    // A command's name later on is only an argument.
    EXPECT_EQ(LeerLineaOrdenes({"vorn", "prueba", "falla"}, tabla).orden->nombre, "prueba");
    // With no command, even when a global option is given, the request is for the desktop program.
    EXPECT_EQ(LeerLineaOrdenes({"vorn"}, tabla).tipo, PeticionPrograma::Tipo::Escritorio);
    EXPECT_EQ(LeerLineaOrdenes({"vorn", "--carpeta-aplicacion", dir}, tabla).tipo,
              PeticionPrograma::Tipo::Escritorio);
}

TEST_F(Despacho, ACommandThatCannotRunSaysSo) {
    const auto tabla = ordenes();
    // An entry with no function exits 1 with a message on standard error, but its help still works
    // and exits 0.
    ResultadoVorn r = ejecutar({"vorn", "ausente", "1"}, tabla);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores,
              QString::fromUtf8("La orden «ausente» no está disponible en esta versión del programa.\n"));
    EXPECT_TRUE(r.salida.isEmpty());

    r = ejecutar({"vorn", "ausente", "--help"}, tabla);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.salida, "Uso: vorn ausente\n");

    // The exception's text becomes the error line, and the exit code is 1.
    r = ejecutar({"vorn", "falla"}, tabla);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "roto\n");
}

// Names are padded to the longest one, "ausente" with 7 letters, plus two blanks; so "prueba" is
// followed by three blanks.
TEST_F(Despacho, TheGeneralHelpListsEveryCommandOnOneLine) {
    const QString uso = UsoGeneral(ordenes());
    EXPECT_TRUE(uso.contains("\n  prueba   Una orden de prueba.\n")) << uso.toStdString();
    EXPECT_TRUE(uso.contains("\n  falla    Falla.\n")) << uso.toStdString();
    EXPECT_TRUE(uso.contains("\n  ausente  No existe.\n")) << uso.toStdString();
}

// Every option of a synopsis has one line of its own in the list below it, and every usage fits a terminal.
TEST(LineaOrdenesPrograma, EveryOptionHasItsLine) {
    // The general usage is checked alongside every command's usage.
    std::vector<std::pair<QString, QString>> usos = {{"vorn", UsoGeneral()}};
    for (const Orden& o : Ordenes())
        usos.emplace_back(o.nombre, o.uso);
    for (const auto& [nombre, uso] : usos) {
        SCOPED_TRACE(nombre.toStdString());
        const QStringList lineas = lineasOpciones(uso);
        QStringList opciones = opcionesSinopsis(uso);
        // --help is added because it must have a line even when the synopsis does not name it.
        opciones << "--help";
        for (const QString& opcion : opciones) {
            const auto n = std::count_if(lineas.begin(), lineas.end(), [&](const QString& l) {
                // A line counts for an option when it is indented two blanks, optionally begins
                // with a short form such as "-h, ", and then has the option followed by a blank or
                // the line's end.
                return QRegularExpression("^  (-\\w, )?" + QRegularExpression::escape(opcion) + "( |$)")
                    .match(l)
                    .hasMatch();
            });
            EXPECT_EQ(n, 1) << opcion.toStdString();
        }
        // The number of lines must equal the number of distinct options. The list therefore has
        // neither lines for options missing from the synopsis nor wrapped continuation lines.
        EXPECT_EQ(lineas.size(), QSet<QString>(opciones.begin(), opciones.end()).size()) << uso.toStdString();
        for (const QString& l : uso.split('\n'))
            EXPECT_LE(l.size(), 80) << l.toStdString();
    }
}

TEST(LineaOrdenesPrograma, TheManualPageRendersCleanlyAndNamesEverything) {
    QProcess groff;
    // Any message groff writes to standard error fails the test.
    groff.start("groff", {"-ww", "-man", "-Tutf8", VORN_SOURCE_DIR "/share/man/man1/vorn.1"});
    ASSERT_TRUE(groff.waitForFinished(60000))
        << "groff is needed (groff-base): " << groff.errorString().toStdString();
    EXPECT_EQ(groff.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(groff.readAllStandardError()), QString());
    // Bold and underlined letters are overstruck; keep the letters.
    const QString pagina = QString::fromUtf8(groff.readAllStandardOutput()).remove(QRegularExpression(".\b"));

    QStringList nombres = {
        "Vorn.mdb",  "VORN_NEW.MDB", "VERSION.TXT", "VORN_CARPETA_APLICACION", "ESTADO DE SALIDA", "EJEMPLOS",
        "--version", "-V",           "-h"};
    nombres << opcionesSinopsis(UsoGeneral());
    for (const Orden& o : Ordenes())
        nombres << o.nombre << opcionesSinopsis(o.uso) << tipos(o.uso);
    // A name must stand alone, with no word character or dash on either side, so "-h" inside
    // "--help" does not count.
    for (const QString& n : nombres)
        EXPECT_TRUE(QRegularExpression("(?<![\\w-])" + QRegularExpression::escape(n) + "(?![\\w-])")
                        .match(pagina)
                        .hasMatch())
            << n.toStdString();
}

// The completion offers the commands, each command's types and options, and folders after a folder option.
TEST(LineaOrdenesPrograma, TheCompletionOffersWhatTheHelpLists) {
    // The script sources the completion file passed as $1 ("bash" becomes $0), sets COMP_WORDS to
    // the remaining words and COMP_CWORD to the last one, calls _vorn, and prints one reply per
    // line. Replies are sorted so the order does not matter.
    auto completar = [](const QStringList& palabras) {
        QProcess bash;
        QString guion = "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _vorn; "
                        "printf '%s\\n' \"${COMPREPLY[@]}\"";
        // Run from the source folder, so completing "sha" as a folder finds "share".
        bash.setWorkingDirectory(VORN_SOURCE_DIR);
        bash.start("bash", QStringList{"-c", guion, "bash",
                                       VORN_SOURCE_DIR "/share/bash-completion/completions/vorn"} +
                               palabras);
        EXPECT_TRUE(bash.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardError()), QString());
        QStringList r = QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        r.sort();
        return r;
    };
    auto ordenado = [](QStringList l) {
        l.removeDuplicates();
        l.sort();
        return l;
    };

    QStringList nombres;
    for (const Orden& o : Ordenes())
        nombres << o.nombre;
    EXPECT_EQ(completar({"vorn", ""}), ordenado(nombres));
    // A global option and its value before the command do not change what is offered as the
    // command.
    EXPECT_EQ(completar({"vorn", "--carpeta-aplicacion", "/tmp", ""}), ordenado(nombres));
    // General options offered for a lone dash are those of the synopsis plus -h and -V.
    EXPECT_EQ(completar({"vorn", "-"}), ordenado(opcionesSinopsis(UsoGeneral()) << "-h"
                                                                                << "-V"));
    for (const Orden& o : Ordenes()) {
        SCOPED_TRACE(o.nombre.toStdString());
        const QStringList opciones =
            ordenado(opcionesSinopsis(o.uso).filter(QRegularExpression("^--(?!carpeta-aplicacion)")) << "--help");
        if (tipos(o.uso).isEmpty()) {
            // A command whose argument is a folder.
            EXPECT_EQ(completar({"vorn", o.nombre, "sha"}), QStringList({"share"}));
            EXPECT_EQ(completar({"vorn", o.nombre, "share", "--"}), opciones);
            continue;
        }
        EXPECT_EQ(completar({"vorn", o.nombre, ""}), ordenado(tipos(o.uso)));
        // After a type and its number, "--" offers the options and an empty word offers nothing.
        EXPECT_EQ(completar({"vorn", o.nombre, tipos(o.uso).front(), "1", "--"}), opciones);
        EXPECT_EQ(completar({"vorn", o.nombre, tipos(o.uso).front(), "1", ""}), QStringList());
    }
    // The value of a folder option completes as a folder.
    EXPECT_EQ(completar({"vorn", "generar", "anual", "5", "--carpeta", "sha"}), QStringList({"share"}));
    EXPECT_EQ(completar({"vorn", "generar", "ex"}), QStringList({"existencias"}));
}

// The README's command-line section shows the help as the program prints it.
TEST(LineaOrdenesPrograma, TheReadmeShowsTheHelp) {
    const QString readme = leer(VORN_SOURCE_DIR "/README.md");
    // The fence must close right after the usage's final newline, so the README shows the text
    // exactly as printed.
    EXPECT_TRUE(readme.contains("```text\n" + UsoGeneral() + "```")) << "vorn --help";
    for (const Orden& o : Ordenes())
        EXPECT_TRUE(readme.contains("```text\n" + o.uso + "```")) << o.nombre.toStdString();
}

} // namespace
