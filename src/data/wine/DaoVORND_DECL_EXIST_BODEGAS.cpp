/*
 * Reads, writes and lists wineries in VORND_DECL_EXIST_BODEGAS, by code or by register number
 * (province and KEV number). LeerCondicion loads a row into the table's field buffer with
 * LeerFila, Leido copies it out, and the province and municipality descriptions are then added.
 * AlBuffer fills the buffer for Insertar and Actualizar. An unset winery type is kept as a
 * separate flag and an unset industry count as -1, and Validar reports both. Declaraciones counts
 * the production or stock declarations that name a winery.
 */
#include "DaoVORND_DECL_EXIST_BODEGAS.h"

#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_EXIST_BODEGAS");
// Order for the full list and the name list; the principal and search lists sort by their second
// column instead.
const QString kOrden = QStringLiteral("VORND_DECL_EXIST_BODEGAS.ID_NIDPB");

QString Clave(int32_t id) {
    return QStringLiteral("ID_NIDPB = ") + vino::Num(id);
}

// How many declarations of a table name the winery.
int32_t Declaraciones(const QString& tabla, int32_t id) {
    // The table name is pasted into the SQL as it stands; both callers pass a literal name. The
    // WHERE on one code and the GROUP BY give at most one row.
    if (id < 0)
        return 0;
    return vino::Contar(QStringLiteral("SELECT Count(1) AS NumeroDecls, ") + tabla +
                            QStringLiteral(".ID_NIDPB  From ") + tabla + QStringLiteral(" WHERE ") + tabla +
                            QStringLiteral(".ID_NIDPB = ") + vino::Num(id) + QStringLiteral(" GROUP BY ") +
                            tabla + QStringLiteral(".ID_NIDPB "),
                        QStringLiteral("NumeroDecls"));
}

// The buffered row of the table as an entity. Every column but the key may be Null: the codes
// read as 0 and the number of industries as -1 (none given), which Validar asks for by name.
entVORND_DECL_EXIST_BODEGAS Leido() {
    entVORND_DECL_EXIST_BODEGAS e;
    e.fld_ID_NIDPB = vino::Largo(kTabla, QStringLiteral("ID_NIDPB"));
    e.fld_CD_PROVINCIA = vino::Largo(kTabla, QStringLiteral("CD_PROVINCIA"), true);
    e.fld_CD_NUMERO_KEV = vino::Largo(kTabla, QStringLiteral("CD_NUMERO_KEV"), true);
    e.fld_TX_NOMBRE_RS = vino::Texto(kTabla, QStringLiteral("TX_NOMBRE_RS"));
    e.fld_TX_ROTULO = vino::Texto(kTabla, QStringLiteral("TX_ROTULO"));
    vino::LeerDomicilio(kTabla, e);
    e.fld_CD_MUNICIPIO = vino::Largo(kTabla, QStringLiteral("CD_MUNICIPIO"), true);
    // Logico with the tolerant flag turns Null into false, so this flag is what keeps an unset
    // winery type apart from a stored false.
    e.fld_LG_BODEGA_NULO = gDatos->campo(kTabla, QStringLiteral("LG_BODEGA")).isNull();
    e.fld_LG_BODEGA = vino::Logico(kTabla, QStringLiteral("LG_BODEGA"), true);
    const Valor industrias = gDatos->campo(kTabla, QStringLiteral("NU_INDUSTRIAS"));
    // Null becomes -1 without calling Largo; a stored 0 stays 0 and passes Validar.
    e.fld_NU_INDUSTRIAS = industrias.isNull() ? -1 : vino::Largo(kTabla, QStringLiteral("NU_INDUSTRIAS"));
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_EXIST_BODEGAS& e) {
    gDatos->campo(kTabla, QStringLiteral("ID_NIDPB"), Valor::largo(e.fld_ID_NIDPB));
    gDatos->campo(kTabla, QStringLiteral("CD_PROVINCIA"), Valor::largo(e.fld_CD_PROVINCIA));
    gDatos->campo(kTabla, QStringLiteral("CD_NUMERO_KEV"), Valor::largo(e.fld_CD_NUMERO_KEV));
    gDatos->campo(kTabla, QStringLiteral("TX_NOMBRE_RS"), Valor(e.fld_TX_NOMBRE_RS));
    gDatos->campo(kTabla, QStringLiteral("TX_ROTULO"), Valor(e.fld_TX_ROTULO));
    vino::DomicilioAlBuffer(kTabla, e);
    gDatos->campo(kTabla, QStringLiteral("CD_MUNICIPIO"), Valor::largo(e.fld_CD_MUNICIPIO));
    // An unset type is written back as Null, so loading and then saving keeps it unset.
    gDatos->campo(kTabla, QStringLiteral("LG_BODEGA"), e.fld_LG_BODEGA_NULO ? Valor::nulo() : Valor(e.fld_LG_BODEGA));
    gDatos->campo(kTabla, QStringLiteral("NU_INDUSTRIAS"), Valor::largo(e.fld_NU_INDUSTRIAS));
}

} // namespace

std::optional<entVORND_DECL_EXIST_BODEGAS>
DaoVORND_DECL_EXIST_BODEGAS::LeerCondicion(const QString& condicion) {
    if (!gDatos->LeerFila(kTabla, condicion))
        return std::nullopt;
    entVORND_DECL_EXIST_BODEGAS e = Leido();
    // Descriptions are looked up even for a code of 0, unlike the owners' Leer, which skips zero
    // codes.
    e.d_provincia_ = vino::DescripcionProvincia(e.fld_CD_PROVINCIA);
    e.d_municipio_ = vino::DescripcionMunicipio(e.fld_CD_PROVINCIA, e.fld_CD_MUNICIPIO);
    return e;
}

