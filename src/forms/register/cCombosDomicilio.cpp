/*
 * Holds the street-type table read by CargarTiposVia and uses it to fill, select and read back
 * street-type combos. The province and municipality members are static and run one query each.
 * CargarTiposVia has to run before the street-type members, which otherwise see an empty table.
 * MostrarProvinciaMunicipio selects by name: it turns the codes into names and matches item texts.
 */
#include "forms/register/cCombosDomicilio.h"

#include "data/cDataComun.h"

#include <QComboBox>

namespace {
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
} // namespace

void cCombosDomicilio::CargarTiposVia() {
    // Cleared first so that a second call does not append the street types twice.
    tablaTipoVia_ = {};
    for (db::Recordset r = gDataComun->ObtenerValoresDominio(QStringLiteral("LOVA_TIPO_VIA"), -1, {}, {}); !r.isEOF();
         r.MoveNext())
        tablaTipoVia_.entradas.push_back({r.value(0).toInt32(), texto(r.value(1)), texto(r.value(2))});
}

void cCombosDomicilio::LlenarTipoVia(QComboBox* combo) const {
    combo->clear();
    // Item 0 is the empty item with number 0. MostrarTipoVia shifts table indexes by one to match
    // it.
    combo->addItem(QString(), 0);
    for (const EntradaCodigo& e : tablaTipoVia_.entradas) combo->addItem(e.texto2, e.numero);
}

QString cCombosDomicilio::CodigoTipoVia(const QComboBox* combo) const {
    return TextoDeCodigo(tablaTipoVia_, combo->currentData().toInt());
}

void cCombosDomicilio::MostrarTipoVia(QComboBox* combo, const QString& codigo) const {
    const int i = codigo.trimmed().isEmpty() ? -1 : IndiceDeTexto(tablaTipoVia_, codigo.trimmed());
    // Entry 0 becomes item 1. A blank code or a negative index chooses the empty item.
    combo->setCurrentIndex(i >= 0 ? i + 1 : 0);
}

void cCombosDomicilio::LlenarProvincias(QComboBox* combo, const QString& region, bool vacio) {
    combo->clear();
    if (vacio) combo->addItem(QString());
    for (db::Recordset r = gDataComun->ObtenerProvincia(0, {}, region); !r.isEOF(); r.MoveNext())
        combo->addItem(texto(r["Provincia"]), r["C_PROVINCIA"].toInt32());
    combo->setCurrentIndex(-1);
}

void cCombosDomicilio::LlenarMunicipios(QComboBox* provincia, QComboBox* municipio) {
    municipio->clear();
    // The municipalities depend on the province's current text, so the province must be chosen
    // before this call.
    const int codigo = CodigoProvincia(provincia->currentText());
    if (codigo <= 0) return;
    for (db::Recordset r = gDataComun->ObtenerMunicipios(codigo, 0, {}); !r.isEOF(); r.MoveNext())
        municipio->addItem(texto(r["Municipio"]), r["C_MUNICIPIO"].toInt32());
    municipio->setCurrentIndex(-1);
}

void cCombosDomicilio::MostrarProvinciaMunicipio(QComboBox* provincia, QComboBox* municipio, int p, int m) {
    // A code that is not positive or is unknown gives an empty name, which clears the choice. The
    // refill below then leaves the municipalities empty.
    Seleccionar(provincia, NombreProvincia(p));
    LlenarMunicipios(provincia, municipio);
    Seleccionar(municipio, NombreMunicipio(p, m));
}

int cCombosDomicilio::CodigoProvincia(const QString& nombre) {
    if (nombre.isEmpty()) return 0;
    db::Recordset r = gDataComun->ObtenerProvincia(0, nombre, {});
    return r.RecordCount() > 0 ? r["C_PROVINCIA"].toInt32() : 0;
}

int cCombosDomicilio::CodigoMunicipio(int provincia, const QString& nombre) {
    if (nombre.isEmpty() || provincia <= 0) return 0;
    db::Recordset r = gDataComun->ObtenerMunicipios(provincia, 0, nombre);
    return r.RecordCount() > 0 ? r["C_MUNICIPIO"].toInt32() : 0;
}

QString cCombosDomicilio::NombreProvincia(int codigo) {
    if (codigo <= 0) return {};
    db::Recordset r = gDataComun->ObtenerProvincia(codigo, {}, {});
    return r.RecordCount() > 0 ? texto(r["Provincia"]) : QString();
}

QString cCombosDomicilio::NombreMunicipio(int provincia, int municipio) {
    if (provincia <= 0 || municipio <= 0) return {};
    db::Recordset r = gDataComun->ObtenerMunicipios(provincia, municipio, {});
    return r.RecordCount() > 0 ? texto(r["Municipio"]) : QString();
}

void cCombosDomicilio::Seleccionar(QComboBox* combo, const QString& texto) {
    // MatchFixedString is a whole-text match that ignores case. No match gives -1, which clears
    // the choice.
    combo->setCurrentIndex(texto.isEmpty() ? -1 : combo->findText(texto, Qt::MatchFixedString));
}
