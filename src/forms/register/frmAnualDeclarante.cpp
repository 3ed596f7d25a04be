// The "Datos del declarante" tab of the annual declaration: the address for notifications and the
// declarant.
#include "forms/register/frmAnual.h"

#include "ui_frmAnual.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/cListasRegistro.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QDate>

namespace {

// Both tables are keyed by CI_EXPEDIENTE.
const QString kIndustrias = QStringLiteral("VORN_INDUSTRIAS");
const QString kSolicitudes = QStringLiteral("VORN_SOLICITUDES");

// A Null or empty value reads as an empty string here and as 0 in numero.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
double numero(const Valor& v) { return v.isNullOrEmpty() ? 0 : v.toDouble(); }

} // namespace

void frmAnual::PrepararDeclarante() {
    Ui::frmAnual* u = ui_.get();
    // The postal code takes five digits, and its caption names it in GuardarNotificacion's
    // invalid-number error.
    u->fpText30->setDigits(5);
    u->fpText30->setCaption(QStringLiteral("Código Postal de notificación"));
    // Required fields get the required-field background.
    for (QWidget* w : std::initializer_list<QWidget*>{u->TX_NVIAC_NOT, u->Combo5, u->Combo8, u->fpText30, u->fpText18,
                                                      u->fpText17, u->fpText11})
        PintarFondo(w, kColorObligatorio);
    // On leaving the field, a tax id that starts with a digit goes through RellenarCeros with
    // length 9; one that starts with a letter is kept as typed.
    CompletarAlSalir(u->fpText17, [](const QString& t) {
        return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t;
    });
    // An empty postal code stays empty, so ValidarNotificacion can still ask for it.
    CompletarAlSalir(u->fpText30, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // Choosing a province refills the municipalities in Combo8 and counts as an edit.
    connect(u->Combo5, &QComboBox::activated, this, [this] {
        Proteger(QStringLiteral("Combo5_Click"), [&] {
            cListasRegistro::LlenarMunicipios(ui_->Combo5, ui_->Combo8);
            MarcarModificado();
        });
    });
}

void frmAnual::LlenarListasDeclarante() {
    listas_.LlenarTipoVia(ui_->cboTipoViaNot);
    cListasRegistro::LlenarProvincias(ui_->Combo5, {}, false);
    // No municipality list until a province is chosen.
    ui_->Combo8->clear();
}

void frmAnual::LimpiarDeclarante() {
    Ui::frmAnual* u = ui_.get();
    // The _NOT suffix picks the notification address fields; the industry tab uses no suffix.
    cListasRegistro::LimpiarDomicilio(this, QStringLiteral("_NOT"), u->cboTipoViaNot);
    for (QLineEdit* l : {static_cast<QLineEdit*>(u->fpText30), u->fpText25, u->fpText29, u->fpText18, u->fpText17,
                         u->fpText11})
        l->clear();
    u->Combo5->setCurrentIndex(-1);
    u->Combo8->clear();
}

void frmAnual::CargarDeclarante(double n) {
    Ui::frmAnual* u = ui_.get();
    LimpiarDeclarante();
    // The key is written with no decimals: 1234 gives CI_EXPEDIENTE = 1234.
    const QString clave = QStringLiteral("CI_EXPEDIENTE = ") + QString::number(n, 'f', 0);
    // Each table is read on its own, and a missing row leaves its fields as cleared above.
    if (gDatos->LeerFila(kIndustrias, clave)) {
        auto c = [](const char* col) { return gDatos->campo(kIndustrias, QString::fromUtf8(col)); };
        listas_.MostrarDomicilio(this, kIndustrias, QStringLiteral("_NOT"), u->cboTipoViaNot);
        // A Null province or municipality reads as 0.
        cListasRegistro::MostrarProvinciaMunicipio(u->Combo5, u->Combo8, static_cast<int>(numero(c("C_PROVINCIA_NOTIF"))),
                                  static_cast<int>(numero(c("C_MUNICIPIO_NOTIF"))));
        const Valor cp = c("N_POSTAL_NOTIF");
        // The postal code is stored as a number, so it is formatted with no decimals and passed
        // through RellenarCeros with length 5. Null shows empty.
        u->fpText30->setText(cp.isNullOrEmpty() ? QString() : RellenarCeros(QString::number(numero(cp), 'f', 0), 5));
        // Telephone and fax are trimmed for display.
        u->fpText25->setText(texto(c("T_TELEFONO_NOTIF")).trimmed());
        u->fpText29->setText(texto(c("T_FAX_NOTIF")).trimmed());
    }
    if (gDatos->LeerFila(kSolicitudes, clave)) {
        u->fpText18->setText(texto(gDatos->campo(kSolicitudes, QStringLiteral("T_NOMBRE_REP"))));
        u->fpText17->setText(texto(gDatos->campo(kSolicitudes, QStringLiteral("T_CIFNIF_REP"))));
        u->fpText11->setText(texto(gDatos->campo(kSolicitudes, QStringLiteral("T_CARGO_REP"))));
    }
}

bool frmAnual::ValidarDeclarante() {
    Ui::frmAnual* u = ui_.get();
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    bool esEmpresa = false;
    // Checks stop at the first refused field: name, tax id, its check algorithm, then position.
    if (u->fpText18->text().isEmpty()) return falla(u->fpText18, "Debe introducir el nombre del declarante");
    if (u->fpText17->text().isEmpty()) return falla(u->fpText17, "Debe introducir el C.I.F./N.I.F. del declarante");
    if (!ComprobarNIFCIF(u->fpText17->text(), esEmpresa))
        return falla(u->fpText17, "El N.I.F./C.I.F. del declarante no cumple el algoritmo");
    if (u->fpText11->text().isEmpty())
        return falla(u->fpText11, "Debe introducir el cargo que desempeña el declarante");
    return true;
}

bool frmAnual::ValidarNotificacion() {
    Ui::frmAnual* u = ui_.get();
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    // Checks follow the screen order: address, province, municipality, postal code.
    if (u->TX_NVIAC_NOT->text().isEmpty())
        return falla(u->TX_NVIAC_NOT, "Debe introducir el domicilio de notificación de la Industria");
    if (u->Combo5->currentText().isEmpty())
        return falla(u->Combo5, "Debe elegir la provincia de notificación de la Industria");
    if (u->Combo8->currentText().isEmpty())
        return falla(u->Combo8, "Debe elegir el municipio de notificación de la Industria");
    if (u->fpText30->text().isEmpty())
        return falla(u->fpText30, "Debe introducir el código postal de notificación de la Industria");
    return true;
}

// Into the industry row being saved (see GuardarIndustria).
void frmAnual::GuardarNotificacion() {
    Ui::frmAnual* u = ui_.get();
    const QString& t = kIndustrias;
    // Sets field values only, in the kIndustrias row already read by GuardarIndustria, which does
    // the insert.
    listas_.GuardarDomicilio(this, t, QStringLiteral("_NOT"), u->cboTipoViaNot);
    // A postal code that cannot be stored throws, which ends the whole save.
    const std::optional<Valor> cp = u->fpText30->storedValue();
    if (!cp) throw ErrorPrograma(3421, QStringLiteral("fpText30"),
                                 QStringLiteral("El campo \"%1\" no contiene un número válido.").arg(u->fpText30->caption()));
    gDatos->campo(t, "N_POSTAL_NOTIF", *cp);
    gDatos->campo(t, "T_TELEFONO_NOTIF", Valor(u->fpText25->text()));
    gDatos->campo(t, "T_FAX_NOTIF", Valor(u->fpText29->text()));
    // No province or municipality chosen is stored as Null.
    gDatos->campo(t, "C_PROVINCIA_NOTIF", u->Combo5->currentIndex() >= 0 ? Valor(u->Combo5->currentData().toInt()) : Valor::nulo());
    gDatos->campo(t, "C_MUNICIPIO_NOTIF", u->Combo8->currentIndex() >= 0 ? Valor(u->Combo8->currentData().toInt()) : Valor::nulo());
}

void frmAnual::GuardarSolicitud(double expediente) {
    Ui::frmAnual* u = ui_.get();
    const QString& t = kSolicitudes;
    // A stored request for this declaration is deleted, so the one inserted below replaces it.
    if (gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + QString::number(expediente, 'f', 0)))
        gDataDeclaracion->EliminarSolicitud(expediente);
    gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "CI_REGISTRO", Valor(0));
    // The industry's province comes from Combo2 on the industry tab.
    gDatos->campo(t, "C_PROVINCIA_IND", u->Combo2->currentIndex() >= 0 ? Valor(u->Combo2->currentData().toInt()) : Valor::nulo());
    gDatos->campo(t, "C_NIVEL", Valor("XXXX"));
    // The year is stored as a number taken from the chosen year's text.
    gDatos->campo(t, "N_AGNO", Valor(u->cboEjercicio->currentText().toInt()));
    gDatos->campo(t, "L_SITUACION_INICIAL", Valor(false));
    gDatos->campo(t, "L_SITUACION_ACTUAL", Valor(false));
    // The entry date is set to the day of each save.
    gDatos->campo(t, "F_ENTRADA", Valor(QDate::currentDate()));
    gDatos->campo(t, "T_NOMBRE_REP", Valor(u->fpText18->text()));
    gDatos->campo(t, "T_CIFNIF_REP", Valor(u->fpText17->text()));
    gDatos->campo(t, "T_CARGO_REP", Valor(u->fpText11->text()));
    gDatos->Nuevo(t, false);
}
