#include "app/BaseDatos.h"

#include "app/Globales.h"
#include "app/clave/ClaveUsuario.h"
#include "app/clave/CopiaSeguridad.h"
#include "app/clave/DatosLineaOrdenes.h"
#include "app/clave/frmPedirClave.h"
#include "app/frmRecuperarBD.h"
#include "app/frmUbicacionBD.h"
#include "app/clave/CopiasAutomaticas.h"
#include "common/MostrarMensaje.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/EngineErrors.h"
#include "platform/ui/UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString kNombreBD = QStringLiteral("Vorn.mdb");
const QString kOrigen = QStringLiteral("AbrirBaseDatos");

QString RutaBaseDatosAbierta() {
    if (!gBD) throw ErrorPrograma(91, kOrigen, QStringLiteral("No hay ninguna base de datos abierta."));
    return gBD->path();
}

// Closes the database for a whole-file operation and opens it again afterwards, whatever happens.
template <typename Operacion> auto SinBaseDatosAbierta(Operacion operacion) {
    const QString directorio = gRutaBD;
    CerrarBaseDatos();
    struct Reabrir {
        QString directorio;
        ~Reabrir() {
            try {
                AbrirBaseDatos(directorio);
            } catch (...) {
            }
        }
    } reabrir{directorio};
    return operacion();
}

// The connection of the start-up password check, waiting for AbrirBaseDatos.
struct ConexionInicio {
    QString ruta;
    std::unique_ptr<db::Connection> conexion;
};
ConexionInicio& conexionInicio() {
    static ConexionInicio c;
    return c;
}

// The start-up connection when it is to this very file; otherwise a new opening.
std::unique_ptr<db::Connection> AbrirOTomarInicio(const QString& ruta) {
    ConexionInicio& inicio = conexionInicio();
    std::unique_ptr<db::Connection> c = std::move(inicio.conexion);
    const bool mismo = c && !inicio.ruta.isEmpty() && QFileInfo(ruta).canonicalFilePath() == inicio.ruta;
    inicio = {};
    if (mismo) return c;
    c.reset();
    return AbrirConClaveUsuario(ruta);
}

} // namespace

bool EsBaseDatosDanada(long numero) {
    return numero == db::kCorrupt || numero == db::kUnrecognizedFormat || numero == db::kIoError;
}

