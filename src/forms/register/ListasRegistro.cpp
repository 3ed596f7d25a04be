/*
 * Fills and reads the register forms' master-data combos and address boxes, each function running
 * one query on the common data object or the data buffer. Province and municipality items carry
 * their codes. LlenarMunicipios reads the province combo's current text, so the province has to be
 * chosen before the municipalities are filled. Street-type combos get the table from LeerTiposVia
 * on every call, and their items sit one place after the table's entries because of the empty
 * first item. An address group is a set of boxes named after its columns plus the group's suffix.
 */
#include "forms/register/ListasRegistro.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "forms/lookup/frmLookUp.h"
#include "platform/db/Conversion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {
// A Null or empty value gives an empty string, so str() is never called on Null.
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
} // namespace

void LlenarProvincias(QComboBox* combo, const QString& region, bool vacio) {
    combo->clear();
    // The empty item carries no code, and none is chosen even when it is present.
    if (vacio) combo->addItem(QString());
    for (db::Recordset r = gDataComun->ObtenerProvincia(0, {}, region); !r.isEOF(); r.MoveNext())
        combo->addItem(texto(r["Provincia"]), r["C_PROVINCIA"].toInt32());
    combo->setCurrentIndex(-1);
}

void LlenarMunicipios(QComboBox* provincia, QComboBox* municipio) {
    municipio->clear();
    // A province that is unchosen or unknown gives 0, and the municipality combo is then left
    // empty.
    const int codigo = CodigoProvincia(provincia->currentText());
    if (codigo <= 0) return;
    for (db::Recordset r = gDataComun->ObtenerMunicipios(codigo, 0, {}); !r.isEOF(); r.MoveNext())
        municipio->addItem(texto(r["Municipio"]), r["C_MUNICIPIO"].toInt32());
    municipio->setCurrentIndex(-1);
}

int CodigoProvincia(const QString& nombre) {
    if (nombre.isEmpty()) return 0;
    db::Recordset r = gDataComun->ObtenerProvincia(0, nombre, {});
    // The first matching row's code is used; no match gives 0.
    return r.RecordCount() > 0 ? r["C_PROVINCIA"].toInt32() : 0;
}

int CodigoMunicipio(int provincia, const QString& nombre) {
    if (nombre.isEmpty() || provincia <= 0) return 0;
    db::Recordset r = gDataComun->ObtenerMunicipios(provincia, 0, nombre);
    return r.RecordCount() > 0 ? r["C_MUNICIPIO"].toInt32() : 0;
}

QString NombreProvincia(int codigo) {
    if (codigo <= 0) return {};
    db::Recordset r = gDataComun->ObtenerProvincia(codigo, {}, {});
    return r.RecordCount() > 0 ? texto(r["Provincia"]) : QString();
}

QString NombreMunicipio(int provincia, int municipio) {
    if (provincia <= 0 || municipio <= 0) return {};
    db::Recordset r = gDataComun->ObtenerMunicipios(provincia, municipio, {});
    return r.RecordCount() > 0 ? texto(r["Municipio"]) : QString();
}

void SeleccionarTexto(QComboBox* combo, const QString& t) {
    // MatchFixedString compares the whole text without regard to case. An unmatched text makes
    // findText return -1, which clears the choice.
    combo->setCurrentIndex(t.isEmpty() ? -1 : combo->findText(t, Qt::MatchFixedString));
}

void MostrarProvinciaMunicipio(QComboBox* provincia, QComboBox* municipio, int codigoProvincia, int codigoMunicipio) {
    // -1 when the code is not positive or no item carries it. That leaves the province text empty,
    // so LlenarMunicipios below leaves the municipalities empty, and the municipality is then
    // chosen only when the province was found.
    const int i = codigoProvincia > 0 ? provincia->findData(codigoProvincia) : -1;
    provincia->setCurrentIndex(i);
    LlenarMunicipios(provincia, municipio);
    municipio->setCurrentIndex(i >= 0 && codigoMunicipio > 0 ? municipio->findData(codigoMunicipio) : -1);
}

// Capitals first: the accents removed are those of capital vowels.
QString LetrasProvincia(const QString& nombre) { return QuitarAcentos(nombre.left(2).toUpper()); }

