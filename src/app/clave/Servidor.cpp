/*
 * Manages the PostgreSQL server a command can use instead of the file: choosing its connection
 * string, opening it with a password, and the "vorn servidor" command that creates, migrates or
 * imports into its schema. EjecutarServidor parses with leer. For importar it opens both the file
 * and the server; otherwise it opens the server with AbrirServidor. crear and importar both go
 * through copiarYComprobar, which migrates the schema, copies, then compares. migrar records
 * applied versions in VORN_VERSION_ESQUEMA, so a migration is not applied twice. Argument errors
 * return 2 with the usage text, ErrorPrograma returns 1, and success returns 0.
 */
#include "app/clave/Servidor.h"

#include "app/clave/ClaveUsuario.h"
#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/ServerCopy.h"
#include "platform/db/ServerFunctions.h"
#include "platform/db/ServerLink.h"

#include <QFileInfo>
#include <QSettings>
#include <QTextStream>


namespace {

const QString kOrigen = QStringLiteral("Servidor");

// With --clave-stdin a line of input is read on each call and takes precedence over the variable;
// otherwise the variable is returned, empty when unset.
QString claveDe(const char* variable, const ClaveOrden& clave) {
    if (clave.desdeEntrada) return clave.leerEntrada ? clave.leerEntrada() : LeerLineaEntrada();
    return qEnvironmentVariable(variable);
}

// Versioned changes of the server schema, applied once each, in order, by "vorn servidor migrar"
// (never by a desk at start-up). Each is safe to run on a schema that already has it.
struct Migracion {
    // Entries at or below the highest recorded version are skipped, so a new change needs a new,
    // higher number.
    int version;
    const char* descripcion;
    QString (*guion)();
};
const Migracion kMigraciones[] = {
    {1, "funciones del dialecto, orden español y contadores de claves", db::serverFunctionsScript},
};

// Applies the pending migrations under the schema's advisory lock, in one transaction.
int migrar(db::Connection& cx, QTextStream& salida) {
    // The lock, the version table, every script and its version row all sit in this one
    // transaction, and the commit is reached only after every script has run.
    db::Transaction t(cx);
    // Transaction-level advisory lock: a second migrar on the same database waits here until this
    // transaction ends, so two runs do not both apply the same version.
    cx.executeServer("SELECT pg_advisory_xact_lock(7202)");
    cx.executeServerScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"VORN_VERSION_ESQUEMA\" (\"VERSION\" integer PRIMARY KEY, "
        "\"FECHA\" timestamp(0) NOT NULL DEFAULT localtimestamp(0))"));
    // coalesce gives 0 on an empty table, so a new schema applies every migration.
    const int actual =
        cx.queryServer("SELECT coalesce(max(\"VERSION\"), 0) FROM \"VORN_VERSION_ESQUEMA\"").at(0, 0).toInt32();
    int aplicadas = 0;
    for (const Migracion& m : kMigraciones) {
        if (m.version <= actual) continue;
        cx.executeServerScript(m.guion());
        cx.executeServer("INSERT INTO \"VORN_VERSION_ESQUEMA\" (\"VERSION\") VALUES ($1)", {Valor(m.version)});
        salida << QStringLiteral("Aplicada la versión %1: %2.").arg(m.version).arg(QString::fromUtf8(m.descripcion))
               << Qt::endl;
        ++aplicadas;
    }
    t.commit();
    // Checked after the commit, so the warning never holds back the migration; it tests that the
    // database uses the ICU provider with a Spanish locale.
    const db::Recordset orden = cx.queryServer(
        "SELECT datlocprovider = 'i' AND daticulocale LIKE 'es%' FROM pg_database WHERE datname = current_database()");
    // No row means no warning.
    if (orden.RecordCount() && !orden.at(0, 0).toBool())
        salida << QStringLiteral("Aviso: la base de datos del servidor no tiene el orden español de ICU; las listas "
                                 "calculadas no se ordenarán como en el fichero. Créela con --locale-provider=icu "
                                 "--icu-locale=es.")
               << Qt::endl;
    if (!aplicadas) salida << QStringLiteral("El esquema del servidor ya está al día (versión %1).").arg(actual) << Qt::endl;
    return aplicadas;
}

