// "&Datos de la Industria": industry type, start or end of activity, the industry's identity,
// address and contact. Also the address block the notification frame reuses.
#include "forms/register/frmComunicaciones.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/Conversion.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Null or empty values become an empty string; anything else becomes its string form with the
// surrounding blanks trimmed.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

// The other nine columns of an address group, with their captions.
const struct {
    // The column name is also the line edit's object name once the block's sufijo is appended, and
    // Campo finds the box by that name.
    const char* columna;
    const char* titulo;
    int ancho; // characters shown
} kDomicilio[] = {
    {"TX_NUMER", "Nº", 4}, {"TX_CNUMER", "Letra", 3}, {"TX_KMT", "Km.", 4}, {"TX_BLOQ", "Bloque", 4},
    {"TX_PORT", "Portal", 4}, {"TX_ESCA", "Esc.", 3}, {"TX_PLAN", "Planta", 3}, {"TX_PUER", "Puerta", 3},
};

} // namespace

// The box is named after its column so that Campo can find it later by that name. setMaxLength
// caps what can be typed, for example 100 characters for the street.
QLineEdit* frmComunicaciones::NuevoCampo(QWidget* padre, const QString& nombre, int longitud) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setMaxLength(longitud);
    return c;
}

// Row 0 holds the street-type combo over two columns and the street name over fourteen. Row 1
// alternates caption and box for each kDomicilio entry, so entry i puts its label in column 2i and
// its box in 2i+1, and the eight entries fill columns 0 to 15. Appending sufijo to every name lets
// the industry block (no suffix) and the notification block live in one form.
QWidget* frmComunicaciones::CrearDomicilio(QWidget* padre, const QString& sufijo, QComboBox*& tipoVia) {
    auto* w = new QWidget(padre);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    tipoVia = new QComboBox(w);
    // The combo's name does not include sufijo: any non-empty suffix gives "cboTipoViaNot".
    tipoVia->setObjectName(sufijo.isEmpty() ? QStringLiteral("cboTipoVia") : QStringLiteral("cboTipoViaNot"));
    tipoVia->setMinimumContentsLength(10);
    g->addWidget(tipoVia, 0, 0, 1, 2);
    QLineEdit* via = NuevoCampo(w, QStringLiteral("TX_NVIAC") + sufijo, 100);
    g->addWidget(via, 0, 2, 1, 14);
    int col = 0;
    for (const auto& d : kDomicilio) {
        g->addWidget(new QLabel(QString::fromUtf8(d.titulo), w), 1, col++, Qt::AlignRight);
        QLineEdit* c = NuevoCampo(w, QString::fromUtf8(d.columna) + sufijo, 10);
        // The width is the digit '0' advance times (ancho + 3). With ancho 4 and a 7-pixel zero,
        // the limit is 49 pixels.
        c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (d.ancho + 3));
        g->addWidget(c, 1, col++);
    }
    return w;
}

// Lays the block over three grid rows starting at `fila` and hands the new widgets back through
// the reference parameters, so the caller's members point at them. The e-mail box is named exactly
// b.correo; the other boxes are named after their column plus b.sufijo.
void frmComunicaciones::CrearContacto(QWidget* marco, QGridLayout* g, int fila, const BloqueContacto& b,
                                      QComboBox*& provincia, QComboBox*& municipio, ui::FormattedLineEdit*& postal) {
    auto etiqueta = [&](const QString& t, int f, int c) { g->addWidget(new QLabel(t, marco), f, c); };
    etiqueta(b.provincia, fila, 0);
    provincia = new QComboBox(marco);
    provincia->setObjectName(QStringLiteral("CD_PROVINCIA") + b.sufijo);
    g->addWidget(provincia, fila, 1);
    etiqueta(b.municipio, fila, 2);
    municipio = new QComboBox(marco);
    municipio->setObjectName(QStringLiteral("CD_MUNICIPIO") + b.sufijo);
    municipio->setMinimumContentsLength(24);
    g->addWidget(municipio, fila, 3);
    etiqueta(b.postal, fila + 1, 0);
    postal = new ui::FormattedLineEdit(marco);
    postal->setObjectName(QStringLiteral("NU_POSTAL") + b.sufijo);
    postal->setDigits(5);
    postal->setCaption(b.postal);
    g->addWidget(postal, fila + 1, 1);
    etiqueta(b.telefono, fila + 1, 2);
    g->addWidget(NuevoCampo(marco, QStringLiteral("TX_TELEFONO") + b.sufijo, 20), fila + 1, 3);
    etiqueta(b.fax, fila + 2, 0);
    g->addWidget(NuevoCampo(marco, QStringLiteral("TX_FAX") + b.sufijo, 20), fila + 2, 1);
    etiqueta(QStringLiteral("Correo Electrónico"), fila + 2, 2);
    g->addWidget(NuevoCampo(marco, b.correo, 100), fila + 2, 3);
    // Choosing a province empties its municipalities; they are listed again for the new one.
    QComboBox* p = provincia;
    QComboBox* m = municipio;
    const bool vacio = b.sinMunicipio;
    // `activated` fires only when the user chooses a province, so CargarIndustria lists the
    // municipalities itself. The protected handler is named after the province combo plus
    // "_Validate", and b.sinMunicipio is passed on as `vacio`.
    connect(p, &QComboBox::activated, this, [this, p, m, vacio] {
        Proteger(p->objectName() + QStringLiteral("_Validate"), [&] { cListasRegistro::LlenarMunicipios(p, m, vacio); });
    });
}

