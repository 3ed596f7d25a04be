// "Declaración de actividad": date of the change, main activity, staff and turnover band.
#include "forms/register/frmComunicaciones.h"

#include "data/cClaseDatosDAO.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Null or empty values become an empty string; anything else becomes its string form with the
// surrounding blanks trimmed, so a box never shows stored padding.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

// Each staff count's column name serves both as the box's object name and as the stored column.
// ConstruirActividad, CargarActividad and GuardarActividad all walk this one table, so a new entry
// here gets its own box, load and save.
const struct {
    const char* columna;
    const char* titulo;
} kPlantilla[] = {
    {"NU_TECNICO", "Nº de técnicos"},
    {"NU_ADMINISTRATIVO", "Nº de administrativos"},
    {"NU_FIJOS", "Nº de obreros fijos"},
};
} // namespace

// Builds the activity frame on `pagina` as one grid: the date in row 0, the activity combo and its
// search button in row 1, the read-only division and subdivision in rows 2 and 3, one box per
// kPlantilla entry from row 4, then the day wages and the turnover band. With the three kPlantilla
// entries the wages land on row 7 and the band on row 8. It also connects the activity combo, the
// search button and the two band boxes.
void frmComunicaciones::ConstruirActividad(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    SSFrameActividad = new QGroupBox(pagina);
    SSFrameActividad->setObjectName(QStringLiteral("SSFrameActividad"));
    auto* g = new QGridLayout(SSFrameActividad);
    g->addWidget(new QLabel(QStringLiteral("Inicio/cese de la actividad"), SSFrameActividad), 0, 0);
    FH_COMUNICACION = new QDateEdit(SSFrameActividad);
    FH_COMUNICACION->setObjectName(QStringLiteral("FH_COMUNICACION"));
    FH_COMUNICACION->setCalendarPopup(true);
    FH_COMUNICACION->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Starts on today's date, so the box holds a date before any communication is loaded.
    FH_COMUNICACION->setDate(QDate::currentDate());
    g->addWidget(FH_COMUNICACION, 0, 1, Qt::AlignLeft);

    g->addWidget(new QLabel(QStringLiteral("Actividad Principal"), SSFrameActividad), 1, 0);
    auto* fila = new QHBoxLayout;
    CD_ACTIVIDAD = new QComboBox(SSFrameActividad);
    CD_ACTIVIDAD->setObjectName(QStringLiteral("CD_ACTIVIDAD"));
    CD_ACTIVIDAD->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CD_ACTIVIDAD->setMinimumContentsLength(40);
    btnBuscarActividad = new QPushButton(QStringLiteral("..."), SSFrameActividad);
    btnBuscarActividad->setObjectName(QStringLiteral("btnBuscarActividad"));
    btnBuscarActividad->setFixedWidth(32);
    btnBuscarActividad->setToolTip(QStringLiteral("Búsqueda alfabética de actividades"));
    fila->addWidget(CD_ACTIVIDAD);
    fila->addWidget(btnBuscarActividad);
    g->addLayout(fila, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("División"), SSFrameActividad), 2, 0);
    txtDivision = NuevoCampo(SSFrameActividad, QStringLiteral("txtDivision"), 255);
    g->addWidget(txtDivision, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Subdivisión"), SSFrameActividad), 3, 0);
    txtSubdivision = NuevoCampo(SSFrameActividad, QStringLiteral("txtSubdivision"), 255);
    g->addWidget(txtSubdivision, 3, 1, 1, 3);
    // Only MostrarDivision fills these two boxes, from the chosen activity, so they are read-only
    // and painted as disabled.
    for (QLineEdit* l : {txtDivision, txtSubdivision}) {
        l->setReadOnly(true);
        PintarFondo(l, kColorDeshabilitado);
    }

    // r is the next free grid row. It advances after each staff box and after the wages, so the
    // rows below follow however many entries kPlantilla has.
    int r = 4;
    for (const auto& p : kPlantilla) {
        g->addWidget(new QLabel(QString::fromUtf8(p.titulo), SSFrameActividad), r, 0);
        auto* c = new ui::FormattedLineEdit(SSFrameActividad);
        c->setObjectName(QString::fromUtf8(p.columna));
        c->setDigits(10);
        c->setCaption(QString::fromUtf8(p.titulo));
        c->setMaximumWidth(120);
        g->addWidget(c, r++, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Nº de jornales eventuales"), SSFrameActividad), r, 0);
    NU_JORNALES_EVENTUALES = new ui::FormattedLineEdit(SSFrameActividad);
    NU_JORNALES_EVENTUALES->setObjectName(QStringLiteral("NU_JORNALES_EVENTUALES"));
    // Seven digits, the comma and two decimals fill the column's ten characters.
    NU_JORNALES_EVENTUALES->setDecimal(7, 2);
    NU_JORNALES_EVENTUALES->setCaption(QStringLiteral("Nº de jornales eventuales"));
    NU_JORNALES_EVENTUALES->setMaximumWidth(120);
    g->addWidget(NU_JORNALES_EVENTUALES, r++, 1);

    g->addWidget(new QLabel(QStringLiteral("Volumen de Facturación"), SSFrameActividad), r, 0);
    chkFacturacionMenor = new QCheckBox(QStringLiteral("<= 120.000"), SSFrameActividad);
    chkFacturacionMenor->setObjectName(QStringLiteral("chkFacturacionMenor"));
    chkFacturacionMayor = new QCheckBox(QStringLiteral("> 120.000"), SSFrameActividad);
    chkFacturacionMayor->setObjectName(QStringLiteral("chkFacturacionMayor"));
    g->addWidget(chkFacturacionMenor, r, 1);
    g->addWidget(chkFacturacionMayor, r, 2);
    g->setColumnStretch(3, 1);
    v->addWidget(SSFrameActividad);
    v->addStretch();
    PintarFondo(CD_ACTIVIDAD, kColorObligatorio);

    // Qt emits `activated` only for a user's choice. A selection made by CargarActividad does not
    // arrive here, so that method calls MostrarDivision itself.
    connect(CD_ACTIVIDAD, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("CD_ACTIVIDAD_Click"), [&] { MostrarDivision(); }); });
    connect(btnBuscarActividad, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarActividad_Click"), [&] {
            // The text from before the search is kept so that the form is marked modified only
            // when the combo shows a different activity afterwards. Picking the same activity, or
            // nothing, leaves the form unmodified.
            const QString antes = CD_ACTIVIDAD->currentText();
            cListasRegistro::BuscarActividad(CD_ACTIVIDAD);
            MostrarDivision();
            if (CD_ACTIVIDAD->currentText() != antes) MarcarModificado();
        });
    });
    // Ticking one band clears the other.
    connect(chkFacturacionMenor, &QCheckBox::clicked, this, [this](bool si) {
        // These are two plain check boxes, not an exclusive group. Unticking the ticked one leaves
        // neither ticked, which ValidarActividad rejects. `clicked` does not fire for setChecked,
        // so the two handlers never trigger each other.
        if (si) chkFacturacionMayor->setChecked(false);
    });
    connect(chkFacturacionMayor, &QCheckBox::clicked, this, [this](bool si) {
        if (si) chkFacturacionMenor->setChecked(false);
    });
}

