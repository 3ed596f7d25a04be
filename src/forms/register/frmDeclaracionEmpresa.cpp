// The holder tab ("Datos de la Empresa/Titular de la Empresa") and the industry tab ("Datos de la
// Industria"): building, loading, checks and saving.
#include "forms/register/frmDeclaracion.h"

#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/frmDeclaracionControles.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace declaracion;

namespace {

// Column names of the nine address parts, in the same order as the fields that BloqueDomicilio
// builds. The holder's table uses the same names with "_TIT" appended. Index i of TX_DOMICILIO,
// TX_DOMICILIO_TIT and this array must therefore refer to the same part.
const char* const kColumnasDomicilio[9] = {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ",
                                           "TX_PORT",  "TX_ESCA",  "TX_PLAN",   "TX_PUER"};
// Captions over parts 1 to 8. Entry 0 is never shown: the street field has no caption of its own
// and sits under the block's caption, next to the street-type combo.
const char* const kEtiquetasDomicilio[9] = {"", "Nº", "Letra", "Km.", "Bloque", "Portal", "Esc.", "Planta", "Puerta"};

// The street-type combo and the nine parts of an address, under one caption.
QWidget* BloqueDomicilio(QWidget* padre, const QString& etiqueta, QComboBox*& tipo, const QString& nombreTipo,
                         std::array<QLineEdit*, 9>& campos, const QString& prefijo) {
    // The block is one widget with its own grid, so the caller can place it as a single cell
    // spanning the six columns of the tab's layout. Row 0 holds the captions and row 1 the
    // controls.
    auto* w = new QWidget(padre);
    auto* l = new QGridLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Assigned through the reference, so the caller's member points at the new combo.
    tipo = Combo(w, nombreTipo);
    l->addWidget(new QLabel(etiqueta, w), 0, 0);
    l->addWidget(tipo, 1, 0);
    for (int i = 0; i < 9; ++i) {
        // Each name is the prefix plus the index; for example, part 3 of the holder block is
        // "TX_DOMICILIO_TIT_3". The street (index 0) takes up to 100 characters and the other
        // parts up to 10. Part i goes in grid column i + 1, after the combo in column 0.
        campos[i] = Linea(w, QStringLiteral("%1_%2").arg(prefijo).arg(i), i == 0 ? 100 : 10);
        if (i > 0) l->addWidget(new QLabel(QString::fromUtf8(kEtiquetasDomicilio[i]), w), 0, i + 1);
        l->addWidget(campos[i], 1, i + 1);
        // The street takes the room; the short parts keep a few characters' width.
        if (i == 0) campos[i]->setMinimumWidth(260);
        else campos[i]->setMaximumWidth(70);
    }
    // Column 1 is the street field, so all spare width goes to it and the short parts stay narrow.
    l->setColumnStretch(1, 1);
    return w;
}

// Rounds half away from zero at the given number of decimals. For example, Redondear(7.456, 2)
// scales to 745.6, rounds to 746 and gives back 7.46.
double Redondear(double d, int decimales) {
    const double f = std::pow(10.0, decimales);
    return std::round(d * f) / f;
}

// A stored amount rounded as its column keeps it; Null when the field is empty.
Valor Redondeado(const ui::FormattedLineEdit* campo, int decimales) {
    // ValorCampo throws when the text cannot be stored, so the save stops instead of writing a
    // rounded empty value. An empty field gives Null and is passed through unrounded.
    const Valor v = ValorCampo(campo);
    return v.isNullOrEmpty() ? v : Valor(Redondear(v.toDouble(), decimales));
}

// Zero and empty both give an empty string, so a stored 0 shows as a blank field. A stored 8001
// with length 5 is formatted as "8001" (no decimals) and handed to RellenarCeros with width 5.
QString CerosSiHay(const Valor& v, int longitud) {
    const double n = Numero(v);
    return n == 0 ? QString() : RellenarCeros(Num(n), longitud);
}

} // namespace

// Both rows are built here, and the controls are returned through the reference parameters so the
// tab's members point at them. Each Fila call takes two grid columns (label and control), which is
// why the three pairs start at columns 0, 2 and 4.
void frmDeclaracion::FilasProvincia(QWidget* marco, QGridLayout* g, int fila, const QString& de,
                                    const QStringList& nombres, QComboBox*& provincia, QComboBox*& municipio,
                                    ui::FormattedLineEdit*& postal, QLineEdit*& telefono, QLineEdit*& fax) {
    provincia = Combo(marco, nombres.at(0));
    municipio = Combo(marco, nombres.at(1));
    // The postal code takes five digits. Its caption doubles as its row label below, so the
    // caption and the label cannot differ.
    postal = Entero(marco, nombres.at(2), 5, QStringLiteral("Código Postal") + de);
    Fila(g, fila, 0, QStringLiteral("Provincia") + de, provincia);
    Fila(g, fila, 2, QStringLiteral("Municipio") + de, municipio);
    Fila(g, fila, 4, postal->caption(), postal);
    telefono = Linea(marco, nombres.at(3), 20);
    fax = Linea(marco, nombres.at(4), 20);
    Fila(g, fila + 1, 0, QStringLiteral("Telefono"), telefono);
    Fila(g, fila + 1, 2, QStringLiteral("FAX"), fax);
    // The lambda outlives this call, so it captures plain copies of the two pointers instead of
    // the reference parameters.
    QComboBox* p = provincia;
    QComboBox* m = municipio;
    // QComboBox::activated fires only when the user picks an item, not on setCurrentIndex from
    // code. Loading a province with MostrarProvinciaMunicipio therefore does not refill and lose
    // the shown municipality. The refill runs under Proteger with a name such as "Combo5_Click".
    connect(p, &QComboBox::activated, this, [this, p, m] {
        Proteger(p->objectName() + QStringLiteral("_Click"), [&] { cListasRegistro::LlenarMunicipios(p, m); });
    });
}

