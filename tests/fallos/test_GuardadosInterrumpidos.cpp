// Entries survive what an office's machines do to them: a program killed in the middle of a save,
// and two copies of the program saving into one database file at the same time. The saving is the
// forms' own (a request, its register declaration, a production declaration with Anexo III lines),
// driven offscreen in child processes of this test program.
//
// VORN_FALLOS_LARGO=1 runs ten times as many interruptions and saves.

#include "../forms/register/DeclaracionTest.h"
#include "../forms/wine/LineaCuadroB.h"
#include "../support/Teclado.h"

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/shell/InstanciaUnica.h"
#include "app/shell/Main.h"
#include "app/shell/mdiPrincipal.h"
#include "common/FormulariosCargados.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmDetalleCuadroB.h"
#include "forms/wine/frmJustificantes.h"
#include "platform/keyring/Keyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>

namespace {

bool largo() { return qEnvironmentVariableIsSet("VORN_FALLOS_LARGO"); }

void decir(const QString& linea) {
    std::printf("%s\n", qPrintable(linea));
    std::fflush(stdout);
}

// The three kinds of entry and the tables each one's rows live in.
enum Clase { Solicitud, Declaracion, Produccion };
const char* const kNombres[] = {"solicitud", "declaracion", "produccion"};

// --- The wine-sector world the production declarations are made in ----------------------------------

// Campaign 2030's catalogue, the supplier the lines name, and one winery for each saving copy.
void sembrarVino(db::Connection& c) {
    c.executeScript(
        "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('B12345674', 'Viticultores Unidos', '', 'Camino Viejo', '', "
        "'', '3', '', '', '', '', '', 6, 1, 6001, '600000000', '4', 0, 0, 1);"
        "INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (1, 38, 12, 'Bodega Ribera', 'Ribera', 'CL', 'Real', '5', '', '', "
        "'', '', '', '', '', 1, 38001, '922000001', 1, 2);"
        "INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (2, 6, 34, 'Bodega Llano', '', '', 'Llano', '', '', '', '', '', "
        "'', '', '', 1, 6001, '', 0, 0);"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (901, 'Vino con DOP', 2030, 0, 0, 1, '301');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (902, 'Mosto Concentrado', 2030, 0, 0, 6, '306');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (911, 'Uva propia', 2030, 1, 0, 0, '401');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (912, 'Uva comprada', 2030, 2, 0, 0, '402');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (913, 'Mosto comprado', 2030, 3, 0, 0, '403');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (921, 'Viñedo DOP', 2030, 0, 1, 0, '501');"
        // The last two vineyard types are offered for receipts only.
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (922, 'Viñedo IGP', 2030, 0, 2, 0, '502');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (923, 'Fuera del anexo', 2030, 0, 3, 11, '503');");
}

// Producers without a 2030 declaration at each copy's winery, and unused 2030 receipts of each
// copy (receipt key modulo copies), at least `minimo` of each; as an office's earlier work left them.
void reponer(db::Connection& c, int copias, int minimo) {
    for (int copia = 0; copia < copias; ++copia) {
        const int libres = c.query(QStringLiteral("SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS P WHERE "
                                                  "P.LG_PRODUCTOR <> 0 AND NOT EXISTS (SELECT 1 FROM "
                                                  "VORND_DECL_PRODUCCION D WHERE D.TX_CIFNIF = P.TX_CIFNIF AND "
                                                  "D.ID_NIDPB = %1 AND D.NU_CAMP = 2030)")
                                   .arg(copia + 1))
                               .value(0)
                               .toInt32();
        int siguiente =
            c.query("SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS WHERE LG_PRODUCTOR <> 0").value(0).toInt32();
        for (int i = libres; i < minimo; ++i, ++siguiente)
            c.execute(QStringLiteral("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('P%1', 'Productor %1', '', "
                                     "'Real', '', '', '', '', '', '', '', '', 38, 1, 38001, '', '1', 1, 0, 0)")
                          .arg(siguiente, 5, 10, QLatin1Char('0')));
    }
    for (int copia = 0; copia < copias; ++copia) {
        int libres = c.query(QStringLiteral("SELECT COUNT(*) FROM VORND_DECL_PROD_3B J WHERE J.ID_SECREFERENCIA % %1 = "
                                            "%2 AND NOT EXISTS (SELECT 1 FROM VORND_DECL_PROD_3A_DETALLE L WHERE "
                                            "L.ID_SECREFERENCIA = J.ID_SECREFERENCIA)")
                                 .arg(copias)
                                 .arg(copia))
                         .value(0)
                         .toInt32();
        int clave = c.query("SELECT IFNULL(MAX(ID_SECREFERENCIA), 0) + 1 FROM VORND_DECL_PROD_3B").value(0).toInt32();
        for (; libres < minimo; ++clave) {
            if (clave % copias != copia) continue;
            c.execute(QStringLiteral("INSERT INTO VORND_DECL_PROD_3B VALUES (%1, 2030, %2, 'B12345674', 2, '30', 6, "
                                     "921, 70, '2030-10-05 00:00:00', 'Llano', %1)")
                          .arg(clave)
                          .arg(5000 + clave));
            ++libres;
        }
    }
}

// --- Saving one round of entries through the forms ----------------------------------------------------

class Ronda : public DeclaracionTest {
protected:
    // Each form is opened when its first save comes, before that save begins; they stay open.
    struct Formularios {
        frmInscripcion& solicitud() { return abierto(s_); }
        frmDeclaracion& declaracion() { return abierto(d_); }
        frmDeclaracionProduccion& produccion() {
            if (!p_) p_ = std::make_unique<frmDeclaracionProduccion>(nullptr, &frmJustificantes::Elegir);
            return abierto(p_);
        }

    private:
        template <typename F> static F& abierto(std::unique_ptr<F>& f) {
            if (!f) f = std::make_unique<F>();
            if (!f->isVisible()) f->show();
            return *f;
        }
        std::unique_ptr<frmInscripcion> s_;
        std::unique_ptr<frmDeclaracion> d_;
        std::unique_ptr<frmDeclaracionProduccion> p_;
    };

    // What the user was told, to report a failed save.
    QString avisos() {
        return (fake->texts(Kind::Message) + fake->programMessages()).join(QStringLiteral(" | "));
    }

    // A request, its declaration with rows in every grid, and a production declaration with four
    // Anexo III lines (two backed by receipts), each saved through its form. `paso` hears each save
    // begin (key 0) and each entry stored (its key and the save's milliseconds). From the
    // declaration, the round declares a request an earlier round left without one (when there is
    // none, it stores one first); from the production declaration, it saves only that. False, with
    // `fallo` set, when a save did not store its entry.
    bool guardarRonda(Formularios& f, const QString& nombre, int copia, int copias,
                      const std::function<void(Clase, int, qint64)>& paso, QString& fallo, Clase desde = Solicitud) {
        QElapsedTimer reloj;
        int solicitud = 0;
        if (desde == Declaracion)
            solicitud = cx->query("SELECT IFNULL(MAX(CI_EXPEDIENTE), 0) FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = "
                                  "'I' AND IFNULL(COD_EXP_DECLA, 0) = 0")
                            .value(0)
                            .toInt32();
        if (desde == Solicitud || (desde == Declaracion && solicitud == 0)) {
            frmInscripcion& formulario = f.solicitud();
            paso(Solicitud, 0, 0);
            reloj.start();
            fake->clearRecords();
            if (!guardarNueva(formulario, nombre)) return (fallo = avisos()), false;
            solicitud = static_cast<int>(formulario.ci_expediente);
            paso(Solicitud, solicitud, reloj.elapsed());
        }

        if (desde != Produccion) {
            frmDeclaracion& d = f.declaracion();
            paso(Declaracion, 0, 0);
            reloj.start();
            fake->clearRecords();
            nueva(d, solicitud);
            completa(d, false);
            texto(d, "fpText59", QStringLiteral("IND-%1").arg(solicitud)); // unique in the file
            guardar(d);
            if (d.ci_expediente == 0 || d.Modificado()) return (fallo = avisos()), false;
            paso(Declaracion, static_cast<int>(d.ci_expediente), reloj.elapsed());
        }

        // A production declaration of this copy's winery for a producer without one.
        frmDeclaracionProduccion& p = f.produccion();
        paso(Produccion, 0, 0);
        reloj.start();
        fake->clearRecords();
        const QString nif = cx->query(QStringLiteral("SELECT MIN(P.TX_CIFNIF) FROM VORND_DECL_EXIST_PROPIETARIOS P WHERE "
                                                     "P.LG_PRODUCTOR <> 0 AND NOT EXISTS (SELECT 1 FROM "
                                                     "VORND_DECL_PRODUCCION D WHERE D.TX_CIFNIF = P.TX_CIFNIF AND "
                                                     "D.ID_NIDPB = %1 AND D.NU_CAMP = 2030)")
                                          .arg(copia + 1))
                                .value(0)
                                .str();
        if (nif.isEmpty()) return (fallo = QStringLiteral("no free producer")), false;
        p.findChild<QAction*>("ID_InsertarNuevo")->trigger();
        fake->expectQuestion("cargar los productos correspondientes a la campaña 2030", Answer::Yes);
        teclearAgno(p.cboNU_CAMP, "2030");
        elegirDato(p.cboBodega, copia + 1);
        fake->expectQuestion("crear una Declaración de Producción", Answer::Yes);
        elegirDato(p.cboPropietario, nif);
        p.TX_LUGAR->setText("Ribera");
        emit p.TX_LUGAR->textEdited(p.TX_LUGAR->text());
        emit p.TX_LUGAR->editingFinished();
        for (int producto : {912, 913}) {
            p.cboMaestroIIIA->setCurrentIndex(p.cboMaestroIIIA->findData(producto));
            for (int i = 0; i < 2; ++i) {
                ModalDriver d;
                if (producto == 912) d.expect(lineaDeSocio("100", "50", "50", "80"), ModalDriver::Finish::Leave);
                else d.expect(lineaDeJustificante(), ModalDriver::Finish::Leave).expect(elegirJustificante(copia, copias), ModalDriver::Finish::Leave);
                p.btnNuevoProd->click();
                if (d.failed()) return (fallo = QString::fromStdString(d.failureText()) + " " + avisos()), false;
            }
        }
        p.findChild<QAction*>("ID_Guardar")->trigger();
        if (p.findChild<QAction*>("ID_Guardar")->isEnabled()) return (fallo = avisos()), false;
        paso(Produccion, p.ID_SECPRODUCCION->text().toInt(), reloj.elapsed());
        return true;
    }

    static void elegirDato(QComboBox* c, const QVariant& dato) {
        const int i = c->findData(dato);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // A line backed by a receipt, chosen in the receipts list that follows.
    static ModalDriver::Action lineaDeJustificante() {
        return [](QWidget* w) {
            auto* d = qobject_cast<frmDetalleCuadroB*>(w);
            if (!d) throw std::runtime_error("not the line dialog");
            d->cboTipoVinedo->setCurrentIndex(d->cboTipoVinedo->findData(921));
            emit d->cboTipoVinedo->activated(d->cboTipoVinedo->currentIndex());
            d->opJustificante->click();
            d->NU_HLTINTO->setText("35");
            d->btnJustificantes->click();
            d->btnAceptar->click();
        };
    }
    // The first receipt offered that belongs to this copy.
    static ModalDriver::Action elegirJustificante(int copia, int copias) {
        return [=](QWidget* w) {
            auto* j = qobject_cast<frmJustificantes*>(w);
            if (!j) throw std::runtime_error("not the receipts list");
            ui::ListGrid* g = j->ListaEntradas();
            for (int fila : g->rowsModel()->sourceRowsInOrder())
                if (g->value(fila, "id_secreferencia").toInt32() % copias == copia) {
                    g->setCurrentRow(fila);
                    emit g->doubleClicked(g->currentIndex());
                    return;
                }
            throw std::runtime_error("no receipt of this copy is offered");
        };
    }
};

// --- The saving program -----------------------------------------------------------------------------

// Opens the database named by VORN_BUCLE_BD (no copy) and saves rounds through the forms, one after
// the other: VORN_BUCLE_N of them, or until killed; it is copy VORN_BUCLE_COPIA of
// VORN_BUCLE_COPIAS; its first round starts at kind VORN_BUCLE_DESDE. Prints "listo" once the
// database is open, "empieza KIND" before each save (its form already open), "KIND N MS" after each stored entry,
// "reintento TEXT" for each lock question (answered Yes) and "fallo TEXT" when a save failed,
// which ends it.
class Bucle : public Ronda {
protected:
    void SetUp() override {
        cx = db::Connection::open(qEnvironmentVariable("VORN_BUCLE_BD"), ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDatos->setDirectorio(QFileInfo(qEnvironmentVariable("VORN_BUCLE_BD")).path());
        gDatos->ganchos().esperar = [] { QThread::msleep(20); };
        gDatos->ganchos().preguntarReintento = [](const QString& pregunta) {
            decir(QStringLiteral("reintento ") + pregunta);
            return RespuestaReintento::Si;
        };
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
    }
};

TEST_F(Bucle, DISABLED_GuardarSinFin) {
    const int total = qEnvironmentVariableIntValue("VORN_BUCLE_N");
    const int copia = qEnvironmentVariableIntValue("VORN_BUCLE_COPIA");
    const int copias = std::max(1, qEnvironmentVariableIntValue("VORN_BUCLE_COPIAS"));
    Formularios f;
    decir("listo");
    QString enCurso;
    const auto paso = [&](Clase k, int clave, qint64 ms) {
        enCurso = QString::fromLatin1(kNombres[k]);
        decir(clave == 0 ? QStringLiteral("empieza %1").arg(enCurso) : QStringLiteral("%1 %2 %3").arg(enCurso).arg(clave).arg(ms));
    };
    for (int i = 0; total == 0 || i < total; ++i) {
        const QString nombre = QStringLiteral("Empresa %1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        QString fallo;
        const Clase desde = i == 0 ? Clase(qEnvironmentVariableIntValue("VORN_BUCLE_DESDE")) : Solicitud;
        if (!guardarRonda(f, nombre, copia, copias, paso, fallo, desde)) {
            decir(QStringLiteral("fallo %1 en %2: %3").arg(i).arg(enCurso, fallo));
            return;
        }
    }
}

// --- The checks -------------------------------------------------------------------------------------

class Fallos : public Ronda {
protected:
    void SetUp() override {
        Ronda::SetUp();
        gDatos->setDirectorio(dir.path());
        sembrarVino(*cx);
    }
    QString ruta() const { return dir.filePath("Vorn.mdb"); }

    // A child saving program on the test's database.
    std::unique_ptr<QProcess> lanzar(int rondas, int copia = 0, int copias = 1, Clase desde = Solicitud) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORN_BUCLE_BD", ruta());
        env.insert("VORN_BUCLE_N", QString::number(rondas));
        env.insert("VORN_BUCLE_COPIA", QString::number(copia));
        env.insert("VORN_BUCLE_COPIAS", QString::number(copias));
        env.insert("VORN_BUCLE_DESDE", QString::number(desde));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A killed child cannot free what it holds; its leak report would only be noise. Short
        // allocation stacks make its start and saves cheaper; faults are still caught.
        env.insert("ASAN_OPTIONS", "detect_leaks=0:malloc_context_size=2");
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
    // Reads the child's lines until one starts with `prefijo` or it ends; all lines read go to `todas`.
    static bool esperarLinea(QProcess& p, const QString& prefijo, QStringList& todas, int ms = 60000) {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < ms) {
            p.waitForReadyRead(50);
            const QStringList nuevas = lineas(p);
            todas += nuevas;
            for (const QString& l : nuevas)
                if (l.startsWith(prefijo)) return true;
            if (p.state() == QProcess::NotRunning && !p.canReadLine()) return false;
        }
        return false;
    }

    // Rows per table of each entry: an entry whose counts differ from a whole one's is half-saved.
    using Firma = std::vector<int>;
    struct Estado {
        bool integro = false;
        int entradas[3] = {0, 0, 0};
        int aMedias = 0;  // entries not whole, and child rows without their entry
        int enlaces = 0;  // links to entries that are not there or do not point back
        QSet<int> claves[3];
        std::map<int, Firma> firmas[3];
        int total() const { return entradas[0] + entradas[1] + entradas[2]; }
    };

    // The tables of each kind, as (key, count) grouped by the entry's key.
    static QStringList consultas(Clase k) {
        const auto porClave = [](const char* tabla, const char* clave = "CI_EXPEDIENTE") {
            return QStringLiteral("SELECT %2, COUNT(*) FROM %1 GROUP BY %2").arg(tabla, clave);
        };
        switch (k) {
        case Solicitud:
            return {porClave("VORN_SOLICITUDES"), porClave("VORN_SOLICITUDES_TIPO"),
                    porClave("VORN_ACTIVIDADES_INDUSTRIA"), porClave("VORN_DOCUMENTOS_SOLICITUD"),
                    porClave("VORNR_DECLARATIVAS_ANEXO", "ID_EXPEDIENTE"),
                    "SELECT S.CI_EXPEDIENTE, COUNT(*) FROM VORN_SOLICITUDES S INNER JOIN VORN_REGISTROS R ON "
                    "R.CI_REGISTRO = S.CI_REGISTRO GROUP BY S.CI_EXPEDIENTE"};
        case Declaracion: {
            QStringList r;
            for (const char* t : {"VORN_SOLICITUDES", "VORN_TITULARES", "VORN_POTENCIAS", "VORN_CONSUMOS_ANUALES",
                                  "VORN_INSTALACIONES_AGUA", "VORN_VERTIDOS_RESIDUALES", "VORN_ACTIVIDADES_INDUSTRIA",
                                  "VORN_MATERIAS_PRODUCTO", "VORN_CAMARAS_SILO", "VORN_DATOS_INSTALACIONES",
                                  "VORND_PROD_MARCA_ENV", "VORND_BALSAS_VERTIDOS"})
                r << porClave(t);
            return r;
        }
        case Produccion:
            return {porClave("VORND_DECL_PRODUCCION", "ID_SECPRODUCCION"),
                    porClave("VORNR_DECL_PROD_PRODUCTOS", "ID_SECPRODUCCION"),
                    porClave("VORND_DECL_PROD_3A", "ID_SECPRODUCCION"),
                    porClave("VORND_DECL_PROD_3A_DETALLE", "ID_SECPRODUCCION"),
                    "SELECT ID_SECPRODUCCION, COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECREFERENCIA IS NOT "
                    "NULL GROUP BY ID_SECPRODUCCION"};
        }
        return {};
    }

    // Opens the file afresh, as the next start would, and checks every entry against a whole one
    // (`enteras` empty: only gathers the counts).
    Estado comprobar(const Firma* enteras = nullptr) {
        Estado e;
        auto c = db::Connection::open(ruta(), ClaveBaseDatos());
        e.integro = c->query("PRAGMA integrity_check").value(0).str() == QLatin1String("ok");
        const auto claves = [&](const QString& sql) {
            QSet<int> r;
            for (db::Recordset rs = c->query(sql); !rs.isEOF(); rs.MoveNext()) r.insert(rs.value(0).toInt32());
            return r;
        };
        e.claves[Solicitud] = claves("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'I'");
        e.claves[Declaracion] = claves("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = 'D'");
        // A production declaration is there when any of its rows is; its header is the first count.
        e.claves[Produccion] = claves("SELECT ID_SECPRODUCCION FROM VORND_DECL_PRODUCCION UNION SELECT ID_SECPRODUCCION "
                                      "FROM VORNR_DECL_PROD_PRODUCTOS UNION SELECT ID_SECPRODUCCION FROM "
                                      "VORND_DECL_PROD_3A UNION SELECT ID_SECPRODUCCION FROM VORND_DECL_PROD_3A_DETALLE");
        for (int k = 0; k < 3; ++k) {
            const QStringList sql = consultas(Clase(k));
            for (int n : e.claves[k]) e.firmas[k][n] = Firma(sql.size(), 0);
            for (int t = 0; t < sql.size(); ++t)
                for (db::Recordset rs = c->query(sql[t]); !rs.isEOF(); rs.MoveNext()) {
                    auto it = e.firmas[k].find(rs.value(0).toInt32());
                    if (it != e.firmas[k].end()) it->second[t] = rs.value(1).toInt32();
                }
            if (k == Produccion) {
                e.entradas[k] = 0;
                for (const auto& [n, f] : e.firmas[k]) e.entradas[k] += f[0];
            } else {
                e.entradas[k] = e.claves[k].size();
            }
            if (enteras)
                for (const auto& [n, f] : e.firmas[k]) e.aMedias += f != enteras[k] ? 1 : 0;
        }
        // Rows of the register tables whose entry is missing.
        for (const char* t : {"VORN_SOLICITUDES", "VORN_SOLICITUDES_TIPO", "VORN_ACTIVIDADES_INDUSTRIA",
                              "VORN_DOCUMENTOS_SOLICITUD", "VORN_TITULARES", "VORN_POTENCIAS", "VORN_CONSUMOS_ANUALES",
                              "VORN_INSTALACIONES_AGUA", "VORN_VERTIDOS_RESIDUALES", "VORN_MATERIAS_PRODUCTO",
                              "VORN_CAMARAS_SILO", "VORN_DATOS_INSTALACIONES", "VORND_PROD_MARCA_ENV",
                              "VORND_BALSAS_VERTIDOS"})
            e.aMedias += c->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CI_EXPEDIENTE NOT IN "
                                                 "(SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS)")
                                      .arg(t))
                             .value(0)
                             .toInt32();
        // A declaration and its request name each other; a line's receipt and a declaration's
        // producer exist.
        for (const char* sql :
             {"SELECT COUNT(*) FROM VORN_INDUSTRIAS D WHERE D.T_TIPO_DOCUMENTO = 'D' AND NOT EXISTS (SELECT 1 FROM "
              "VORN_INDUSTRIAS I WHERE I.CI_EXPEDIENTE = D.COD_EXP_DECLA AND I.T_TIPO_DOCUMENTO = 'I' AND "
              "I.COD_EXP_DECLA = D.CI_EXPEDIENTE)",
              "SELECT COUNT(*) FROM VORN_INDUSTRIAS I WHERE I.T_TIPO_DOCUMENTO = 'I' AND IFNULL(I.COD_EXP_DECLA, 0) <> 0 "
              "AND NOT EXISTS (SELECT 1 FROM VORN_INDUSTRIAS D WHERE D.CI_EXPEDIENTE = I.COD_EXP_DECLA AND "
              "D.T_TIPO_DOCUMENTO = 'D')",
              "SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE L WHERE L.ID_SECREFERENCIA IS NOT NULL AND NOT EXISTS "
              "(SELECT 1 FROM VORND_DECL_PROD_3B J WHERE J.ID_SECREFERENCIA = L.ID_SECREFERENCIA)",
              "SELECT COUNT(*) FROM VORND_DECL_PRODUCCION D WHERE NOT EXISTS (SELECT 1 FROM "
              "VORND_DECL_EXIST_PROPIETARIOS P WHERE P.TX_CIFNIF = D.TX_CIFNIF)"})
            e.enlaces += c->query(QString::fromLatin1(sql)).value(0).toInt32();
        return e;
    }

    // One round saved in peace: what every whole entry of each kind looks like.
    std::array<Firma, 3> referencia() {
        reponer(*cx, 1, 2);
        std::array<int, 3> claves{};
        {
            Formularios f;
            QString fallo;
            EXPECT_TRUE(guardarRonda(f, "Referencia", 0, 1, [&](Clase k, int n, qint64) { claves[k] = n; }, fallo))
                << fallo.toStdString();
        }
        Estado e = comprobar();
        std::array<Firma, 3> r;
        for (int k = 0; k < 3; ++k) r[k] = e.firmas[k][claves[k]];
        return r;
    }

    // The program starts on the file as a user starts it (its own open path and main window), and
    // each form lists every entry of its kind. The file stays where it is: a killed save may have
    // left its journal beside it.
    void arrancaYLista(const Estado& e) {
        QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), dir.filePath("VORN_NEW.MDB"));
        if (QFile version(dir.filePath("VERSION.TXT")); version.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        }
        keyring::ScopedMemoryKeyring llavero;
        const QString previo = QDir::currentPath();
        EstablecerDirectorioAplicacion(dir.path());
        fake->clearRecords();
        Main();
        EXPECT_TRUE(mdiPrincipal::actual() && mdiPrincipal::actual()->isVisible());
        EXPECT_TRUE(fake->records().empty()) << fake->records().front().text.toStdString();
        {
            frmInscripcion s;
            s.show();
            EXPECT_EQ(s.filasLista(), e.entradas[Solicitud]);
            frmDeclaracion d;
            d.show();
            EXPECT_EQ(d.filasLista(), e.entradas[Declaracion]);
            frmDeclaracionProduccion p;
            p.show();
            EXPECT_EQ(p.filasLista(), e.entradas[Produccion]);
        }
        delete mdiPrincipal::actual();
        DescargarFormularios();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CerrarBaseDatos();
        InstanciaUnica::Liberar();
        EstablecerDirectorioAplicacion({});
        QDir::setCurrent(previo);
    }
};

