#include "app/BaseDatos.h"

#include "app/Globales.h"
#include "app/frmUbicacionBD.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/EngineErrors.h"
#include "platform/ui/UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

const QString kNombreBD = QStringLiteral("Vorn.mdb");
const QString kOrigen = QStringLiteral("AbrirBaseDatos");

void CrearObjetosDatos() {
    gDatos = std::make_unique<cClaseDatosDAO>();
    gDatos->setConexion(gBD);
    gDatos->setDirectorio(gRutaBD);
    gDataAnual = std::make_unique<cDataAnual>();
    gDataComun = std::make_unique<cDataComun>();
    gDataComunicaciones = std::make_unique<cDataComunicaciones>();
    gDataDeclaracion = std::make_unique<cDataDeclaracion>();
}

} // namespace

void AbrirBaseDatos(const std::optional<QString>& directorio) {
    gRutaBD = directorio ? *directorio : DirectorioAplicacion();
    try {
        if (!QDir::setCurrent(gRutaBD)) throw db::engineError(db::kInvalidPath, gRutaBD, kOrigen);
        gBD = db::Connection::open(RutaFichero(gRutaBD, kNombreBD), ClaveBaseDatos());
        CrearObjetosDatos();
        return;
    } catch (const ErrorPrograma& e) {
        ui::interaction().beep();
        if (e.numero != db::kFileNotFound && e.numero != db::kInvalidPath) return;
    } catch (...) {
        ui::interaction().beep();
        return;
    }

    // The dialog opens the database itself (through this routine) with the directory it is given.
    QPointer<frmUbicacionBD> dialogo = new frmUbicacionBD(QApplication::activeWindow());
    dialogo->exec();
    delete dialogo.data();
    gDatos = std::make_unique<cClaseDatosDAO>();
    gDatos->setConexion(gBD);
    gDatos->setDirectorio(gRutaBD);
}

void CerrarBaseDatos() {
    // The table access holds the connection too: it goes first, so the file really closes here.
    gDatos.reset();
    gBD.reset();
    gDataAnual.reset();
    gDataComun.reset();
    gDataComunicaciones.reset();
    gDataDeclaracion.reset();
}

QString DirectorioDeRuta(const QString& ruta) {
    const qsizetype corte = std::max(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/')));
    if (corte < 0) return {};
    // A file right under "/" lives in "/", not in the empty directory.
    if (corte == 0 && ruta.startsWith(QLatin1Char('/'))) return QStringLiteral("/");
    return ruta.left(corte);
}
