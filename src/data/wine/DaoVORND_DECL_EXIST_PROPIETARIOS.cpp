#include "DaoVORND_DECL_EXIST_PROPIETARIOS.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/wine/AccesoTablaVino.h"

namespace {

const QString kTabla = QStringLiteral("VORND_DECL_EXIST_PROPIETARIOS");
const QString kOrden = QStringLiteral("VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF");
const QString kPropietarios = QStringLiteral(" WHERE LG_PRODUCTOR = TRUE OR LG_ALMACENISTA = TRUE");
const QString kProveedores = QStringLiteral(" WHERE LG_PROVEEDOR = TRUE");
const QString kProductores = QStringLiteral(" WHERE LG_PRODUCTOR = TRUE");
const QString kBusqueda = QStringLiteral("TX_NOMBRE_RS AS Propietario, TX_CIFNIF AS CIFNIF");
const QString kNombres = QStringLiteral("TX_CIFNIF, TX_NOMBRE_RS");

QString Clave(const QString& nif) {
    return QStringLiteral("TX_CIFNIF = ") + vino::Txt(nif);
}

// The buffered row of the table as an entity; Null fails except where read as 0.
entVORND_DECL_EXIST_PROPIETARIOS Leido() {
    entVORND_DECL_EXIST_PROPIETARIOS e;
    e.fld_TX_CIFNIF = vino::Texto(kTabla, QStringLiteral("TX_CIFNIF"));
    e.fld_TX_NOMBRE_RS = vino::Texto(kTabla, QStringLiteral("TX_NOMBRE_RS"));
    e.fld_TX_TVIA = vino::Texto(kTabla, QStringLiteral("TX_TVIA"));
    e.fld_TX_NVIAC = vino::Texto(kTabla, QStringLiteral("TX_NVIAC"));
    e.fld_TX_NUMER = vino::Texto(kTabla, QStringLiteral("TX_NUMER"));
    e.fld_TX_CNUMER = vino::Texto(kTabla, QStringLiteral("TX_CNUMER"));
    e.fld_TX_KMT = vino::Texto(kTabla, QStringLiteral("TX_KMT"));
    e.fld_TX_BLOQ = vino::Texto(kTabla, QStringLiteral("TX_BLOQ"));
    e.fld_TX_PORT = vino::Texto(kTabla, QStringLiteral("TX_PORT"));
    e.fld_TX_ESCA = vino::Texto(kTabla, QStringLiteral("TX_ESCA"));
    e.fld_TX_PLAN = vino::Texto(kTabla, QStringLiteral("TX_PLAN"));
    e.fld_TX_PUER = vino::Texto(kTabla, QStringLiteral("TX_PUER"));
    e.fld_CD_PROVINCIA = vino::Largo(kTabla, QStringLiteral("CD_PROVINCIA"), true);
    e.fld_CD_MUNICIPIO = vino::Largo(kTabla, QStringLiteral("CD_MUNICIPIO"), true);
    e.fld_NU_POSTAL = vino::Largo(kTabla, QStringLiteral("NU_POSTAL"), true);
    e.fld_TX_TELEFONO = vino::Texto(kTabla, QStringLiteral("TX_TELEFONO"));
    e.fld_ID_TIPOJURIDICO = vino::Texto(kTabla, QStringLiteral("ID_TIPOJURIDICO"));
    e.fld_LG_PRODUCTOR = vino::Logico(kTabla, QStringLiteral("LG_PRODUCTOR"));
    e.fld_LG_ALMACENISTA = vino::Logico(kTabla, QStringLiteral("LG_ALMACENISTA"));
    e.fld_LG_PROVEEDOR = vino::Logico(kTabla, QStringLiteral("LG_PROVEEDOR"));
    return e;
}

// Every column of the entity into the field buffer.
void AlBuffer(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    gDatos->campo(kTabla, QStringLiteral("TX_CIFNIF"), Valor(e.fld_TX_CIFNIF));
    gDatos->campo(kTabla, QStringLiteral("TX_NOMBRE_RS"), Valor(e.fld_TX_NOMBRE_RS));
    gDatos->campo(kTabla, QStringLiteral("TX_TVIA"), Valor(e.fld_TX_TVIA));
    gDatos->campo(kTabla, QStringLiteral("TX_NVIAC"), Valor(e.fld_TX_NVIAC));
    gDatos->campo(kTabla, QStringLiteral("TX_NUMER"), Valor(e.fld_TX_NUMER));
    gDatos->campo(kTabla, QStringLiteral("TX_CNUMER"), Valor(e.fld_TX_CNUMER));
    gDatos->campo(kTabla, QStringLiteral("TX_KMT"), Valor(e.fld_TX_KMT));
    gDatos->campo(kTabla, QStringLiteral("TX_BLOQ"), Valor(e.fld_TX_BLOQ));
    gDatos->campo(kTabla, QStringLiteral("TX_PORT"), Valor(e.fld_TX_PORT));
    gDatos->campo(kTabla, QStringLiteral("TX_ESCA"), Valor(e.fld_TX_ESCA));
    gDatos->campo(kTabla, QStringLiteral("TX_PLAN"), Valor(e.fld_TX_PLAN));
    gDatos->campo(kTabla, QStringLiteral("TX_PUER"), Valor(e.fld_TX_PUER));
    gDatos->campo(kTabla, QStringLiteral("CD_PROVINCIA"), Valor::largo(e.fld_CD_PROVINCIA));
    gDatos->campo(kTabla, QStringLiteral("CD_MUNICIPIO"), Valor::largo(e.fld_CD_MUNICIPIO));
    gDatos->campo(kTabla, QStringLiteral("NU_POSTAL"), Valor::largo(e.fld_NU_POSTAL));
    gDatos->campo(kTabla, QStringLiteral("TX_TELEFONO"), Valor(e.fld_TX_TELEFONO));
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
    if (e.fld_CD_PROVINCIA != 0 &&
        gDatos->LeerFila(QStringLiteral("LOVA_PROVINCIAS"),
                         QStringLiteral("C_PROVINCIA = ") + vino::Num(e.fld_CD_PROVINCIA)))
        e.d_provincia_ = vino::Texto(QStringLiteral("LOVA_PROVINCIAS"), QStringLiteral("D_PROVINCIA"));
    if (e.fld_CD_MUNICIPIO != 0 &&
        gDatos->LeerFila(QStringLiteral("LOVA_MUNICIPIOS"),
                         QStringLiteral("C_PROVINCIA = ") + vino::Num(e.fld_CD_PROVINCIA) +
                             QStringLiteral(" AND C_MUNICIPIO = ") + vino::Num(e.fld_CD_MUNICIPIO)))
        e.d_municipio_ = vino::Texto(QStringLiteral("LOVA_MUNICIPIOS"), QStringLiteral("D_MUNICIPIO"));
    if (gDatos->LeerFila(QStringLiteral("VORNP_NATU_JURIDICA"),
                         QStringLiteral("ID_TIPOJURIDICO = ") + vino::Txt(e.fld_ID_TIPOJURIDICO)))
        e.d_tipojuridico_ =
            vino::Texto(QStringLiteral("VORNP_NATU_JURIDICA"), QStringLiteral("TX_DESCRIPCION"));
    return e;
}

bool DaoVORND_DECL_EXIST_PROPIETARIOS::Insertar(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    AlBuffer(e);
    return gDatos->Nuevo(kTabla, true);
}

bool DaoVORND_DECL_EXIST_PROPIETARIOS::Actualizar(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    if (!gDatos->LeerFila(kTabla, Clave(e.fld_TX_CIFNIF)))
        return false;
    AlBuffer(e);
    return gDatos->ActualizarRegistro(kTabla, Clave(e.fld_TX_CIFNIF), false);
}

bool DaoVORND_DECL_EXIST_PROPIETARIOS::Borrar(const QString& nif) {
    if (!gDatos->LeerFila(kTabla, Clave(nif)))
        return false;
    return gDatos->Borrar(kTabla, QStringLiteral("TX_CIFNIF"), true);
}

QString DaoVORND_DECL_EXIST_PROPIETARIOS::Validar(const entVORND_DECL_EXIST_PROPIETARIOS& e) {
    QString f;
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
    if (!e.fld_LG_PRODUCTOR && !e.fld_LG_ALMACENISTA && !e.fld_LG_PROVEEDOR)
        vino::Falta(f, QStringLiteral(
                           "Debe seleccionar algún tipo, Propietario Productor o Propietario Almacenista o "
                           "Proveedor, o varios tipos."));
    return f;
}

int32_t DaoVORND_DECL_EXIST_PROPIETARIOS::GetNumDeclaracionesAsoc(const QString& nif) {
    if (nif.isEmpty())
        return 0;
    return vino::Contar(
        QStringLiteral("SELECT Count(1) AS NumeroDecls, VORND_DECL_EXISTENCIAS.TX_CIFNIF  From "
                       "VORND_DECL_EXISTENCIAS WHERE VORND_DECL_EXISTENCIAS.TX_CIFNIF = ") +
            vino::Txt(nif) + QStringLiteral(" GROUP BY VORND_DECL_EXISTENCIAS.TX_CIFNIF "),
        QStringLiteral("NumeroDecls"));
}

db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::Lista(const QString& columnas, const QString& filtro,
                                                      const QString& orden) {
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
    return Lista(kBusqueda, kPropietarios, QStringLiteral("TX_NOMBRE_RS"));
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaBusquedaProductores() {
    return Lista(kBusqueda, kProductores, QStringLiteral("TX_NOMBRE_RS"));
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerListaBusquedaProveedores() {
    return Lista(kBusqueda, kProveedores, QStringLiteral("TX_NOMBRE_RS"));
}

db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerNombresPropietarios() {
    return Lista(kNombres, kPropietarios);
}
db::Recordset DaoVORND_DECL_EXIST_PROPIETARIOS::LeerNombresProductores() {
    return Lista(kNombres, kProductores);
}
