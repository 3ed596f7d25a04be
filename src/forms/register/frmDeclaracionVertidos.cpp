// The tab "Vertidos Residuales/ Observaciones": waste water and its destinations, the ponds
// switch, the health register number, the observations and the UTM location.
#include "forms/register/frmDeclaracion.h"

#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmDeclaracionControles.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

using namespace declaracion;

namespace {

// Each row holds a checkbox object name, its label and its column in VORN_VERTIDOS_RESIDUALES. Row
// i belongs to destinos_[i] when the tab is built, loaded and saved, so the row order is the
// column order.
const char* const kDestinos[6][3] = {{"SSCheck5", "Cauce Público", "L_CAUCE_PUBLICO"}, {"SSCheck6", "Pozo Negro", "L_POZO_NEGRO"},
                                     {"SSCheck8", "Red", "L_RED"},                     {"SSCheck9", "Campo", "L_CAMPO"},
                                     {"SSCheck10", "Fosa Séptica", "L_FOSA_SEPTICA"},  {"SSCheck11", "Acequia", "L_ACEQUIA"}};

// Background of the three register parts while all of them are empty; once any part has text, all
// three use kColorObligatorio.
const QColor kColorSanitarioVacio(255, 224, 192);
// Shown in the X and Y fields while they are disabled. ActualizarCoordenadas compares against it
// to know when to clear them.
const QString kCeroCoordenada = QStringLiteral("0.0000");

// A coordinate with exactly four decimals: "." and "0000" appended when it has none.
QString CuatroDecimales(const QString& t) {
    QString s = t.trimmed();
    if (s.isEmpty()) return s;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    const int punto = static_cast<int>(s.indexOf(QLatin1Char('.')));
    // Example: "7" becomes "7.0000". A comma has already been turned into a point, so "12,5"
    // reaches this point as "12.5".
    if (punto < 0) return s + QStringLiteral(".0000");
    const QString decimales = s.mid(punto + 1);
    // Pads or truncates without rounding: "12.5" gives "12.5000" and "3.123456" gives "3.1234".
    return s.left(punto + 1) + (decimales + QStringLiteral("0000")).left(4);
}

// A stored coordinate as the field shows it.
QString TextoCoordenada(const Valor& v) {
    if (v.isNullOrEmpty()) return {};
    // An empty stored value leaves the field empty rather than showing 0.0000.
    return QString::number(v.toDouble(), 'f', 4);
}

} // namespace

