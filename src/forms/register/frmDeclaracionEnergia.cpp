// The tab "Potencia - Consumo / Inst. Agua": installed power, annual energy consumption and the
// water installation.
#include "forms/register/frmDeclaracion.h"

#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/frmDeclaracionControles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace declaracion;

namespace {

// Builds the tab for installed power, annual energy consumption and the water installation, keeps
// the water controls enabled or cleared to match their yes/no options, and loads and saves the tab
// against three tables keyed by CI_EXPEDIENTE. The tables kPotencia, kConsumo and kProcedencia tie
// each control to its caption and column, so creation, loading and saving all walk the same index.
// CargarEnergia clears the tab before filling it, and it must set the radio buttons and call
// ActualizarAgua before filling the dependent fields, because ActualizarAgua empties every field
// that is switched off. GuardarEnergia writes each table the same way: it prepares an empty row,
// fills it, deletes the stored rows of the expediente and inserts the new one.
struct CampoColumna {
    const char* control;
    const char* etiqueta;
    const char* columna;
};

// The position in this array is the index into potencia_ when the tab is built, loaded and saved,
// so reordering entries moves controls and columns together.
const CampoColumna kPotencia[6] = {
    {"fpText30", "Motores y otros receptores eléctricos (KW)", "KW_MOTOR"},
    {"fpText31", "Mot. Térmicos no acoplados a gen. eléc. (KW)", "KW_TERMICO"},
    {"fpText32", "Generadores eléctricos (KW)", "KW_GEN_ELECTRICO"},
    {"fpText33", "Generadores de vapor (m2 sup. calef.)", "M2_GEN_VAPOR"},
    {"fpText34", "Potencia en transformadores (KVA)", "KVA_TRANSFORMADOR"},
    {"fpText35", "Otras fuentes de energía", "KW_OTRAS"},
};

// The position is the index into consumo_; entry 0 (electric energy) is the one painted as
// mandatory when the tab is built.
const CampoColumna kConsumo[9] = {
    {"fpText36", "Energía eléctrica (Kwh)", "KW_ELECTRICA"}, {"fpText37", "Gasolina y Petroleo (Tm.)", "TM_GASOLINA"},
    {"fpText38", "Gas natural (m3)", "M3_NATURAL"},          {"fpText39", "Fuel - Oil (Tm.)", "TM_FUELOIL"},
    {"fpText40", "Carbón (Tm.)", "TM_CARBON"},               {"fpText41", "Gas ciudad (m3)", "M3_CIUDAD"},
    {"fpText42", "Gas - Oil (Tm.)", "TM_GASOIL"},            {"fpText43", "Propano y Butano (Tm.)", "TM_PROPANO"},
    {"fpText44", "Otros combustibles", "TM_OTROS"},
};

// Each row holds the control name, its caption and its boolean column; index 2 is read when
// loading and saving.
const char* const kProcedencia[4][3] = {
    {"SSCheck1", "Pozo", "L_POZO"}, {"SSCheck2", "Río", "L_RIO"}, {"SSCheck3", "Embalse", "L_EMBALSE"}, {"SSCheck4", "Red", "L_RED"}};

// Null or empty input is returned unchanged, so an empty field is stored as empty rather than 0;
// otherwise the value is rounded to two decimals, e.g. 3.14159 becomes 314.159, rounds to 314 and
// gives 3.14.
Valor Redondeado2(const ui::FormattedLineEdit* campo) {
    const Valor v = ValorCampo(campo);
    return v.isNullOrEmpty() ? v : Valor(std::round(v.toDouble() * 100.0) / 100.0);
}

// A yes/no frame whose yes option enables its amount; no empties and disables it.
QGroupBox* MarcoSiNo(QWidget* padre, const QString& titulo, QRadioButton*& si, const QString& nombreSi, QRadioButton*& no,
                     const QString& nombreNo, ui::FormattedLineEdit*& cantidad, const QString& nombreCantidad,
                     const QString& unidad) {
    auto* m = Marco(padre, titulo);
    auto* l = new QHBoxLayout(m);
    si = Opcion(m, nombreSi, QStringLiteral("Si"));
    no = Opcion(m, nombreNo, QStringLiteral("No"));
    // The amount takes the frame title as its caption; enabling and clearing it is done by
    // ActualizarAgua, which the caller connects to both buttons.
    cantidad = Decimal(m, nombreCantidad, titulo, 12);
    l->addWidget(si);
    l->addWidget(no);
    l->addWidget(cantidad);
    l->addWidget(new QLabel(unidad, m));
    return m;
}

} // namespace

