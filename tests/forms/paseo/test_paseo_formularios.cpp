// A walk through every list-and-detail form as people use it: seeded random steps (click a row,
// change tab, new entry, copy, type, save, delete, search, print, Escape, close, another copy
// deleting or changing the entry on screen), with the store and the screen checked after each.
// A failing walk prints its seed and the shortest list of steps that still fails.
// VORN_PASEO_LARGO=1 walks much longer with more seeds.

#include "../../../tools/generador/GeneradorOficina.h"
#include "../../support/Usuario.h"

#include "app/BaseDatos.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmAnual.h"
#include "forms/register/frmComunicaciones.h"
#include "forms/register/frmDeclaracion.h"
#include "forms/register/frmInscripcion.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "platform/db/Connection.h"
#include "platform/ui/UserInteraction.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

namespace {

// Describir indexes its text table by these enum values, so both must stay in the same order.
enum class Accion { Fila, Pestana, Nuevo, Copia, Teclear, Guardar, Borrar, Buscar, Imprimir, Escape, Cerrar, OtroBorra, OtroCambia };
enum class Respuesta { Si, No, Escape };

// n and texto come from Generar in the range 0 to 40 and are reduced modulo the number of rows,
// tabs, fields or texts when used.
struct Paso {
    Accion accion;
    int n;        // which row, tab or field
    int texto;    // which text, for typing
    Respuesta respuesta; // the answer to every question the step asks
};

QString Describir(const Paso& p) {
    static const char* const acciones[] = {"clic en la fila", "pestaña",  "Insertar Nuevo", "copia", "teclear en el campo",
                                           "Guardar",         "Borrar",   "Buscar",         "Imprimir", "Escape",
                                           "cerrar",          "otra copia borra la entrada", "otra copia cambia la entrada"};
    static const char* const respuestas[] = {"Sí", "No", "Escape"};
    // The answer texts are indexed by Respuesta in declaration order.
    return QStringLiteral("%1 %2 (texto %3, respuesta %4)")
        .arg(QString::fromUtf8(acciones[static_cast<int>(p.accion)]))
        .arg(p.n)
        .arg(p.texto)
        .arg(QString::fromUtf8(respuestas[static_cast<int>(p.respuesta)]));
}

// What people type: ordinary text, numbers in the Spanish way, a quote, accents, and what a
// field cannot keep.
const QStringList kTextos = {"Bodega Nueva", "12345678Z", "123", "12,5", "abc", "O'Neill", "", "Ñandú 7", "99999999999",
                             "1.234,56"};

// filtro goes straight into a WHERE clause. columnaLista is compared with the trimmed key when a
// row is searched in the list, and hijos drives both the child-row counts and the child deletes.
struct Formulario {
    QString nombre;
    std::function<std::unique_ptr<cFormularioRegistro>()> crear;
    QString tabla;
    QString clave;
    QString filtro;       // the rows of this form in its table
    QString columnaLista; // the list column holding the key
    QString columnaTexto; // what another copy changes
    std::vector<std::pair<QString, QString>> hijos; // child tables and their key column
};

// Every owner kind shares one table and key, so those walks all read and write the same rows.
std::vector<Formulario> Formularios() {
    const QString ind = QStringLiteral("VORN_INDUSTRIAS"), exp = QStringLiteral("CI_EXPEDIENTE");
    const std::vector<std::pair<QString, QString>> hijosExpediente = {{"VORN_SOLICITUDES", exp},
                                                                       {"VORN_ACTIVIDADES_INDUSTRIA", exp}};
    std::vector<Formulario> f = {
        {"frmInscripcion", [] { return std::make_unique<frmInscripcion>(); }, ind, exp, "T_TIPO_DOCUMENTO = 'I'",
         "expediente", "T_ROTULO", hijosExpediente},
        {"frmDeclaracion", [] { return std::make_unique<frmDeclaracion>(); }, ind, exp, "T_TIPO_DOCUMENTO = 'D'",
         "expediente", "T_ROTULO", {{"VORN_TITULARES", exp}, {"VORN_SOLICITUDES", exp}}},
        {"frmComunicaciones", [] { return std::make_unique<frmComunicaciones>(); }, "VORND_COMUNICACIONES",
         "ID_COMUNICACION", "1 = 1", "ID_COMUNICACION", "TX_ROTULO", {{"VORND_MAT_PROD_COMUNICADO", "ID_COMUNICACION"}}},
        {"frmAnual", [] { return std::make_unique<frmAnual>(); }, ind, exp, "T_TIPO_DOCUMENTO = 'A'", "CI_EXPEDIENTE",
         "T_ROTULO", hijosExpediente},
        {"frmBodega", [] { return std::make_unique<frmBodega>(); }, "VORND_DECL_EXIST_BODEGAS", "ID_NIDPB", "1 = 1",
         "codigo", "TX_ROTULO", {}},
        {"frmDeclaracionExistencias", [] { return std::make_unique<frmDeclaracionExistencias>(); },
         "VORND_DECL_EXISTENCIAS", "ID_SECEXISTENCIAS", "1 = 1", "id_secexistencias", "TX_LUGAR", {}},
        {"frmDeclaracionProduccion", [] { return std::make_unique<frmDeclaracionProduccion>(); }, "VORND_DECL_PRODUCCION",
         "ID_SECPRODUCCION", "1 = 1", "id_secproduccion", "TX_LUGAR",
         {{"VORND_DECL_PROD_3A", "ID_SECPRODUCCION"}, {"VORND_DECL_PROD_3A_DETALLE", "ID_SECPRODUCCION"}}},
        {"frmJustificantes", [] { return std::make_unique<frmJustificantes>(); }, "VORND_DECL_PROD_3B",
         "ID_SECREFERENCIA", "1 = 1", "id_secreferencia", "TX_LUGAR", {}},
    };
    // The owners form in each of its kinds: owners, suppliers, warehouse keepers, producers.
    for (int tipo : {0, 1, 3, 4})
        f.push_back({QStringLiteral("frmPropietario(%1)").arg(tipo),
                     [tipo] { return std::make_unique<frmPropietario>(tipo); }, "VORND_DECL_EXIST_PROPIETARIOS",
                     "TX_CIFNIF", "1 = 1", "cifnif", "TX_NOMBRE_RS", {}});
    return f;
}

// Questions are answered with the step's answer; Escape gives what the question's own Escape
// gives. Messages are kept; file choices are cancelled.
class InteraccionPaseo : public ui::UserInteraction {
public:
    // Paso1 sets this before each step.
    Respuesta respuesta = Respuesta::No;
    struct Pregunta {
        QString texto;
        ui::Answer respuesta;
    };
    std::vector<Pregunta> preguntas;
    QStringList mensajes;

protected:
    void doMessage(const QString& text, const QString&, ui::Icon) override { mensajes << text; }
    // Starts from the answer the question gives to Escape. Sí becomes Yes, or Ok when Yes is not
    // offered. No is used only if offered; otherwise the Escape answer stays. For example, an
    // Ok/Cancel question with the answer No gets its Escape answer.
    ui::Answer doQuestion(const QString& text, const QString&, ui::Buttons buttons, ui::Icon,
                          std::optional<ui::Answer>) override {
        ui::Answer a = ui::dismissAnswer(buttons);
        if (respuesta == Respuesta::Si) a = ui::offers(buttons, ui::Answer::Yes) ? ui::Answer::Yes : ui::Answer::Ok;
        else if (respuesta == Respuesta::No && ui::offers(buttons, ui::Answer::No)) a = ui::Answer::No;
        preguntas.push_back({text, a});
        return a;
    }
    // An empty path means each file or folder choice is cancelled.
    QString doChooseOpenFile(const ui::OpenFileRequest&) override { return {}; }
    QString doChooseSaveFile(const ui::SaveFileRequest&) override { return {}; }
    QString doChooseFolder(const ui::FolderRequest&) override { return {}; }
    void doBeep() override {}
    bool doOpenWithAssociatedProgram(const QString&) override { return true; }
    void doShowProgramMessage(const QString& text) override { mensajes << text; }
};

// Matched exactly against question texts to tell the save-changes question from the others.
const QString kGuardarCambios = QStringLiteral("¿Desea guardar los cambios?");

// Any dialog a step opens (search, office and date, preview, look-up) is closed unanswered.
class CierraDialogos {
public:
    CierraDialogos() {
        // A modal dialog runs its own event loop, where the timer still fires, so the step that
        // opened the dialog returns once it is rejected.
        QObject::connect(&reloj_, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        reloj_.start(2);
    }

private:
    QTimer reloj_;
};

using Pantalla = std::map<QString, QString>;

// The values the detail tabs show, by control name.
Pantalla LeerPantalla(cFormularioRegistro& f) {
    Pantalla p;
    // Tab 0 holds the list; only the tabs from index 1 onward are read.
    auto* pestanas = f.findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
    if (!pestanas) return p;
    for (int i = 1; i < pestanas->count(); ++i) {
        for (QWidget* w : pestanas->widget(i)->findChildren<QWidget*>()) {
            const QString n = w->objectName();
            // Unnamed widgets and Qt's own internal children are skipped.
            if (n.isEmpty() || n.startsWith(QLatin1String("qt_"))) continue;
            if (auto* l = qobject_cast<QLineEdit*>(w)) {
                // Line edits inside spin boxes and combo boxes are skipped; the combo's text is
                // read through the combo itself.
                if (!qobject_cast<QAbstractSpinBox*>(l->parent()) && !qobject_cast<QComboBox*>(l->parent())) p[n] = l->text();
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                p[n] = c->currentText();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
                p[n] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
                p[n] = d->dateTime().toString(Qt::ISODate);
            } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
                p[n] = t->toPlainText();
            } else if (auto* r = qobject_cast<RejillaDetalle*>(w); r && r->Rejilla()) {
                QStringList filas;
                // Grid rows are read from row 1, each joined with '|' and one row per line.
                for (int fila = 1; fila < r->Rejilla()->Rows(); ++fila) filas << r->Rejilla()->Fila(fila).join(QLatin1Char('|'));
                p[n] = filas.join(QLatin1Char('\n'));
            }
        }
    }
    return p;
}

// One-way comparison: a name present only in b is not reported. Each difference reads name: "value
// in a" / "value in b".
QStringList Diferencias(const Pantalla& a, const Pantalla& b) {
    QStringList d;
    for (const auto& [n, v] : a) {
        auto it = b.find(n);
        if (it == b.end() || it->second != v) d << n + QStringLiteral(": \"") + v + QStringLiteral("\" / \"") + (it == b.end() ? QString() : it->second) + QLatin1Char('"');
    }
    return d;
}

struct Almacen {
    // Each row's fields are joined with '|', so a change in any field changes the string.
    std::map<QString, QString> filas;     // key -> the whole stored row
    std::map<QString, int> hijos;         // "table key" -> child rows
};

class Paseo {
public:
    Paseo(const Formulario& f, const QString& ruta) : f_(f), ruta_(ruta) {}