TablaCodigos LeerTiposVia() {
    TablaCodigos t;
    for (db::Recordset r = gDataComun->ObtenerValoresDominio(QStringLiteral("LOVA_TIPO_VIA"), -1, {}, {}); !r.isEOF();
         r.MoveNext())
        t.entradas.push_back({r.value(0).toInt32(), texto(r.value(1)), texto(r.value(2))});
    return t;
}

void LlenarTipoVia(QComboBox* combo, const TablaCodigos& tipos) {
    combo->clear();
    // The empty item carries 0, the same as currentData() gives when nothing is chosen.
    combo->addItem(QString(), 0);
    for (const EntradaCodigo& e : tipos.entradas) combo->addItem(e.texto2, e.numero);
}

QString CodigoTipoVia(const TablaCodigos& tipos, const QComboBox* combo) {
    return TextoDeCodigo(tipos, combo->currentData().toInt());
}

void MostrarTipoVia(const TablaCodigos& tipos, QComboBox* combo, const QString& codigo) {
    // The table index is shifted by one for the empty first item. Entry 0 becomes item 1, and a
    // blank code or a negative index chooses item 0.
    const int i = codigo.trimmed().isEmpty() ? -1 : IndiceDeTexto(tipos, codigo.trimmed());
    combo->setCurrentIndex(i >= 0 ? i + 1 : 0);
}

const QStringList& CamposDomicilio() {
    // Built once. Appending a suffix gives both the column and the box name, for example
    // "TX_NVIAC" with "_NOT" gives "TX_NVIAC_NOT".
    static const QStringList campos = {"TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ",
                                       "TX_PORT",  "TX_ESCA",  "TX_PLAN",   "TX_PUER"};
    return campos;
}

void MostrarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo, const TablaCodigos& tipos,
                      QComboBox* tipoVia) {
    MostrarTipoVia(tipos, tipoVia, texto(gDatos->campo(tabla, QStringLiteral("TX_TVIA") + sufijo)));
    // Values are shown trimmed, but GuardarDomicilio stores the boxes' text as typed.
    for (const QString& c : CamposDomicilio())
        raiz->findChild<QLineEdit*>(c + sufijo)->setText(texto(gDatos->campo(tabla, c + sufijo)).trimmed());
}

void GuardarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo, const TablaCodigos& tipos,
                      const QComboBox* tipoVia) {
    gDatos->campo(tabla, QStringLiteral("TX_TVIA") + sufijo, Valor(CodigoTipoVia(tipos, tipoVia)));
    for (const QString& c : CamposDomicilio())
        gDatos->campo(tabla, c + sufijo, Valor(raiz->findChild<QLineEdit*>(c + sufijo)->text()));
}

void LimpiarDomicilio(QWidget* raiz, const QString& sufijo, QComboBox* tipoVia) {
    // Item 0 is the empty item that LlenarTipoVia adds.
    tipoVia->setCurrentIndex(0);
    for (const QString& c : CamposDomicilio()) raiz->findChild<QLineEdit*>(c + sufijo)->clear();
}

void LlenarActividades(QComboBox* combo) {
    combo->clear();
    for (db::Recordset r = gDataComun->ObtenerActividades(); !r.isEOF(); r.MoveNext()) combo->addItem(texto(r["Actividad"]));
    combo->setCurrentIndex(-1);
}

void BuscarActividad(QComboBox* combo) {
    frmLookUp& lookup = frmLookUp::Compartido();
    // Only oControl2 is set, and it receives column 0 of the chosen row. The modal Mostrar has
    // written it into the combo by the time it returns.
    lookup.oControl2 = combo;
    lookup.sTabla = QStringLiteral("Consulta Actividades");
    lookup.Mostrar();
}

Valor CodigoActividad(const QString& descripcion) {
    db::Recordset a = gDatos->LeerLista(QStringLiteral("SELECT C_ACTIVIDAD FROM LOVA_ACTIVIDADES WHERE D_ACTIVIDAD = ") +
                                        db::quoteText(descripcion));
    // Only the description is quoted as a literal. No match gives Null.
    return a.RecordCount() > 0 ? a["C_ACTIVIDAD"] : Valor::nulo();
}

QString DescripcionActividad(const QString& codigo) {
    // An empty code returns at once, without a query.
    if (codigo.isEmpty()) return {};
    db::Recordset r = gDataComun->ObtenerActividadesSubdivisiones(codigo);
    return r.RecordCount() > 0 ? texto(r["D_ACTIVIDAD"]) : QString();
}