// The frame holds name, NIF/CIF, registered address, the province row, email and the count of
// establishments. Legal nature and share capital sit side by side below it.
QWidget* frmDeclaracion::CrearPestanaTitular() {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* marco = Marco(pagina, QStringLiteral("Datos de la Empresa / Titular de la Empresa"));
    auto* g = new QGridLayout(marco);
    fpText12 = Linea(marco, QStringLiteral("fpText12"), 150);
    fpText13 = Linea(marco, QStringLiteral("fpText13"), 15);
    Fila(g, 0, 0, QStringLiteral("Apellidos y Nombre o  Razón Social"), fpText12, 3);
    Fila(g, 0, 4, QStringLiteral("N.I.F. / C.I.F."), fpText13);
    g->addWidget(BloqueDomicilio(marco, QStringLiteral("Domicilio social"), cboTipoViaTit, QStringLiteral("cboTipoViaTit"),
                                 TX_DOMICILIO_TIT, QStringLiteral("TX_DOMICILIO_TIT")),
                 1, 0, 1, 6);
    // An empty `de` gives the plain captions "Provincia", "Municipio" and "Código Postal". The
    // list sets the object names of the five controls.
    FilasProvincia(marco, g, 2, {}, {"Combo5", "Combo1", "fpText15", "fpText16", "fpText19"}, Combo5, Combo1, fpText15,
                   fpText16, fpText19);
    fpText20 = Linea(marco, QStringLiteral("fpText20"), 100);
    Fila(g, 3, 4, QStringLiteral("Correo Electrónico"), fpText20);
    fpText22 = Entero(marco, QStringLiteral("fpText22"), 4,
                      QStringLiteral("Nº de establecimientos industriales que posee la empresa incluido este"));
    Fila(g, 4, 0, fpText22->caption(), fpText22);
    v->addWidget(marco);

    auto* abajo = new QHBoxLayout;
    auto* naturaleza = Marco(pagina, QStringLiteral("Naturaleza Jurídica"));
    auto* ln = new QVBoxLayout(naturaleza);
    // Option i is stored as C_NATURALEZA i + 1 (see CargarTitular and GuardarTitular), so the
    // order of these captions is the stored code. Their object names run from SSOption1 to
    // SSOption5.
    const char* const textos[5] = {"Individual", "Soc. Limitada", "Soc. Anónima", "Cooperativa", "Otras"};
    for (int i = 0; i < 5; ++i) {
        naturaleza_[i] = Opcion(naturaleza, QStringLiteral("SSOption%1").arg(i + 1), QString::fromUtf8(textos[i]));
        ln->addWidget(naturaleza_[i]);
    }
    abajo->addWidget(naturaleza);
    auto* capital = Marco(pagina, QStringLiteral("Capital Social"));
    auto* lc = new QGridLayout(capital);
    txtCapitalSocial = Decimal(capital, QStringLiteral("txtCapitalSocial"), QStringLiteral("Capital Social"));
    // Three whole digits and two decimals allow up to 999,99. The 100 limit is therefore enforced
    // by PorcentajeExcedido, not by the format; 100 itself passes.
    fpText24 = Decimal(capital, QStringLiteral("fpText24"), QStringLiteral("% Extranjero"), 3);
    fpText25 = Linea(capital, QStringLiteral("fpText25"), 100);
    Fila(lc, 0, 0, QStringLiteral("Miles de €"), txtCapitalSocial);
    Fila(lc, 1, 0, QStringLiteral("% Extranjero"), fpText24);
    Fila(lc, 2, 0, QStringLiteral("Procedencia"), fpText25);
    abajo->addWidget(capital);
    v->addLayout(abajo);
    v->addStretch();

    // These are exactly the eight fields that ValidarTitular refuses when empty. Keep the two
    // lists in step when adding a required field.
    for (QWidget* w : std::initializer_list<QWidget*>{fpText12, fpText13, TX_DOMICILIO_TIT[0], Combo5, Combo1, fpText15,
                                                      fpText16, fpText22})
        PintarFondo(w, kColorObligatorio);

    // On leaving the NIF/CIF, text that starts with a digit goes through RellenarCeros with width
    // 9. Text that starts with a letter is kept as typed. The postal code gets width 5 whenever it
    // is not empty.
    CompletarAlSalir(fpText13, [](const QString& t) { return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t; });
    CompletarAlSalir(fpText15, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // On an excess the message is shown and focus returns to the field, but the typed text stays.
    // The save is what finally refuses it.
    connect(fpText24, &QLineEdit::editingFinished, this, [this] {
        if (PorcentajeExcedido(fpText24)) {
            MostrarMensaje(QString::fromUtf8(kPorcentajeCapital));
            fpText24->setFocus();
        }
    });
    return pagina;
}

// This tab mirrors the holder tab's frame and adds the unique identifier, the K.E.V. pair and the
// surfaces. Below it are the exploitation system, the working regime, the staff and the turnover.
QWidget* frmDeclaracion::CrearPestanaIndustria() {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* marco = Marco(pagina, QStringLiteral("Datos de la Industria / Empresa Solicitante"));
    auto* g = new QGridLayout(marco);
    fpText1 = Linea(marco, QStringLiteral("fpText1"), 150);
    fpText2 = Linea(marco, QStringLiteral("fpText2"), 15);
    fpText59 = Linea(marco, QStringLiteral("fpText59"), 50);
    Fila(g, 0, 0, QStringLiteral("Apellidos y Nombre o  Razón Social"), fpText1, 3);
    Fila(g, 0, 4, QStringLiteral("N.I.F. / C.I.F."), fpText2);
    Fila(g, 1, 0, QStringLiteral("Identificador único de industria"), fpText59);
    g->addWidget(BloqueDomicilio(marco, QStringLiteral("Domicilio de la industria"), cboTipoVia,
                                 QStringLiteral("cboTipoVia"), TX_DOMICILIO, QStringLiteral("TX_DOMICILIO")),
                 2, 0, 1, 6);
    // With " de la industria" the captions read, for example, "Provincia de la industria". Those
    // captions are also how these controls are named in messages.
    FilasProvincia(marco, g, 3, QStringLiteral(" de la industria"), {"Combo2", "Combo3", "fpText4", "fpText5", "fpText6"},
                   Combo2, Combo3, fpText4, fpText5, fpText6);
    // The K.E.V. is split into a 2-digit province and a 5-digit number, shown in row 4, column 5
    // with a "/" between them. They load and save as C_PROV_KEV and C_NUM_KEV.
    fpText10 = Entero(marco, QStringLiteral("fpText10"), 2, QStringLiteral("K.E.V. - provincia"));
    fpText21 = Entero(marco, QStringLiteral("fpText21"), 5, QStringLiteral("K.E.V. - número"));
    auto* kev = new QHBoxLayout;
    kev->addWidget(fpText10);
    kev->addWidget(new QLabel(QStringLiteral("/")));
    kev->addWidget(fpText21);
    g->addWidget(new QLabel(QStringLiteral("K.E.V.")), 4, 4);
    g->addLayout(kev, 4, 5);
    fpText7 = Decimal(marco, QStringLiteral("fpText7"), QStringLiteral("Superficie Total m2"));
    fpText8 = Decimal(marco, QStringLiteral("fpText8"), QStringLiteral("Superficie Cubierta m2"));
    Fila(g, 5, 0, QStringLiteral("Superficie Total m2"), fpText7);
    Fila(g, 5, 2, QStringLiteral("Superficie Cubierta m2"), fpText8);
    v->addWidget(marco);

    auto* fila2 = new QHBoxLayout;
    auto* explotacion = Marco(pagina, QStringLiteral("Sistema de explotación"));
    auto* le = new QVBoxLayout(explotacion);
    SSOption6 = Opcion(explotacion, QStringLiteral("SSOption6"), QStringLiteral("Propia"));
    SSOption7 = Opcion(explotacion, QStringLiteral("SSOption7"), QStringLiteral("Arrendamiento"));
    // These three options map to the L_EXPLOTACION letters P, A and O in CargarIndustria and
    // GuardarIndustria.
    SSOption18 = Opcion(explotacion, QStringLiteral("SSOption18"), QStringLiteral("Otras"));
    for (QWidget* w : std::initializer_list<QWidget*>{SSOption6, SSOption7, SSOption18}) le->addWidget(w);
    fila2->addWidget(explotacion);
    auto* regimen = Marco(pagina, QStringLiteral("Régimen de Fabricación"));
    auto* lr = new QGridLayout(regimen);
    // Two whole digits and two decimals. ComprobarHoras caps the value at 24.
    fpText28 = Decimal(regimen, QStringLiteral("fpText28"), QStringLiteral("Horas diarias"), 2);
    fpText29 = Entero(regimen, QStringLiteral("fpText29"), 3, QStringLiteral("Nº de dias al año"));
    Fila(lr, 0, 0, QStringLiteral("Horas diarias"), fpText28);
    Fila(lr, 1, 0, QStringLiteral("Nº de dias al año"), fpText29);
    fila2->addWidget(regimen);
    auto* personal = Marco(pagina, QStringLiteral("Personal"));
    auto* lp = new QGridLayout(personal);
    fpText9 = Entero(personal, QStringLiteral("fpText9"), 6, QStringLiteral("Nº Técnicos"));
    fpText26 = Entero(personal, QStringLiteral("fpText26"), 6, QStringLiteral("Nº Administrativos"));
    fpText27 = Entero(personal, QStringLiteral("fpText27"), 6, QStringLiteral("Nº Obreros Fijos"));
    fpText58 = Entero(personal, QStringLiteral("fpText58"), 6, QStringLiteral("Nº Otros"));
    txtJornalesEventuales = Entero(personal, QStringLiteral("txtJornalesEventuales"), 8, QStringLiteral("Nº Jornales Eventuales"));
    int f = 0;
    // The five staff counts go on consecutive rows, each labelled with its own caption. Every one
    // is saved through ValorCampo.
    for (ui::FormattedLineEdit* c : {fpText9, fpText26, fpText27, fpText58, txtJornalesEventuales})
        Fila(lp, f++, 0, c->caption(), c);
    fila2->addWidget(personal);
    v->addLayout(fila2);

    auto* facturacion = Marco(pagina, QStringLiteral("Volumen de Facturación"));
    auto* lf = new QHBoxLayout(facturacion);
    // Fifteen whole digits. ValidarIndustria requires a non-zero amount here.
    NU_VOLUMEN_FACTURACION = Decimal(facturacion, QStringLiteral("NU_VOLUMEN_FACTURACION"),
                                     QStringLiteral("Volumen de Facturación de la empresa"), 15);
    // GuardarIndustria sets LG_FACTURACION from the amount, not from these two boxes. The handlers
    // below keep them mutually exclusive.
    chkFacturacionMayor120 = Casilla(facturacion, QStringLiteral("chkFacturacionMayor120"), QStringLiteral("> 120.000"));
    chkFacturacionMenor120 = Casilla(facturacion, QStringLiteral("chkFacturacionMenor120"), QStringLiteral("<= 120.000"));
    lf->addWidget(new QLabel(QStringLiteral("Volumen de Facturación de la empresa")));
    lf->addWidget(NU_VOLUMEN_FACTURACION);
    lf->addWidget(chkFacturacionMayor120);
    lf->addWidget(chkFacturacionMenor120);
    v->addWidget(facturacion);
    v->addStretch();

    // These are the fields that ValidarIndustria refuses when empty. It also rejects a zero
    // turnover, an invalid NIF/CIF and a duplicated identifier.
    for (QWidget* w : std::initializer_list<QWidget*>{fpText1, fpText2, TX_DOMICILIO[0], Combo2, Combo3, fpText4, fpText5,
                                                      fpText7, fpText8, NU_VOLUMEN_FACTURACION})
        PintarFondo(w, kColorObligatorio);

    CompletarAlSalir(fpText2, [](const QString& t) { return !t.isEmpty() && t.at(0).isDigit() ? RellenarCeros(t, 9) : t; });
    CompletarAlSalir(fpText4, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // The K.E.V. parts are padded on leaving to the same widths, 2 and 5, that CerosSiHay uses
    // when loading.
    CompletarAlSalir(fpText10, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 2); });
    CompletarAlSalir(fpText21, [](const QString& t) { return t.isEmpty() ? t : RellenarCeros(t, 5); });
    // Checked as the user types: a stored value outside the limits is shown and kept while browsing.
    connect(fpText28, &QLineEdit::textEdited, this, [this] { ComprobarHoras(); });
    connect(fpText29, &QLineEdit::textEdited, this, [this] { ComprobarDias(); });
    // Checking one box unchecks the other. Unchecking does nothing, so both can end up clear. The
    // setChecked(false) call emits the other box's toggled(false), which returns at once, so the
    // two handlers do not loop.
    connect(chkFacturacionMayor120, &QCheckBox::toggled, this, [this](bool si) {
        if (si) chkFacturacionMenor120->setChecked(false);
    });
    connect(chkFacturacionMenor120, &QCheckBox::toggled, this, [this](bool si) {
        if (si) chkFacturacionMayor120->setChecked(false);
    });
    return pagina;
}