// Reads the street type, the street and each kDomicilio column, all with sufijo appended, from
// Tabla()'s current row. The street type is shown through listas_; the others go in as trimmed
// text.
void frmComunicaciones::CargarDomicilio(const QString& sufijo, QComboBox* tipoVia) {
    listas_.MostrarTipoVia(tipoVia, texto(gDatos->campo(Tabla(), QStringLiteral("TX_TVIA") + sufijo)));
    Campo(QStringLiteral("TX_NVIAC") + sufijo)->setText(texto(gDatos->campo(Tabla(), QStringLiteral("TX_NVIAC") + sufijo)));
    for (const auto& d : kDomicilio) {
        const QString col = QString::fromUtf8(d.columna) + sufijo;
        Campo(col)->setText(texto(gDatos->campo(Tabla(), col)));
    }
}

// The mirror of CargarDomicilio. The street type is stored as the code listas_ gives for the
// chosen item, and the other texts are written as typed, untrimmed.
void frmComunicaciones::GuardarDomicilio(const QString& sufijo, QComboBox* tipoVia) {
    gDatos->campo(Tabla(), QStringLiteral("TX_TVIA") + sufijo, Valor(listas_.CodigoTipoVia(tipoVia)));
    gDatos->campo(Tabla(), QStringLiteral("TX_NVIAC") + sufijo, Valor(Campo(QStringLiteral("TX_NVIAC") + sufijo)->text()));
    for (const auto& d : kDomicilio) {
        const QString col = QString::fromUtf8(d.columna) + sufijo;
        gDatos->campo(Tabla(), col, Valor(Campo(col)->text()));
    }
}

