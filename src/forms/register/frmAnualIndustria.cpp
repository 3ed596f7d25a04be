// The "Datos de la Industria" tab of the annual declaration: year, industry, KEV and packer
// numbers, address, main activity.
#include "forms/register/frmAnual.h"

#include "ui_frmAnual.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/cListasRegistro.h"
#include "platform/db/Conversion.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QDate>

namespace {

// Table of the industry row; columna reads from the row of it that gDatos last read.
const QString kIndustrias = QStringLiteral("VORN_INDUSTRIAS");
// Oldest year offered in cboEjercicio.
constexpr int kPrimerEjercicio = 2004;

// Null or empty reads as an empty string, and as 0 in numero.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
double numero(const Valor& v) { return v.isNullOrEmpty() ? 0 : v.toDouble(); }
// Formats a stored number with no decimals and passes it to RellenarCeros with the given length.
// Null gives an empty string.
QString ceros(const Valor& v, int longitud) {
    return v.isNullOrEmpty() ? QString() : RellenarCeros(QString::number(numero(v), 'f', 0), longitud);
}
// Only meaningful after LeerFila on kIndustrias returned true.
Valor columna(const char* c) { return gDatos->campo(kIndustrias, QString::fromUtf8(c)); }

// What a formatted field stores; validation has refused what cannot be stored.
Valor valorCampo(const ui::FormattedLineEdit* campo) {
    // A value the field cannot store throws, which ends the save in progress.
    if (std::optional<Valor> v = campo->storedValue()) return *v;
    throw ErrorPrograma(3421, campo->objectName(),
                        QStringLiteral("El campo \"%1\" no contiene un número válido.").arg(campo->caption()));
}

Valor codigoElegido(const QComboBox* combo) {
    // Null when no item is chosen or the text is empty; otherwise the item's integer code.
    return combo->currentIndex() >= 0 && !combo->currentText().isEmpty() ? Valor(combo->currentData().toInt())
                                                                         : Valor::nulo();
}

} // namespace

void frmAnual::PrepararIndustria() {
    Ui::frmAnual* u = ui_.get();
    // Numeric fields with their digit count and the caption used in error messages.
    const struct {
        ui::FormattedLineEdit* campo;
        int digitos;
        const char* nombre;
    } enteros[] = {
        {u->fpText10, 2, "K.E.V. - provincia"}, {u->fpText21, 5, "K.E.V. - número"},
        {u->fpRE1, 4, "Matrícula (R.E.)"},     {u->fpText4, 5, "Código Postal"},
    };
    for (const auto& e : enteros) {
        e.campo->setDigits(e.digitos);
        e.campo->setCaption(QString::fromUtf8(e.nombre));
    }
    // The establishments field takes grouped digits, and its caption names it in errors.
    u->fpText9->setGroupedDigits(5);
    u->fpText9->setCaption(QStringLiteral("Nº de Establecimiento que posee incluido este"));

    // Required fields get the required-field background. fpRE2 is painted as disabled because
    // fpRE1_LostFocus fills it.
    for (QWidget* w : std::initializer_list<QWidget*>{u->cboEjercicio, u->fpText1, u->fpText2, u->fpText10, u->fpText21,
                                                      u->TX_NVIAC, u->Combo2, u->Combo3, u->fpText4, u->Combo4,
                                                      u->fpText8, u->fpText9})
        PintarFondo(w, kColorObligatorio);
    PintarFondo(u->fpRE2, kColorDeshabilitado);
    u->btnBuscarActividad->setFixedWidth(32);
    u->btnBuscarActividad->setToolTip(QStringLiteral("Búsqueda alfabética de actividades"));
    u->Combo4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // On leaving the field, a tax id that starts with a digit goes through RellenarCeros with
    // length 9; one that starts with a letter is kept as typed.
    CompletarAlSalir(u->fpText2, [](const QString& t) {
        return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t;
    });
    // The postal code is padded to five only when it is not empty.
    CompletarAlSalir(u->fpText4, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // An empty KEV box stays empty, so the check can still ask for it.
    CompletarAlSalir(u->fpText10, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 2); });
    CompletarAlSalir(u->fpText21, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // Leaving the packer number pads it, refreshes fpRE2 and sets whether the packed-products tab
    // is usable.
    connect(u->fpRE1, &QLineEdit::editingFinished, this,
            [this] { Proteger(QStringLiteral("fpRE1_LostFocus"), [&] { fpRE1_LostFocus(); }); });
    connect(u->Combo2, &QComboBox::activated, this,
            [this] { Proteger(QStringLiteral("Combo2_Click"), [&] { Combo2_Click(); }); });
    connect(u->btnBuscarActividad, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarActividad_Click"), [&] {
            // A look-up closed with nothing chosen changes nothing.
            const QString antes = ui_->Combo4->currentText();
            cListasRegistro::BuscarActividad(ui_->Combo4);
            if (ui_->Combo4->currentText() != antes) MarcarModificado();
        });
    });
}

