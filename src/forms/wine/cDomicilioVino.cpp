/*
 * Builds in code an address panel for the wine forms: province, municipality, postal code, street
 * type and name, number parts and telephone, laid out in a grid whose row 0 the host form fills.
 * The host fills the province and street-type combos with CargarProvincias and CargarTiposVia
 * before Mostrar, so that SeleccionarDato can find stored codes. Picking a province by hand
 * reloads the municipalities and emits provinciaElegida. Mostrar and Leer convert between the
 * widgets and DatosDomicilio, using 0 or an empty string for a choice not made. The vinoCampos
 * free functions hold the field helpers the panel uses.
 */
#include "forms/wine/cDomicilioVino.h"

#include "common/Funciones.h"
#include "common/LimiteColumna.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/wine/DaoLOVA_MUNICIPIOS.h"
#include "data/wine/DaoLOVA_PROVINCIAS.h"
#include "data/wine/DaoLOVA_VALORES_DOMINIO.h"
#include "platform/ui/ComboTypeAhead.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <tuple>

namespace {

// Null or empty values read as empty text; others are trimmed.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

QLineEdit* linea(QWidget* padre, const char* nombre, int longitud) {
    auto* l = new QLineEdit(padre);
    l->setObjectName(QString::fromUtf8(nombre));
    l->setMaxLength(longitud);
    return l;
}

QComboBox* combo(QWidget* padre, const char* nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setEditable(false);
    // The width comes from 14 characters, not from the longest item.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    return c;
}

} // namespace

namespace vinoCampos {

void SoloDigitos(QLineEdit* campo, int longitud) {
    campo->setMaxLength(longitud);
    // The pattern must match the whole text and allows it empty. The validator is owned by the
    // field.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
}

int32_t Numero(const QLineEdit* campo) {
    const QString t = campo->text().trimmed();
    // Text that is not a valid int, such as digits past its range, also gives 0. "  0712 " gives
    // 712.
    return t.isEmpty() ? 0 : t.toInt();
}

// Blank text stays empty rather than going through RellenarCeros; other text is trimmed first.
QString Ceros(const QString& t, int longitud) { return t.trimmed().isEmpty() ? QString() : RellenarCeros(t.trimmed(), longitud); }

namespace {
// Hands Enter to the combo's line edit (returnPressed) and keeps it there: unaccepted, the key
// would go on to the dialog and press its default button.
class FiltroEnter : public QObject {
public:
    explicit FiltroEnter(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // Reacts only to key presses on this combo, and only while it has a line edit (editable).
        // Everything else passes through.
        if (o != combo_ || e->type() != QEvent::KeyPress || !combo_->lineEdit()) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        // Sent straight to the line edit so its returnPressed fires.
        static_cast<QObject*>(combo_->lineEdit())->event(e);
        // Accepted, or the application hands it on to the parents all the same.
        e->accept();
        return true;
    }

private:
    QComboBox* combo_;
};
} // namespace

// The filter is a child of the combo and is deleted with it.
void EnterSoloEnCombo(QComboBox* combo) { combo->installEventFilter(new FiltroEnter(combo)); }

void SeleccionarDato(QComboBox* combo, const QVariant& dato) {
    const int i = combo->findData(dato);
    // When the code is absent, the blank first entry is selected if there is one, otherwise
    // nothing. Province 99, say, selects the blank entry at 0.
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 && combo->itemText(0).isEmpty() ? 0 : -1));
}

} // namespace vinoCampos