    // Runs the steps from a fresh copy of the office; the violations found, each naming its step.
    QStringList Andar(const QString& original, const std::vector<Paso>& pasos, int& comprobaciones) {
        QFile::remove(ruta_);
        QFile::copy(original, ruta_);
        QFile(ruta_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        AbrirBaseDatos(QFileInfo(ruta_).absolutePath());
        otra_ = db::Connection::open(ruta_, ClavePorDefecto());
        auto interaccion = std::make_unique<InteraccionPaseo>();
        interaccion_ = interaccion.get();
        auto previa = ui::setInteraction(std::move(interaccion));
        QStringList violaciones;
        {
            CierraDialogos cierra;
            Abrir();
            for (size_t i = 0; i < pasos.size() && violaciones.isEmpty(); ++i) {
                for (const QString& v : Paso1(pasos[i])) violaciones << QStringLiteral("paso %1 (%2): %3").arg(i + 1).arg(Describir(pasos[i]), v);
                ++comprobaciones;
            }
            // The forms are released while the dialog closer is still alive, and before the
            // previous interaction and the connections are put back.
            if (form_) form_->hide();
            form_.reset();
            referencia_.reset();
        }
        ui::setInteraction(std::move(previa));
        otra_.reset();
        CerrarBaseDatos();
        return violaciones;
    }

private:
    void Abrir() {
        form_ = f_.crear();
        form_->show();
        // Activating the window and processing events lets the show-time work finish before the
        // first step. The outside changes and the save mark belonged to the previous form and are
        // cleared.
        QApplication::setActiveWindow(form_.get());
        QApplication::processEvents();
        externos_.clear();
        trasGuardar_ = false;
    }

    QString Clave() const {
        if (!form_) return {};
        const Valor c = form_->ClaveEnPantalla();
        // An entry not yet saved has no key, so a new entry on screen reads as empty.
        return form_->EntradaGuardada() ? c.str().trimmed() : QString();
    }

    Almacen LeerAlmacen() {
        Almacen a;
        for (db::Recordset r = gDatos->Conexion().query(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(f_.tabla, f_.filtro));
             !r.isEOF(); r.MoveNext()) {
            QStringList v;
            for (int i = 0; i < r.fieldCount(); ++i) v << r.value(i).str();
            a.filas[r[f_.clave].str().trimmed()] = v.join(QLatin1Char('|'));
        }
        for (const auto& [tabla, clave] : f_.hijos)
            for (db::Recordset r = gDatos->Conexion().query(QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1").arg(clave, tabla));
                 !r.isEOF(); r.MoveNext())
                a.hijos[tabla + QLatin1Char(' ') + r.value(0).str().trimmed()] = r.value(1).toInt32();
        return a;
    }

    // What the stored entry `clave` looks like on a form of the same kind that shows it fresh.
    std::optional<Pantalla> Guardada(const QString& clave) {
        // The first pass uses the existing reference form. If the key is not in its list, the form
        // is dropped and one fresh form tries again, and nullopt is returned if that fails too.
        // nullopt is also returned when selecting the row does not put the key on screen.
        for (int intento = 0; intento < 2; ++intento) {
            const bool recien = !referencia_;
            if (recien) referencia_ = f_.crear();
            ui::ListGrid* lista = referencia_->findChild<ui::ListGrid*>(QStringLiteral("GridEX1"));
            for (int fila = 0; fila < lista->rowCount(); ++fila) {
                if (lista->value(fila, f_.columnaLista).str().trimmed() != clave) continue;
                // The oracle's own way to an entry (the form under walk is driven by clicks only):
                // through another row, so the entry is read afresh even when its row is current.
                if (lista->currentRow() == fila && !recien) {
                    if (lista->rowCount() < 2) break; // read afresh by a new form, which shows its one row
                    lista->setCurrentRow(fila == 0 ? 1 : 0);
                }
                lista->setCurrentRow(fila);
                if (referencia_->ClaveEnPantalla().str().trimmed() != clave) return std::nullopt;
                return LeerPantalla(*referencia_);
            }
            // Saved after the list was read, or its only row: a fresh form lists it and shows it.
            referencia_.reset();
        }
        return std::nullopt;
    }

    void Ejecutar(const Paso& p) {
        auto* pestanas = form_->findChild<QTabWidget*>(QStringLiteral("vsIndexTab1"));
        auto* lista = form_->findChild<ui::ListGrid*>(QStringLiteral("GridEX1"));
        // Read before acting, so the changes by another copy hit the entry that was on screen
        // before the step.
        const QString clave = Clave();
        switch (p.accion) {
        case Accion::Fila:
            // The click happens only if the list tab really became current after the attempt to
            // switch to it.
            if (pestanas->currentIndex() != 0) usuario::PulsarPestana(pestanas, 0);
            if (pestanas->currentIndex() == 0 && lista->model()->rowCount() > 0)
                usuario::PulsarFila(lista, p.n % lista->model()->rowCount());
            break;
        case Accion::Pestana:
            // Disabled tabs are left alone.
            if (pestanas->isTabEnabled(p.n % pestanas->count())) usuario::PulsarPestana(pestanas, p.n % pestanas->count());
            break;
        case Accion::Nuevo: usuario::PulsarHerramienta(form_.get(), QStringLiteral("ID_InsertarNuevo")); break;
        case Accion::Copia: usuario::PulsarHerramienta(form_.get(), QStringLiteral("id_copia")); break;
        case Accion::Guardar: usuario::PulsarHerramienta(form_.get(), QStringLiteral("ID_Guardar")); break;
        case Accion::Borrar: usuario::PulsarHerramienta(form_.get(), QStringLiteral("ID_Borrar")); break;
        case Accion::Buscar: usuario::PulsarHerramienta(form_.get(), QStringLiteral("ID_Buscar")); break;
        case Accion::Imprimir: usuario::PulsarHerramienta(form_.get(), QStringLiteral("ID_Imprimir")); break;
        case Accion::Escape: usuario::Escape(form_.get()); break;
        case Accion::Cerrar: form_->close(); break;
        case Accion::Teclear: {
            // Typing happens only on a detail tab, into a visible, enabled, writable plain line
            // edit.
            if (pestanas->currentIndex() == 0) break;
            QList<QLineEdit*> campos;
            for (QLineEdit* l : pestanas->currentWidget()->findChildren<QLineEdit*>())
                if (l->isVisible() && l->isEnabled() && !l->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(l->parent()) &&
                    !qobject_cast<QComboBox*>(l->parent()))
                    campos << l;
            if (!campos.isEmpty()) usuario::Teclear(campos[p.n % campos.size()], kTextos[p.texto % kTextos.size()]);
            break;
        }
        case Accion::OtroBorra:
            if (!clave.isEmpty()) {
                // Child rows go first, then the entry itself, through the second connection. The
                // key is marked as changed from outside, so the screen-against-store check skips
                // it.
                for (const auto& [tabla, col] : f_.hijos)
                    otra_->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla, col), {Valor(clave)});
                otra_->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(f_.tabla, f_.clave), {Valor(clave)});
                externos_.insert(clave);
            }
            break;
        case Accion::OtroCambia:
            if (!clave.isEmpty()) {
                otra_->execute(QStringLiteral("UPDATE %1 SET %2 = 'Cambiado por otra copia' WHERE %3 = ?").arg(f_.tabla, f_.columnaTexto, f_.clave),
                               {Valor(clave)});
                externos_.insert(clave);
            }
            break;
        }
        // Queued reactions to the step run before the checks read the screen and the store.
        QApplication::processEvents();
    }