// Empty or unparsable text passes here and is left to the save. Exactly 24 is accepted. Typing
// "24,5" or "25" shows the message and clears the field.
void frmDeclaracion::ComprobarHoras() {
    const std::optional<double> h = ui::FormattedLineEdit::number(fpText28->format(), fpText28->text());
    if (!h || *h <= 24) return;
    MostrarMensaje(QStringLiteral("El número de horas trabajadas al día debe ser menor o igual a 24 horas."));
    fpText28->clear();
}

void frmDeclaracion::ComprobarDias() {
    const std::optional<double> d = ui::FormattedLineEdit::number(fpText29->format(), fpText29->text());
    // The limit follows the current calendar year, not a year of the declaration: 366 when
    // EsBisiesto accepts that year's number as text, otherwise 365.
    const int limite = EsBisiesto(QString::number(QDate::currentDate().year())) ? 366 : 365;
    if (!d || *d <= limite) return;
    MostrarMensaje(QStringLiteral("El número de días trabajados debe ser menor o igual a ") + QString::number(limite));
    fpText29->clear();
}

// Clears every line edit on the pages at tab indexes 1 and 2. Line edits whose parent is a combo
// are skipped, so an editable combo's own text is not wiped. The combos are reset explicitly
// below.
void frmDeclaracion::LimpiarEmpresa() {
    for (QWidget* pagina : {vsIndexTab1->widget(1), vsIndexTab1->widget(2)})
        for (QLineEdit* l : pagina->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(l->parent())) l->clear();
    cboTipoViaTit->setCurrentIndex(0);
    cboTipoVia->setCurrentIndex(0);
    // Provinces go to no selection and municipalities are emptied. A municipality list is only
    // refilled when a province is chosen or loaded.
    Combo5->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    Combo1->clear();
    Combo3->clear();
    // Defaults for a blank entry: the first legal nature, Propia, and a turnover of "0,00".
    // ValidarIndustria will not accept that turnover until a real amount is typed.
    Marcar(naturaleza_[0], true);
    Marcar(SSOption6, true);
    NU_VOLUMEN_FACTURACION->setText(QStringLiteral("0,00"));
    // The stored hours and days are forgotten, so a new entry cannot write back the previous
    // entry's values through SinTocar.
    horasGuardadas_ = diasGuardados_ = Valor::nulo();
    MostrarGuardado(fpText28, QString());
    MostrarGuardado(fpText29, QString());
    chkFacturacionMayor120->setChecked(false);
    chkFacturacionMenor120->setChecked(false);
    // Text1 is loaded and saved with the industry row as T_OBSERVACIONES, so it is cleared along
    // with that row's fields.
    Text1->clear();
}