cDomicilioVino::cDomicilioVino(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraDomicilio"));
    CD_PROVINCIA = combo(this, "CD_PROVINCIA");
    CD_MUNICIPIO = combo(this, "CD_MUNICIPIO");
    NU_POSTAL = linea(this, "NU_POSTAL", 5);
    vinoCampos::SoloDigitos(NU_POSTAL, 5);
    cboTipoVia = combo(this, "cboTipoVia");
    cboTipoVia->setMinimumContentsLength(8);
    TX_NVIAC = linea(this, "TX_NVIAC", 100);
    TX_NUMER = linea(this, "TX_NUMER", 10);
    TX_CNUMER = linea(this, "TX_CNUMER", 2);
    TX_CNUMER->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-ZñÑ]*")), TX_CNUMER));
    TX_KMT = linea(this, "TX_KMT", 10);
    TX_BLOQ = linea(this, "TX_BLOQ", 5);
    TX_PORT = linea(this, "TX_PORT", 5);
    TX_ESCA = linea(this, "TX_ESCA", 5);
    TX_PLAN = linea(this, "TX_PLAN", 5);
    TX_PUER = linea(this, "TX_PUER", 5);
    TX_TELEFONO = linea(this, "TX_TELEFONO", 15);
    vinoCampos::SoloDigitos(TX_TELEFONO, 15);

    rejilla_ = new QGridLayout(this);
    rejilla_->setContentsMargins(0, 0, 0, 0);
    auto etiqueta = [this](const QString& t) { return new QLabel(t, this); };
    // Row 0 is left to the form (name, tax number or register number).
    rejilla_->addWidget(etiqueta(QStringLiteral("Provincia")), 1, 0);
    rejilla_->addWidget(CD_PROVINCIA, 1, 1, 1, 3);
    rejilla_->addWidget(etiqueta(QStringLiteral("Municipio")), 1, 4);
    rejilla_->addWidget(CD_MUNICIPIO, 1, 5, 1, 5);
    rejilla_->addWidget(etiqueta(QStringLiteral("Código Postal")), 2, 0);
    rejilla_->addWidget(NU_POSTAL, 2, 1);
    rejilla_->addWidget(etiqueta(QStringLiteral("Domicilio")), 3, 0);
    rejilla_->addWidget(cboTipoVia, 3, 1);
    rejilla_->addWidget(TX_NVIAC, 3, 2, 1, 4);
    rejilla_->addWidget(etiqueta(QStringLiteral("Nº")), 3, 6);
    rejilla_->addWidget(TX_NUMER, 3, 7);
    rejilla_->addWidget(etiqueta(QStringLiteral("Letra")), 3, 8);
    rejilla_->addWidget(TX_CNUMER, 3, 9);
    int columna = 0;
    // Row 4 holds five label and field pairs in columns 0 … 9.
    for (auto [t, campo] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"Km.", TX_KMT}, {"Bloque", TX_BLOQ}, {"Portal", TX_PORT}, {"Esc.", TX_ESCA}, {"Planta", TX_PLAN}}) {
        rejilla_->addWidget(etiqueta(QString::fromUtf8(t)), 4, columna);
        rejilla_->addWidget(campo, 4, columna + 1);
        columna += 2;
    }
    rejilla_->addWidget(etiqueta(QStringLiteral("Puerta")), 5, 0);
    rejilla_->addWidget(TX_PUER, 5, 1);
    rejilla_->addWidget(etiqueta(QStringLiteral("Telefono")), 5, 2);
    rejilla_->addWidget(TX_TELEFONO, 5, 3, 1, 2);

    // activated fires only on a user choice, so Mostrar's own selection neither reloads nor emits
    // here. A load error is logged and shown, and provinciaElegida is still emitted.
    connect(CD_PROVINCIA, &QComboBox::activated, this, [this] {
        try {
            CargarMunicipios();
        } catch (const ErrorPrograma& e) {
            const QString rutina = QStringLiteral("CD_PROVINCIA_Validate");
            const QString texto = textoErrorProvincia + rutina + QLatin1Char('\n') + e.descripcion;
            RegistrarError(window()->objectName(), rutina, texto);
            MostrarMensaje(texto);
        }
        emit provinciaElegida();
    });
    connect(NU_POSTAL, &QLineEdit::editingFinished, this, [this] {
        const QString t = vinoCampos::Ceros(NU_POSTAL->text(), 5);
        // Written back only when changed, which avoids a needless textChanged.
        if (t != NU_POSTAL->text()) NU_POSTAL->setText(t);
    });
}

void cDomicilioVino::CargarProvincias(bool soloRegion) {
    CD_PROVINCIA->clear();
    // The blank entry's data is 0, so choosing it makes Provincia() 0 and leaves the
    // municipalities empty.
    CD_PROVINCIA->addItem(QString(), 0);
    for (db::Recordset r = DaoLOVA_PROVINCIAS().LeerLista(soloRegion ? 1 : 0); !r.isEOF(); r.MoveNext())
        CD_PROVINCIA->addItem(texto(r["D_PROVINCIA"]), r["C_PROVINCIA"].toInt32());
    // People choose them by name: Spanish order, the blank entry first.
    ui::sortComboSpanish(CD_PROVINCIA, 1);
    // Nothing is chosen until Mostrar or the user picks.
    CD_PROVINCIA->setCurrentIndex(-1);
}

void cDomicilioVino::CargarTiposVia() {
    cboTipoVia->clear();
    cboTipoVia->addItem(QString(), QString());
    for (db::Recordset r = DaoLOVA_VALORES_DOMINIO().LeerLista(QStringLiteral("LOVA_TIPO_VIA")); !r.isEOF();
         r.MoveNext())
        cboTipoVia->addItem(texto(r["D_DESC"]), texto(r["D_VALOR"]));
    cboTipoVia->setCurrentIndex(-1);
}

void cDomicilioVino::CargarMunicipios() {
    CD_MUNICIPIO->clear();
    const int32_t p = Provincia();
    // Without a province the list stays empty and the table is not read.
    if (p <= 0) return;
    for (db::Recordset r = DaoLOVA_MUNICIPIOS().LeerListaProvincia(p); !r.isEOF(); r.MoveNext())
        CD_MUNICIPIO->addItem(texto(r["D_MUNICIPIO"]), r["C_MUNICIPIO"].toInt32());
    ui::sortComboSpanish(CD_MUNICIPIO);
    // The caller selects afterwards. This list has no blank entry, so an unknown municipality
    // stays unselected.
    CD_MUNICIPIO->setCurrentIndex(-1);
}

