/*
 * Fills and reads the combo boxes and line edits that register forms share, taking lists from the
 * common data queries (gDataComun) and address fields from the buffered row (gDatos).
 * CargarTiposVia must run before LlenarTipoVia, CodigoTipoVia and MostrarTipoVia, because those
 * three translate only through the street-type table it loads. The address helpers find each line
 * edit by its column name plus a group suffix, so a form needs boxes with exactly those object
 * names. Provinces and municipalities keep their codes as item data, and the municipality list is
 * built from the province combo's current text.
 */
#include "forms/register/cListasRegistro.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "forms/lookup/frmLookUp.h"
#include "platform/db/Connection.h"
#include "platform/db/Conversion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {
// Turns a null or empty value into the empty text, so callers can show or trim it without
// checking.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
} // namespace

void cListasRegistro::CargarTiposVia() {
    // Reset first, so that calling this again replaces the entries instead of adding them a second
    // time.
    tablaTipoVia_ = {};
    // Each record gives the number in column 0 and two texts in columns 1 and 2; the combo later
    // shows the second text.
    for (db::Recordset r = gDataComun->ObtenerValoresDominio(QStringLiteral("LOVA_TIPO_VIA"), -1, {}, {}); !r.isEOF();
         r.MoveNext())
        tablaTipoVia_.entradas.push_back({r.value(0).toInt32(), texto(r.value(1)), texto(r.value(2))});
}

void cListasRegistro::LlenarTipoVia(QComboBox* combo) const {
    combo->clear();
    // The empty item sits at index 0 with data 0, so table entry i ends up at combo index i + 1,
    // which MostrarTipoVia relies on.
    combo->addItem(QString(), 0);
    for (const EntradaCodigo& e : tablaTipoVia_.entradas) combo->addItem(e.texto2, e.numero);
}

QString cListasRegistro::CodigoTipoVia(const QComboBox* combo) const {
    // The item data is the number stored by LlenarTipoVia; TextoDeCodigo turns it back into its
    // text through the same table.
    return TextoDeCodigo(tablaTipoVia_, combo->currentData().toInt());
}

void cListasRegistro::MostrarTipoVia(QComboBox* combo, const QString& codigo) const {
    // A blank code gives -1, and so does any negative lookup result, and both choose the empty
    // item; otherwise the index shifts past the empty item, so table entry 2 becomes combo index
    // 3.
    const int i = codigo.trimmed().isEmpty() ? -1 : IndiceDeTexto(tablaTipoVia_, codigo.trimmed());
    combo->setCurrentIndex(i >= 0 ? i + 1 : 0);
}

const QStringList& cListasRegistro::CamposDomicilio() {
    // The order here is the order in which the boxes are shown, saved and cleared; the list is
    // built once and shared.
    static const QStringList campos = {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ",
                                       "TX_PORT",  "TX_ESCA",  "TX_PLAN",   "TX_PUER"};
    return campos;
}

void cListasRegistro::MostrarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo,
                                       QComboBox* tipoVia) const {
    // The street-type column follows the same naming, so suffix "_NOT" reads "TX_TVIA_NOT".
    MostrarTipoVia(tipoVia, texto(gDatos->campo(tabla, QStringLiteral("TX_TVIA") + sufijo)));
    // Each box is found under `raiz` by column plus suffix, for example "TX_NUMER_REP", and its
    // text is trimmed before it is shown.
    for (const QString& c : CamposDomicilio())
        raiz->findChild<QLineEdit*>(c + sufijo)->setText(texto(gDatos->campo(tabla, c + sufijo)).trimmed());
}

void cListasRegistro::GuardarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo,
                                       const QComboBox* tipoVia) const {
    // The boxes are saved as typed, untrimmed, while MostrarDomicilio trims when it shows them.
    gDatos->campo(tabla, QStringLiteral("TX_TVIA") + sufijo, Valor(CodigoTipoVia(tipoVia)));
    for (const QString& c : CamposDomicilio())
        gDatos->campo(tabla, c + sufijo, Valor(raiz->findChild<QLineEdit*>(c + sufijo)->text()));
}

void cListasRegistro::LimpiarDomicilio(QWidget* raiz, const QString& sufijo, QComboBox* tipoVia) {
    // Index 0 is the empty street-type item added by LlenarTipoVia.
    tipoVia->setCurrentIndex(0);
    for (const QString& c : CamposDomicilio()) raiz->findChild<QLineEdit*>(c + sufijo)->clear();
}

void cListasRegistro::LlenarProvincias(QComboBox* combo, const QString& region, bool vacio) {
    combo->clear();
    // This empty item has no data, so findData never matches it.
    if (vacio) combo->addItem(QString());
    for (db::Recordset r = gDataComun->ObtenerProvincia(0, {}, region); !r.isEOF(); r.MoveNext())
        combo->addItem(texto(r["Provincia"]), r["C_PROVINCIA"].toInt32());
    // Nothing is chosen even when the empty item is present.
    combo->setCurrentIndex(-1);
}

void cListasRegistro::LlenarMunicipios(QComboBox* provincia, QComboBox* municipio, bool vacio) {
    municipio->clear();
    // The code comes from a query on the shown name, not from the item data; with no province, or
    // an unknown one, the list stays empty, without even the empty item.
    const int codigo = CodigoProvincia(provincia->currentText());
    if (codigo <= 0) return;
    if (vacio) municipio->addItem(QString());
    for (db::Recordset r = gDataComun->ObtenerMunicipios(codigo, 0, {}); !r.isEOF(); r.MoveNext())
        municipio->addItem(texto(r["Municipio"]), r["C_MUNICIPIO"].toInt32());
    municipio->setCurrentIndex(-1);
}