// The header row holds the type combo, the INICIO and CESE boxes, and the Temporal and Definitivo
// options. Below it, the grid has the name in row 0, the NIF in row 1, the address block in row 2,
// the contact block in rows 3 to 5, the sign in row 6 and the number of establishments in row 7.
void frmComunicaciones::ConstruirIndustria(QWidget* pagina) {
    paginaIndustria_ = new QWidget(pagina);
    paginaIndustria_->setObjectName(QStringLiteral("fraIndustria"));
    // The stretch under paginaIndustria_ keeps the tab's content at the top of the page.
    auto* exterior = new QVBoxLayout(pagina);
    exterior->addWidget(paginaIndustria_);
    exterior->addStretch();
    auto* v = new QVBoxLayout(paginaIndustria_);
    v->setContentsMargins(0, 0, 0, 0);

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Tipo de Industria"), paginaIndustria_));
    CD_TIPO_INDUSTRIA = new QComboBox(paginaIndustria_);
    CD_TIPO_INDUSTRIA->setObjectName(QStringLiteral("CD_TIPO_INDUSTRIA"));
    CD_TIPO_INDUSTRIA->setMinimumContentsLength(28);
    cabecera->addWidget(CD_TIPO_INDUSTRIA);
    cabecera->addSpacing(20);
    LG_INICIO = new QCheckBox(QStringLiteral("INICIO"), paginaIndustria_);
    LG_INICIO->setObjectName(QStringLiteral("LG_INICIO"));
    LG_CESE = new QCheckBox(QStringLiteral("CESE"), paginaIndustria_);
    LG_CESE->setObjectName(QStringLiteral("LG_CESE"));
    optTemporal = new QRadioButton(QStringLiteral("Temporal"), paginaIndustria_);
    optTemporal->setObjectName(QStringLiteral("optTemporal"));
    optDefinitivo = new QRadioButton(QStringLiteral("Definitivo"), paginaIndustria_);
    optDefinitivo->setObjectName(QStringLiteral("optDefinitivo"));
    for (QWidget* w : std::initializer_list<QWidget*>{LG_INICIO, LG_CESE, optTemporal, optDefinitivo}) cabecera->addWidget(w);
    cabecera->addStretch();
    v->addLayout(cabecera);

    SSFrameIndustria = new QGroupBox(QStringLiteral("Datos de la Industria"), paginaIndustria_);
    SSFrameIndustria->setObjectName(QStringLiteral("SSFrameIndustria"));
    auto* g = new QGridLayout(SSFrameIndustria);
    auto etiqueta = [&](const char* t, int fila, int col) {
        g->addWidget(new QLabel(QString::fromUtf8(t), SSFrameIndustria), fila, col);
    };
    etiqueta("Apellidos y Nombre o  Razón Social", 0, 0);
    g->addWidget(NuevoCampo(SSFrameIndustria, QStringLiteral("TX_NOMBRE"), 150), 0, 1, 1, 3);
    etiqueta("N.I.F. / C.I.F.", 1, 0);
    g->addWidget(NuevoCampo(SSFrameIndustria, QStringLiteral("TX_CIFNIF"), 15), 1, 1);
    etiqueta("Domicilio", 2, 0);
    g->addWidget(CrearDomicilio(SSFrameIndustria, {}, cboTipoVia), 2, 1, 1, 3);
    CrearContacto(SSFrameIndustria, g, 3,
                  {.sufijo = {},
                   .provincia = QStringLiteral("Provincia"),
                   .municipio = QStringLiteral("Municipio"),
                   .postal = QStringLiteral("Código Postal"),
                   .telefono = QStringLiteral("Telefono"),
                   .fax = QStringLiteral("FAX"),
                   .correo = QStringLiteral("TX_MAIL"),
                   .sinMunicipio = false},
                  CD_PROVINCIA, CD_MUNICIPIO, NU_POSTAL);
    // Starts at row 6 because CrearContacto took rows 3 to 5.
    etiqueta("Rótulo del Establecimiento", 6, 0);
    g->addWidget(NuevoCampo(SSFrameIndustria, QStringLiteral("TX_ROTULO"), 100), 6, 1, 1, 3);
    etiqueta("Nº de Establecimientos que posee incluido éste", 7, 0);
    NU_ESTABLECIMIENTO = new ui::FormattedLineEdit(SSFrameIndustria);
    NU_ESTABLECIMIENTO->setObjectName(QStringLiteral("NU_ESTABLECIMIENTO"));
    // Counts are shown with "," between thousands; five digits let the check below speak.
    NU_ESTABLECIMIENTO->setGroupedDigits(5);
    NU_ESTABLECIMIENTO->setCaption(QStringLiteral("Nº de Establecimientos que posee incluido éste"));
    g->addWidget(NU_ESTABLECIMIENTO, 7, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(SSFrameIndustria);

    // Campo("TX_NVIAC") finds the industry's street because this address block was built with an
    // empty suffix.
    for (QWidget* w : std::initializer_list<QWidget*>{CD_TIPO_INDUSTRIA, Campo("TX_NOMBRE"), Campo("TX_CIFNIF"),
                                                       Campo("TX_NVIAC"), CD_PROVINCIA, CD_MUNICIPIO, NU_POSTAL,
                                                       Campo("TX_TELEFONO"), Campo("TX_ROTULO"), NU_ESTABLECIMIENTO})
        PintarFondo(w, kColorObligatorio);

    // A NIF whose first character is a digit is passed through RellenarCeros with 9. One starting
    // with a letter, or an empty one, is kept as typed.
    CompletarAlSalir(Campo("TX_CIFNIF"), [](const QString& t) {
        return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t;
    });
    CompletarAlSalir(NU_POSTAL, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    connect(LG_INICIO, &QCheckBox::clicked, this, [this] { Proteger(QStringLiteral("LG_INICIO_Click"), [&] { LG_INICIO_Click(); }); });
    connect(LG_CESE, &QCheckBox::clicked, this, [this] { Proteger(QStringLiteral("LG_CESE_Click"), [&] { LG_CESE_Click(); }); });
    // The options stay disabled until CESE is ticked; LG_CESE_Click and CargarIndustria enable
    // them.
    optTemporal->setEnabled(false);
    optDefinitivo->setEnabled(false);
}

void frmComunicaciones::LG_INICIO_Click() {
    // Unticking INICIO changes nothing else, so both boxes can end up unticked, which
    // ValidarIndustria rejects.
    if (!LG_INICIO->isChecked()) return;
    LG_CESE->setChecked(false);
    optTemporal->setEnabled(false);
    optDefinitivo->setEnabled(false);
}

void frmComunicaciones::LG_CESE_Click() {
    if (LG_CESE->isChecked()) LG_INICIO->setChecked(false);
    // The options are enabled exactly while CESE is ticked. A disabled option keeps its check, but
    // GuardarIndustria ignores the options unless CESE is ticked.
    optTemporal->setEnabled(LG_CESE->isChecked());
    optDefinitivo->setEnabled(LG_CESE->isChecked());
}

// Order matters: the province is selected first, LlenarMunicipios then lists its municipalities,
// and only after that can the stored municipality be selected.
void frmComunicaciones::CargarIndustria() {
    auto c = [this](const char* col) { return gDatos->campo(Tabla(), QString::fromUtf8(col)); };
    // By the stored code: a code no item has shows no type.
    const Valor tipo = c("CD_TIPO_INDUSTRIA");
    CD_TIPO_INDUSTRIA->setCurrentIndex(CD_TIPO_INDUSTRIA->findData(tipo.isNullOrEmpty() ? 0 : tipo.toInt32()));
    // INICIO is ticked only for a stored 1. For LG_CESE, 1 ticks Temporal, 2 ticks Definitivo, and
    // any other non-zero value ticks CESE with neither option ticked.
    LG_INICIO->setChecked(!c("LG_INICIO").isNullOrEmpty() && c("LG_INICIO").toInt32() == 1);
    const int cese = c("LG_CESE").isNullOrEmpty() ? 0 : c("LG_CESE").toInt32();
    LG_CESE->setChecked(cese != 0);
    // Options of one group cannot be unticked one by one: without a cease neither stays ticked
    // from the communication shown before.
    for (QRadioButton* o : {optTemporal, optDefinitivo}) o->setAutoExclusive(false);
    optTemporal->setChecked(cese == 1);
    optDefinitivo->setChecked(cese == 2);
    for (QRadioButton* o : {optTemporal, optDefinitivo}) o->setAutoExclusive(true);
    optTemporal->setEnabled(cese != 0);
    optDefinitivo->setEnabled(cese != 0);
    Campo("TX_NOMBRE")->setText(texto(c("TX_NOMBRE")));
    Campo("TX_CIFNIF")->setText(texto(c("TX_CIFNIF")));
    CargarDomicilio({}, cboTipoVia);
    const int provincia = c("CD_PROVINCIA").isNullOrEmpty() ? 0 : c("CD_PROVINCIA").toInt32();
    cListasRegistro::SeleccionarCodigo(CD_PROVINCIA, provincia);
    cListasRegistro::LlenarMunicipios(CD_PROVINCIA, CD_MUNICIPIO);
    cListasRegistro::SeleccionarCodigo(CD_MUNICIPIO, c("CD_MUNICIPIO").isNullOrEmpty() ? 0 : c("CD_MUNICIPIO").toInt32());
    const QString cp = texto(c("NU_POSTAL"));
    // A non-empty postal code is passed through RellenarCeros with 5, the same as when the box is
    // completed.
    NU_POSTAL->setText(cp.isEmpty() ? cp : RellenarCeros(cp, 5));
    Campo("TX_TELEFONO")->setText(texto(c("TX_TELEFONO")));
    Campo("TX_FAX")->setText(texto(c("TX_FAX")));
    Campo("TX_MAIL")->setText(texto(c("TX_MAIL")));
    Campo("TX_ROTULO")->setText(texto(c("TX_ROTULO")));
    const QString est = texto(c("NU_ESTABLECIMIENTO"));
    NU_ESTABLECIMIENTO->setText(est.isEmpty() ? est : db::displayNumber(QuitarComas(est).toDouble(), 0));
}

// Empties every plain line edit in the frame, skipping the inner line of an editable combo. The
// municipalities are cleared because they depend on the province, which is left unchosen.
void frmComunicaciones::LimpiarIndustria() {
    CD_TIPO_INDUSTRIA->setCurrentIndex(0);
    for (QCheckBox* b : {LG_INICIO, LG_CESE}) b->setChecked(false);
    // Exclusive buttons only clear together with their group's exclusivity lifted.
    for (QRadioButton* o : {optTemporal, optDefinitivo}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
        o->setEnabled(false);
    }
    for (QLineEdit* l : SSFrameIndustria->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parent())) l->clear();
    cboTipoVia->setCurrentIndex(0);
    CD_PROVINCIA->setCurrentIndex(-1);
    CD_MUNICIPIO->clear();
}

bool frmComunicaciones::ValidarIndustria() {
    // Each check returns at the first failure through RechazarCampo, which is given the offending
    // widget.
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    if (CD_TIPO_INDUSTRIA->currentText().isEmpty()) return falla(CD_TIPO_INDUSTRIA, "Debe introducir Tipo de Industria");
    if (!LG_INICIO->isChecked() && !LG_CESE->isChecked())
        return falla(LG_INICIO, "Debe introducir Inicio o Cese de la Actividad");
    if (Campo("TX_NOMBRE")->text().trimmed().isEmpty())
        return falla(Campo("TX_NOMBRE"), "Debe introducir el nombre de la Industria");
    const QString nif = Campo("TX_CIFNIF")->text().trimmed();
    if (nif.isEmpty()) return falla(Campo("TX_CIFNIF"), "Debe introducir el N.I.F./C.I.F. de la Industria");
    bool esEmpresa = false;
    // esEmpresa must be passed as a variable because ComprobarNIFCIF takes it by reference.
    if (!ComprobarNIFCIF(nif, esEmpresa))
        return falla(Campo("TX_CIFNIF"), "El N.I.F./C.I.F. de la Industria no cumple el algoritmo");
    if (Campo("TX_NVIAC")->text().trimmed().isEmpty())
        return falla(Campo("TX_NVIAC"), "Debe introducir el domicilio de la Industria");
    if (CD_PROVINCIA->currentText().isEmpty()) return falla(CD_PROVINCIA, "Debe elegir la provincia de la Industria");
    if (CD_MUNICIPIO->currentText().isEmpty()) return falla(CD_MUNICIPIO, "Debe elegir el municipio de la Industria");
    if (NU_POSTAL->text().trimmed().isEmpty()) return falla(NU_POSTAL, "Debe introducir el código postal de la Industria");
    if (Campo("TX_ROTULO")->text().trimmed().isEmpty())
        return falla(Campo("TX_ROTULO"), "Debe introducir el rotulo de la Industria");
    if (NU_ESTABLECIMIENTO->text().trimmed().isEmpty())
        return falla(NU_ESTABLECIMIENTO, "Debe introducir el número de establecimientos de la Industria");
    if (Campo("TX_TELEFONO")->text().trimmed().isEmpty())
        return falla(Campo("TX_TELEFONO"), "El teléfono de la Industria es obligatorio.");
    return true;
}

// The text is parsed in the box's own format. An empty or unreadable text counts as 0 and passes,
// while 10000 or more is rejected; a text read as 12000, for example, fails.
bool frmComunicaciones::ValidarEstablecimientos() {
    if (ui::FormattedLineEdit::number(NU_ESTABLECIMIENTO->format(), NU_ESTABLECIMIENTO->text()).value_or(0) >= 10000)
        return RechazarCampo(NU_ESTABLECIMIENTO, QStringLiteral("El campo número de establecimientos debe ser menor que 10000"));
    return true;
}

void frmComunicaciones::GuardarIndustria() {
    auto w = [this](const char* col, const Valor& v) { gDatos->campo(Tabla(), QString::fromUtf8(col), v); };
    w("LG_INICIO", Valor(LG_INICIO->isChecked() ? 1 : 0));
    // An unticked CESE stores 0. With CESE ticked, Temporal stores 1 and anything else stores 2,
    // including neither option ticked.
    w("LG_CESE", Valor(!LG_CESE->isChecked() ? 0 : (optTemporal->isChecked() ? 1 : 2)));
    w("CD_TIPO_INDUSTRIA", Valor(CodigoCombo(CD_TIPO_INDUSTRIA)));
    w("TX_NOMBRE", Valor(Campo("TX_NOMBRE")->text()));
    // Stored as checked: without the blanks around it.
    w("TX_CIFNIF", Valor(Campo("TX_CIFNIF")->text().trimmed()));
    GuardarDomicilio({}, cboTipoVia);
    w("CD_PROVINCIA", Valor(CodigoCombo(CD_PROVINCIA)));
    // The municipality's own code, listed for the chosen province only.
    w("CD_MUNICIPIO", Valor(CodigoCombo(CD_MUNICIPIO)));
    w("NU_POSTAL", Valor(NU_POSTAL->text()));
    w("TX_TELEFONO", Valor(Campo("TX_TELEFONO")->text()));
    w("TX_FAX", Valor(Campo("TX_FAX")->text()));
    w("TX_MAIL", Valor(Campo("TX_MAIL")->text()));
    w("TX_ROTULO", Valor(Campo("TX_ROTULO")->text()));
    // Stores ungroupedText, not the grouped text the box displays.
    w("NU_ESTABLECIMIENTO", Valor(NU_ESTABLECIMIENTO->ungroupedText()));
}
