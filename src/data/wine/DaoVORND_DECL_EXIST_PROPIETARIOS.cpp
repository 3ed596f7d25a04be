/*
 * Reads, writes, validates and lists owners in VORND_DECL_EXIST_PROPIETARIOS, keyed by tax
 * identifier. Leer loads the row into the table's field buffer, Leido copies it out, and the
 * province, municipality and legal-type descriptions are added from their own lookups. AlBuffer
 * fills the buffer for Insertar and Actualizar. The three role flags decide which lists an owner
 * appears in. Every list goes through Lista with one role filter and either the default or a short
 * column set.
 */
#include "DaoVORND_DECL_EXIST_PROPIETARIOS.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_EXIST_PROPIETARIOS");
const QString kOrden = QStringLiteral("VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF");
// "Propietarios" means producers or warehouse keepers: an owner who is only a supplier is left
// out, and an owner with no role appears in none of the lists.
const QString kPropietarios = QStringLiteral(" WHERE LG_PRODUCTOR = TRUE OR LG_ALMACENISTA = TRUE");
const QString kProveedores = QStringLiteral(" WHERE LG_PROVEEDOR = TRUE");
const QString kProductores = QStringLiteral(" WHERE LG_PRODUCTOR = TRUE");
// The search lists show the name first and sort by it; kNombres keeps the identifier first and
// sorts by kOrden.
const QString kBusqueda = QStringLiteral("TX_NOMBRE_RS AS Propietario, TX_CIFNIF AS CIFNIF");
const QString kNombres = QStringLiteral("TX_CIFNIF, TX_NOMBRE_RS");

QString Clave(const QString& nif) {
    // The identifier is quoted through vino::Txt; Leer, Actualizar and Borrar all select by this
    // clause.
    return QStringLiteral("TX_CIFNIF = ") + vino::Txt(nif);
}

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_EXIST_PROPIETARIOS Leido() {
    entVORND_DECL_EXIST_PROPIETARIOS e;
    e.fld_TX_CIFNIF = vino::Texto(kTabla, QStringLiteral("TX_CIFNIF"));
    e.fld_TX_NOMBRE_RS = vino::Texto(kTabla, QStringLiteral("TX_NOMBRE_RS"));
    vino::LeerDomicilio(kTabla, e);
    // A Null code reads as 0, which Leer takes as no description to look up.
    e.fld_CD_PROVINCIA = vino::Largo(kTabla, QStringLiteral("CD_PROVINCIA"), true);
    e.fld_CD_MUNICIPIO = vino::Largo(kTabla, QStringLiteral("CD_MUNICIPIO"), true);
    e.fld_ID_TIPOJURIDICO = vino::Texto(kTabla, QStringLiteral("ID_TIPOJURIDICO"));
    // An owner stored without its roles must still read (the printed owner block needs it): a
    // missing role is a role not held.
    e.fld_LG_PRODUCTOR = vino::Logico(kTabla, QStringLiteral("LG_PRODUCTOR"), true);
    e.fld_LG_ALMACENISTA = vino::Logico(kTabla, QStringLiteral("LG_ALMACENISTA"), true);
    e.fld_LG_PROVEEDOR = vino::Logico(kTabla, QStringLiteral("LG_PROVEEDOR"), true);
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    gDatos->campo(kTabla, QStringLiteral("TX_CIFNIF"), Valor(e.fld_TX_CIFNIF));
    gDatos->campo(kTabla, QStringLiteral("TX_NOMBRE_RS"), Valor(e.fld_TX_NOMBRE_RS));
    vino::DomicilioAlBuffer(kTabla, e);
    gDatos->campo(kTabla, QStringLiteral("CD_PROVINCIA"), Valor::largo(e.fld_CD_PROVINCIA));
    gDatos->campo(kTabla, QStringLiteral("CD_MUNICIPIO"), Valor::largo(e.fld_CD_MUNICIPIO));
    gDatos->campo(kTabla, QStringLiteral("ID_TIPOJURIDICO"), Valor(e.fld_ID_TIPOJURIDICO));
    gDatos->campo(kTabla, QStringLiteral("LG_PRODUCTOR"), Valor(e.fld_LG_PRODUCTOR));
    gDatos->campo(kTabla, QStringLiteral("LG_ALMACENISTA"), Valor(e.fld_LG_ALMACENISTA));
    gDatos->campo(kTabla, QStringLiteral("LG_PROVEEDOR"), Valor(e.fld_LG_PROVEEDOR));
}

} // namespace

std::optional<entVORND_DECL_EXIST_PROPIETARIOS> DaoVORND_DECL_EXIST_PROPIETARIOS::Leer(const QString& nif) {
    if (!gDatos->LeerFila(kTabla, Clave(nif)))
        return std::nullopt;
    entVORND_DECL_EXIST_PROPIETARIOS e = Leido();
    // With a zero code d_provincia_ keeps the entity's default. The municipality is looked up
    // whenever its own code is nonzero, using whatever province code was read.
    if (e.fld_CD_PROVINCIA != 0)
        e.d_provincia_ = vino::DescripcionProvincia(e.fld_CD_PROVINCIA);
    if (e.fld_CD_MUNICIPIO != 0)
        e.d_municipio_ = vino::DescripcionMunicipio(e.fld_CD_PROVINCIA, e.fld_CD_MUNICIPIO);
    // When no VORNP_NATU_JURIDICA row has the owner's legal type, d_tipojuridico_ keeps its
    // default and the owner is still returned.
    if (gDatos->LeerFila(QStringLiteral("VORNP_NATU_JURIDICA"),
                         QStringLiteral("ID_TIPOJURIDICO = ") + vino::Txt(e.fld_ID_TIPOJURIDICO)))
        e.d_tipojuridico_ =
            vino::Texto(QStringLiteral("VORNP_NATU_JURIDICA"), QStringLiteral("TX_DESCRIPCION"));
    return e;
}

