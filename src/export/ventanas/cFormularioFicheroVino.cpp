/*
 * Serves both wine declaration windows, production and stock, from one class. tipo_ picks the DAO
 * and key column for the list, the file-name and generation routines, and the printed form. The
 * caller name is empty, so Abrir opens the window after only the database check, with no office
 * dialog.
 */
#include "export/ventanas/cFormularioFicheroVino.h"

#include "common/FuncionesFormularios.h"
#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "export/GeneraExistencias.h"
#include "export/GeneraProduccion.h"
#include "reports/vino/ImpresosVino.h"

// Each step is one section plus one for the file: 9 for production, 4 for stock.
cFormularioFichero::Textos cFormularioFicheroVino::TextosDe(Tipo tipo) {
    const bool produccion = tipo == Tipo::Produccion;
    return {.objeto = produccion ? QStringLiteral("frmGeneraProduccion") : QStringLiteral("frmGeneraExistencias"),
            .llamador = {},
            .titulo = QStringLiteral("Generación de fichero de declaración"),
            .etiqueta = produccion ? QStringLiteral("Seleccione la Declaración de Producción de Mosto y Vino")
                                   : QStringLiteral("Seleccione la Declaración de Existencias en Bodegas"),
            .sinSeleccion = QStringLiteral("Debe seleccionar una entrada de declaración"),
            // One step per section, one for the file itself.
            .pasos = produccion ? 9 : 4};
}

// Renames the list label to Label2, keeping the documented name for this window.
cFormularioFicheroVino::cFormularioFicheroVino(Tipo tipo, QWidget* parent)
    : cFormularioFichero(TextosDe(tipo), parent), tipo_(tipo) {
    NombrarEtiqueta(QStringLiteral("Label2"));
}

void cFormularioFicheroVino::Abrir(Tipo tipo, QWidget* parent) {
    if (!ComprobarBaseDatosAbierta()) return;
    cFormularioFicheroVino ventana(tipo, parent);
    ventana.Mostrar();
}

void cFormularioFicheroVino::AbrirExistencias(QWidget* parent) { Abrir(Tipo::Existencias, parent); }

void cFormularioFicheroVino::AbrirProduccion(QWidget* parent) { Abrir(Tipo::Produccion, parent); }

// Key 17 in winery 3 gives "17.-. Bodega 3 Propietario <CIF> Campaña <campaign>". The key sits
// before ".-." so ClaveSeleccionada can read it back.
QStringList cFormularioFicheroVino::Entradas() {
    const bool produccion = tipo_ == Tipo::Produccion;
    db::Recordset r = produccion ? DaoVORND_DECL_PRODUCCION().LeerListaPrincipal(-1, false, {})
                                 : DaoVORND_DECL_EXISTENCIAS().LeerListaPrincipal(-1, false, {});
    const QString clave = produccion ? QStringLiteral("ID_SECPRODUCCION") : QStringLiteral("ID_SECEXISTENCIAS");
    QStringList items;
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext())
        items << r[clave].str() + QStringLiteral(".-. Bodega ") + r[QStringLiteral("ID_NIDPB")].str() +
                     QStringLiteral(" Propietario ") + r[QStringLiteral("TX_CIFNIF")].str() +
                     QStringLiteral(" Campaña ") + r[QStringLiteral("NU_CAMP")].str();
    return items;
}

QString cFormularioFicheroVino::NombreFichero(double clave) {
    const int32_t id = ClaveEntera(clave);
    return tipo_ == Tipo::Produccion ? NombreFicheroProduccion(id) : NombreFicheroExistencias(id);
}

// avance is passed on so each written section moves the progress bar.
void cFormularioFicheroVino::Generar(double clave, const QString& carpeta, const AvisoAvance& avance) {
    const int32_t id = ClaveEntera(clave);
    if (tipo_ == Tipo::Produccion)
        GenerarFicheroProduccion(id, carpeta, avance);
    else
        GenerarFicheroExistencias(id, carpeta, avance);
}

// Stock prints from the key alone. Production first reads the declaration for its campaign and
// passes 0 when the declaration is not found.
void cFormularioFicheroVino::Terminar(double clave) {
    const int32_t id = ClaveEntera(clave);
    if (tipo_ == Tipo::Existencias) {
        MostrarExistencias(id, this);
        return;
    }
    const auto d = DaoVORND_DECL_PRODUCCION().Leer(id);
    MostrarProduccion(id, d ? d->fld_NU_CAMP : 0, this);
}