void frmAnual::LlenarListasIndustria() {
    Ui::frmAnual* u = ui_.get();
    u->cboEjercicio->clear();
    // Years run from the current one down to kPrimerEjercicio, newest first. None is selected, so
    // the user must choose one.
    for (int agno = QDate::currentDate().year(); agno >= kPrimerEjercicio; --agno)
        u->cboEjercicio->addItem(QString::number(agno));
    u->cboEjercicio->setCurrentIndex(-1);
    // CargarTiposVia loads the street types that both LlenarTipoVia calls use, and Form_Load runs
    // this before LlenarListasDeclarante.
    listas_.CargarTiposVia();
    listas_.LlenarTipoVia(u->cboTipoVia);
    cListasRegistro::LlenarActividades(u->Combo4);
    cListasRegistro::LlenarProvincias(u->Combo2, QStringLiteral("S"), false);
    // No municipalities until a province is chosen.
    u->Combo3->clear();
}

void frmAnual::LimpiarIndustria() {
    Ui::frmAnual* u = ui_.get();
    // Line edits inside combo boxes are skipped, so editable combos keep their lists; they are
    // reset below instead.
    for (QLineEdit* l : u->SSFrameIndustria->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parent())) l->clear();
    u->cboEjercicio->setCurrentIndex(-1);
    cListasRegistro::LimpiarDomicilio(this, {}, u->cboTipoVia);
    u->Combo2->setCurrentIndex(-1);
    u->Combo3->clear();
    u->Combo4->setCurrentIndex(-1);
    // With fpRE1 now empty, this clears fpRE2 and disables the packed-products tab.
    fpRE1_LostFocus();
}

void frmAnual::CargarIndustria(double n) {
    Ui::frmAnual* u = ui_.get();
    LimpiarIndustria();
    // Without a stored industry row the tab stays cleared.
    if (gDatos->LeerFila(kIndustrias, QStringLiteral("CI_EXPEDIENTE = ") + QString::number(n, 'f', 0))) {
        cListasRegistro::Seleccionar(u->cboEjercicio, texto(columna("T_EJERCICIO")).trimmed());
        u->fpText1->setText(texto(columna("T_NOMBRE")));
        u->fpText2->setText(texto(columna("T_CIFNIF")));
        // The KEV parts are stored as numbers and shown with 2 and 5 digits.
        u->fpText10->setText(ceros(columna("C_PROV_KEV"), 2));
        u->fpText21->setText(ceros(columna("C_NUM_KEV"), 5));
        listas_.MostrarDomicilio(this, kIndustrias, {}, u->cboTipoVia);
        // Province and municipality are set before fpRE1_LostFocus, which takes fpRE2's letters
        // from Combo2's text.
        cListasRegistro::MostrarProvinciaMunicipio(u->Combo2, u->Combo3, static_cast<int>(numero(columna("C_PROVINCIA_IND"))),
                                  static_cast<int>(numero(columna("C_MUNICIPIO_IND"))));
        u->fpText4->setText(ceros(columna("N_POSTAL"), 5));
        u->fpText5->setText(texto(columna("T_TELEFONO")));
        u->fpText6->setText(texto(columna("T_FAX")));
        u->fpText7->setText(texto(columna("E_MAIL")));
        u->fpText8->setText(texto(columna("T_ROTULO")));
        const Valor est = columna("N_ESTABLECIMIENTO");
        // Shown with no decimals through db::displayNumber.
        u->fpText9->setText(est.isNullOrEmpty() ? QString() : db::displayNumber(numero(est), 0));
        const Valor re = columna("NU_REGISTRO_ENV");
        // A Null or blank packer number shows empty, which leaves the packed-products tab
        // disabled.
        u->fpRE1->setText(re.isNullOrEmpty() || re.str().trimmed().isEmpty() ? QString() : ceros(re, 4));
        fpRE1_LostFocus();
    }
    // The activity row stores a code, and NombreActividad turns it into the text Combo4 lists.
    if (gDatos->LeerFila(QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA"),
                         QStringLiteral("CI_EXPEDIENTE = ") + QString::number(n, 'f', 0)))
        cListasRegistro::Seleccionar(u->Combo4, cListasRegistro::NombreActividad(texto(gDatos->campo(QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA"),
                                                                             QStringLiteral("C_ACTIVIDAD")))));
}