int32_t cDomicilioVino::Provincia() const {
    // No choice reads 0, the same as the blank entry.
    return CD_PROVINCIA->currentIndex() < 0 ? 0 : CD_PROVINCIA->currentData().toInt();
}

void cDomicilioVino::Mostrar(const DatosDomicilio& d) {
    // The province must be set first: CargarMunicipios reads it through Provincia().
    vinoCampos::SeleccionarDato(CD_PROVINCIA, d.provincia);
    try {
        CargarMunicipios();
    } catch (const ErrorPrograma& e) {
        const QString rutina = QStringLiteral("cargaDatosMunicipio");
        const QString texto = QStringLiteral("Error en la carga de municipios. Procedimento: ") + rutina +
                              QLatin1Char('\n') + e.descripcion;
        RegistrarError(window()->objectName(), rutina, texto);
        // Rethrown after logging, so the caller sees the failure. Every field after the province
        // keeps its old contents.
        throw ErrorPrograma(e.numero, rutina, texto);
    }
    CD_MUNICIPIO->setCurrentIndex(CD_MUNICIPIO->findData(d.municipio));
    // Postal code 0 is shown empty.
    NU_POSTAL->setText(d.postal == 0 ? QString() : RellenarCeros(QString::number(d.postal), 5));
    // A blank street type matches the blank entry's empty data. If nothing matches,
    // SeleccionarDato falls back to the blank entry at 0.
    vinoCampos::SeleccionarDato(cboTipoVia, d.tvia.trimmed().isEmpty() ? QVariant(QString()) : QVariant(d.tvia.trimmed()));
    TX_NVIAC->setText(d.nviac);
    TX_NUMER->setText(d.numer);
    TX_CNUMER->setText(d.cnumer);
    TX_KMT->setText(d.kmt);
    TX_BLOQ->setText(d.bloq);
    TX_PORT->setText(d.port);
    TX_ESCA->setText(d.esca);
    TX_PLAN->setText(d.plan);
    TX_PUER->setText(d.puer);
    TX_TELEFONO->setText(d.telefono);
}

DatosDomicilio cDomicilioVino::Leer() const {
    DatosDomicilio d;
    d.provincia = Provincia();
    // Unselected combos read as 0 or an empty string.
    d.municipio = CD_MUNICIPIO->currentIndex() < 0 ? 0 : CD_MUNICIPIO->currentData().toInt();
    d.postal = vinoCampos::Numero(NU_POSTAL);
    d.tvia = cboTipoVia->currentIndex() < 0 ? QString() : cboTipoVia->currentData().toString();
    d.nviac = TX_NVIAC->text();
    d.numer = TX_NUMER->text();
    d.cnumer = TX_CNUMER->text();
    d.kmt = TX_KMT->text();
    d.bloq = TX_BLOQ->text();
    d.port = TX_PORT->text();
    d.esca = TX_ESCA->text();
    d.plan = TX_PLAN->text();
    d.puer = TX_PUER->text();
    d.telefono = TX_TELEFONO->text();
    return d;
}

void cDomicilioVino::Limpiar() {
    CD_PROVINCIA->setCurrentIndex(-1);
    CD_MUNICIPIO->clear();
    cboTipoVia->setCurrentIndex(-1);
    // findChildren reaches every QLineEdit under this widget, so a line edit the form places in it
    // is emptied too. The province and street-type lists are kept.
    for (QLineEdit* l : findChildren<QLineEdit*>()) l->clear();
}

// Each field is paired with the column of the same name in tabla and with its label.
void cDomicilioVino::LimitarAColumnas(const QString& tabla) {
    for (auto [campo, columna, nombre] : std::initializer_list<std::tuple<QLineEdit*, const char*, const char*>>{
             {TX_NVIAC, "TX_NVIAC", "Domicilio"},
             {TX_NUMER, "TX_NUMER", "Nº"},
             {TX_CNUMER, "TX_CNUMER", "Letra"},
             {TX_KMT, "TX_KMT", "Km."},
             {TX_BLOQ, "TX_BLOQ", "Bloque"},
             {TX_PORT, "TX_PORT", "Portal"},
             {TX_ESCA, "TX_ESCA", "Esc."},
             {TX_PLAN, "TX_PLAN", "Planta"},
             {TX_PUER, "TX_PUER", "Puerta"},
             {TX_TELEFONO, "TX_TELEFONO", "Telefono"}})
        LimitarAColumna(campo, tabla, QString::fromLatin1(columna), QString::fromUtf8(nombre));
}
