// Entries survive what an office's machines do to them: a program killed in the middle of a save,
// and two copies of the program saving into one database file at the same time. The saving is
// the request form's own, driven offscreen in child processes of this test program.
//
// VORN_FALLOS_LARGO=1 runs ten times as many interruptions and saves.

#include "../forms/register/InscripcionTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <map>

namespace {

bool largo() { return qEnvironmentVariableIsSet("VORN_FALLOS_LARGO"); }

// --- The saving program ---------------------------------------------------------------------------

// Opens the database named by VORN_BUCLE_BD (no copy) and saves requests through the form, one
// after the other: VORN_BUCLE_N of them, or until killed. Prints "listo" once the form is open,
// "guardada N" after each saved entry, "reintento" for each lock question (answered Yes) and
// "fallo TEXT" when a save failed, which ends it.
class Bucle : public InscripcionTest {
protected:
    void SetUp() override {
        cx = db::Connection::open(qEnvironmentVariable("VORN_BUCLE_BD"), ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDatos->ganchos().esperar = [] { QThread::msleep(20); };
        gDatos->ganchos().preguntarReintento = [](const QString&) {
            std::puts("reintento");
            std::fflush(stdout);
            return RespuestaReintento::Si;
        };
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
    }
};

TEST_F(Bucle, DISABLED_GuardarSinFin) {
    const int total = qEnvironmentVariableIntValue("VORN_BUCLE_N");
    frmInscripcion f;
    f.show();
    std::puts("listo");
    std::fflush(stdout);
    for (int i = 0; total == 0 || i < total; ++i) {
        const QString nombre = QStringLiteral("Empresa %1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        if (!guardarNueva(f, nombre)) {
            const QStringList avisos = fake->texts(Kind::Message) + fake->programMessages();
            std::printf("fallo %s\n", qPrintable(avisos.join(QStringLiteral(" | "))));
            std::fflush(stdout);
            return;
        }
        std::printf("guardada %d\n", static_cast<int>(f.ci_expediente));
        std::fflush(stdout);
    }
}

// --- The checks -------------------------------------------------------------------------------------

class Fallos : public InscripcionTest {
protected:
    QString ruta() const { return dir.filePath("Vorn.mdb"); }

    // A child saving program on the test's database.
    std::unique_ptr<QProcess> lanzar(int guardados) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORN_BUCLE_BD", ruta());
        env.insert("VORN_BUCLE_N", QString::number(guardados));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A killed child cannot free what it holds; its leak report would only be noise.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=Bucle.DISABLED_GuardarSinFin"});
        return p;
    }

    // The child's output lines so far.
    static QStringList lineas(QProcess& p) {
        QStringList r;
        while (p.canReadLine()) r << QString::fromUtf8(p.readLine()).trimmed();
        return r;
    }

    // The rows a whole request has in each of its tables; an entry with other counts is half-saved.
    using Firma = std::map<QString, int>;
    Firma firma(db::Connection& c, int n) {
        Firma f;
        for (const char* t : {"VORN_SOLICITUDES", "VORN_SOLICITUDES_TIPO", "VORN_ACTIVIDADES_INDUSTRIA",
                              "VORN_DOCUMENTOS_SOLICITUD"})
            f[t] = c.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_EXPEDIENTE = %2").arg(t).arg(n)).value(0).toInt32();
        f["VORNR_DECLARATIVAS_ANEXO"] =
            c.query(QStringLiteral("SELECT COUNT(*) FROM VORNR_DECLARATIVAS_ANEXO WHERE ID_EXPEDIENTE = %1").arg(n)).value(0).toInt32();
        f["VORN_REGISTROS"] = c.query(QStringLiteral("SELECT COUNT(*) FROM VORN_REGISTROS WHERE CI_REGISTRO IN "
                                                     "(SELECT CI_REGISTRO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = %1)")
                                          .arg(n))
                                  .value(0)
                                  .toInt32();
        return f;
    }

    struct Estado {
        bool integro = false;
        int entradas = 0;
        int aMedias = 0; // entries or child rows of an entry that is not whole
        QSet<int> claves;
    };

    // Opens the file afresh, as the next start would, and checks every entry against a whole one.
    Estado comprobar(const Firma& entera) {
        Estado e;
        auto c = db::Connection::open(ruta(), ClaveBaseDatos());
        e.integro = c->query("PRAGMA integrity_check").value(0).str() == QLatin1String("ok");
        for (db::Recordset r = c->query("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'I'");
             !r.isEOF(); r.MoveNext()) {
            const int n = r.value(0).toInt32();
            ++e.entradas;
            e.claves.insert(n);
            if (firma(*c, n) != entera) ++e.aMedias;
        }
        // Child rows whose entry is missing.
        for (const char* t : {"VORN_SOLICITUDES", "VORN_SOLICITUDES_TIPO", "VORN_ACTIVIDADES_INDUSTRIA",
                              "VORN_DOCUMENTOS_SOLICITUD"})
            e.aMedias += c->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_EXPEDIENTE NOT IN "
                                                 "(SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS)")
                                      .arg(t))
                             .value(0)
                             .toInt32();
        return e;
    }

    // One entry saved in peace: what every whole entry looks like.
    Firma referencia() {
        frmInscripcion f;
        f.show();
        EXPECT_TRUE(guardarNueva(f));
        return firma(*cx, static_cast<int>(f.ci_expediente));
    }
};

