// "Datos del representante legal/Notificación": the legal representative and the address for
// notifications.
#include "forms/register/frmComunicaciones.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Null or empty values load as an empty string, and any other value is trimmed, so fields never
// show padding read from the database.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }
// Null or empty codes become 0, and 0 is then passed to SeleccionarCodigo as the code to select.
int entero(const Valor& v) { return v.isNullOrEmpty() ? 0 : v.toInt32(); }
} // namespace

// Builds the page as two group boxes stacked in a vertical layout. Fields made by NuevoCampo are
// later found again by Campo with the same column names in the load, validate and save methods
// below, so a renamed field must be renamed in all of them.
void frmComunicaciones::ConstruirRepresentante(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    SSFrameRepresentante = new QGroupBox(QStringLiteral("Datos del / de la Representante Legal"), pagina);
    SSFrameRepresentante->setObjectName(QStringLiteral("SSFrameRepresentante"));
    auto* g = new QGridLayout(SSFrameRepresentante);
    g->addWidget(new QLabel(QStringLiteral("Apellidos y Nombre"), SSFrameRepresentante), 0, 0);
    g->addWidget(NuevoCampo(SSFrameRepresentante, QStringLiteral("TX_NOMBRE_REP"), 150), 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("D.N.I. del representante"), SSFrameRepresentante), 1, 0);
    g->addWidget(NuevoCampo(SSFrameRepresentante, QStringLiteral("TX_CIFNIF_REP"), 15), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cargo que desempeña"), SSFrameRepresentante), 1, 2);
    g->addWidget(NuevoCampo(SSFrameRepresentante, QStringLiteral("TX_CARGO_REP"), 100), 1, 3);
    // Only column 3 stretches, so the wide name field and the post field take the spare width
    // while the labels keep their size.
    g->setColumnStretch(3, 1);
    v->addWidget(SSFrameRepresentante);

    SSFrameNotificacion = new QGroupBox(QStringLiteral("Datos notificaciones"), pagina);
    SSFrameNotificacion->setObjectName(QStringLiteral("SSFrameNotificacion"));
    auto* n = new QGridLayout(SSFrameNotificacion);
    auto etiqueta = [&](const char* t, int fila, int col) {
        n->addWidget(new QLabel(QString::fromUtf8(t), SSFrameNotificacion), fila, col);
    };
    etiqueta("Domicilio notificación", 0, 0);
    // The suffix "_NOT" and cboTipoViaNot given here must match the ones CargarDomicilio and
    // GuardarDomicilio receive, or the address would load and save other fields.
    n->addWidget(CrearDomicilio(SSFrameNotificacion, QStringLiteral("_NOT"), cboTipoViaNot), 0, 1, 1, 3);
    // Fills rows from 1 down with province, municipality, postcode, phone, fax and e-mail. The
    // three members passed last are the ones the rest of this file reads and writes directly.
    CrearContacto(SSFrameNotificacion, n, 1,
                  {.sufijo = QStringLiteral("_NOT"),
                   .provincia = QStringLiteral("Provincia notificación"),
                   .municipio = QStringLiteral("Municipio notificación"),
                   .postal = QStringLiteral("Código postal notificación"),
                   .telefono = QStringLiteral("Teléfono notificación"),
                   .fax = QStringLiteral("Fax notificación"),
                   .correo = QStringLiteral("TX_EMAIL_NOT"),
                   .sinMunicipio = true},
                  CD_PROVINCIA_NOT, CD_MUNICIPIO_NOT, NU_POSTAL_NOT);
    n->setColumnStretch(3, 1);
    v->addWidget(SSFrameNotificacion);
    // The final stretch keeps both boxes at the top of the page instead of spreading them over its
    // height.
    v->addStretch();

    // These three are painted with the mandatory colour, matching the three fields
    // ValidarRepresentante refuses to leave empty.
    for (const char* c : {"TX_NOMBRE_REP", "TX_CIFNIF_REP", "TX_CARGO_REP"})
        PintarFondo(Campo(QString::fromUtf8(c)), kColorObligatorio);
    // On leaving the box, a value that starts with a digit goes through RellenarCeros with length
    // 9. One starting with a letter, or an empty one, is kept as typed.
    CompletarAlSalir(Campo(QStringLiteral("TX_CIFNIF_REP")), [](const QString& t) {
        return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t;
    });
    // An empty postcode stays empty instead of being filled with zeros, because
    // ValidarNotificacion accepts an empty postcode.
    CompletarAlSalir(NU_POSTAL_NOT, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
}

// Reads the current row of Tabla() in gDatos, so that row must already have been read before this
// is called.
void frmComunicaciones::CargarRepresentante() {
    auto c = [this](const char* col) { return gDatos->campo(Tabla(), QString::fromUtf8(col)); };
    // Each of these columns has a field of the same name, which is what lets one loop fill all
    // six.
    for (const char* col : {"TX_NOMBRE_REP", "TX_CIFNIF_REP", "TX_CARGO_REP", "TX_TELEFONO_NOT", "TX_FAX_NOT", "TX_EMAIL_NOT"})
        Campo(QString::fromUtf8(col))->setText(texto(c(col)));
    CargarDomicilio(QStringLiteral("_NOT"), cboTipoViaNot);
    cListasRegistro::SeleccionarCodigo(CD_PROVINCIA_NOT, entero(c("CD_PROVINCIA_NOT")));
    // The municipality list depends on the province. The province is therefore selected first, the
    // list refilled from it, and only then the municipality selected; in any other order the code
    // would be looked up in a stale or empty list.
    cListasRegistro::LlenarMunicipios(CD_PROVINCIA_NOT, CD_MUNICIPIO_NOT, true);
    cListasRegistro::SeleccionarCodigo(CD_MUNICIPIO_NOT, entero(c("CD_MUNICIPIO_NOT")));
    const QString cp = texto(c("NU_POSTAL_NOT"));
    // The stored postcode is padded the same way as on editing, so a loaded value looks the same
    // as one typed in.
    NU_POSTAL_NOT->setText(cp.isEmpty() ? cp : RellenarCeros(cp, 5));
}

// Every line edit inside the two boxes is cleared, except those whose parent is a combo box, such
// as an editable combo's own editor. Combos are reset explicitly below so they keep their item
// lists.
void frmComunicaciones::LimpiarRepresentante() {
    for (QGroupBox* marco : {SSFrameRepresentante, SSFrameNotificacion})
        for (QLineEdit* l : marco->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(l->parent())) l->clear();
    // The road type goes back to its first entry and the province to no selection. The
    // municipality list is emptied because it is only valid for a chosen province.
    cboTipoViaNot->setCurrentIndex(0);
    CD_PROVINCIA_NOT->setCurrentIndex(-1);
    CD_MUNICIPIO_NOT->clear();
}

// Checks run in field order and stop at the first failure, returning RechazarCampo's result for
// that field.
bool frmComunicaciones::ValidarRepresentante() {
    auto falla = [this](const char* campo, const char* mensaje) {
        return RechazarCampo(Campo(QString::fromUtf8(campo)), QString::fromUtf8(mensaje));
    };
    if (Campo("TX_NOMBRE_REP")->text().trimmed().isEmpty())
        return falla("TX_NOMBRE_REP", "Debe introducir el nombre del representante");
    const QString nif = Campo("TX_CIFNIF_REP")->text().trimmed();
    if (nif.isEmpty()) return falla("TX_CIFNIF_REP", "Debe introducir el N.I.F./C.I.F. del representante");
    bool esEmpresa = false;
    // A present but malformed identifier is refused here, separately from an empty one.
    if (!ComprobarNIFCIF(nif, esEmpresa))
        return falla("TX_CIFNIF_REP", "El N.I.F./C.I.F. del representante no cumple el algoritmo");
    if (Campo("TX_CARGO_REP")->text().trimmed().isEmpty())
        return falla("TX_CARGO_REP", "Debe introducir el cargo del representante");
    return true;
}

// Only a non-empty postcode shorter than 5 characters is refused. For example, "4601" fails, while
// an empty box passes.
bool frmComunicaciones::ValidarNotificacion() {
    const QString cp = NU_POSTAL_NOT->text().trimmed();
    if (!cp.isEmpty() && cp.size() < 5)
        return RechazarCampo(NU_POSTAL_NOT, QStringLiteral("El código postal de notificación debe tener 5 dígitos"));
    return true;
}

// Writes into the current row of Tabla(). Text goes in as typed, untrimmed, although the loader
// trims on the way back.
void frmComunicaciones::GuardarRepresentante() {
    auto w = [this](const char* col, const Valor& v) { gDatos->campo(Tabla(), QString::fromUtf8(col), v); };
    for (const char* col : {"TX_NOMBRE_REP", "TX_CIFNIF_REP", "TX_CARGO_REP", "TX_TELEFONO_NOT", "TX_FAX_NOT", "TX_EMAIL_NOT"})
        w(col, Valor(Campo(QString::fromUtf8(col))->text()));
    GuardarDomicilio(QStringLiteral("_NOT"), cboTipoViaNot);
    // Without a province neither column is written; a province without municipality writes Null.
    const int provincia = CodigoCombo(CD_PROVINCIA_NOT);
    if (provincia > 0) {
        const int municipio = CodigoCombo(CD_MUNICIPIO_NOT);
        w("CD_PROVINCIA_NOT", Valor(provincia));
        w("CD_MUNICIPIO_NOT", municipio > 0 ? Valor(municipio) : Valor::nulo());
    }
    // The postcode is written even when empty, unlike the province and municipality above.
    w("NU_POSTAL_NOT", Valor(NU_POSTAL_NOT->text()));
}
