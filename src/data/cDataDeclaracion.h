#pragma once

#include "platform/db/Recordset.h"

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
};

inline std::unique_ptr<cDataDeclaracion> gDataDeclaracion;

// Every column of a table but the row identifier, as a select list ("T.A, T.B, ...").
QString ColumnasDeTabla(const QString& tabla, const QString& prefijo = {});