std::optional<entVORND_DECL_EXIST_BODEGAS> DaoVORND_DECL_EXIST_BODEGAS::Leer(int32_t ID_NIDPB) {
    return LeerCondicion(Clave(ID_NIDPB));
}

std::optional<entVORND_DECL_EXIST_BODEGAS> DaoVORND_DECL_EXIST_BODEGAS::LeerKEV(int32_t CD_PROVINCIA,
                                                                                int32_t CD_NUMERO_KEV) {
    // Same loading and descriptions as Leer, with the province and KEV number as the condition.
    return LeerCondicion(QStringLiteral("CD_PROVINCIA = ") + vino::Num(CD_PROVINCIA) +
                         QStringLiteral(" AND CD_NUMERO_KEV = ") + vino::Num(CD_NUMERO_KEV));
}

bool DaoVORND_DECL_EXIST_BODEGAS::Insertar(const entVORND_DECL_EXIST_BODEGAS& e) {
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_EXIST_BODEGAS::Actualizar(const entVORND_DECL_EXIST_BODEGAS& e) {
    return vino::Actualizar(kTabla, Clave(e.fld_ID_NIDPB), [&] { AlBuffer(e); });
}

bool DaoVORND_DECL_EXIST_BODEGAS::Borrar(int32_t ID_NIDPB) {
    return vino::Borrar(kTabla, Clave(ID_NIDPB), QStringLiteral("ID_NIDPB"));
}

QString DaoVORND_DECL_EXIST_BODEGAS::Validar(const entVORND_DECL_EXIST_BODEGAS& e) {
    QString f;
    // Every check runs, so f lists all faults at once. Codes read from Null as 0 fail the positive
    // checks, -1 industries fails the count check, and an unset type fails the last check.
    if (e.fld_ID_NIDPB <= 0)
        vino::Falta(
            f, QStringLiteral(
                   "El campo Código de Bodega debe ser mayor que cero. Debe introducir Código de Bodega."));
    if (e.fld_CD_NUMERO_KEV <= 0)
        vino::Falta(f, QStringLiteral(
                           "El campo Número K.E.V debe ser mayor que cero. Debe introducir Número K.E.V."));
    if (e.fld_TX_NOMBRE_RS.trimmed().isEmpty())
        vino::Falta(f, QStringLiteral("El campo Nombre o razón social no puede estar en blanco."));
    if (e.fld_CD_PROVINCIA <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir la provincia"));
    if (e.fld_CD_MUNICIPIO <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir el municipio"));
    if (e.fld_NU_INDUSTRIAS < 0)
        vino::Falta(f, QStringLiteral("Debe introducir el nº de industrias"));
    if (e.fld_LG_BODEGA_NULO)
        vino::Falta(f, QStringLiteral("Debe indicar el Tipo de Bodega: Bodega o Almacén"));
    return f;
}

int32_t DaoVORND_DECL_EXIST_BODEGAS::GetSiguienteIdSecBodegas() {
    // Same numbering helper as the declarations, over ID_NIDPB.
    return vino::SiguienteNumero(kTabla, QStringLiteral("ID_NIDPB"), QStringLiteral("maxID"),
                                 QStringLiteral("DaoVORND_DECL_EXIST_BODEGAS: GetSiguienteIdSecBodegas"));
}

int32_t DaoVORND_DECL_EXIST_BODEGAS::GetNumDeclaracionesProdAsoc(int32_t ID_NIDPB) {
    // Counts rows of VORND_DECL_PRODUCCION whose ID_NIDPB equals the code.
    return Declaraciones(QStringLiteral("VORND_DECL_PRODUCCION"), ID_NIDPB);
}

int32_t DaoVORND_DECL_EXIST_BODEGAS::GetNumDeclaracionesExistenciasAsoc(int32_t ID_NIDPB) {
    return Declaraciones(QStringLiteral("VORND_DECL_EXISTENCIAS"), ID_NIDPB);
}

db::Recordset DaoVORND_DECL_EXIST_BODEGAS::LeerLista() {
    return gDatos->LeerLista(vino::Consulta(kTabla, {}, {}, kOrden));
}

db::Recordset DaoVORND_DECL_EXIST_BODEGAS::LeerListaPrincipal() {
    // Order "2" is matricula_kev. The zero padding makes its text order follow province, then KEV
    // number, so 09/00123 comes before 09/01000, which comes before 10/00001.
    return gDatos->LeerLista(vino::Consulta(
        kTabla,
        QStringLiteral(
            "ID_NIDPB AS codigo, format(CD_PROVINCIA,'00') & '/' & format(CD_NUMERO_KEV,'00000') as "
            "matricula_kev, TX_NOMBRE_RS AS Bodega, TX_ROTULO as rotulo "),
        {}, QStringLiteral("2")));
}

db::Recordset DaoVORND_DECL_EXIST_BODEGAS::LeerListaBusqueda() {
    // Here the second column is Bodega, so order "2" sorts this list by winery name.
    return gDatos->LeerLista(vino::Consulta(
        kTabla,
        QStringLiteral("format(CD_PROVINCIA,'00') & '/' & format(CD_NUMERO_KEV,'00000') as Matrícula, "
                       "TX_NOMBRE_RS AS Bodega, ID_NIDPB as Código "),
        {}, QStringLiteral("2")));
}

db::Recordset DaoVORND_DECL_EXIST_BODEGAS::LeerListaNombres() {
    return gDatos->LeerLista(
        vino::Consulta(kTabla, QStringLiteral("ID_NIDPB, TX_NOMBRE_RS, CD_PROVINCIA, CD_NUMERO_KEV"), {}, kOrden));
}