TEST_F(Fallos, AKilledSaveLeavesEveryEntryWholeOrAbsent) {
    const Firma entera = referencia();
    ASSERT_EQ(entera.at("VORN_SOLICITUDES"), 1);
    const int interrupciones = largo() ? 1000 : 100;
    int guardadas = 0, comprobadas = 0, aMedias = 0, noAbre = 0;
    auto* azar = QRandomGenerator::global();
    for (int k = 0; k < interrupciones; ++k) {
        auto p = lanzar(0);
        ASSERT_TRUE(p->waitForStarted(10000));
        // Wait for the form, then kill at a random moment of the saves that follow.
        QElapsedTimer reloj;
        reloj.start();
        bool listo = false;
        while (!listo && reloj.elapsed() < 30000) {
            p->waitForReadyRead(100);
            for (const QString& l : lineas(*p)) listo = listo || l == QLatin1String("listo");
        }
        ASSERT_TRUE(listo) << p->readAllStandardError().toStdString();
        const int espera = static_cast<int>(azar->bounded(600));
        QThread::msleep(espera);
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        p->waitForFinished(10000);
        for (const QString& l : lineas(*p)) {
            if (l.startsWith(QLatin1String("guardada"))) ++guardadas;
            EXPECT_FALSE(l.startsWith(QLatin1String("fallo"))) << l.toStdString();
        }

        const Estado e = comprobar(entera);
        EXPECT_TRUE(e.integro) << "after kill " << k;
        comprobadas += e.entradas;
        aMedias += e.aMedias;
        if (!e.integro) ++noAbre;
    }
    // The program starts on what is left: its list shows every entry.
    const Estado fin = comprobar(entera);
    frmInscripcion f;
    f.show();
    EXPECT_EQ(f.filasLista(), fin.entradas);

    std::printf("[ cifras ] interrupciones %d, guardadas antes de morir %d, entradas comprobadas %d, "
                "a medias %d, ficheros dañados %d\n",
                interrupciones, guardadas, comprobadas, aMedias, noAbre);
    EXPECT_EQ(aMedias, 0);
    EXPECT_EQ(noAbre, 0);
    EXPECT_GT(guardadas, 0) << "the kills must fall among saves";
}

TEST_F(Fallos, TwoCopiesSavingIntoOneFileLoseAndDuplicateNothing) {
    const Firma entera = referencia();
    const int cada = largo() ? 300 : 30;
    auto a = lanzar(cada);
    auto b = lanzar(cada);
    QStringList salidaA, salidaB;
    for (auto* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForStarted(10000));
    }
    QElapsedTimer reloj;
    reloj.start();
    while ((a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning) && reloj.elapsed() < 300000) {
        // Each process only learns of its own output and end while it is waited on.
        for (QProcess* p : {a.get(), b.get()})
            if (p->state() != QProcess::NotRunning) p->waitForReadyRead(25);
        salidaA += lineas(*a);
        salidaB += lineas(*b);
    }
    a->waitForFinished(1000);
    b->waitForFinished(1000);
    salidaA += lineas(*a);
    salidaB += lineas(*b);

    const auto guardadas = [](const QStringList& salida, int& reintentos, QStringList& fallos) {
        QList<int> claves;
        for (const QString& l : salida) {
            if (l.startsWith(QLatin1String("guardada "))) claves << l.mid(9).toInt();
            else if (l == QLatin1String("reintento")) ++reintentos;
            else if (l.startsWith(QLatin1String("fallo"))) fallos << l;
        }
        return claves;
    };
    int reintentos = 0;
    QStringList fallos;
    const QList<int> deA = guardadas(salidaA, reintentos, fallos);
    const QList<int> deB = guardadas(salidaB, reintentos, fallos);
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join('\n').toStdString();
    EXPECT_EQ(deA.size(), cada) << a->readAllStandardError().toStdString();
    EXPECT_EQ(deB.size(), cada) << b->readAllStandardError().toStdString();

    const Estado e = comprobar(entera);
    EXPECT_TRUE(e.integro);
    QSet<int> todas;
    int duplicadas = 0, perdidas = 0;
    for (int n : deA + deB) {
        if (todas.contains(n)) ++duplicadas;
        todas.insert(n);
        if (!e.claves.contains(n)) ++perdidas;
    }
    std::printf("[ cifras ] dos copias: guardadas %lld + %lld, perdidas %d, claves repetidas %d, a medias %d, "
                "preguntas de bloqueo %d\n",
                static_cast<long long>(deA.size()), static_cast<long long>(deB.size()), perdidas, duplicadas, e.aMedias,
                reintentos);
    EXPECT_EQ(perdidas, 0);
    EXPECT_EQ(duplicadas, 0);
    EXPECT_EQ(e.aMedias, 0);
    EXPECT_EQ(e.entradas, 1 + deA.size() + deB.size());
}

} // namespace