void AbrirBaseDatos(const std::optional<QString>& directorio) {
    gRutaBD = directorio ? *directorio : DirectorioAplicacion();
    const QString ruta = RutaFichero(gRutaBD, kNombreBD);
    try {
        if (!QDir::setCurrent(gRutaBD)) throw db::engineError(db::kInvalidPath, gRutaBD, kOrigen);
        std::unique_ptr<db::Connection> cx = AbrirOTomarInicio(ruta);
        // A file whose pages were cut or overwritten opens, and fails on the first read of them.
        db::quickCheck(*cx);
        gBD = std::move(cx);
        CrearObjetosDatos(gBD, gRutaBD);
        return;
    } catch (const ErrorPrograma& e) {
        // The user could not give the password: there is nothing to show the main window over.
        if (e.numero == db::kWrongPassword) {
            gMostrarPrincipal = false;
            return;
        }
        ui::interaction().beep();
        if (EsBaseDatosDanada(e.numero)) {
            DescartarConexionInicio();
            // The window replaces the file (keeping the damaged one aside) or leaves it untouched.
            if (frmRecuperarBD::Recuperar(ruta, e.descripcion, QApplication::activeWindow())) AbrirBaseDatos(gRutaBD);
            else gMostrarPrincipal = false;
            return;
        }
        if (e.numero != db::kFileNotFound && e.numero != db::kInvalidPath) {
            // No permission, a file held by another program: the user is told which and why.
            MostrarMensaje(QStringLiteral("No se puede abrir la base de datos «%1». %2")
                               .arg(QDir::toNativeSeparators(ruta), e.descripcion));
            gMostrarPrincipal = false;
            return;
        }
    } catch (...) {
        ui::interaction().beep();
        gMostrarPrincipal = false;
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
    DescartarConexionInicio();
    LiberarObjetosDatos();
    gBD.reset();
}

QString DirectorioDeRuta(const QString& ruta) {
    const qsizetype corte = std::max(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/')));
    if (corte < 0) return {};
    // A file right under "/" lives in "/", not in the empty directory.
    if (corte == 0 && ruta.startsWith(QLatin1Char('/'))) return QStringLiteral("/");
    return ruta.left(corte);
}

namespace {

// Opens with the known passwords, then asks the user. `agotados` tells whether the user typed a
// wrong one every time (as against cancelling); `tecleada` whether the one that opened was typed.
AperturaConClave AbrirPreguntando(const QString& ruta, bool& agotados, bool& tecleada) {
    std::vector<FuenteClave> fuentes = FuentesClave(ruta);
    bool cancelada = false;
    int preguntas = 0;
    QString ultima;
    for (int intento = 1; intento <= kIntentosClave; ++intento)
        fuentes.push_back([&, intento]() -> std::optional<QString> {
            if (cancelada) return std::nullopt;
            ++preguntas;
            const std::optional<QString> clave =
                frmPedirClave::Pedir(ruta, intento, kIntentosClave, QApplication::activeWindow());
            cancelada = !clave;
            if (clave) ultima = *clave;
            return clave;
        });
    agotados = tecleada = false;
    try {
        AperturaConClave a = AbrirConClave(ruta, fuentes);
        tecleada = !ultima.isEmpty() && a.clave == ultima;
        return a;
    } catch (const ErrorPrograma& e) {
        agotados = e.numero == db::kWrongPassword && !cancelada && preguntas == kIntentosClave;
        throw;
    }
}

} // namespace

std::unique_ptr<db::Connection> AbrirConClaveUsuario(const QString& ruta) {
    bool agotados = false, tecleada = false;
    try {
        AperturaConClave a = AbrirPreguntando(ruta, agotados, tecleada);
        EstablecerClaveBaseDatos(a.clave);
        // A typed password is remembered, so the next start does not ask; without a keyring it
        // is asked again next time.
        if (tecleada) GuardarClaveLlavero(ruta, a.clave);
        return std::move(a.conexion);
    } catch (const ErrorPrograma&) {
        if (agotados)
            MostrarMensaje(QStringLiteral("La contraseña de la base de datos no es correcta. El programa se cerrará."));
        throw;
    }
}

bool ComprobarClaveInicio() {
    const QString ruta = RutaFichero(DirectorioAplicacion(), QStringLiteral("VORN.MDB"));
    if (!QFileInfo::exists(ruta)) return true;
    try {
        std::unique_ptr<db::Connection> c = AbrirConClaveUsuario(ruta);
        conexionInicio() = {QFileInfo(ruta).canonicalFilePath(), std::move(c)};
    } catch (const ErrorPrograma& e) {
        // Any other failure is for the upgrade and the opening to report, as always.
        if (e.numero == db::kWrongPassword) return false;
    }
    return true;
}

void DescartarConexionInicio() { conexionInicio() = {}; }

bool BaseDatosConClavePorDefecto() { return ClaveBaseDatos() == ClavePorDefecto(); }

void CambiarClaveBaseDatos(const QString& actual, const QString& nueva, bool& guardadaEnLlavero) {
    const QString ruta = RutaBaseDatosAbierta();
    const QString anterior = ClaveBaseDatos();
    if (!BaseDatosConClavePorDefecto() && actual != anterior)
        throw ErrorPrograma(db::kWrongPassword, kOrigen, QStringLiteral("La contraseña actual no es correcta."));
    if (nueva == anterior)
        throw ErrorPrograma(0, kOrigen, QStringLiteral("La contraseña nueva es igual a la actual."));
    SinBaseDatosAbierta([&] {
        try {
            db::changeKey(ruta, anterior, nueva);
        } catch (const ErrorPrograma& e) {
            throw ErrorPrograma(e.numero, kOrigen,
                                QStringLiteral("No se ha podido cambiar la contraseña (%1). La base de datos conserva "
                                               "la contraseña anterior.")
                                    .arg(e.descripcion));
        }
        EstablecerClaveBaseDatos(nueva);
        guardadaEnLlavero = GuardarClaveLlavero(ruta, nueva);
    });
}

QString CopiaSeguridadBaseDatos(const QString& carpeta) {
    // A connection of its own: the copy never waits on, or disturbs, the program's.
    auto cx = db::Connection::open(RutaBaseDatosAbierta(), ClaveBaseDatos());
    return HacerCopiaSeguridad(*cx, ClaveBaseDatos(), carpeta);
}

QString RestaurarBaseDatos(const QString& rutaCopia) {
    if (!gBD) {
        // Nothing open (a damaged file, a cancelled opening): the file of the database folder.
        const QString ruta = RutaFichero(gRutaBD.isEmpty() ? DirectorioAplicacion() : gRutaBD, kNombreBD);
        const RestauracionCopia r = RestaurarSinBaseDatosAbierta(rutaCopia, ruta, FuentesRecuperacion(rutaCopia, ruta),
                                                                 FuentesClave(ruta));
        EstablecerClaveBaseDatos(r.clave);
        AbrirBaseDatos(DirectorioDeRuta(ruta));
        return r.anterior;
    }
    const QString ruta = RutaBaseDatosAbierta();
    // The backup was taken with the password the file had then: the known ones, or the user's.
    QString claveCopia;
    bool agotados = false, tecleada = false;
    try {
        claveCopia = AbrirPreguntando(rutaCopia, agotados, tecleada).clave;
    } catch (const ErrorPrograma& e) {
        if (e.numero == db::kWrongPassword)
            throw ErrorPrograma(e.numero, kOrigen,
                                QStringLiteral("No se ha podido abrir la copia de seguridad: la contraseña no es "
                                               "correcta. No se ha cambiado nada."));
        throw ErrorPrograma(e.numero, kOrigen,
                            QStringLiteral("La copia de seguridad está dañada o no es una base de datos del programa "
                                           "(%1). No se ha cambiado nada.")
                                .arg(e.descripcion));
    }
    return SinBaseDatosAbierta([&] { return RestaurarCopiaSeguridad(rutaCopia, claveCopia, ruta, ClaveBaseDatos()); });
}

std::vector<FuenteClave> FuentesRecuperacion(const QString& rutaCopia, const QString& rutaBD) {
    // The working file's own password first (its keyring entry): backups are taken with it.
    std::vector<FuenteClave> fuentes = FuentesClave(rutaBD);
    for (FuenteClave& f : FuentesClave(rutaCopia)) fuentes.push_back(std::move(f));
    auto cancelada = std::make_shared<bool>(false);
    for (int intento = 1; intento <= kIntentosClave; ++intento)
        fuentes.push_back([rutaCopia, intento, cancelada]() -> std::optional<QString> {
            if (*cancelada) return std::nullopt;
            std::optional<QString> clave = frmPedirClave::Pedir(rutaCopia, intento, kIntentosClave, QApplication::activeWindow());
            *cancelada = !clave;
            return clave;
        });
    return fuentes;
}

std::optional<QDateTime> UltimaCopiaAutomatica() {
    const QList<CopiaEncontrada> copias = CopiasDeCarpeta(LeerAjustesCopias(DirectorioAplicacion()).carpeta);
    if (copias.isEmpty()) return std::nullopt;
    return copias.first().momento;
}

void CopiaAutomaticaInicio() {
    const AjustesCopiasAutomaticas ajustes = LeerAjustesCopias(DirectorioAplicacion());
    if (!ajustes.activas || !gBD) return;
    try {
        // A connection of its own, as any backup: the program's is left as it is.
        auto cx = db::Connection::open(gBD->path(), ClaveBaseDatos());
        HacerCopiaAutomatica(*cx, ClaveBaseDatos(), ajustes.carpeta);
    } catch (const ErrorPrograma& e) {
        MostrarMensaje(QStringLiteral("No se ha podido hacer la copia de seguridad automática de hoy en «%1». %2")
                           .arg(QDir::toNativeSeparators(ajustes.carpeta), e.descripcion));
    }
}
