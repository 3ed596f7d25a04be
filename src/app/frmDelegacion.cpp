/*
 * Runs the dialog where the user picks the provincial office and the place and date printed on a
 * form. Cargar normalises the caller's name and reads its file and communication; it then works
 * out the entry's province, fills the office list and selects the stored place, or else that
 * province, and takes the stored date, or else today. The place-and-date button opens
 * frmLugarYfecha, which stores its choice; cancelling it also cancels this dialog. Accepting
 * requires an office and a place and writes the results into the caller's LlamadorDelegacion, so
 * Cargar must run before exec, and formularioLLamador must be set before Cargar.
 */
#include "app/frmDelegacion.h"

#include "ui_frmDelegacion.h"

#include "app/LlamadorDelegacion.h"
#include "app/frmLugarYfecha.h"
#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "platform/db/Collation.h"
#include "platform/db/ErrorPrograma.h"

#include <QLocale>

#include <algorithm>

namespace {

// The province code a buffered column holds; an empty or Null column is no province.
int CodigoProvincia(const QString& tabla, const QString& columna) {
    // campo reads the column from the row that the last LeerFila on that table loaded.
    const Valor codigo = gDatos->campo(tabla, columna);
    // Zero is the value ProvinciaDeLaEntrada takes as no province.
    return codigo.isNullOrEmpty() ? 0 : codigo.toInt32();
}

// The entry's province: of the communication for the communication callers, else of the file.
QString ProvinciaDeLaEntrada(bool comunicacion, const QString& expediente, const QString& numeroComunicacion) {
    int codigo = 0;
    if (comunicacion) {
        const QString tabla = QStringLiteral("VORND_COMUNICACIONES");
        // When no communication row is found, codigo stays 0 and the entry has no province.
        if (gDatos->LeerFila(tabla, QStringLiteral("ID_COMUNICACION=") + numeroComunicacion))
            codigo = CodigoProvincia(tabla, QStringLiteral("CD_PROVINCIA"));
    } else {
        const QString tabla = QStringLiteral("VORN_INDUSTRIAS");
        // File 0 matches no industry: no province.
        if (gDatos->LeerFila(tabla, QStringLiteral("CI_EXPEDIENTE=") + expediente))
            codigo = CodigoProvincia(tabla, QStringLiteral("C_PROVINCIA_IND"));
    }
    // Without a province the caller falls back to the stored place only.
    if (codigo == 0) return {};
    const QString provincias = QStringLiteral("LOVA_PROVINCIAS");
    if (!gDatos->LeerFila(provincias, QStringLiteral("C_PROVINCIA=") + QString::number(codigo))) return {};
    // The province's name, which is what the office list holds.
    return gDatos->campo(provincias, QStringLiteral("D_PROVINCIA")).str();
}

} // namespace