TEST_F(Fallos, AKilledSaveLeavesEveryEntryWholeOrAbsent) {
    const std::array<Firma, 3> enteras = referencia();
    ASSERT_EQ(enteras[Produccion].size(), 5u);
    ASSERT_EQ(enteras[Produccion][3], 4) << "four Anexo III lines";
    ASSERT_EQ(enteras[Produccion][4], 2) << "two of them backed by receipts";
    const int interrupciones = largo() ? 1000 : 100;
    int guardadas[3] = {0, 0, 0}, comprobadas[3] = {0, 0, 0}, enFase[3] = {0, 0, 0};
    int aMedias = 0, enlaces = 0, noAbre = 0, arranques = 0;
    qint64 duracion[3] = {1500, 1500, 1500}; // the longest save of each kind seen so far
    QElapsedTimer enArranques;
    qint64 msArranques = 0;
    auto* azar = QRandomGenerator::global();
    for (int k = 0; k < interrupciones; ++k) {
        // Each kind's save in turn is where the kill aims, at a random moment of all of it.
        const Clase objetivo = Clase(k % 3);
        reponer(*cx, 1, 4);
        auto p = lanzar(0, 0, 1, objetivo);
        ASSERT_TRUE(p->waitForStarted(10000));
        QStringList salida;
        ASSERT_TRUE(esperarLinea(*p, QStringLiteral("empieza %1").arg(kNombres[objetivo]), salida))
            << salida.join('\n').toStdString() << p->readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(azar->bounded(static_cast<int>(duracion[objetivo] * 11 / 10))));
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        p->waitForFinished(10000);
        salida += lineas(*p);
        QString fase;
        for (const QString& l : salida) {
            for (int c = 0; c < 3; ++c)
                if (l.startsWith(QLatin1String(kNombres[c]) + ' ')) {
                    ++guardadas[c];
                    duracion[c] = std::max(duracion[c], l.section(' ', 2).toLongLong());
                }
            if (l.startsWith(QLatin1String("empieza "))) fase = l.mid(8);
            EXPECT_FALSE(l.startsWith(QLatin1String("fallo"))) << l.toStdString();
        }
        for (int c = 0; c < 3; ++c) enFase[c] += fase == QLatin1String(kNombres[c]) ? 1 : 0;

        const Estado e = comprobar(enteras.data());
        EXPECT_TRUE(e.integro) << "after kill " << k;
        for (int c = 0; c < 3; ++c) comprobadas[c] += e.entradas[c];
        aMedias += e.aMedias;
        enlaces += e.enlaces;
        if (!e.integro) ++noAbre;
        // The program starts on what is left: every tenth time, and after the last kill.
        if (k % 10 == 9 || k + 1 == interrupciones) {
            enArranques.start();
            arrancaYLista(e);
            msArranques += enArranques.elapsed();
            ++arranques;
        }
    }

    std::printf("[ cifras ] interrupciones %d (durante solicitud %d, declaración %d, producción %d); guardadas antes de "
                "morir: %d solicitudes, %d declaraciones, %d de producción; comprobadas: %d solicitudes, %d "
                "declaraciones, %d de producción; a medias %d, enlaces rotos %d, ficheros dañados %d; el programa "
                "arrancó y listó todo %d veces (%lld ms cada una); guardado más largo %lld/%lld/%lld ms\n",
                interrupciones, enFase[0], enFase[1], enFase[2], guardadas[0], guardadas[1], guardadas[2],
                comprobadas[0], comprobadas[1], comprobadas[2], aMedias, enlaces, noAbre, arranques,
                static_cast<long long>(msArranques / std::max(1, arranques)), static_cast<long long>(duracion[0]),
                static_cast<long long>(duracion[1]), static_cast<long long>(duracion[2]));
    EXPECT_EQ(aMedias, 0);
    EXPECT_EQ(enlaces, 0);
    EXPECT_EQ(noAbre, 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(guardadas[c], 0) << kNombres[c] << ": the kills must fall among saves";
        EXPECT_GT(enFase[c], 0) << kNombres[c] << ": some kill must fall in its save";
    }
}

