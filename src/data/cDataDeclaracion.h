#pragma once

#include "platform/db/Recordset.h"

namespace db {
class Connection;
}

#include <QString>
#include <memory>

// Queries of the industry file: the registration request and the declaration.
class cDataDeclaracion {
public:
    db::Recordset ObtenerIndustrias(double expediente);
    db::Recordset ObtenerSolicitud(double expediente);
    db::Recordset ObtenerRegistro(double registro);
    db::Recordset ObtenerIdRegistro();
    db::Recordset ObtenerTitulares(double expediente);
    db::Recordset ObtenerActividadesIndustria(double expediente);
    db::Recordset ObtenerCamarasSilos(double expediente);
    db::Recordset ObtenerPotencias(double expediente);
    db::Recordset ObtenerConsumoAnual(double expediente);
    db::Recordset ObtenerInstalacionesAgua(double expediente);
    db::Recordset ObtenerInstalaciones(double expediente);
    db::Recordset ObtenerVertidos(double expediente);
    db::Recordset ObtenerBalsas(double expediente);
    db::Recordset ObtenerDocumentosSolicitud(double expediente);
    db::Recordset ObtenerDocumentosSolicitudDesc(double expediente, int32_t documento);
    db::Recordset ObtenerSolicitudesTipos(double expediente);
    // `condicion` is SQL written by the program itself, never text typed by the user.
    db::Recordset ObtenerTiposProyecto(double expediente, const QString& condicion);
    db::Recordset ObtenerDeclarativas(double expediente);
    db::Recordset ObtenerDeclarativasSolicitud(double expediente, const QString& condicion);
    db::Recordset ObtenerInscripcion();
    db::Recordset ObtenerInscripcionesDisponibles();
    db::Recordset ObtenerDeclaracion(double expediente);
    bool ObtenerCodExpDecla(double expediente, int32_t& codigo);
    bool ModificarIndustriaRE(int numero, double expediente);
    bool ModificarIndustriaREaNulo(double expediente);
    bool ModificarIndustriaCodExpDecla(int32_t codigo, double expediente);
    bool ModificarRegistroSector(int32_t sector, double registro);

    bool EliminarIndustrias(double expediente);
    bool EliminarSolicitud(double expediente);
    bool EliminarSolicitudesTipo(double expediente);
    bool EliminarTitulares(double expediente);
    bool EliminarActividadesIndustria(double expediente);
    bool EliminarDocumentosSolicitud(double expediente);
    bool EliminarPotencias(double expediente);
    bool EliminarConsumosAnuales(double expediente);
    bool EliminarInstalacionesAgua(double expediente);
    bool EliminarCamaras(double expediente);
    bool EliminarDatosInstalaciones(double expediente);
    bool EliminarVertidos(double expediente);
    bool EliminarBalsas(double expediente);
    bool EliminarProdMarcaEnv(int32_t expediente);

    // Sections of the declaration's submission file, run on the file's own connection. Each takes
    // the key written into the rows and the key that selects them (a key of 0 selects every row);
    // values that come from the other file of the pair are read here first and carried as text.
    db::Recordset ObtenerRegistrosXML(double registroSolicitud, double registroDeclaracion, db::Connection& cx);
    db::Recordset ObtenerSolicitudesXML(double solicitud, double declaracion, db::Connection& cx);
    db::Recordset ObtenerSolicitudesTipoXML(double solicitud, db::Connection& cx);
    db::Recordset ObtenerIndustriasXML(double solicitud, double declaracion, db::Connection& cx);
    db::Recordset ObtenerTitularesXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerPotenciasXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerConsumosAnualesXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerInstalacionesAguaXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerVertidosXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerActividadesIndustriaXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerMateriasProductosXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerDatosInstalacionesXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerCamarasSiloXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerProductoMarcaEnvaseXML(double escrito, double seleccion, db::Connection& cx);
    db::Recordset ObtenerDeclarativasXML(double solicitud, db::Connection& cx);
    db::Recordset ObtenerDocumentosSolicitudXML(double solicitud, db::Connection& cx);
    db::Recordset ObtenerBalsasVertidosXML(double escrito, double seleccion, db::Connection& cx);
};

inline std::unique_ptr<cDataDeclaracion> gDataDeclaracion;

// Every column of a table but the row identifier, as a select list ("T.A, T.B, ...").
QString ColumnasDeTabla(const QString& tabla, const QString& prefijo = {});