// Fills both identity tabs from the request's VORN_INDUSTRIAS row. Each holder field is copied
// from the matching industry field once that is set, so a new declaration starts with the holder
// equal to the industry. When no row matches, nothing on screen changes.
void frmDeclaracion::CargarDatosSolicitudDeclaracion(double solicitud) {
    const QString t = QStringLiteral("VORN_INDUSTRIAS");
    if (!gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + Num(solicitud))) return;
    auto c = [&](const QString& col) { return gDatos->campo(t, col); };
    fpText1->setText(Texto(c("T_NOMBRE")));
    fpText2->setText(Texto(c("T_CIFNIF")));
    fpText12->setText(fpText1->text());
    fpText13->setText(fpText2->text());
    domicilio_.MostrarTipoVia(cboTipoVia, Texto(c("TX_TVIA")));
    domicilio_.MostrarTipoVia(cboTipoViaTit, Texto(c("TX_TVIA")));
    for (int i = 0; i < 9; ++i) {
        TX_DOMICILIO[i]->setText(Texto(c(QString::fromUtf8(kColumnasDomicilio[i]))).trimmed());
        TX_DOMICILIO_TIT[i]->setText(TX_DOMICILIO[i]->text());
    }
    // Null codes become 0 through Numero. Both tabs receive the same province and municipality
    // pair.
    const int p = static_cast<int>(Numero(c("C_PROVINCIA_IND")));
    const int m = static_cast<int>(Numero(c("C_MUNICIPIO_IND")));
    cListasRegistro::MostrarProvinciaMunicipio(Combo2, Combo3, p, m);
    cListasRegistro::MostrarProvinciaMunicipio(Combo5, Combo1, p, m);
    fpText4->setText(CerosSiHay(c("N_POSTAL"), 5));
    fpText15->setText(fpText4->text());
    fpText5->setText(Texto(c("T_TELEFONO")));
    fpText16->setText(fpText5->text());
    fpText6->setText(Texto(c("T_FAX")));
    fpText19->setText(fpText6->text());
    fpText20->setText(Texto(c("E_MAIL")));
    fpText10->setText(CerosSiHay(c("C_PROV_KEV"), 2));
    fpText21->setText(CerosSiHay(c("C_NUM_KEV"), 5));
    // A stored 0 or Null establishment count shows as a blank field rather than "0".
    fpText22->setText(Numero(c("N_ESTABLECIMIENTO")) == 0 ? QString() : Num(Numero(c("N_ESTABLECIMIENTO"))));
}