// Copies a file database onto the server and checks the copy: counts and a dump of both.
void copiarYComprobar(db::Connection& fichero, db::Connection& servidor, QTextStream& salida) {
    // Brings the server schema up to date before copying into it.
    migrar(servidor, salida);
    db::copyFileToServer(fichero, servidor);
    std::vector<db::TableCopy> cuentas;
    // Any difference aborts the copy with every difference listed, one per line; the counts below
    // are printed only when the copy matches.
    const QStringList diferencias = db::compareFileWithServer(fichero, servidor, &cuentas);
    if (!diferencias.isEmpty())
        throw ErrorPrograma(db::kGeneric, kOrigen,
                            QStringLiteral("La copia en el servidor no es igual al fichero:\n") +
                                diferencias.join(QLatin1Char('\n')));
    qint64 filas = 0;
    for (const db::TableCopy& c : cuentas) {
        // One tab-separated line per table with its server row count; for example, tables of 3 and
        // 5 rows end with "2 tablas y 8 filas".
        salida << c.table << '\t' << c.serverRows << Qt::endl;
        filas += c.serverRows;
    }
    salida << QStringLiteral("Comprobado: %1 tablas y %2 filas, iguales en el fichero y en el servidor.")
                  .arg(cuentas.size())
                  .arg(filas)
           << Qt::endl;
}

struct Peticion {
    QString accion, fichero, cadena;
    ClaveOrden clave;
};

struct ErrorArgumentos {
    QString mensaje;
};

// Index 2 skips the program and "servidor"; the first plain word is the action, the second is the
// file (only for importar), and any further word is refused.
Peticion leer(const QStringList& argumentos) {
    Peticion p;
    for (qsizetype i = 2; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (const auto rechazo = RechazoClaveEnArgumento(a)) throw ErrorArgumentos{*rechazo};
        if (a == QLatin1String(kOpcionServidor)) {
            if (i + 1 >= argumentos.size()) throw ErrorArgumentos{QStringLiteral("Falta la cadena de --servidor.")};
            p.cadena = argumentos[++i];
        } else if (a.startsWith(QLatin1String(kOpcionServidor) + QLatin1Char('='))) {
            p.cadena = a.mid(int(qstrlen(kOpcionServidor)) + 1);
        } else if (a == QLatin1String(kOpcionClaveStdin)) {
            p.clave.desdeEntrada = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            throw ErrorArgumentos{QStringLiteral("Opción desconocida: «%1».").arg(a)};
        } else if (p.accion.isEmpty()) {
            p.accion = a;
        } else if (p.accion == QLatin1String("importar") && p.fichero.isEmpty()) {
            p.fichero = a;
        } else {
            throw ErrorArgumentos{QStringLiteral("Sobra el argumento «%1».").arg(a)};
        }
    }
    if (p.accion != QLatin1String("crear") && p.accion != QLatin1String("migrar") &&
        p.accion != QLatin1String("importar"))
        throw ErrorArgumentos{p.accion.isEmpty() ? QStringLiteral("Falta la acción: crear, migrar o importar.")
                                                 : QStringLiteral("Acción desconocida: «%1».").arg(p.accion)};
    if (p.accion == QLatin1String("importar") && p.fichero.isEmpty())
        throw ErrorArgumentos{QStringLiteral("Falta el fichero de base de datos que se importa.")};
    // An explicit string wins; otherwise the variable is used, then the stored setting, and an
    // empty result after all three is an argument error.
    p.cadena = CadenaServidor(p.cadena);
    if (p.cadena.isEmpty())
        throw ErrorArgumentos{QStringLiteral("Falta el servidor: indique --servidor CADENA o la variable VORN_SERVIDOR.")};
    return p;
}

} // namespace

// The order is the option, then VORN_SERVIDOR, then the user's BaseDatos/Servidor setting; an
// empty result means the file is used.
QString CadenaServidor(const QString& opcion) {
    if (!opcion.isEmpty()) return opcion;
    const QString variable = qEnvironmentVariable("VORN_SERVIDOR");
    if (!variable.isEmpty()) return variable;
    const QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tesmora"), QStringLiteral("Vorn"));
    return s.value(QStringLiteral("BaseDatos/Servidor")).toString();
}