// Each child's stored keys by kind, its lock questions and failures.
struct Salida {
    QList<int> claves[3];
    QStringList preguntas, fallos;
    explicit Salida(const QStringList& lineas) {
        for (const QString& l : lineas) {
            for (int c = 0; c < 3; ++c)
                if (l.startsWith(QLatin1String(kNombres[c]) + ' ')) claves[c] << l.section(' ', 1, 1).toInt();
            if (l.startsWith(QLatin1String("reintento "))) preguntas << l.mid(10);
            if (l.startsWith(QLatin1String("fallo"))) fallos << l;
        }
    }
};

TEST_F(Fallos, TwoCopiesSavingIntoOneFileLoseAndDuplicateNothing) {
    const std::array<Firma, 3> enteras = referencia();
    const int rondas = largo() ? 100 : 10;
    reponer(*cx, 2, 2 * rondas + 2); // two receipts a round
    auto a = lanzar(rondas, 0, 2);
    auto b = lanzar(rondas, 1, 2);
    QStringList lineasA, lineasB;
    for (auto* p : {a.get(), b.get()}) ASSERT_TRUE(p->waitForStarted(10000));
    QElapsedTimer reloj;
    reloj.start();
    while ((a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning) && reloj.elapsed() < 600000) {
        // Each process only learns of its own output and end while it is waited on.
        for (QProcess* p : {a.get(), b.get()})
            if (p->state() != QProcess::NotRunning) p->waitForReadyRead(25);
        lineasA += lineas(*a);
        lineasB += lineas(*b);
    }
    a->waitForFinished(1000);
    b->waitForFinished(1000);
    lineasA += lineas(*a);
    lineasB += lineas(*b);
    const Salida deA(lineasA), deB(lineasB);
    EXPECT_TRUE(deA.fallos.isEmpty() && deB.fallos.isEmpty()) << (deA.fallos + deB.fallos).join('\n').toStdString();

    const Estado e = comprobar(enteras.data());
    EXPECT_TRUE(e.integro);
    int perdidas = 0, duplicadas = 0;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(deA.claves[c].size(), rondas) << kNombres[c] << a->readAllStandardError().toStdString();
        EXPECT_EQ(deB.claves[c].size(), rondas) << kNombres[c] << b->readAllStandardError().toStdString();
        QSet<int> vistas;
        for (int n : deA.claves[c] + deB.claves[c]) {
            duplicadas += vistas.contains(n) ? 1 : 0;
            vistas.insert(n);
            perdidas += e.claves[c].contains(n) ? 0 : 1;
        }
        EXPECT_EQ(e.entradas[c], 1 + deA.claves[c].size() + deB.claves[c].size()) << kNombres[c];
    }
    std::printf("[ cifras ] dos copias: guardadas %lld + %lld entradas (solicitud, declaración y de producción por "
                "ronda), perdidas %d, claves repetidas %d, a medias %d, enlaces rotos %d, preguntas de bloqueo %lld\n",
                static_cast<long long>(deA.claves[0].size() * 3), static_cast<long long>(deB.claves[0].size() * 3),
                perdidas, duplicadas, e.aMedias, e.enlaces,
                static_cast<long long>(deA.preguntas.size() + deB.preguntas.size()));
    EXPECT_EQ(perdidas, 0);
    EXPECT_EQ(duplicadas, 0);
    EXPECT_EQ(e.aMedias, 0);
    EXPECT_EQ(e.enlaces, 0);
}