frmDelegacion::frmDelegacion(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmDelegacion>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RegistrarFormulario(this);
    connect(ui_->btnLugarYFecha, &QPushButton::clicked, this, [this] { btnLugarYFecha_Click(); });
    connect(ui_->SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
}

frmDelegacion::~frmDelegacion() = default;

QStringList frmDelegacion::ProvinciasRegion() {
    db::Recordset filas = gDataComun->ObtenerProvincia(0, QString(), QStringLiteral("S"));
    QStringList nombres;
    // The recordset order is not relied on; the names are sorted below.
    for (filas.MoveFirst(); !filas.isEOF(); filas.MoveNext()) nombres << filas[QStringLiteral("Provincia")].str();
    // Accented initials sort with their letter, as everywhere else in the program's lists.
    std::sort(nombres.begin(), nombres.end(),
              [](const QString& a, const QString& b) { return db::compareSpanish(a, b) < 0; });
    return nombres;
}

void frmDelegacion::Cargar() {
    dia_.clear();
    fecha_.clear();
    agno_.clear();
    lugar_.clear();
    // The normalised name is kept, because the button handlers and EntregarResultados look the
    // caller up by it again.
    formularioLLamador = NombreLlamadorDelegacion(formularioLLamador);

    expediente_ = ExpedienteDelLlamador(formularioLLamador);
    comunicacion_ = ComunicacionDelLlamador(formularioLLamador);
    const QString provincia =
        ProvinciaDeLaEntrada(EsLlamadorComunicacion(formularioLLamador), expediente_, comunicacion_);

    ui_->Combo2->clear();
    ui_->Combo2->addItems(ProvinciasRegion());
    // Nothing is selected until a place matches, so with no place the office stays empty and
    // SSCommand1_Click refuses.
    ui_->Combo2->setCurrentIndex(-1);

    const LugarFechaGuardados guardados = LeerLugarFecha(expediente_);
    // Without a stored place the office and the place are the entry's province.
    lugar_ = guardados.lugar.isEmpty() ? provincia : guardados.lugar;
    // MatchFixedString ignores case; a place that is not in the list gives -1, which leaves
    // nothing selected.
    if (!lugar_.isEmpty()) ui_->Combo2->setCurrentIndex(ui_->Combo2->findText(lugar_, Qt::MatchFixedString));
    // A stored date keeps the text it was saved with; without one, today's date is formatted
    // afresh.
    if (guardados.fecha.isValid())
        TomarFecha(guardados.fecha, guardados.textoFecha);
    else
        TomarFecha(QDate::currentDate(), TextoDeFecha(QDate::currentDate()));
}

int frmDelegacion::Mostrar() {
    Cargar();
    return exec();
}

int frmDelegacion::Abrir(const QString& llamador, QWidget* parent) {
    frmDelegacion dialogo(parent);
    // Set before Mostrar because Cargar reads it first thing.
    dialogo.formularioLLamador = llamador;
    return dialogo.Mostrar();
}

void frmDelegacion::TomarFecha(const QDate& fecha, const QString& texto) {
    dia_ = DiaDeFecha(fecha);
    fecha_ = texto;
    agno_ = AgnoDeFecha(fecha);
}

void frmDelegacion::btnLugarYFecha_Click() {
    try {
        frmLugarYfecha lugarYfecha(this);
        lugarYfecha.Cargar(formularioLLamador);
        const QString oficina = ui_->Combo2->currentText();
        // When nothing is stored for the file, the place dialog starts from the office chosen
        // here.
        if (lugarYfecha.LugarMostrado().isEmpty() && !oficina.isEmpty()) lugarYfecha.MostrarLugar(oficina);
        lugarYfecha.exec();
        // aceptar is false after Cerrar, Esc or the close box, all of which go through
        // frmLugarYfecha::reject.
        if (!lugarYfecha.aceptar) {
            // Giving up the place and date gives up printing.
            reject();
            return;
        }
        const QDate fecha = lugarYfecha.FechaElegida();
        // The date is formatted again from the chosen day, and the place is the one that was
        // stored.
        TomarFecha(fecha, TextoDeFecha(fecha));
        lugar_ = lugarYfecha.LugarElegido();
    } catch (const ErrorPrograma& e) {
        // The error is logged and shown, and this dialog stays open.
        RegistrarError(QStringLiteral("frmDelegacion"), QStringLiteral("btnLugarYFecha_Click"), e.descripcion);
        MostrarMensaje(e.descripcion);
    }
}

void frmDelegacion::SSCommand1_Click() {
    // Both checks run before anything is handed back, so a refused click changes nothing in the
    // caller.
    if (ui_->Combo2->currentText().isEmpty()) {
        MostrarMensaje(QStringLiteral("Debe elegir alguna delegación Provincial"));
        return;
    }
    // The place can come from storage, from the entry's province or from the place-and-date
    // dialog.
    if (lugar_.isEmpty()) {
        MostrarMensaje(QStringLiteral("Debe elegir un lugar de firma"));
        return;
    }
    EntregarResultados();
    accept();
}

void frmDelegacion::EntregarResultados() {
    // When no caller is found under this name nothing is handed back, yet SSCommand1_Click still
    // accepts.
    LlamadorDelegacion* llamador = LlamadorDelegacion::Buscar(formularioLLamador);
    if (!llamador) return;
    // For the "GeneraDeclaracion" caller the office in its strProvincia is left as it was.
    if (formularioLLamador != QLatin1String("GeneraDeclaracion")) llamador->strProvincia = ui_->Combo2->currentText();
    llamador->bImprimir = true;
    llamador->dia = dia_;
    // mes receives the whole date text, not only the month.
    llamador->mes = fecha_;
    llamador->agno = agno_;
    llamador->ciudad = lugar_;
}