    // Takes a snapshot, acts, takes a second snapshot and compares them. When the form is closed,
    // the step reopens it instead of acting.
    QStringList Paso1(const Paso& p) {
        QStringList v;
        const bool abierta0 = form_ && form_->isVisible();
        auto* pestanas0 = abierta0 ? form_->findChild<QTabWidget*>(QStringLiteral("vsIndexTab1")) : nullptr;
        const int pestana0 = pestanas0 ? pestanas0->currentIndex() : 0;
        const QString k0 = Clave();
        const bool sucia0 = abierta0 && form_->Modificado();
        const Pantalla pantalla0 = abierta0 ? LeerPantalla(*form_) : Pantalla{};
        const Almacen antes = LeerAlmacen();
        // Read before the step, since a save may switch the tool off.
        const bool guardarActivo = abierta0 && form_->Herramienta(QStringLiteral("ID_Guardar"))->isEnabled();
        interaccion_->respuesta = p.respuesta;
        interaccion_->preguntas.clear();
        interaccion_->mensajes.clear();

        if (!abierta0) Abrir();
        else Ejecutar(p);

        const bool abierta1 = form_->isVisible();
        const QString k1 = abierta1 ? Clave() : QString();
        const bool sucia1 = abierta1 && form_->Modificado();
        const Almacen despues = LeerAlmacen();
        bool preguntaNo = false, preguntaSi = false, preguntaEscape = false, borrarSi = false;
        for (const auto& q : interaccion_->preguntas) {
            if (q.texto == kGuardarCambios) {
                preguntaNo |= q.respuesta == ui::Answer::No;
                preguntaSi |= q.respuesta == ui::Answer::Yes;
                preguntaEscape |= q.respuesta == ui::Answer::Cancel;
            }
            // Only a Yes to the delete confirmation makes a deletion the user's own.
            borrarSi |= q.texto.startsWith(QStringLiteral("¿Está seguro que quiere eliminar la entrada?")) &&
                        q.respuesta == ui::Answer::Yes;
        }
        // A save was attempted if the save question got a Yes, or if Guardar was pressed while it
        // was enabled.
        const bool intentoGuardar = preguntaSi || (p.accion == Accion::Guardar && guardarActivo);
        const bool externo = p.accion == Accion::OtroBorra || p.accion == Accion::OtroCambia;

        // The store: entries change only by a save of the entry on screen; a delete removes the
        // entry on screen with its child rows.
        std::set<QString> cambiadas, borradas;
        for (const auto& [k, fila] : despues.filas) {
            auto it = antes.filas.find(k);
            if (it == antes.filas.end() || it->second != fila) cambiadas.insert(k);
        }
        for (const auto& [k, fila] : antes.filas)
            if (!despues.filas.count(k)) borradas.insert(k);
        for (const QString& k : cambiadas) {
            // A changed row belongs to the save when its key was on screen before or after the
            // step, or when no saved entry was on screen and the row is new, which is a first
            // save. Outside changes to the entry on screen are excused.
            const bool suya = intentoGuardar && (k == k0 || k == k1 || (k0.isEmpty() && !antes.filas.count(k)));
            if (!suya && !(externo && k == k0)) v << QStringLiteral("la entrada %1 cambió sin guardarla").arg(k);
        }
        // A deletion is allowed only as a confirmed delete, or an outside delete, of the entry on
        // screen. Either way, no child rows may remain for it.
        for (const QString& k : borradas) {
            if (!(borrarSi && k == k0) && !(externo && k == k0))
                v << QStringLiteral("la entrada %1 se borró sin ser la de pantalla").arg(k);
            for (const auto& [tabla, col] : f_.hijos)
                if (despues.hijos.count(tabla + QLatin1Char(' ') + k))
                    v << QStringLiteral("la entrada %1 se borró dejando filas en %2").arg(k, tabla);
        }

        // Unsaved work: never dropped without the question; Cancelar and a failed save keep it.
        const bool guardada = intentoGuardar && !cambiadas.empty();
        if (sucia0) {
            // The work survives only if the same entry is still on screen and still marked as
            // changed.
            const bool sigue = abierta1 && sucia1 && k1 == k0;
            // The loss is excused by an explicit No, a save that wrote something, the confirmed
            // deletion of that entry, or an outside change.
            if (!sigue && !preguntaNo && !guardada && !(borrarSi && borradas.count(k0)) && !externo)
                v << QStringLiteral("se perdieron cambios sin preguntar");
            // After Escape on the save question, or a save that wrote nothing, the screen must
            // still show what it showed before the step.
            if (preguntaEscape || (intentoGuardar && cambiadas.empty())) {
                if (!sigue) v << QStringLiteral("Cancelar o un guardado fallido no dejaron la entrada como estaba");
                else if (const QStringList d = Diferencias(pantalla0, LeerPantalla(*form_)); !d.isEmpty())
                    v << QStringLiteral("la entrada cambió en pantalla: ") + d.join(QStringLiteral("; "));
            }
        }

        // The screen shows exactly its own stored entry while the changed mark is off, and
        // differs from it while the mark is on. Until the entry is shown again after a save, what
        // the save kept of the typed values is a round-trip matter, counted apart.
        auto* pestanas1 = abierta1 ? form_->findChild<QTabWidget*>(QStringLiteral("vsIndexTab1")) : nullptr;
        // An entry counts as shown again when the form was reopened, another key is on screen, a
        // row was clicked, or the list tab was reached from a detail tab.
        const bool mostrada = !abierta0 || k1 != k0 || p.accion == Accion::Fila ||
                              (pestanas1 && pestanas1->currentIndex() == 0 && pestana0 != 0);
        if (mostrada) trasGuardar_ = false;
        if (guardada && !mostrada) trasGuardar_ = true;
        // Only saved entries still in the store and untouched by another copy are compared with
        // the stored form.
        if (abierta1 && !k1.isEmpty() && despues.filas.count(k1) && !externos_.count(k1)) {
            if (const std::optional<Pantalla> guardadaK = Guardada(k1)) {
                const QStringList d = Diferencias(LeerPantalla(*form_), *guardadaK);
                // Differences on a clean screen after a save that has not been shown again are
                // collected apart rather than failing the step.
                if (!sucia1 && !d.isEmpty() && trasGuardar_)
                    idaYVuelta << QStringLiteral("%1 entrada %2: ").arg(f_.nombre, k1) + d.join(QStringLiteral("; "));
                else if (!sucia1 && !d.isEmpty())
                    v << QStringLiteral("la pantalla de la entrada %1 no es la guardada: ").arg(k1) + d.join(QStringLiteral("; "));
                // The changed mark with no difference from the store is a violation.
                if (sucia1 && d.isEmpty()) v << QStringLiteral("marcada como cambiada sin diferir de la guardada %1").arg(k1);
            }
        }
        // An entry newly brought on screen was read after any outside change, so it is checked
        // again from the next step.
        if (k1 != k0) externos_.erase(k1);
        // A tool that cannot act on the entry on screen is off.
        if (abierta1 && k1.isEmpty())
            for (const char* t : {"ID_Borrar", "ID_Imprimir", "id_copia"})
                if (QToolButton* b = usuario::BotonHerramienta(form_.get(), QString::fromLatin1(t)); b && b->isEnabled())
                    v << QStringLiteral("%1 activo sin entrada guardada en pantalla").arg(QString::fromLatin1(t));
        return v;
    }

