/*
 * Declares the look-ups that the register forms share, plus one update and three deletes on a
 * record. Each read returns a db::Recordset and each write returns a bool. Callers reach all of
 * them through one program-wide instance.
 */
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

// Lists and look-ups shared by every register form.
class cDataComun {
public:
    db::Recordset ObtenerActividades();
    db::Recordset ObtenerActividadesSubdivisiones(const QString& actividad);
    db::Recordset ObtenerMaterias();
    db::Recordset ObtenerTiposCamara();
    db::Recordset ObtenerTipoIndustria();
    db::Recordset ObtenerSectores(const QString& sector);
    db::Recordset ObtenerProvincia(int provincia, const QString& nombre, const QString& region);
    db::Recordset ObtenerMunicipios(int provincia, int municipio, const QString& nombre);
    db::Recordset ObtenerValoresDominio(const QString& dominio, int valor, const QString& codigo,
                                        const QString& descripcion);
    db::Recordset ObtenerSecciones();
    db::Recordset ObtenerDocumentos();
    // `condicion` is SQL written by the program itself, never text typed by the user.
    db::Recordset ObtenerDeclarativas(const QString& tipoAnexo, const QString& condicion);
    db::Recordset obtenerSeccionesAfectadasDeclarativas();
    db::Recordset ObtenerDeclarativasAnexoId();
    db::Recordset ObtenerIndustriasIdExpediente();
    db::Recordset ObtenerIndustriasSector(double expediente);
    db::Recordset ObtenerLugarFecha(const QString& expediente);
    bool ModificarLugarFecha(const QString& lugar, const QString& fecha, const QString& expediente);
    db::Recordset ObtenerMateriasProducto(double expediente, int tipo);
    db::Recordset ObtenerMateriasProductoSinDescrip(double expediente);
    bool EliminarMateriasProducto(double clave, bool comunicacion);
    bool EliminarDeclarativas(double clave, bool comunicacion);
    bool EliminarRegistro(double registro);
    db::Recordset ObtenerMatriculaEnvasador(double registro);
    db::Recordset ObtenerProductosEnv();
    db::Recordset ObtenerSubproductosEnv(int producto);
    db::Recordset ObtenerProductoEnv(double expediente);
    db::Recordset ObtenerProductoEnvDescripProd(double expediente, bool conMarca);
    db::Recordset ObtenerVersiones();
};

// This is a single instance shared by every translation unit through the inline variable. It holds
// nothing until some code assigns it, so any call through it needs that assignment first.
inline std::unique_ptr<cDataComun> gDataComun;