void cListasRegistro::MostrarProvinciaMunicipio(QComboBox* provincia, QComboBox* municipio, int p, int m) {
    // Order matters: the province must be chosen first, because LlenarMunicipios reads its current
    // text. An unknown code makes findData return -1, which leaves nothing chosen.
    SeleccionarCodigo(provincia, p);
    LlenarMunicipios(provincia, municipio);
    SeleccionarCodigo(municipio, m);
}

int cListasRegistro::CodigoProvincia(const QString& nombre) {
    // Returns 0 for an empty name or a name that is not found; with several records the first one
    // wins.
    if (nombre.isEmpty()) return 0;
    db::Recordset r = gDataComun->ObtenerProvincia(0, nombre, {});
    return r.RecordCount() > 0 ? r["C_PROVINCIA"].toInt32() : 0;
}

int cListasRegistro::CodigoMunicipio(int provincia, const QString& nombre) {
    if (nombre.isEmpty() || provincia <= 0) return 0;
    db::Recordset r = gDataComun->ObtenerMunicipios(provincia, 0, nombre);
    return r.RecordCount() > 0 ? r["C_MUNICIPIO"].toInt32() : 0;
}

QString cListasRegistro::NombreProvincia(int codigo) {
    if (codigo <= 0) return {};
    db::Recordset r = gDataComun->ObtenerProvincia(codigo, {}, {});
    return r.RecordCount() > 0 ? texto(r["Provincia"]) : QString();
}

QString cListasRegistro::NombreMunicipio(int provincia, int municipio) {
    if (provincia <= 0 || municipio <= 0) return {};
    db::Recordset r = gDataComun->ObtenerMunicipios(provincia, municipio, {});
    return r.RecordCount() > 0 ? texto(r["Municipio"]) : QString();
}

// Capitals first: the accents removed are those of capital vowels.
QString cListasRegistro::LetrasProvincia(const QString& nombre) { return QuitarAcentos(nombre.left(2).toUpper()); }

void cListasRegistro::Seleccionar(QComboBox* combo, const QString& t) {
    // Qt::MatchFixedString compares without case. Text that is not found makes findText return -1,
    // which clears the choice.
    combo->setCurrentIndex(t.isEmpty() ? -1 : combo->findText(t, Qt::MatchFixedString));
}

void cListasRegistro::SeleccionarCodigo(QComboBox* combo, int codigo) { combo->setCurrentIndex(combo->findData(codigo)); }

void cListasRegistro::LlenarActividades(QComboBox* combo) {
    combo->clear();
    // Items carry only the activity name, with no data.
    for (db::Recordset r = gDataComun->ObtenerActividades(); !r.isEOF(); r.MoveNext()) combo->addItem(texto(r["Actividad"]));
    combo->setCurrentIndex(-1);
}

void cListasRegistro::MostrarDivision(const QString& actividad, QLineEdit* division, QLineEdit* subdivision) {
    division->clear();
    subdivision->clear();
    // For an empty activity both boxes stay cleared and no query runs.
    if (actividad.isEmpty()) return;
    // The LEFT JOINs still return a row for an activity with no subdivision or division, and texto
    // turns those nulls into empty text.
    db::Recordset r = gDatos->LeerLista(
        QStringLiteral("SELECT LOVA_SUBDIVISIONES.D_SUBDIVISION, LOVA_DIVISIONES.D_DIVISION FROM (LOVA_ACTIVIDADES "
                       "LEFT JOIN LOVA_SUBDIVISIONES ON LOVA_ACTIVIDADES.C_SUBDIVISION = LOVA_SUBDIVISIONES.C_SUBDIVISION) "
                       "LEFT JOIN LOVA_DIVISIONES ON LOVA_SUBDIVISIONES.C_DIVISION = LOVA_DIVISIONES.C_DIVISION WHERE "
                       "LOVA_ACTIVIDADES.D_ACTIVIDAD = ") +
        db::quoteText(actividad));
    // An unknown activity leaves both boxes empty; otherwise the first record is shown.
    if (r.RecordCount() == 0) return;
    subdivision->setText(texto(r["D_SUBDIVISION"]));
    division->setText(texto(r["D_DIVISION"]));
}

void cListasRegistro::BuscarActividad(QComboBox* combo) {
    // The shared look-up form gets the combo as its target and the query name before Mostrar opens
    // it.
    frmLookUp& lookup = frmLookUp::Compartido();
    lookup.oControl2 = combo;
    lookup.sTabla = QStringLiteral("Consulta Actividades");
    lookup.Mostrar();
}

QString cListasRegistro::CodigoActividad(const QString& actividad) {
    if (actividad.isEmpty()) return {};
    db::Recordset r = gDatos->LeerLista(QStringLiteral("SELECT C_ACTIVIDAD FROM LOVA_ACTIVIDADES WHERE D_ACTIVIDAD = ") +
                                        db::quoteText(actividad));
    return r.RecordCount() > 0 ? texto(r["C_ACTIVIDAD"]) : QString();
}

QString cListasRegistro::NombreActividad(const QString& codigo) {
    if (codigo.isEmpty()) return {};
    // Looks up the name by code through a common data query rather than a direct SELECT.
    db::Recordset r = gDataComun->ObtenerActividadesSubdivisiones(codigo);
    return r.RecordCount() > 0 ? texto(r["D_ACTIVIDAD"]) : QString();
}