std::shared_ptr<db::Connection> AbrirServidor(const QString& cadena, const ClaveOrden& clave) {
    try {
        // The password comes from --clave-stdin or VORN_CLAVE, read once for this call.
        return db::Connection::openServer(cadena, claveDe("VORN_CLAVE", clave));
    } catch (const ErrorPrograma& e) {
        // Only a wrong password gets the message naming the sources; any other error propagates
        // unchanged.
        if (e.numero != db::kWrongPassword) throw;
        throw ErrorPrograma(e.numero, kOrigen,
                            QStringLiteral("La contraseña del servidor no es correcta o no se ha indicado: indíquela "
                                           "en la variable de entorno VORN_CLAVE o con la opción --clave-stdin."));
    }
}

QString AvisoCopiaServidor(const QString& cadena) {
    QString c = cadena;
    // Each single quote becomes '\'' so the string can sit inside the single-quoted shell
    // argument; for example, a'b becomes a'\''b.
    c.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QStringLiteral("La base de datos está en un servidor: su copia de seguridad la hace el propio servidor. "
                          "Ejecute, con un usuario que pueda leer todo el esquema:\n  pg_dump --format=custom "
                          "--file=vorn.dump '%1'")
        .arg(c);
}

QString UsoServidor() {
    return QStringLiteral(
        "Uso: vorn servidor TIPO [FICHERO] [--servidor CADENA] [--clave-stdin]\n"
        "\n"
        "Prepara el servidor PostgreSQL de una oficina, donde varios puestos trabajan\n"
        "a la vez.\n"
        "\n"
        "TIPO    crear, migrar o importar.\n"
        "        crear hace el esquema con los datos maestros de la instalación\n"
        "        (VORN_NEW.MDB); migrar aplica una vez los cambios de versión pendientes;\n"
        "        importar lleva al servidor la base de datos FICHERO de un puesto, todas\n"
        "        sus tablas y filas, y lo comprueba contando y comparando su contenido.\n"
        "\n"
        "Opciones:\n"
        "  --servidor CADENA        Conexión sin contraseña; si falta, VORN_SERVIDOR.\n"
        "  --clave-stdin            Lee la contraseña del servidor de la entrada.\n"
        "  -h, --help               Muestra esta ayuda y termina.\n"
        "\n"
        "Un servidor que no está en este equipo exige sslmode=require o más. La\n"
        "contraseña del servidor se lee de VORN_CLAVE o, con --clave-stdin, de la\n"
        "entrada; al importar, la del fichero se busca como en las demás órdenes y la\n"
        "del servidor en VORN_CLAVE_SERVIDOR.\n");
}

int EjecutarServidor(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                     QTextStream& errores) {
    Peticion p;
    try {
        p = leer(argumentos);
    } catch (const ErrorArgumentos& e) {
        errores << e.mensaje << Qt::endl << UsoServidor() << Qt::flush;
        return 2;
    }
    try {
        // importar opens the file with the usual sources plus VORN_CLAVE and, with --clave-stdin,
        // standard input; the server password then comes only from VORN_CLAVE_SERVIDOR, so the two
        // passwords can differ.
        if (p.accion == QLatin1String("importar")) {
            const QString ruta = QFileInfo(p.fichero).absoluteFilePath();
            std::vector<FuenteClave> fuentes = FuentesClave(ruta);
            fuentes.push_back([] {
                const QString v = qEnvironmentVariable("VORN_CLAVE");
                return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
            });
            if (p.clave.desdeEntrada) fuentes.push_back([&p] { return std::optional<QString>(claveDe("", p.clave)); });
            AperturaConClave fichero = AbrirConClave(ruta, fuentes);
            auto servidor = db::Connection::openServer(p.cadena, qEnvironmentVariable("VORN_CLAVE_SERVIDOR"));
            copiarYComprobar(*fichero.conexion, *servidor, salida);
            return 0;
        }
        // crear and migrar take the server password from --clave-stdin or VORN_CLAVE.
        auto servidor = AbrirServidor(p.cadena, p.clave);
        if (p.accion == QLatin1String("migrar")) {
            migrar(*servidor, salida);
            return 0;
        }
        // crear copies the installation's VORN_NEW.MDB, opened with the default password, into the
        // server.
        const QString diseno = RutaFichero(carpetaAplicacion, QStringLiteral("VORN_NEW.MDB"));
        auto instalacion = db::Connection::open(diseno, ClavePorDefecto());
        copiarYComprobar(*instalacion, *servidor, salida);
        return 0;
    } catch (const ErrorPrograma& e) {
        errores << e.descripcion << Qt::endl;
    }
    return 1;
}