// Passes the combo's visible text, not a code, to cListasRegistro::MostrarDivision, which fills
// the division and subdivision boxes from it.
void frmComunicaciones::MostrarDivision() {
    cListasRegistro::MostrarDivision(CD_ACTIVIDAD->currentText(), txtDivision, txtSubdivision);
}

// Reads this tab from the row gDatos holds for Tabla(). The activity must be selected before
// MostrarDivision runs so that the division matches it. A null date shows today.
void frmComunicaciones::CargarActividad() {
    auto c = [this](const char* col) { return gDatos->campo(Tabla(), QString::fromUtf8(col)); };
    const Valor fecha = c("FH_COMUNICACION");
    FH_COMUNICACION->setDate(fecha.isNullOrEmpty() ? QDate::currentDate() : fecha.toDate().date());
    // The stored column holds a code. NombreActividad turns it into the text the combo lists, and
    // Seleccionar picks that item.
    cListasRegistro::Seleccionar(CD_ACTIVIDAD, cListasRegistro::NombreActividad(texto(c("CD_ACTIVIDAD"))));
    MostrarDivision();
    // Campo finds each staff box by the column name it was given as its object name in
    // ConstruirActividad.
    for (const auto& p : kPlantilla) Campo(QString::fromUtf8(p.columna))->setText(texto(c(p.columna)));
    // Stored as text, with either separator; shown with the box's own.
    jornalesGuardados_ = c("NU_JORNALES_EVENTUALES");
    // For example, a stored "12.5" is shown as "12,5". jornalesGuardados_ keeps the original
    // Valor, so GuardarActividad can write "12.5" back unchanged.
    QString jornales = texto(jornalesGuardados_);
    jornales.replace(QLatin1Char('.'), QLatin1Char(','));
    MostrarGuardado(NU_JORNALES_EVENTUALES, jornales);
    // A stored 0 ticks the lower band, any other number ticks the higher one, and null ticks
    // neither. GuardarActividad writes 0 or 1 to match.
    const Valor banda = c("LG_FACTURACION");
    chkFacturacionMenor->setChecked(!banda.isNullOrEmpty() && banda.toInt32() == 0);
    chkFacturacionMayor->setChecked(!banda.isNullOrEmpty() && banda.toInt32() != 0);
}