// Power and consumption go in a left column and the water frame on the right; the widgets are
// stored in members that LimpiarEnergia, CargarEnergia and GuardarEnergia use, so this must run
// before any of them.
QWidget* frmDeclaracion::CrearPestanaEnergia() {
    auto* pagina = new QWidget;
    auto* v = new QHBoxLayout(pagina);
    auto* izquierda = new QVBoxLayout;
    auto* potencia = Marco(pagina, QStringLiteral("Potencia"));
    auto* lp = new QGridLayout(potencia);
    for (int i = 0; i < 6; ++i) {
        // The caption given to Decimal is read back through caption() as the label of the grid
        // row.
        potencia_[i] = Decimal(potencia, QString::fromUtf8(kPotencia[i].control), QString::fromUtf8(kPotencia[i].etiqueta));
        Fila(lp, i, 0, potencia_[i]->caption(), potencia_[i]);
    }
    izquierda->addWidget(potencia);
    auto* consumo = Marco(pagina, QStringLiteral("Consumo anual de energía"));
    auto* lc = new QGridLayout(consumo);
    for (int i = 0; i < 9; ++i) {
        consumo_[i] = Decimal(consumo, QString::fromUtf8(kConsumo[i].control), QString::fromUtf8(kConsumo[i].etiqueta));
        Fila(lc, i, 0, consumo_[i]->caption(), consumo_[i]);
    }
    // Only electric energy is marked as mandatory, and only by its background colour.
    PintarFondo(consumo_[0], kColorObligatorio);
    izquierda->addWidget(consumo);
    izquierda->addStretch();
    v->addLayout(izquierda);

    auto* agua = Marco(pagina, QStringLiteral("Instalación de Agua"));
    auto* la = new QVBoxLayout(agua);
    auto* tiene = new QWidget(agua);
    auto* lt = new QHBoxLayout(tiene);
    lt->setContentsMargins(0, 0, 0, 0);
    // SSOption9 is the yes answer; ActualizarAgua and GuardarEnergia read only SSOption9, so No is
    // simply its absence.
    SSOption9 = Opcion(tiene, QStringLiteral("SSOption9"), QStringLiteral("Si"));
    SSOption8 = Opcion(tiene, QStringLiteral("SSOption8"), QStringLiteral("No"));
    lt->addWidget(new QLabel(QStringLiteral("¿Tiene instalación de agua?"), tiene));
    lt->addWidget(SSOption9);
    lt->addWidget(SSOption8);
    la->addWidget(tiene);
    auto* procedencia = Marco(agua, QStringLiteral("Procedencia"));
    auto* lpr = new QHBoxLayout(procedencia);
    // The sources are check boxes, so several can be ticked together.
    for (int i = 0; i < 4; ++i) {
        procedencia_[i] = Casilla(procedencia, QString::fromUtf8(kProcedencia[i][0]), QString::fromUtf8(kProcedencia[i][1]));
        lpr->addWidget(procedencia_[i]);
    }
    la->addWidget(procedencia);
    auto* cantidades = new QGridLayout;
    fpText53 = Decimal(agua, QStringLiteral("fpText53"), QStringLiteral("Consumo (m3/hora)"));
    fpText56 = Decimal(agua, QStringLiteral("fpText56"), QStringLiteral("Capacidad depósito"));
    Fila(cantidades, 0, 0, QStringLiteral("Consumo (m3/hora)"), fpText53);
    Fila(cantidades, 1, 0, QStringLiteral("Capacidad depósito"), fpText56);
    cantidades->addWidget(new QLabel(QStringLiteral("m3")), 1, 2);
    PintarFondo(fpText53, kColorObligatorio);
    la->addLayout(cantidades);
    // In this pair the yes button has the lower number (SSOption10), while in the two pairs below
    // the yes button has the higher one (SSOption13, SSOption15); ActualizarAgua, CargarEnergia
    // and GuardarEnergia rely on that mapping.
    la->addWidget(MarcoSiNo(agua, QStringLiteral("Depuración Previa"), SSOption10, QStringLiteral("SSOption10"), SSOption11,
                            QStringLiteral("SSOption11"), fpText45, QStringLiteral("fpText45"), QStringLiteral("%")));
    la->addWidget(MarcoSiNo(agua, QStringLiteral("Desmineralización"), SSOption13, QStringLiteral("SSOption13"), SSOption12,
                            QStringLiteral("SSOption12"), fpText46, QStringLiteral("fpText46"), QStringLiteral("l / h")));
    la->addWidget(MarcoSiNo(agua, QStringLiteral("Recirculación"), SSOption15, QStringLiteral("SSOption15"), SSOption14,
                            QStringLiteral("SSOption14"), fpText47, QStringLiteral("fpText47"), QStringLiteral("%")));
    la->addStretch();
    v->addWidget(agua);

    // A click can make both buttons of a pair emit toggled, so ActualizarAgua may run twice; it
    // only reads the current state, so repeated calls give the same result.
    for (QRadioButton* o : {SSOption8, SSOption9, SSOption10, SSOption11, SSOption12, SSOption13, SSOption14, SSOption15})
        connect(o, &QRadioButton::toggled, this, [this] { ActualizarAgua(); });
    // Only the two percentage amounts are checked; the demineralisation amount is in litres per
    // hour and has no limit here.
    auto porcentaje = [this](ui::FormattedLineEdit* campo, const char* mensaje) {
        // The message pointer is captured as it is, so it must point to text that outlives the
        // connection.
        connect(campo, &QLineEdit::editingFinished, this, [campo, mensaje] {
            if (PorcentajeExcedido(campo)) {
                MostrarMensaje(QString::fromUtf8(mensaje));
                // Focus returns to the field so the user corrects the value before moving on.
                campo->setFocus();
            }
        });
    };
    porcentaje(fpText45, kPorcentajeDepuracion);
    porcentaje(fpText47, kPorcentajeRecirculacion);
    return pagina;
}