bool DaoVORND_DECL_EXIST_PROPIETARIOS::Insertar(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    // No check for an existing identifier is made before Nuevo.
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_EXIST_PROPIETARIOS::Actualizar(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    // The row updated is the one whose identifier equals e's, so the identifier selects the row
    // and is never changed by Actualizar.
    return vino::Actualizar(kTabla, Clave(e.fld_TX_CIFNIF), [&] { AlBuffer(e); });
}

bool DaoVORND_DECL_EXIST_PROPIETARIOS::Borrar(const QString& nif) {
    return vino::Borrar(kTabla, Clave(nif), QStringLiteral("TX_CIFNIF"));
}

QString DaoVORND_DECL_EXIST_PROPIETARIOS::Validar(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    QString f;
    // Every check runs, so f collects all faults at once; an empty identifier fails here and also
    // goes through the algorithm check below.
    if (e.fld_TX_CIFNIF.trimmed().isEmpty())
        vino::Falta(f,
                    QStringLiteral("El campo TX_CIFNIF debe estar relleno. Debe introducir el TX_CIFNIF."));
    bool esEmpresa = false;
    if (!ComprobarNIFCIF(e.fld_TX_CIFNIF, esEmpresa, false, false))
        vino::Falta(f, QStringLiteral("El campo N.I.F./C.I.F. no cumple el algoritmo."));
    if (e.fld_TX_NOMBRE_RS.trimmed().isEmpty())
        vino::Falta(f, QStringLiteral(
                           "El campo TX_NOMBRE_RS con el Nombre o razón social no puede estar en blanco."));
    if (e.fld_CD_PROVINCIA <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir la provincia"));
    if (e.fld_CD_MUNICIPIO <= 0)
        vino::Falta(f, QStringLiteral("Debe introducir el municipio"));
    if (e.fld_ID_TIPOJURIDICO.trimmed().isEmpty())
        vino::Falta(f, QStringLiteral("Debe introducir el tipo jurídico"));
    // At least one role is required; any combination passes, a supplier alone included.
    if (!e.fld_LG_PRODUCTOR && !e.fld_LG_ALMACENISTA && !e.fld_LG_PROVEEDOR)
        vino::Falta(f, QStringLiteral(
                           "Debe seleccionar algún tipo, Propietario Productor o Propietario Almacenista o "
                           "Proveedor, o varios tipos."));
    return f;
}

int32_t DaoVORND_DECL_EXIST_PROPIETARIOS::GetNumDeclaracionesAsoc(const QString& nif) {
    if (nif.isEmpty())
        return 0;
    // Only stock declarations are counted; production declarations that name the owner are not
    // included.
    return vino::Contar(
        QStringLiteral("SELECT Count(1) AS NumeroDecls, VORND_DECL_EXISTENCIAS.TX_CIFNIF  From "
                       "VORND_DECL_EXISTENCIAS WHERE VORND_DECL_EXISTENCIAS.TX_CIFNIF = ") +
            vino::Txt(nif) + QStringLiteral(" GROUP BY VORND_DECL_EXISTENCIAS.TX_CIFNIF "),
        QStringLiteral("NumeroDecls"));
}

db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::Lista(const QString& columnas, const QString& filtro,
                                                      const QString& orden) {
    // An empty order falls back to kOrden, the tax identifier; columns and filter are passed to
    // vino::Consulta as given.
    return gDatos->LeerLista(vino::Consulta(kTabla, columnas, filtro, orden.isEmpty() ? kOrden : orden));
}

db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerLista() {
    return Lista({}, kPropietarios);
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaPropietarios() {
    return Lista({}, kPropietarios);
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaProveedores() {
    return Lista({}, kProveedores);
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaProductores() {
    return Lista({}, kProductores);
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaAlmacenistas() {
    return Lista({}, QStringLiteral(" WHERE LG_ALMACENISTA = TRUE"));
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaBusqueda() {
    // Name order, with the same role filter as LeerListaPropietarios.
    return Lista(kBusqueda, kPropietarios, QStringLiteral("TX_NOMBRE_RS"));
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaBusquedaProductores() {
    return Lista(kBusqueda, kProductores, QStringLiteral("TX_NOMBRE_RS"));
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaBusquedaProveedores() {
    return Lista(kBusqueda, kProveedores, QStringLiteral("TX_NOMBRE_RS"));
}

db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerNombresPropietarios() {
    // The short column set under the producers-or-warehouse-keepers filter, in identifier order.
    return Lista(kNombres, kPropietarios);
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerNombresProductores() {
    return Lista(kNombres, kProductores);
}