// With `completo` false only the legal nature, capital, foreign share and origin are loaded.
// Identity and address fields stay as they are. When the expediente has no holder row, nothing
// changes.
void frmDeclaracion::CargarTitular(double n, bool completo) {
    const QString t = QStringLiteral("VORN_TITULARES");
    if (!gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + Num(n))) return;
    auto c = [&](const QString& col) { return gDatos->campo(t, col); };
    if (completo) {
        fpText12->setText(Texto(c("T_NOMBRE_TIT")));
        fpText13->setText(Texto(c("T_CIFNIF_TIT")));
        domicilio_.MostrarTipoVia(cboTipoViaTit, Texto(c("TX_TVIA_TIT")));
        for (int i = 0; i < 9; ++i)
            TX_DOMICILIO_TIT[i]->setText(Texto(c(QString::fromUtf8(kColumnasDomicilio[i]) + "_TIT")).trimmed());
        cListasRegistro::MostrarProvinciaMunicipio(Combo5, Combo1, static_cast<int>(Numero(c("C_PROVINCIA_TIT"))),
                                                    static_cast<int>(Numero(c("C_MUNICIPIO_TIT"))));
        fpText15->setText(CerosSiHay(c("N_POSTAL_TIT"), 5));
        fpText16->setText(Texto(c("T_TELEFONO_TIT")));
        fpText19->setText(Texto(c("T_FAX_TIT")));
        fpText20->setText(Texto(c("E_MAIL_TIT")));
    }
    const int naturaleza = static_cast<int>(Numero(c("C_NATURALEZA")));
    // Marcar sets each option in turn, so only the option matching a stored code from 1 to 5 ends
    // up checked. Any other code, including Null read as 0, leaves all five unchecked.
    for (int i = 0; i < 5; ++i) Marcar(naturaleza_[i], naturaleza == i + 1);
    txtCapitalSocial->setText(TextoNumero(c("IE_CAPITAL_SOCIAL")));
    fpText24->setText(TextoNumero(c("P_EXTRANJERO")));
    fpText25->setText(Texto(c("T_PROCEDENCIA")));
}