bool frmAnual::ValidarIndustria(bool& nombreVacio) {
    Ui::frmAnual* u = ui_.get();
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    // An empty name is told at once, but the other checks still run.
    nombreVacio = u->fpText1->text().trimmed().isEmpty();
    // ValidarAnual reads nombreVacio to refuse the save at the end.
    if (nombreVacio) falla(u->fpText1, "Debe introducir el nombre de la Industria");
    bool esEmpresa = false;
    // From here on, each check returns at the first refused field.
    if (u->fpText2->text().isEmpty()) return falla(u->fpText2, "Debe introducir el N.I.F./C.I.F. de la Industria");
    if (!ComprobarNIFCIF(u->fpText2->text(), esEmpresa))
        return falla(u->fpText2, "El N.I.F./C.I.F. de la Industria no cumple el algoritmo");
    if (u->TX_NVIAC->text().isEmpty()) return falla(u->TX_NVIAC, "Debe introducir el domicilio de la Industria");
    if (u->Combo2->currentText().isEmpty()) return falla(u->Combo2, "Debe elegir la provincia de la Industria");
    if (u->Combo3->currentText().isEmpty()) return falla(u->Combo3, "Debe elegir el municipio de la Industria");
    if (u->fpText4->text().isEmpty()) return falla(u->fpText4, "Debe introducir el código postal de la Industria");
    if (u->Combo4->currentText().isEmpty()) return falla(u->Combo4, "Debe elegir la actividad de Industria");
    if (u->fpText8->text().isEmpty()) return falla(u->fpText8, "Debe introducir el rotulo de la Industria");
    if (u->fpText9->text().isEmpty())
        return falla(u->fpText9, "Debe introducir el número de establecimientos de la Industria");
    if (u->fpText10->text().isEmpty()) return falla(u->fpText10, "Debe introducir el KEV de la Industria");
    if (u->fpText21->text().isEmpty()) return falla(u->fpText21, "Debe introducir el KEV de la Industria");
    // The KEV province code may be at most 52: 52 passes and 53 is refused. Both KEV parts are
    // known to be non-empty here.
    if (u->fpText10->text().toInt() > 52)
        return falla(u->fpText10, "Código de la provincia en el KEV de la Industria incorrecto");
    return true;
}

bool frmAnual::ValidarEstablecimientos() {
    // An upper limit only: 9999 passes and 10000 is refused. Text that does not parse as a number
    // is not refused here.
    const std::optional<double> est = ui::FormattedLineEdit::number(ui_->fpText9->format(), ui_->fpText9->text());
    if (est && *est >= 10000)
        return RechazarCampo(ui_->fpText9, QStringLiteral("El campo número de establecimientos debe ser menor que 10000"));
    return true;
}

// Whitespace alone counts as no packer number.
bool frmAnual::HayEnvasadora() const { return !ui_->fpRE1->text().trimmed().isEmpty(); }

void frmAnual::fpRE1_LostFocus() {
    Ui::frmAnual* u = ui_.get();
    const bool hay = HayEnvasadora();
    if (hay) {
        // The trimmed number goes through RellenarCeros with length 4, and the field is rewritten
        // only when the text differs.
        const QString numero = RellenarCeros(u->fpRE1->text().trimmed(), 4);
        if (numero != u->fpRE1->text()) u->fpRE1->setText(numero);
        // fpRE2 shows the letters LetrasProvincia gives for the industry's province.
        u->fpRE2->setText(cListasRegistro::LetrasProvincia(u->Combo2->currentText()));
    } else {
        u->fpRE1->clear();
        u->fpRE2->clear();
    }
    // Tab 4, the packed-products tab, is usable only with a packer number; PuedeEntrarEnPestana
    // also refuses it.
    u->vsIndexTab1->setTabEnabled(4, hay);
}