// Another copy holds the file longer than the retries last: the saving copy asks the documented
// question, and once it is answered and the file free again, its entries are stored whole.
TEST_F(Fallos, ALockOutlastingTheRetriesIsAskedAndNothingIsLost) {
    const std::array<Firma, 3> enteras = referencia();
    reponer(*cx, 1, 2);
    auto otra = db::Connection::open(ruta(), ClaveBaseDatos());
    otra->begin(); // the write lock another copy's save holds
    auto p = lanzar(1);
    ASSERT_TRUE(p->waitForStarted(10000));
    QStringList salida;
    const bool pregunto = esperarLinea(*p, "reintento ", salida);
    otra->rollback();
    p->waitForFinished(120000);
    salida += lineas(*p);
    const Salida s(salida);
    ASSERT_TRUE(pregunto) << salida.join('\n').toStdString() << p->readAllStandardError().toStdString();
    EXPECT_EQ(s.preguntas.value(0), "No se pudo actualizar; bloqueado actualmente. ¿Reintentar?");
    EXPECT_TRUE(s.fallos.isEmpty()) << s.fallos.join('\n').toStdString();
    const Estado e = comprobar(enteras.data());
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(s.claves[c].size(), 1) << kNombres[c];
        EXPECT_TRUE(e.claves[c].contains(s.claves[c][0])) << kNombres[c];
        EXPECT_EQ(e.entradas[c], 2) << kNombres[c];
    }
    EXPECT_EQ(e.aMedias, 0);
    EXPECT_EQ(e.enlaces, 0);
}

} // namespace