QWidget* frmDeclaracion::CrearPestanaVertidos() {
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);

    auto* vertidos = Marco(pagina, QStringLiteral("Vertidos Residuales"));
    auto* lv = new QGridLayout(vertidos);
    chkVertidosSi = Casilla(vertidos, QStringLiteral("chkVertidosSi"), QStringLiteral("Si"));
    chkVertidosNo = Casilla(vertidos, QStringLiteral("chkVertidosNo"), QStringLiteral("No"));
    lv->addWidget(new QLabel(QStringLiteral("VERTIDOS RESIDUALES"), vertidos), 0, 0);
    lv->addWidget(chkVertidosSi, 0, 1);
    lv->addWidget(chkVertidosNo, 0, 2);
    auto* depuracion = new QWidget(vertidos);
    auto* ld = new QHBoxLayout(depuracion);
    ld->setContentsMargins(0, 0, 0, 0);
    SSOption16 = Opcion(depuracion, QStringLiteral("SSOption16"), QStringLiteral("No"));
    SSOption17 = Opcion(depuracion, QStringLiteral("SSOption17"), QStringLiteral("Si"));
    ld->addWidget(new QLabel(QStringLiteral("¿Depuración completa?"), depuracion));
    // "Si" is added before "No", so it appears on the left.
    ld->addWidget(SSOption17);
    ld->addWidget(SSOption16);
    lv->addWidget(depuracion, 0, 3, 1, 3);
    // The six destinations fill row 1, one column each, in kDestinos order.
    for (int i = 0; i < 6; ++i) {
        destinos_[i] = Casilla(vertidos, QString::fromUtf8(kDestinos[i][0]), QString::fromUtf8(kDestinos[i][1]));
        lv->addWidget(destinos_[i], 1, i);
    }
    v->addWidget(vertidos);

    auto* balsas = Marco(pagina, QString());
    auto* lb = new QVBoxLayout(balsas);
    auto* cabecera = new QHBoxLayout;
    chkBalsasSi = Casilla(balsas, QStringLiteral("chkBalsasSi"), QStringLiteral("Si"));
    chkBalsasNo = Casilla(balsas, QStringLiteral("chkBalsasNo"), QStringLiteral("No"));
    cabecera->addWidget(new QLabel(QStringLiteral("DEPÓSITOS DE EFLUENTES O DE LODOS (BALSAS)"), balsas));
    cabecera->addWidget(chkBalsasSi);
    cabecera->addWidget(chkBalsasNo);
    cabecera->addStretch();
    lb->addLayout(cabecera);
    balsas_ = CrearRejillaBalsas(balsas);
    lb->addWidget(balsas_);
    // Stretch factor 1 gives the ponds frame, with its grid, the spare height of the page.
    v->addWidget(balsas, 1);

    auto* abajo = new QHBoxLayout;
    auto* observaciones = Marco(pagina, QStringLiteral("Observaciones"));
    auto* lo = new QVBoxLayout(observaciones);
    auto* sanitario = new QHBoxLayout;
    fpText60 = Linea(observaciones, QStringLiteral("fpText60"), 10);
    fpText50 = Linea(observaciones, QStringLiteral("fpText50"), 10);
    fpNumRegSanitarioProv = Linea(observaciones, QStringLiteral("fpNumRegSanitarioProv"), 2);
    sanitario->addWidget(new QLabel(QStringLiteral("Nº Registro Sanitario"), observaciones));
    sanitario->addWidget(fpText60);
    sanitario->addWidget(new QLabel(QStringLiteral("."), observaciones));
    sanitario->addWidget(fpText50);
    sanitario->addWidget(new QLabel(QStringLiteral("/"), observaciones));
    sanitario->addWidget(fpNumRegSanitarioProv);
    lo->addLayout(sanitario);
    // The separators belong to the stored text: the parts cannot hold them.
    for (QLineEdit* parte : {fpText60, fpText50, fpNumRegSanitarioProv}) {
        parte->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^./]*")), parte));
        // Every edit of any part recolours all three, because their colour depends on whether any
        // of them is filled.
        connect(parte, &QLineEdit::textChanged, this, [this] { PintarRegistroSanitario(); });
    }
    Text1 = new QPlainTextEdit(observaciones);
    Text1->setObjectName(QStringLiteral("Text1"));
    lo->addWidget(new QLabel(QStringLiteral("Observaciones"), observaciones));
    lo->addWidget(Text1);
    // Caps the observations at 2000 characters. The blocker stops setPlainText from firing this
    // handler again, and the cursor is moved back to the end after the text is replaced.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        if (Text1->toPlainText().size() <= 2000) return;
        QString t = Text1->toPlainText().left(2000);
        const QSignalBlocker b(Text1);
        Text1->setPlainText(t);
        Text1->moveCursor(QTextCursor::End);
    });
    abajo->addWidget(observaciones, 1);

    auto* utm = Marco(pagina, QStringLiteral("Localización Geográfica del Establecimiento: Coordenadas UTM"));
    auto* lu = new QGridLayout(utm);
    cboHuso = Combo(utm, QStringLiteral("cboHuso"));
    cboSistReferencia = Combo(utm, QStringLiteral("cboSistReferencia"));
    fpText51 = Linea(utm, QStringLiteral("fpText51"), 20);
    fpText52 = Linea(utm, QStringLiteral("fpText52"), 20);
    for (QLineEdit* c : {fpText51, fpText52}) {
        // Accepts an optional minus sign, digits and one decimal separator, either "." or ",", for
        // example "-12,5". CuatroDecimales is what CompletarAlSalir receives.
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*([.,]\\d*)?")), c));
        CompletarAlSalir(c, CuatroDecimales);
    }
    Fila(lu, 0, 0, QStringLiteral("Huso"), cboHuso);
    Fila(lu, 1, 0, QStringLiteral("Sistema Referencia"), cboSistReferencia);
    Fila(lu, 2, 0, QStringLiteral("X"), fpText51);
    Fila(lu, 3, 0, QStringLiteral("Y"), fpText52);
    for (QWidget* w : std::initializer_list<QWidget*>{cboHuso, cboSistReferencia, fpText51, fpText52})
        PintarFondo(w, kColorObligatorio);
    abajo->addWidget(utm);
    v->addLayout(abajo);

    // Each No box passes the inverse of its state, so unticking No by clicking it selects Si.
    connect(chkVertidosSi, &QCheckBox::clicked, this, [this](bool si) { chkVertidos_Click(si); });
    connect(chkVertidosNo, &QCheckBox::clicked, this, [this](bool si) { chkVertidos_Click(!si); });
    connect(chkBalsasSi, &QCheckBox::clicked, this, [this](bool si) { chkBalsas_Click(si); });
    connect(chkBalsasNo, &QCheckBox::clicked, this, [this](bool si) { chkBalsas_Click(!si); });
    // Goes through Proteger under the routine's name, because cboHuso_Click can throw
    // ErrorPrograma from CargaCboSistReferencia.
    connect(cboHuso, &QComboBox::currentIndexChanged, this,
            [this] { Proteger(QStringLiteral("cboHuso_Click"), [&] { cboHuso_Click(); }); });
    // Changing only the system leaves the system list as it is and just re-evaluates the
    // coordinate fields.
    connect(cboSistReferencia, &QComboBox::currentIndexChanged, this, [this] { ActualizarCoordenadas(); });
    return pagina;
}