    // A reference: the Formulario must outlive this Paseo.
    const Formulario& f_;
    QString ruta_;
    std::unique_ptr<cFormularioRegistro> form_, referencia_;
    std::shared_ptr<db::Connection> otra_;
    InteraccionPaseo* interaccion_ = nullptr;
    std::set<QString> externos_; // entries another copy changed after they were shown
    bool trasGuardar_ = false;   // saved and not shown again since

public:
    // Reported as output after the walks, not as failures.
    QStringList idaYVuelta; // typed values a save did not keep as shown
};

std::vector<Paso> Generar(uint32_t semilla, int pasos) {
    std::mt19937 azar(semilla);
    // How often people do each thing.
    const std::vector<std::pair<Accion, int>> pesos = {
        {Accion::Fila, 14},   {Accion::Pestana, 12}, {Accion::Nuevo, 6},   {Accion::Copia, 4},      {Accion::Teclear, 26},
        {Accion::Guardar, 9}, {Accion::Borrar, 4},   {Accion::Buscar, 2},  {Accion::Imprimir, 2},   {Accion::Escape, 5},
        {Accion::Cerrar, 3},  {Accion::OtroBorra, 1}, {Accion::OtroCambia, 2}};
    int total = 0;
    // The weights add up to 90. For example, x = 30 skips Fila (30 becomes 16) and Pestana (16
    // becomes 4), then picks Nuevo because 4 < 6.
    for (const auto& [a, w] : pesos) total += w;
    std::vector<Paso> r;
    for (int i = 0; i < pasos; ++i) {
        int x = std::uniform_int_distribution<int>(0, total - 1)(azar);
        Accion a = Accion::Fila;
        for (const auto& [acc, w] : pesos) {
            if (x < w) {
                a = acc;
                break;
            }
            x -= w;
        }
        // A braced list evaluates its parts left to right, so n, texto and the answer are drawn in
        // a fixed order. The same seed gives the same steps with the same standard library.
        r.push_back({a, std::uniform_int_distribution<int>(0, 40)(azar), std::uniform_int_distribution<int>(0, 40)(azar),
                     static_cast<Respuesta>(std::uniform_int_distribution<int>(0, 2)(azar))});
    }
    return r;
}