void frmAnual::Combo2_Click() {
    cListasRegistro::LlenarMunicipios(ui_->Combo2, ui_->Combo3);
    MarcarModificado();
    // A new province changes the packer letters only when there is a packer number.
    if (HayEnvasadora()) ui_->fpRE2->setText(cListasRegistro::LetrasProvincia(ui_->Combo2->currentText()));
}

void frmAnual::GuardarIndustria(double expediente, bool nueva) {
    Ui::frmAnual* u = ui_.get();
    const QString& t = kIndustrias;
    // A stored declaration keeps the columns this form does not write; a new one starts empty.
    gDatos->LeerFila(t, nueva ? QStringLiteral("1 = 0")
                              : QStringLiteral("CI_EXPEDIENTE = ") + QString::number(expediente, 'f', 0));
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "T_NOMBRE", Valor(u->fpText1->text()));
    gDatos->campo(t, "T_CIFNIF", Valor(u->fpText2->text()));
    // No suffix selects the industry address fields; the notification ones use _NOT.
    listas_.GuardarDomicilio(this, t, {}, u->cboTipoVia);
    gDatos->campo(t, "T_ROTULO", Valor(u->fpText8->text()));
    // valorCampo throws on a value the field cannot store, which ends the save.
    gDatos->campo(t, "N_ESTABLECIMIENTO", valorCampo(u->fpText9));
    // Fixed values this form writes on every save.
    gDatos->campo(t, "L_EXPLOTACION", Valor(false));
    gDatos->campo(t, "M2_SUPERFICIE_TOTAL", Valor(0));
    gDatos->campo(t, "M2_SUPERFICIE_CUBIERTA", Valor(0));
    gDatos->campo(t, "T_TELEFONO", Valor(u->fpText5->text()));
    gDatos->campo(t, "T_FAX", Valor(u->fpText6->text()));
    gDatos->campo(t, "E_MAIL", Valor(u->fpText7->text()));
    gDatos->campo(t, "N_POSTAL", valorCampo(u->fpText4));
    gDatos->campo(t, "T_TIPO_DOCUMENTO", Valor("A"));
    gDatos->campo(t, "C_PROV_KEV", valorCampo(u->fpText10));
    gDatos->campo(t, "C_NUM_KEV", valorCampo(u->fpText21));
    // The year is stored as a number taken from the chosen text.
    gDatos->campo(t, "T_EJERCICIO", Valor(u->cboEjercicio->currentText().toInt()));
    // An empty packer number is stored as none.
    gDatos->campo(t, "NU_REGISTRO_ENV", valorCampo(u->fpRE1));
    gDatos->campo(t, "C_PROVINCIA_IND", codigoElegido(u->Combo2));
    gDatos->campo(t, "C_MUNICIPIO_IND", codigoElegido(u->Combo3));
    // The notification address goes into this same row before it is inserted.
    GuardarNotificacion();
    // A new declaration gets LUGAR and FECHA as Null. A stored one keeps the values read above,
    // and its old rows are deleted only now, after being read, so the insert below replaces them.
    if (nueva) {
        gDatos->campo(t, "LUGAR", Valor::nulo());
        gDatos->campo(t, "FECHA", Valor::nulo());
    } else {
        gDataDeclaracion->EliminarIndustrias(expediente);
    }
    // Inserts the row built above.
    gDatos->Nuevo(t, false);
}

void frmAnual::GuardarActividad(double expediente) {
    const QString t = QStringLiteral("VORN_ACTIVIDADES_INDUSTRIA");
    // The stored activities are removed and a single row is inserted for the declaration.
    gDataDeclaracion->EliminarActividadesIndustria(expediente);
    gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    // No activity chosen is stored as Null, not as an empty code.
    const QString actividad = cListasRegistro::CodigoActividad(ui_->Combo4->currentText());
    gDatos->campo(t, "C_ACTIVIDAD", actividad.isEmpty() ? Valor::nulo() : Valor(actividad));
    // The quantity is always stored as 0.
    gDatos->campo(t, "N_CANTIDAD", Valor(0));
    gDatos->Nuevo(t, false);
}