// Ticking one of the pair unticks the other; the destinations follow "yes".
void frmDeclaracion::chkVertidos_Click(bool si) {
    // setChecked does not emit clicked, so these calls do not re-enter this handler.
    chkVertidosSi->setChecked(si);
    chkVertidosNo->setChecked(!si);
    // Before the controls are disabled, "No" forces the depuración option to No and unticks every
    // destination, so disabled controls never keep a stale yes.
    if (!si) {
        Marcar(SSOption16, true);
        for (QCheckBox* c : destinos_) c->setChecked(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{SSOption16, SSOption17}) w->setEnabled(si);
    for (QCheckBox* c : destinos_) c->setEnabled(si);
}

void frmDeclaracion::chkBalsas_Click(bool si) {
    chkBalsasSi->setChecked(si);
    chkBalsasNo->setChecked(!si);
    // Only enables or disables the grid; rows already entered stay in it.
    balsas_->setEnabled(si);
}

void frmDeclaracion::CargaCboSistReferencia(const QString& huso) {
    try {
        // Both are cleared first, so an empty zone leaves no systems to choose from.
        sistemas_ = {};
        cboSistReferencia->clear();
        if (huso.isEmpty()) return;
        for (db::Recordset r = gDataComun->ObtenerValoresDominio(QStringLiteral("LOVA_SISTEMAS_REFERENCIA"), -1, huso, {});
             !r.isEOF(); r.MoveNext()) {
            // Column 0 is the integer code, stored as item data; column 2 is the text shown.
            sistemas_.entradas.push_back({r.value(0).toInt32(), Texto(r.value(1)), Texto(r.value(2))});
            cboSistReferencia->addItem(Texto(r.value(2)), r.value(0).toInt32());
        }
        // No system is preselected, so the user has to pick one.
        cboSistReferencia->setCurrentIndex(-1);
    } catch (const ErrorPrograma& e) {
        const QString rutina = QStringLiteral("CargaCboSistReferencia");
        // Rethrows with the same number, naming this routine ahead of the original description.
        throw ErrorPrograma(e.numero, rutina,
                            QStringLiteral("Error al cargar sistema de referencia. Procedimento: ") + rutina +
                                QStringLiteral("\r\n") + e.descripcion);
    }
}

void frmDeclaracion::cboHuso_Click() {
    // Blocks the clear and addItem signals so that ActualizarCoordenadas runs once, below, rather
    // than for each item.
    const QSignalBlocker bloqueo(cboSistReferencia);
    CargaCboSistReferencia(CodigoHuso());
    ActualizarCoordenadas();
}

// The reference system needs a time zone; the coordinates need both.
void frmDeclaracion::ActualizarCoordenadas() {
    cboSistReferencia->setEnabled(cboHuso->currentIndex() >= 0);
    const bool ambos = cboHuso->currentIndex() >= 0 && cboSistReferencia->currentIndex() >= 0;
    for (QLineEdit* c : {fpText51, fpText52}) {
        // The enabled state is checked before setEnabled. A field holding "0.0000" while still
        // disabled is just being unlocked, so it is cleared; a 0.0000 typed into an enabled field
        // is kept.
        if (!ambos) c->setText(kCeroCoordenada);
        else if (c->text() == kCeroCoordenada && !c->isEnabled()) c->clear();
        c->setEnabled(ambos);
    }
}

QString frmDeclaracion::CodigoHuso() const { return cboHuso->currentIndex() < 0 ? QString() : cboHuso->currentData().toString(); }

QString frmDeclaracion::CodigoSistema() const {
    // The item data is an int, so for example code 25 comes back as "25".
    return cboSistReferencia->currentIndex() < 0 ? QString() : QString::number(cboSistReferencia->currentData().toInt());
}

QString frmDeclaracion::RegistroSanitario() const {
    const QString a = fpText60->text(), b = fpText50->text(), c = fpNumRegSanitarioProv->text();
    // With all parts empty, returns the kept unparseable value, which may itself be empty.
    if (a.isEmpty() && b.isEmpty() && c.isEmpty()) return sanitarioGuardado_;
    // Joins the parts as "a.b/c" only when all three are filled; a partial entry gives an empty
    // string, and ValidarRegistroSanitario refuses it.
    return !a.isEmpty() && !b.isEmpty() && !c.isEmpty() ? a + QLatin1Char('.') + b + QLatin1Char('/') + c : QString();
}

void frmDeclaracion::PintarRegistroSanitario() {
    const bool alguno =
        !fpText60->text().isEmpty() || !fpText50->text().isEmpty() || !fpNumRegSanitarioProv->text().isEmpty();
    for (QLineEdit* parte : {fpText60, fpText50, fpNumRegSanitarioProv})
        PintarFondo(parte, alguno ? kColorObligatorio : kColorSanitarioVacio);
}

void frmDeclaracion::LimpiarVertidos() {
    // chkVertidos_Click(false) ticks No and clears the destinations. Unticking No afterwards
    // leaves neither box ticked, and the balsas pair is reset the same way.
    chkVertidos_Click(false);
    chkVertidosNo->setChecked(false);
    chkBalsas_Click(false);
    chkBalsasNo->setChecked(false);
    for (QLineEdit* l : {fpText60, fpText50, fpNumRegSanitarioProv}) l->clear();
    sanitarioGuardado_.clear();
    cboHuso->setCurrentIndex(-1);
    // setCurrentIndex(-1) emits nothing when no zone was selected, so this explicit call makes
    // sure the system list is emptied and the coordinates reset to 0.0000.
    cboHuso_Click();
    PintarRegistroSanitario();
}

void frmDeclaracion::CargarVertidos(double n, double registro) {
    const QString tv = QStringLiteral("VORN_VERTIDOS_RESIDUALES");
    LimpiarVertidos();
    if (gDatos->LeerFila(tv, QStringLiteral("CI_EXPEDIENTE = ") + Num(n))) {
        bool alguno = false;
        // Vertidos counts as yes when any destination or depuración is set. A stored row with all
        // of them false shows No, while a missing row leaves neither box ticked.
        for (const auto& d : kDestinos) alguno |= Booleano(gDatos->campo(tv, QString::fromUtf8(d[2])));
        const bool depuracion = Booleano(gDatos->campo(tv, QStringLiteral("L_DEPURACION")));
        chkVertidos_Click(alguno || depuracion);
        // Runs after chkVertidos_Click, because its "No" branch would otherwise overwrite this
        // choice with SSOption16.
        Marcar(depuracion ? SSOption17 : SSOption16, true);
        for (int i = 0; i < 6; ++i) destinos_[i]->setChecked(Booleano(gDatos->campo(tv, QString::fromUtf8(kDestinos[i][2]))));
    }
    const QString tr = QStringLiteral("VORN_REGISTROS");
    // With registro 0 or no row found, the register and location stay cleared.
    if (registro == 0 || !gDatos->LeerFila(tr, QStringLiteral("CI_REGISTRO = ") + Num(registro))) return;
    auto c = [&](const char* col) { return gDatos->campo(tr, QString::fromUtf8(col)); };
    const QString sanitario = Texto(c("C_SANITARIO"));
    const qsizetype punto = sanitario.indexOf(QLatin1Char('.'));
    // Looks for the slash after the point. Example: "AB.CD/EF" gives punto 2 and barra 5, so a is
    // "AB", b is "CD" and p is "EF".
    const qsizetype barra = sanitario.indexOf(QLatin1Char('/'), std::max<qsizetype>(punto, 0));
    const QString a = sanitario.left(punto), b = sanitario.mid(punto + 1, barra - punto - 1), p = sanitario.mid(barra + 1);
    const auto cabe = [](const QString& parte, const QLineEdit* campo) {
        // A part fits only when it is non-empty, within its field's maxLength and free of both
        // separators; an extra "/" in p, for example, fails.
        return !parte.isEmpty() && parte.size() <= campo->maxLength() && !parte.contains(QLatin1Char('.')) &&
               !parte.contains(QLatin1Char('/'));
    };
    if (!sanitario.isEmpty() && punto >= 0 && barra > punto && cabe(a, fpText60) && cabe(b, fpText50) &&
        cabe(p, fpNumRegSanitarioProv)) {
        fpText60->setText(a);
        fpText50->setText(b);
        fpNumRegSanitarioProv->setText(p);
    } else if (!sanitario.isEmpty()) {
        // The three parts cannot show it: it is kept as stored until the user types another.
        sanitarioGuardado_ = sanitario;
        const QString aviso = Num(registro) + QLatin1Char(' ') + sanitario;
        // Warns once per record and value pair, so reloading the same record does not repeat the
        // message.
        if (aviso != sanitarioAvisado_)
            MostrarMensaje(QStringLiteral("El Nº Registro Sanitario guardado (") + sanitario +
                           QStringLiteral(") no tiene la forma habitual y no se puede mostrar por partes. Se conserva "
                                          "tal como está mientras no escriba otro."));
        sanitarioAvisado_ = aviso;
    }
    const QString huso = Texto(c("CD_HUSO")).trimmed();
    // findData returns -1 for an unknown zone, which leaves it unselected.
    cboHuso->setCurrentIndex(huso.isEmpty() ? -1 : cboHuso->findData(huso));
    // Reloads the systems for this zone, which has to happen before the stored system is looked up
    // below.
    cboHuso_Click();
    const QString sistema = Texto(c("CD_SIST_REFERENCIA")).trimmed();
    cboSistReferencia->setCurrentIndex(sistema.isEmpty() ? -1 : cboSistReferencia->findData(sistema.toInt()));
    ActualizarCoordenadas();
    // The coordinates are filled only when both the zone and the system were found; otherwise they
    // keep "0.0000".
    if (fpText51->isEnabled()) {
        fpText51->setText(TextoCoordenada(c("C_X")));
        fpText52->setText(TextoCoordenada(c("C_Y")));
    }
}

bool frmDeclaracion::ValidarLocalizacion() {
    // The system is checked before the zone; both must be selected before the coordinates are
    // read.
    if (cboSistReferencia->currentIndex() < 0)
        return RechazarCampo(cboSistReferencia,
                             QStringLiteral("El sistema de referencia de la localización geográfica es obligatorio."));
    if (cboHuso->currentIndex() < 0)
        return RechazarCampo(cboHuso, QStringLiteral("El huso de la localización geográfica es obligatorio."));
    if (fpText51->text().trimmed().isEmpty()) return RechazarCampo(fpText51, QStringLiteral("La coordenada X es obligatoria."));
    if (fpText52->text().trimmed().isEmpty()) return RechazarCampo(fpText52, QStringLiteral("La coordenada Y es obligatoria."));
    // A coordinate that is no number is refused here instead of being stored as 0.
    for (QLineEdit* c : {fpText51, fpText52}) {
        const QString t = NumeroConPunto(c->text());
        if (t.isEmpty() || !std::isfinite(t.toDouble()))
            return RechazarCampo(c, QStringLiteral("Compruebe el formato de las coordenadas X e Y"));
    }
    // Limits are exclusive: 1e13 itself is refused, 9999999999999.9999 passes.
    if (std::abs(NumeroConPunto(fpText51->text()).toDouble()) >= 1e13)
        return RechazarCampo(fpText51, QStringLiteral("La coordenada X excede de rango"));
    if (std::abs(NumeroConPunto(fpText52->text()).toDouble()) >= 1e13)
        return RechazarCampo(fpText52, QStringLiteral("La coordenada Y excede de rango"));
    return true;
}

bool frmDeclaracion::ValidarVertidos() {
    // With Si ticked, at least one destination is required, and focus goes to the first one.
    if (chkVertidosSi->isChecked() &&
        std::none_of(destinos_.begin(), destinos_.end(), [](const QCheckBox* c) { return c->isChecked(); }))
        return RechazarCampo(destinos_[0], QStringLiteral("Debe marcar alguna opción de vertido"));
    if (chkBalsasSi->isChecked() && grdBalsas->FilasDatos() == 0)
        return RechazarCampo(chkBalsasSi, QStringLiteral("Debe introducir al menos una balsa"));
    return true;
}

bool frmDeclaracion::ValidarRegistroSanitario() {
    // Each filled part counts 1, so 1 or 2 means a partial entry.
    const int llenos = !fpText60->text().isEmpty() + !fpText50->text().isEmpty() + !fpNumRegSanitarioProv->text().isEmpty();
    if (llenos == 0 || llenos == 3) return true;
    // Points at the first empty part, in the order 60, 50, provincia.
    return RechazarCampo(fpText60->text().isEmpty() ? fpText60 : fpText50->text().isEmpty() ? fpText50 : fpNumRegSanitarioProv,
                         QStringLiteral("Falta información relativa al registro sanitario. Si no desea consignar esta "
                                        "información eliminela completamente."));
}

void frmDeclaracion::GuardarVertidos(double expediente) {
    const QString t = QStringLiteral("VORN_VERTIDOS_RESIDUALES");
    // The filter 1 = 0 matches no row, so nothing stored is read into t before its fields are set.
    gDatos->LeerFila(t, QStringLiteral("1 = 0"));
    gDatos->campo(t, "CI_EXPEDIENTE", Valor(expediente));
    // Only the depuración option and the destinations are written; the Si/No state is worked out
    // again from them on load.
    gDatos->campo(t, "L_DEPURACION", Valor(SSOption17->isChecked()));
    for (int i = 0; i < 6; ++i) gDatos->campo(t, QString::fromUtf8(kDestinos[i][2]), Valor(destinos_[i]->isChecked()));
    // The expediente's existing rows are deleted before the new row is inserted.
    gDataDeclaracion->EliminarVertidos(expediente);
    gDatos->Nuevo(t, false);
}