// Simple delta debugging: drop chunks, then single steps, while the walk still fails.
std::vector<Paso> Reducir(Paseo& paseo, const QString& original, std::vector<Paso> pasos) {
    // Every trial replays the whole walk from a fresh copy, and the trials are capped at 150. The
    // chunk halves each round: for 60 steps, 30, 15, 7, 3 and 1.
    int intentos = 0, c = 0;
    auto falla = [&](const std::vector<Paso>& p) { return !paseo.Andar(original, p, c).isEmpty(); };
    for (size_t trozo = pasos.size() / 2; trozo >= 1 && intentos < 150; trozo /= 2) {
        for (size_t inicio = 0; inicio < pasos.size() && intentos < 150;) {
            std::vector<Paso> sin(pasos.begin(), pasos.begin() + static_cast<long>(inicio));
            sin.insert(sin.end(), pasos.begin() + static_cast<long>(std::min(pasos.size(), inicio + trozo)), pasos.end());
            ++intentos;
            // After a successful cut, inicio stays where it is, so the steps that moved into that
            // place are tried next. An empty list is never tried.
            if (!sin.empty() && falla(sin)) pasos = sin;
            else inicio += trozo;
        }
    }
    return pasos;
}

class PaseoFormularios : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        oficina_ = dir_->filePath(QStringLiteral("oficina.mdb"));
        // The office is generated once for the suite, and every walk copies it afresh.
        GenerarOficina(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), oficina_, {4, 3, 3, 6, 3, 3, 8, 5});
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString oficina_;
};