// Follows the same pattern as CargarTitular: `completo` false skips identity, address, K.E.V. and
// establishments, but still loads surfaces, regime, staff, turnover and observations.
void frmDeclaracion::CargarIndustria(double n, bool completo) {
    const QString t = QStringLiteral("VORN_INDUSTRIAS");
    if (!gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + Num(n))) return;
    auto c = [&](const QString& col) { return gDatos->campo(t, col); };
    if (completo) {
        fpText1->setText(Texto(c("T_NOMBRE")));
        fpText2->setText(Texto(c("T_CIFNIF")));
        fpText59->setText(Texto(c("IDENTIFICADOR")));
        domicilio_.MostrarTipoVia(cboTipoVia, Texto(c("TX_TVIA")));
        for (int i = 0; i < 9; ++i) TX_DOMICILIO[i]->setText(Texto(c(QString::fromUtf8(kColumnasDomicilio[i]))).trimmed());
        cListasRegistro::MostrarProvinciaMunicipio(Combo2, Combo3, static_cast<int>(Numero(c("C_PROVINCIA_IND"))),
                                                    static_cast<int>(Numero(c("C_MUNICIPIO_IND"))));
        fpText4->setText(CerosSiHay(c("N_POSTAL"), 5));
        fpText5->setText(Texto(c("T_TELEFONO")));
        fpText6->setText(Texto(c("T_FAX")));
        fpText10->setText(CerosSiHay(c("C_PROV_KEV"), 2));
        fpText21->setText(CerosSiHay(c("C_NUM_KEV"), 5));
        fpText22->setText(Numero(c("N_ESTABLECIMIENTO")) == 0 ? QString() : Num(Numero(c("N_ESTABLECIMIENTO"))));
    }
    fpText7->setText(TextoNumero(c("M2_SUPERFICIE_TOTAL")));
    fpText8->setText(TextoNumero(c("M2_SUPERFICIE_CUBIERTA")));
    // The stored letter is trimmed and upper-cased, so " p" still selects Propia. Any other letter
    // leaves all three options unchecked.
    const QString explotacion = Texto(c("L_EXPLOTACION")).trimmed().toUpper();
    Marcar(SSOption6, explotacion == QLatin1String("P"));
    Marcar(SSOption7, explotacion == QLatin1String("A"));
    Marcar(SSOption18, explotacion == QLatin1String("O"));
    // The raw stored values are kept, so GuardarIndustria can write them back unchanged when the
    // user does not edit the fields.
    horasGuardadas_ = c("N_HORAS_SEMANA");
    diasGuardados_ = c("N_DIAS_AGNO");
    MostrarGuardado(fpText28, TextoNumero(horasGuardadas_));
    MostrarGuardado(fpText29, TextoNumero(diasGuardados_));
    fpText9->setText(TextoNumero(c("N_TECNICO")));
    fpText26->setText(TextoNumero(c("N_ADMINISTRATIVO")));
    fpText27->setText(TextoNumero(c("N_FIJOS")));
    fpText58->setText(TextoNumero(c("N_OTROS")));
    txtJornalesEventuales->setText(TextoNumero(c("N_JORNALES_EVENTUALES")));
    // The turnover is shown from its stored text. An empty value shows "0,00", as after
    // LimpiarEmpresa.
    const QString facturacion = Texto(c("NU_VOLUMEN_FACTURACION"));
    NU_VOLUMEN_FACTURACION->setText(facturacion.isEmpty() ? QStringLiteral("0,00") : facturacion);
    Text1->setPlainText(Texto(c("T_OBSERVACIONES")));
}

// Fields are checked in tab order and the check stops at the first failure. RechazarCampo's result
// becomes the method's result. ComprobarNIFCIF fills esEmpresa, but nothing here reads it.
bool frmDeclaracion::ValidarTitular() {
    bool esEmpresa = false;
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    if (fpText12->text().isEmpty()) return falla(fpText12, "Debe introducir el nombre del titular");
    if (fpText13->text().isEmpty()) return falla(fpText13, "Debe introducir el C.I.F./N.I.F. del titular");
    if (!ComprobarNIFCIF(fpText13->text(), esEmpresa))
        return falla(fpText13, "El N.I.F./C.I.F. del titular  no cumple el algoritmo");
    if (TX_DOMICILIO_TIT[0]->text().isEmpty()) return falla(TX_DOMICILIO_TIT[0], "Debe introducir el domicilio del titular");
    if (Combo5->currentText().isEmpty()) return falla(Combo5, "Debe seleccionar la provincia del titular");
    if (Combo1->currentText().isEmpty()) return falla(Combo1, "Debe seleccionar el municipio del titular");
    if (fpText15->text().isEmpty()) return falla(fpText15, "Debe introducir el código postal del titular");
    if (fpText16->text().isEmpty()) return falla(fpText16, "El teléfono del titular es obligatorio.");
    if (fpText22->text().isEmpty()) return falla(fpText22, "Debe introducir el número de establecimientos de la industria");
    return true;
}