// Resets the tab for a new communication: today's date, no activity, every plain line edit empty,
// no band ticked and no kept wages.
void frmComunicaciones::LimpiarActividad() {
    FH_COMUNICACION->setDate(QDate::currentDate());
    CD_ACTIVIDAD->setCurrentIndex(-1);
    // The boxes' own: a combo's or the date box's inner line is not a field of its own.
    for (QLineEdit* l : SSFrameActividad->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parent()) && !qobject_cast<QAbstractSpinBox*>(l->parent())) l->clear();
    chkFacturacionMenor->setChecked(false);
    chkFacturacionMayor->setChecked(false);
    // Without this reset, a new communication could write back the wages text kept from the one
    // shown before.
    jornalesGuardados_ = Valor::nulo();
    MostrarGuardado(NU_JORNALES_EVENTUALES, QString());
}

// Stops at the first failure and returns RechazarCampo's result for that widget. An activity must
// be chosen and one band ticked.
bool frmComunicaciones::ValidarActividad() {
    if (CD_ACTIVIDAD->currentText().isEmpty())
        return RechazarCampo(CD_ACTIVIDAD, QStringLiteral("Debe elegir la actividad de Industria"));
    if (!chkFacturacionMenor->isChecked() && !chkFacturacionMayor->isChecked())
        return RechazarCampo(chkFacturacionMenor, QStringLiteral("Debe marcar el volumen de facturación de la Industria."));
    return true;
}

// Writes the tab into Tabla()'s current row. CD_TIPO_INDUSTRIA comes from the industry tab's combo
// and is written here as well as in GuardarIndustria.
void frmComunicaciones::GuardarActividad() {
    auto w = [this](const char* col, const Valor& v) { gDatos->campo(Tabla(), QString::fromUtf8(col), v); };
    w("FH_COMUNICACION", Valor(FH_COMUNICACION->date()));
    // An activity text that yields no code is stored as null, not as an empty string.
    const QString actividad = cListasRegistro::CodigoActividad(CD_ACTIVIDAD->currentText());
    w("CD_ACTIVIDAD", actividad.isEmpty() ? Valor::nulo() : Valor(actividad));
    w("CD_TIPO_INDUSTRIA", Valor(CodigoCombo(CD_TIPO_INDUSTRIA)));
    for (const auto& p : kPlantilla) w(p.columna, Valor(Campo(QString::fromUtf8(p.columna))->text()));
    // Written back as read while untouched ("12.5" from older versions stays "12.5").
    const bool guardados = SinTocar(NU_JORNALES_EVENTUALES);
    // An empty optional means the box's text cannot be read as a number. That only matters once
    // the box has been touched; otherwise the kept value is written instead.
    const std::optional<Valor> jornales = NU_JORNALES_EVENTUALES->storedValue();
    // Throwing ends the method here, so LG_FACTURACION below is not written for this attempt.
    if (!guardados && !jornales) throw ErrorPrograma(3421, objectName(), QStringLiteral("El campo \"Nº de jornales eventuales\" no contiene un número válido."));
    // An edited value is rounded to two decimals: 12.345 gives round(1234.5) = 1235, so 12.35 is
    // stored. An emptied box stores null.
    w("NU_JORNALES_EVENTUALES", guardados               ? jornalesGuardados_
                                : jornales->isNullOrEmpty() ? Valor::nulo()
                                                            : Valor(std::round(jornales->toDouble() * 100) / 100));
    // An unticked lower band stores 1. ValidarActividad has already ensured that one of the two
    // boxes is ticked.
    w("LG_FACTURACION", Valor(chkFacturacionMenor->isChecked() ? 0 : 1));
}