// Which parts of the water frame can be filled follows its options.
void frmDeclaracion::ActualizarAgua() {
    // Without an installation every source is unticked and disabled; the three yes/no amounts
    // depend only on their own yes buttons, not on this answer.
    const bool instalacion = SSOption9->isChecked();
    for (QCheckBox* c : procedencia_) {
        if (!instalacion) c->setChecked(false);
        c->setEnabled(instalacion);
    }
    const struct {
        QRadioButton* si;
        ui::FormattedLineEdit* cantidad;
    } pares[] = {{SSOption10, fpText45}, {SSOption13, fpText46}, {SSOption15, fpText47}};
    for (const auto& p : pares) {
        // Clearing before disabling means a disabled amount is always empty, and Redondeado2 then
        // saves it as empty.
        if (!p.si->isChecked()) p.cantidad->clear();
        p.cantidad->setEnabled(p.si->isChecked());
    }
}

void frmDeclaracion::LimpiarEnergia() {
    // Page 3 of vsIndexTab1 must be this tab: every line edit on that page, including those inside
    // frames, is cleared.
    for (QLineEdit* l : vsIndexTab1->widget(3)->findChildren<QLineEdit*>()) l->clear();
    for (QCheckBox* c : procedencia_) c->setChecked(false);
    // All four questions go back to No, and the following ActualizarAgua then disables the sources
    // and the three amounts.
    Marcar(SSOption8, true);
    Marcar(SSOption11, true);
    Marcar(SSOption12, true);
    Marcar(SSOption14, true);
    ActualizarAgua();
}