bool frmDeclaracion::ValidarIndustria() {
    bool esEmpresa = false;
    auto falla = [this](QWidget* campo, const char* mensaje) { return RechazarCampo(campo, QString::fromUtf8(mensaje)); };
    if (fpText1->text().isEmpty()) return falla(fpText1, "Debe introducir el nombre de la industria");
    if (fpText2->text().isEmpty()) return falla(fpText2, "Debe introducir el C.I.F./N.I.F. de la industria");
    if (!ComprobarNIFCIF(fpText2->text(), esEmpresa))
        return falla(fpText2, "El N.I.F./C.I.F. de la Industria no cumple el algoritmo");
    // The identifier is optional. When given, it must not belong to any other expediente; the
    // current ci_expediente is excluded, so saving the same entry again passes.
    if (!fpText59->text().isEmpty()) {
        // The typed identifier is a bound value: no text can change the statement.
        db::Recordset r = gDatos->Conexion().query(
            QStringLiteral("SELECT IDENTIFICADOR FROM VORN_INDUSTRIAS WHERE IDENTIFICADOR = ? AND CI_EXPEDIENTE <> ?"),
            {Valor(fpText59->text()), Valor(ci_expediente)});
        if (r.RecordCount() > 0) return falla(fpText59, "El identificador ya existe.");
    }
    if (TX_DOMICILIO[0]->text().isEmpty()) return falla(TX_DOMICILIO[0], "Debe introducir el domicilio de la industria");
    if (Combo2->currentText().isEmpty()) return falla(Combo2, "Debe seleccionar la provincia de la industria");
    if (Combo3->currentText().isEmpty()) return falla(Combo3, "Debe seleccionar el municipio de la industria");
    if (fpText4->text().isEmpty()) return falla(fpText4, "Debe introducir el código postal de la industria");
    if (fpText5->text().isEmpty()) return falla(fpText5, "El teléfono de la industria es obligatorio.");
    if (fpText7->text().isEmpty()) return falla(fpText7, "Debe introducir la superficie total, en m2, de la industria");
    if (fpText8->text().isEmpty()) return falla(fpText8, "Debe introducir la superfice cubierta, en m2, de la industria");
    // Unparsable text and exactly zero are both refused, so the "0,00" default can never be saved.
    const std::optional<double> facturacion =
        ui::FormattedLineEdit::number(NU_VOLUMEN_FACTURACION->format(), NU_VOLUMEN_FACTURACION->text());
    if (!facturacion || *facturacion == 0)
        return falla(NU_VOLUMEN_FACTURACION, "Debe introducir el Volumen de Facturación de la empresa.");
    return true;
}

// For a new entry, ObtenerIndustriasIdExpediente decides the number: 1 when NUMERO is 0, otherwise
// EXPEDIENTE + 1 (for example, 40 gives 41). The number goes back through `expediente` for the
// other tables to use. C_SECTOR is the first value of the request's sector query, or Null when it
// returns no row.
void frmDeclaracion::GuardarIndustria(double& expediente, bool nueva) {
    const QString t = QStringLiteral("VORN_INDUSTRIAS");
    double solicitud = solicitud_;
    Valor sector = Valor::nulo();
    if (nueva) {
        db::Recordset r = gDataComun->ObtenerIndustriasIdExpediente();
        expediente = Numero(r["NUMERO"]) == 0 ? 1 : Numero(r["EXPEDIENTE"]) + 1;
        db::Recordset s = gDataComun->ObtenerIndustriasSector(solicitud);
        if (s.RecordCount() > 0) sector = s.value(0);
        // What the form does not set comes from the chosen request's own row.
        if (!gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + Num(solicitud)))
            gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    } else {
        // For an existing entry, the request comes from the stored declaration code, not from
        // solicitud_. If that code stays 0, the link update at the end is skipped.
        int32_t codigo = 0;
        gDataDeclaracion->ObtenerCodExpDecla(expediente, codigo);
        solicitud = codigo;
        gDatos->LeerFila(t, QStringLiteral("CI_EXPEDIENTE = ") + Num(expediente));
    }
    auto texto = [](const QLineEdit* l) { return Valor(l->text()); };
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "T_NOMBRE", texto(fpText1));
    gDatos->campo(t, "T_CIFNIF", texto(fpText2));
    gDatos->campo(t, "IDENTIFICADOR", texto(fpText59));
    gDatos->campo(t, "TX_TVIA", Valor(domicilio_.CodigoTipoVia(cboTipoVia)));
    for (int i = 0; i < 9; ++i) gDatos->campo(t, QString::fromUtf8(kColumnasDomicilio[i]), texto(TX_DOMICILIO[i]));
    const int provincia = cListasRegistro::CodigoProvincia(Combo2->currentText());
    gDatos->campo(t, "C_PROVINCIA_IND", Valor(provincia));
    gDatos->campo(t, "C_MUNICIPIO_IND", Valor(cListasRegistro::CodigoMunicipio(provincia, Combo3->currentText())));
    gDatos->campo(t, "N_POSTAL", ValorCampo(fpText4));
    gDatos->campo(t, "T_TELEFONO", texto(fpText5));
    gDatos->campo(t, "T_FAX", texto(fpText6));
    gDatos->campo(t, "C_PROV_KEV", ValorCampo(fpText10));
    gDatos->campo(t, "C_NUM_KEV", ValorCampo(fpText21));
    gDatos->campo(t, "N_ESTABLECIMIENTO", ValorCampo(fpText22));
    gDatos->campo(t, "M2_SUPERFICIE_TOTAL", ValorCampo(fpText7));
    gDatos->campo(t, "M2_SUPERFICIE_CUBIERTA", ValorCampo(fpText8));
    // Arrendamiento stores A and Otras stores O. Propia, or no option checked, stores P.
    gDatos->campo(t, "L_EXPLOTACION", Valor(SSOption7->isChecked()    ? QStringLiteral("A")
                                            : SSOption18->isChecked() ? QStringLiteral("O")
                                                                      : QStringLiteral("P")));
    // An untouched field writes back the value read at load. Edited hours are rounded to two
    // decimals.
    gDatos->campo(t, "N_HORAS_SEMANA", SinTocar(fpText28) ? horasGuardadas_ : Redondeado(fpText28, 2));
    gDatos->campo(t, "N_DIAS_AGNO", SinTocar(fpText29) ? diasGuardados_ : ValorCampo(fpText29));
    gDatos->campo(t, "N_TECNICO", ValorCampo(fpText9));
    gDatos->campo(t, "N_ADMINISTRATIVO", ValorCampo(fpText26));
    gDatos->campo(t, "N_FIJOS", ValorCampo(fpText27));
    gDatos->campo(t, "N_OTROS", ValorCampo(fpText58));
    gDatos->campo(t, "N_JORNALES_EVENTUALES", ValorCampo(txtJornalesEventuales));
    const Valor facturacion = ValorCampo(NU_VOLUMEN_FACTURACION);
    // The amount is stored as its text, or Null. LG_FACTURACION is 1 only above 120000: 120000
    // gives 0 and 120000,01 gives 1.
    gDatos->campo(t, "NU_VOLUMEN_FACTURACION", facturacion.isNullOrEmpty() ? Valor::nulo() : Valor(facturacion.str()));
    gDatos->campo(t, "LG_FACTURACION", Valor(Numero(facturacion) > 120000 ? 1 : 0));
    gDatos->campo(t, "T_ROTULO", Valor("XXXXX"));
    gDatos->campo(t, "T_TIPO_DOCUMENTO", Valor("D"));
    gDatos->campo(t, "T_OBSERVACIONES", Valor(Text1->toPlainText()));
    // Only a new row gets a null FECHA and LUGAR, the request link and the sector. For an existing
    // row the old row is deleted before Nuevo writes the buffer, so columns not set above keep the
    // values read for it.
    if (nueva) {
        gDatos->campo(t, "FECHA", Valor::nulo());
        gDatos->campo(t, "LUGAR", Valor::nulo());
        gDatos->campo(t, "COD_EXP_DECLA", Valor(solicitud));
        gDatos->campo(t, "C_SECTOR", sector);
    } else {
        gDataDeclaracion->EliminarIndustrias(expediente);
    }
    gDatos->Nuevo(t, false);
    // After the write, the industry is tied to its request whenever one is known.
    if (solicitud != 0) gDataDeclaracion->ModificarIndustriaCodExpDecla(static_cast<int32_t>(expediente), solicitud);
}

