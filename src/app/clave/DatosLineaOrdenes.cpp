/*
 * Opens the database a command works on and builds the shared data objects over it. The
 * constructor uses the server when CadenaServidor returns a string. Otherwise it uses the folder's
 * Vorn.mdb, first running the hook set with EstablecerPreparacionCarpeta when that file is
 * missing, and tries the password sources from FuentesClaveOrden. On success the connection goes
 * to CrearObjetosDatos, and for a file the password becomes this run's through
 * EstablecerClaveBaseDatos. The destructor releases the objects and clears that password.
 */
#include "app/clave/DatosLineaOrdenes.h"

#include "app/clave/ClaveUsuario.h"
#include "app/clave/Servidor.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>
#include <string>

namespace {

// Origin given with every ErrorPrograma this file builds.
const QString kOrigen = QStringLiteral("DatosLineaOrdenes");

// The hook lives in a function-local static, so every instance shares it; it stays empty until
// EstablecerPreparacionCarpeta sets one, and then the constructor skips preparation.
PreparacionCarpeta& preparacion() {
    static PreparacionCarpeta p;
    return p;
}

} // namespace

QString LeerLineaEntrada() {
    std::string linea;
    std::getline(std::cin, linea);
    // Drops a trailing carriage return, so a password piped with CRLF line ends, such as "abc\r",
    // becomes "abc"; an empty line or end of input gives an empty string.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return QString::fromUtf8(linea.data(), static_cast<qsizetype>(linea.size()));
}

PreparacionCarpeta EstablecerPreparacionCarpeta(PreparacionCarpeta nueva) {
    // Moves the current hook out before storing the new one, so the caller gets back the previous
    // hook and can put it back later.
    PreparacionCarpeta anterior = std::move(preparacion());
    preparacion() = std::move(nueva);
    return anterior;
}

std::optional<QString> RechazoClaveEnArgumento(const QString& argumento) {
    // Both the bare option and the "=" form are refused; any other argument, "--clave-stdin"
    // included, gives nullopt.
    if (argumento != QLatin1String("--clave") && !argumento.startsWith(QLatin1String("--clave=")))
        return std::nullopt;
    return QStringLiteral("La contraseña no se admite como argumento, porque la verían los demás usuarios del "
                          "equipo: use la variable de entorno VORN_CLAVE o la opción --clave-stdin.");
}

std::vector<FuenteClave> FuentesClaveOrden(const QString& ruta, const ClaveOrden& clave) {
    std::vector<FuenteClave> fuentes = FuentesClave(ruta);
    // The variable comes after the sources FuentesClave returns; an unset or empty variable gives
    // nullopt rather than an empty password.
    fuentes.push_back([] {
        const QString v = qEnvironmentVariable("VORN_CLAVE");
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    });
    if (clave.desdeEntrada) {
        // Shared by every copy of the lambda: the first call reads the line, and later calls, for
        // this file or others tried with the same sources, return the stored value, even an empty
        // one, without reading input again.
        auto leida = std::make_shared<std::optional<QString>>();
        // Copies the reader so the lambda does not depend on `clave` living on.
        const auto leer = clave.leerEntrada;
        fuentes.push_back([leida, leer] {
            if (!*leida) *leida = leer ? leer() : LeerLineaEntrada();
            return *leida;
        });
    }
    return fuentes;
}

QString AyudaOpcionesClave() {
    return QStringLiteral("  --clave-stdin            Lee la contraseña de la base de datos de la entrada.\n");
}

DatosLineaOrdenes::DatosLineaOrdenes(const QString& carpeta, const ClaveOrden& clave) {
    const QString dir = QFileInfo(carpeta).absoluteFilePath();
    // An office's server, when one is chosen, in place of the file.
    if (const QString cadena = CadenaServidor(); !cadena.isEmpty()) {
        conexion_ = AbrirServidor(cadena, clave);
        // The server path skips the folder checks and does not set the run's password.
        CrearObjetosDatos(conexion_, dir);
        return;
    }
    if (!QFileInfo(dir).isDir())
        throw ErrorPrograma(db::kInvalidPath, kOrigen,
                            QStringLiteral("La carpeta de la base de datos «%1» no existe.")
                                .arg(QDir::toNativeSeparators(dir)));
    QString ruta = RutaFichero(dir, QStringLiteral("Vorn.mdb"));
    // Preparation runs only when the file is missing and a hook is set; the path is computed again
    // afterwards because the hook may have created the file.
    if (!QFileInfo::exists(ruta) && preparacion()) {
        preparacion()(dir);
        ruta = RutaFichero(dir, QStringLiteral("Vorn.mdb"));
    }
    if (!QFileInfo::exists(ruta))
        throw ErrorPrograma(db::kFileNotFound, kOrigen,
                            QStringLiteral("No hay ninguna base de datos en «%1»: abra una vez el programa de "
                                           "escritorio (vorn), o indique la carpeta de Vorn.mdb con --base-datos.")
                                .arg(QDir::toNativeSeparators(dir)));
    try {
        AperturaConClave a = AbrirConClave(ruta, FuentesClaveOrden(ruta, clave));
        conexion_ = std::move(a.conexion);
        // The password that opened the file becomes this run's until the destructor resets it.
        EstablecerClaveBaseDatos(a.clave);
    } catch (const ErrorPrograma& e) {
        // Only a wrong password gets the command-line message; any other error propagates
        // unchanged.
        if (e.numero != db::kWrongPassword) throw;
        throw ErrorPrograma(e.numero, kOrigen,
                            QStringLiteral("La contraseña de la base de datos no es correcta o no se ha indicado. "
                                           "Guárdela en el llavero del escritorio desde el programa, o indíquela en "
                                           "la variable de entorno VORN_CLAVE o con la opción --clave-stdin."));
    }
    CrearObjetosDatos(conexion_, dir);
}

DatosLineaOrdenes::~DatosLineaOrdenes() {
    // conexion_ is released only after this body, so the connection is let go once both it and
    // gDatos drop their references.
    LiberarObjetosDatos();
    EstablecerClaveBaseDatos({});
}

void CrearObjetosDatos(std::shared_ptr<db::Connection> conexion, const QString& directorio) {
    // Each call replaces any earlier objects; gDatos receives the connection and folder before the
    // four services are created.
    gDatos = std::make_unique<cClaseDatosDAO>();
    gDatos->setConexion(std::move(conexion));
    gDatos->setDirectorio(directorio);
    gDataAnual = std::make_unique<cDataAnual>();
    gDataComun = std::make_unique<cDataComun>();
    gDataComunicaciones = std::make_unique<cDataComunicaciones>();
    gDataDeclaracion = std::make_unique<cDataDeclaracion>();
}

void LiberarObjetosDatos() {
    // The table access holds the connection too: it goes first, so the file really closes.
    gDatos.reset();
    gDataAnual.reset();
    gDataComun.reset();
    gDataComunicaciones.reset();
    gDataDeclaracion.reset();
}