// Each table is read on its own; a table with no row for the expediente leaves that part of the
// tab as cleared.
void frmDeclaracion::CargarEnergia(double n) {
    LimpiarEnergia();
    const QString cond = QStringLiteral("CI_EXPEDIENTE = ") + Num(n);
    const QString tp = QStringLiteral("VORN_POTENCIAS");
    if (gDatos->LeerFila(tp, cond))
        for (int i = 0; i < 6; ++i) potencia_[i]->setText(TextoNumero(gDatos->campo(tp, QString::fromUtf8(kPotencia[i].columna))));
    const QString tc = QStringLiteral("VORN_CONSUMOS_ANUALES");
    if (gDatos->LeerFila(tc, cond))
        for (int i = 0; i < 9; ++i) consumo_[i]->setText(TextoNumero(gDatos->campo(tc, QString::fromUtf8(kConsumo[i].columna))));
    const QString ta = QStringLiteral("VORN_INSTALACIONES_AGUA");
    // Without a water row the defaults from LimpiarEnergia stay.
    if (!gDatos->LeerFila(ta, cond)) return;
    auto c = [&](const char* col) { return gDatos->campo(ta, QString::fromUtf8(col)); };
    const bool instalacion = Booleano(c("L_INSTALACION"));
    Marcar(instalacion ? SSOption9 : SSOption8, true);
    Marcar(Booleano(c("L_PREVIA")) ? SSOption10 : SSOption11, true);
    Marcar(Booleano(c("L_DESMINERALIZACION")) ? SSOption13 : SSOption12, true);
    Marcar(Booleano(c("L_RECIRCULACION")) ? SSOption15 : SSOption14, true);
    // This runs after the radio buttons are set and before the fields are filled, so the sources
    // and amounts that should hold data are enabled and are not cleared afterwards.
    ActualizarAgua();
    // Stored sources are ignored when there is no installation, matching the disabled check boxes.
    for (int i = 0; i < 4; ++i) procedencia_[i]->setChecked(instalacion && Booleano(c(kProcedencia[i][2])));
    fpText53->setText(TextoNumero(c("M3H_CONSUMO")));
    fpText56->setText(TextoNumero(c("M3_CAPACIDAD")));
    // An amount is loaded only when its yes button is set; otherwise it stays empty and disabled.
    if (SSOption10->isChecked()) fpText45->setText(TextoNumero(c("P_DEPURA_PREVIA")));
    if (SSOption13->isChecked()) fpText46->setText(TextoNumero(c("LH_DESMINERALIZA")));
    if (SSOption15->isChecked()) fpText47->setText(TextoNumero(c("P_RECIRCULACION")));
}

// For each table, the filter "1 = 0" matches no row, which leaves an empty row to fill; the stored
// rows are deleted only after the new row is filled, and Nuevo then inserts it, so saving again
// replaces the single row per expediente.
void frmDeclaracion::GuardarEnergia(double expediente) {
    const QString tp = QStringLiteral("VORN_POTENCIAS");
    gDatos->LeerFila(tp, QStringLiteral("1 = 0"));
    gDatos->campo(tp, "CI_EXPEDIENTE", Valor(expediente));
    for (int i = 0; i < 6; ++i) gDatos->campo(tp, QString::fromUtf8(kPotencia[i].columna), Redondeado2(potencia_[i]));
    gDataDeclaracion->EliminarPotencias(expediente);
    gDatos->Nuevo(tp, false);

    const QString tc = QStringLiteral("VORN_CONSUMOS_ANUALES");
    gDatos->LeerFila(tc, QStringLiteral("1 = 0"));
    gDatos->campo(tc, "CI_EXPEDIENTE", Valor(expediente));
    for (int i = 0; i < 9; ++i) gDatos->campo(tc, QString::fromUtf8(kConsumo[i].columna), Redondeado2(consumo_[i]));
    gDataDeclaracion->EliminarConsumosAnuales(expediente);
    gDatos->Nuevo(tc, false);

    const QString ta = QStringLiteral("VORN_INSTALACIONES_AGUA");
    gDatos->LeerFila(ta, QStringLiteral("1 = 0"));
    gDatos->campo(ta, "CI_EXPEDIENTE", Valor(expediente));
    // The no buttons are not stored; a false value here means No.
    gDatos->campo(ta, "L_INSTALACION", Valor(SSOption9->isChecked()));
    for (int i = 0; i < 4; ++i) gDatos->campo(ta, QString::fromUtf8(kProcedencia[i][2]), Valor(procedencia_[i]->isChecked()));
    gDatos->campo(ta, "M3H_CONSUMO", Redondeado2(fpText53));
    gDatos->campo(ta, "M3_CAPACIDAD", Redondeado2(fpText56));
    gDatos->campo(ta, "L_PREVIA", Valor(SSOption10->isChecked()));
    // A disabled amount is empty and is stored as empty, not 0.
    gDatos->campo(ta, "P_DEPURA_PREVIA", Redondeado2(fpText45));
    gDatos->campo(ta, "L_DESMINERALIZACION", Valor(SSOption13->isChecked()));
    gDatos->campo(ta, "LH_DESMINERALIZA", Redondeado2(fpText46));
    gDatos->campo(ta, "L_RECIRCULACION", Valor(SSOption15->isChecked()));
    gDatos->campo(ta, "P_RECIRCULACION", Redondeado2(fpText47));
    gDataDeclaracion->EliminarInstalacionesAgua(expediente);
    gDatos->Nuevo(ta, false);
}