// Starts from a read that no row meets, so only the columns set here are filled. The old holder
// row is removed just before the new one is written.
void frmDeclaracion::GuardarTitular(double expediente) {
    const QString t = QStringLiteral("VORN_TITULARES");
    gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    auto texto = [](const QLineEdit* l) { return Valor(l->text()); };
    const int provincia = cListasRegistro::CodigoProvincia(Combo5->currentText());
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    gDatos->campo(t, "T_NOMBRE_TIT", texto(fpText12));
    gDatos->campo(t, "T_CIFNIF_TIT", texto(fpText13));
    gDatos->campo(t, "TX_TVIA_TIT", Valor(domicilio_.CodigoTipoVia(cboTipoViaTit)));
    for (int i = 0; i < 9; ++i)
        gDatos->campo(t, QString::fromUtf8(kColumnasDomicilio[i]) + "_TIT", texto(TX_DOMICILIO_TIT[i]));
    gDatos->campo(t, "C_PROVINCIA_TIT", Valor(provincia));
    gDatos->campo(t, "C_MUNICIPIO_TIT", Valor(cListasRegistro::CodigoMunicipio(provincia, Combo1->currentText())));
    gDatos->campo(t, "N_POSTAL_TIT", ValorCampo(fpText15));
    gDatos->campo(t, "T_TELEFONO_TIT", texto(fpText16));
    gDatos->campo(t, "T_FAX_TIT", texto(fpText19));
    gDatos->campo(t, "E_MAIL_TIT", texto(fpText20));
    // Falls back to code 1 when no option is checked. Otherwise the checked option's index + 1 is
    // stored.
    int naturaleza = 1;
    for (int i = 0; i < 5; ++i)
        if (naturaleza_[i]->isChecked()) naturaleza = i + 1;
    gDatos->campo(t, "C_NATURALEZA", Valor(naturaleza));
    // Capital and foreign share are rounded to two decimals. Empty fields store Null.
    gDatos->campo(t, "IE_CAPITAL_SOCIAL", Redondeado(txtCapitalSocial, 2));
    gDatos->campo(t, "P_EXTRANJERO", Redondeado(fpText24, 2));
    gDatos->campo(t, "T_PROCEDENCIA", texto(fpText25));
    // Deleting first means saving twice does not leave the earlier holder row beside the new one.
    gDataDeclaracion->EliminarTitulares(expediente);
    gDatos->Nuevo(t, false);
}