TEST_F(PaseoFormularios, EveryFormKeepsTheEntryOnScreenAndTheStoreInStep) {
    const bool largo = qEnvironmentVariableIntValue("VORN_PASEO_LARGO") != 0;
    const std::vector<uint32_t> semillas = largo ? std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8} : std::vector<uint32_t>{1, 2};
    // VORN_PASEO_PASOS sets the number of steps in the short mode; the long mode always uses 600.
    const int pasos = largo ? 600 : qEnvironmentVariableIsSet("VORN_PASEO_PASOS") ? qEnvironmentVariableIntValue("VORN_PASEO_PASOS") : 60;
    const QString previo = QDir::currentPath();
    int totalPasos = 0, totalComprobaciones = 0, violaciones = 0;
    for (const Formulario& f : Formularios()) {
        QTemporaryDir trabajo;
        // Each form walks in its own work folder.
        Paseo paseo(f, trabajo.filePath(QStringLiteral("Vorn.mdb")));
        int comprobaciones = 0;
        for (uint32_t semilla : semillas) {
            const std::vector<Paso> lista = Generar(semilla, pasos);
            const QStringList fallos = paseo.Andar(oficina_, lista, comprobaciones);
            totalPasos += pasos;
            if (fallos.isEmpty()) continue;
            ++violaciones;
            // The failing walk is reduced, then reported with its seed, the first violations, the
            // shortest failing steps, and what those steps find when run again.
            const std::vector<Paso> corta = Reducir(paseo, oficina_, lista);
            int c = 0;
            QStringList texto;
            for (size_t i = 0; i < corta.size(); ++i) texto << QStringLiteral("  %1. %2").arg(i + 1).arg(Describir(corta[i]));
            ADD_FAILURE() << f.nombre.toStdString() << ", semilla " << semilla << ": " << fallos.join("\n").toStdString()
                          << "\nPasos más cortos que aún fallan (" << corta.size() << "):\n" << texto.join("\n").toStdString()
                          << "\n" << paseo.Andar(oficina_, corta, c).join("\n").toStdString();
        }
        totalComprobaciones += comprobaciones;
        std::cout << "Paseo " << f.nombre.toStdString() << ": " << semillas.size() << " semillas, " << comprobaciones
                  << " pasos comprobados" << std::endl;
        // Only the first three distinct round-trip differences per form are printed.
        paseo.idaYVuelta.removeDuplicates();
        for (const QString& d : paseo.idaYVuelta.mid(0, 3))
            std::cout << "  guardado que no deja lo tecleado: " << d.toStdString() << std::endl;
    }
    // Puts back the working directory read before the walks.
    QDir::setCurrent(previo);
    std::cout << "Paseo: " << Formularios().size() << " formularios, " << totalPasos << " pasos, " << totalComprobaciones
              << " comprobaciones de invariantes, violaciones: " << violaciones << std::endl;
}

} // namespace
