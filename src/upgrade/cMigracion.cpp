/*
 * Moves the application onto the database shipped with a new installation, using the marker file
 * VERSION.TXT. A marker that is non-empty and does not start with a line break means an update is
 * pending, and emptying it marks the update done. EjecutarMigracion chooses a path: a plain copy
 * when no working database exists, a fresh database when the user drops old data, or a copy into
 * VORN_TMP.MDB that receives every table of the old database. In every path the finished file
 * replaces VORN.MDB in one step. During the copy, `tablaEnCarga_` and `errorPreparado_` record
 * where a failure happened, so the final message can name it.
 */
#include "cMigracion.h"

#include "common/MostrarMensaje.h"
#include "app/frmTrabajando.h"
#include "data/Configuracion.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"
#include "platform/ui/UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <filesystem>
#include <system_error>

namespace {

const QString kTitulo = QStringLiteral("KEV");
const QString kOrigen = QStringLiteral("cMigracion");
const QString kErrorInstalacion = QStringLiteral("Se ha detectado un posible error en la instalación de la aplicación.");

struct PasoCopia {
    const char* tablaEnCarga;
    const char* tabla;
    // The bar value reached after this table; EjecutarMigracion sets the range to 0 to 200 and
    // reaches 200 when done.
    int barra;
};

// The user's tables, in the order they are carried over, and the bar value after each.
const PasoCopia kPasos[] = {
    {"comunicaciones", "VORND_COMUNICACIONES", 6},
    {"materias y productos de la comunicación", "VORND_MAT_PROD_COMUNICADO", 12},
    {"registros", "VORN_REGISTROS", 18},
    {"solicitudes", "VORN_SOLICITUDES", 24},
    {"tipos de solicitudes", "VORN_SOLICITUDES_TIPO", 30},
    {"industrias", "VORN_INDUSTRIAS", 36},
    {"actividades", "VORN_ACTIVIDADES_INDUSTRIA", 42},
    {"declarativas", "VORNR_DECLARATIVAS_ANEXO", 48},
    {"documentos", "VORN_DOCUMENTOS_SOLICITUD", 54},
    {"titulares", "VORN_TITULARES", 60},
    {"potencias", "VORN_POTENCIAS", 66},
    {"consumos anuales", "VORN_CONSUMOS_ANUALES", 72},
    {"instalaciones de agua", "VORN_INSTALACIONES_AGUA", 78},
    {"cámaras", "VORN_CAMARAS_SILO", 84},
    {"materias y productos", "VORN_MATERIAS_PRODUCTO", 90},
    {"datos de instalaciones", "VORN_DATOS_INSTALACIONES", 96},
    {"vertidos residuales", "VORN_VERTIDOS_RESIDUALES", 112},
    {"balsas de vertidos", "VORND_BALSAS_VERTIDOS", 118},
    {"productos y marcas de envasadores", "VORND_PROD_MARCA_ENV", 124},
    {"Propietarios", "VORND_DECL_EXIST_PROPIETARIOS", 130},
    {"Bodegas", "VORND_DECL_EXIST_BODEGAS", 136},
    {"Declaraciones de Existencias", "VORND_DECL_EXISTENCIAS", 142},
    {"Productos pertenecientes a declaraciones de existencias", "VORNR_DECL_EXIST_PRODUCTOS", 148},
    {"Justificantes", "VORND_DECL_PROD_3B", 154},
    {"Declaración de Producción", "VORND_DECL_PRODUCCION", 160},
    {"Detalle de la Declaración de Producción", "VORNR_DECL_PROD_PRODUCTOS", 166},
    {"Anexo IIIA", "VORND_DECL_PROD_3A", 172},
    {"DetalleAnexo IIIA", "VORND_DECL_PROD_3A_DETALLE", 190},
};

// Double quotes are doubled inside the quoted name: a"b becomes "a""b".
QString citar(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString textoVersion(db::Connection& cx, const QString& esquema) {
    db::Recordset r = cx.queryNative(
        ("SELECT TX_VERSION FROM " + esquema + ".VORN_VERSIONES ORDER BY FH_VERSION DESC").toStdString());
    // Rows are ordered newest first, so the first row is the current version; an empty table gives
    // "0", which LeerVersion reads as 0.0.
    return r.RecordCount() == 0 ? QStringLiteral("0") : r.at(0, 0).str();
}

// Column names of a table, and the kind (DAO type) of each.
QList<QPair<QString, int>> columnas(db::Connection& cx, const QString& esquema, const QString& tabla) {
    db::Recordset r = cx.queryNative(("PRAGMA " + esquema + ".table_info(" + citar(tabla) + ")").toStdString());
    QList<QPair<QString, int>> out;
    for (int i = 0; i < r.RecordCount(); ++i) {
        const int tipo = db::daoTypeFromDeclared(r.at(i, 2).str());
        // A declared type that daoTypeFromDeclared maps to 0 is treated as text.
        out.append({r.at(i, 1).str(), tipo ? tipo : db::dbText});
    }
    // A missing table yields no rows, so an empty list is reported as table not found.
    if (out.isEmpty()) throw db::engineError(db::kTableNotFound, tabla, kOrigen);
    return out;
}

bool esTexto(int tipo) { return tipo == db::dbText || tipo == db::dbMemo; }

} // namespace

int cMigracion::Version::comparacion() const {
    // The digits are joined, not weighed: 3.4 gives "34", so 34, and 3.5 gives 35, which is what
    // the <= 34 / >= 35 test in copiarDatos compares.
    return (QString::number(mayor) + QString::number(menor)).toInt();
}

// A leading "v" and spaces are ignored and a missing minor part is 0. For example, " v3.5 " gives
// 3 and 5, "4" gives 4 and 0, and non-numeric pieces read as 0 through toShort.
cMigracion::Version cMigracion::LeerVersion(const QString& texto) {
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) t.remove(0, 1);
    const QStringList piezas = t.split(QLatin1Char('.'));
    Version v;
    v.mayor = piezas.value(0).trimmed().toShort();
    v.menor = piezas.size() > 1 ? piezas[1].trimmed().toShort() : 0;
    return v;
}

cMigracion::cMigracion(QString directorioAplicacion) : dir_(std::move(directorioAplicacion)) {}
cMigracion::~cMigracion() = default;

QString cMigracion::ruta(const QString& nombre) const { return RutaFichero(dir_, nombre); }

void cMigracion::copiarFichero(const QString& origen, const QString& destino) const {
    // Copied beside the target and renamed into place, so the target is never half-written.
    const QString parcial = destino + QStringLiteral(".part");
    // The copy is the user's alone from its first byte, whatever the installed file's mode.
    QFile::remove(parcial);
    try {
        db::copyPrivateFile(origen, parcial);
        db::replaceFile(parcial, destino);
    } catch (const ErrorPrograma& e) {
        // The partial file is removed on failure, so a later attempt starts from nothing, and the
        // error is rethrown with both paths.
        QFile::remove(parcial);
        throw ErrorPrograma(75, kOrigen,
                            QStringLiteral("No se puede copiar ") + origen + QStringLiteral(" en ") + destino +
                                QStringLiteral(". ") + e.descripcion);
    }
}

// Keeps the working database as "VORN_OLD.MDB" and puts `nueva` in its place. The working
// database is replaced in one step: whatever fails, a usable "VORN.MDB" remains.
void cMigracion::reemplazarBaseDatos(const QString& nueva) const {
    const QString actual = ruta(QStringLiteral("VORN.MDB"));
    // The old database is copied, not moved, so VORN.MDB exists until the single replace below.
    if (QFileInfo::exists(actual)) copiarFichero(actual, ruta(QStringLiteral("VORN_OLD.MDB")));
    // The new file is made private before it takes the working database's name.
    db::makePrivate(nueva);
    try {
        db::replaceFile(nueva, actual);
    } catch (const ErrorPrograma& e) {
        throw ErrorPrograma(75, kOrigen, QStringLiteral("No se puede escribir ") + actual + QStringLiteral(". ") + e.descripcion);
    }
}

void cMigracion::vaciarMarca() const {
    QFile f(ruta(QStringLiteral("VERSION.TXT")));
    // Opening with Truncate leaves an empty marker, which ActualizacionPendiente reads as nothing
    // pending.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErrorPrograma(75, kOrigen, QStringLiteral("No se puede vaciar ") + f.fileName());
}

void cMigracion::avanzar(int valor) {
    // The window exists only during the keep-data path; `alAvanzar` receives the same values
    // whether or not it exists.
    if (progreso_) progreso_->Valor(valor);
    if (alAvanzar) alAvanzar(valor);
}

bool cMigracion::ActualizacionPendiente() const {
    QFile f(ruta(QStringLiteral("VERSION.TXT")));
    // A marker that cannot be opened counts as pending, and an empty one, or one whose first byte
    // is CR or LF, counts as done.
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray inicio = f.read(1);
    return !(inicio.isEmpty() || inicio == "\r" || inicio == "\n");
}

bool cMigracion::EjecutarMigracion() {
    const QString marca = ruta(QStringLiteral("VERSION.TXT"));
    if (!QFileInfo::exists(marca)) {
        MostrarMensaje(kErrorInstalacion);
        return false;
    }
    // A marker that exists but cannot be read is an error, not "nothing pending", because
    // ActualizacionPendiente would read it as pending.
    if (!QFile(marca).open(QIODevice::ReadOnly))
        throw ErrorPrograma(75, kOrigen, QStringLiteral("No se puede leer ") + marca);
    if (!ActualizacionPendiente()) return true;
    const QString nuevaBD = ruta(QStringLiteral("VORN_NEW.MDB"));
    if (!QFileInfo::exists(nuevaBD)) {
        MostrarMensaje(kErrorInstalacion);
        return false;
    }
    const QString temporal = ruta(QStringLiteral("VORN_TMP.MDB"));
    // With no working database there is nothing to keep, so the new database is copied in
    // directly.
    if (!QFileInfo::exists(ruta(QStringLiteral("VORN.MDB")))) {
        copiarFichero(nuevaBD, ruta(QStringLiteral("VORN.MDB")));
        vaciarMarca();
        return true;
    }
    const ui::Answer r = ui::interaction().question(
        QStringLiteral("Se ha detectado una nueva versión de la aplicación y se va a proceder a la actualización "
                       "del programa. \n¿Desea mantener los datos de la versión anterior?"),
        kTitulo, ui::Buttons::YesNo, ui::Icon::Question);
    // Declining keeps no old data: the new database gets the user's password and replaces
    // VORN.MDB, and the old one survives only as VORN_OLD.MDB.
    if (r != ui::Answer::Yes) {
        copiarFichero(nuevaBD, temporal);
        tomarClaveUsuario(temporal);
        reemplazarBaseDatos(temporal);
        vaciarMarca();
        return true;
    }

    progreso_ = std::make_unique<frmTrabajando>();
    progreso_->Rango(0, 200);
    progreso_->Valor(0);
    progreso_->show();
    try {
        copiarFichero(nuevaBD, temporal);
        copiarDatos();
        reemplazarBaseDatos(temporal);
        avanzar(200);
        ui::interaction().message(QStringLiteral("Se ha terminado correctamente la actualización."), kTitulo,
                                  ui::Icon::Information);
        progreso_.reset();
        vaciarMarca();
        return true;
    } catch (const ErrorPrograma& e) {
        // Only the working copy is removed; VORN.MDB has not been replaced yet and the marker is
        // left pending, so the next start asks again.
        progreso_.reset();
        QFile::remove(temporal);
        QString texto;
        // The most specific cause wins: a prepared message, then the table being copied, then the
        // raw error number and text.
        if (!errorPreparado_.isEmpty()) texto = errorPreparado_;
        else if (!tablaEnCarga_.isEmpty())
            texto = QStringLiteral("Error en la migración de datos de ") + tablaEnCarga_ +
                    QStringLiteral(". Consulte con soporte a usuarios.");
        else texto = QString::number(e.numero) + QStringLiteral(" - ") + e.descripcion;
        ui::interaction().message(texto, kTitulo, ui::Icon::Critical);
        return false;
    }
}

// The new database comes with the installation's password; it takes the user's before any of the
// user's data is written into it. An interruption leaves only the working copy, never "VORN.MDB".
void cMigracion::tomarClaveUsuario(const QString& copia) const {
    // Nothing is changed when the user's password equals the installation's default.
    if (ClaveBaseDatos() != ClavePorDefecto()) db::changeKey(copia, ClavePorDefecto(), ClaveBaseDatos());
}

void cMigracion::copiarDatos() {
    tomarClaveUsuario(ruta(QStringLiteral("VORN_TMP.MDB")));
    const QString clave = ClaveBaseDatos();
    auto cx = db::Connection::open(ruta(QStringLiteral("VORN_TMP.MDB")), clave);
    {
        // Opening the old database on its own first makes a wrong password or a damaged file fail
        // here, before it is attached.
        auto vieja = db::Connection::open(ruta(QStringLiteral("VORN.MDB")), clave); // wrong password, damage: fail here
    }
    // Both databases are open under the same key, so the old one's tables can be read as `vieja.`
    // in a single statement.
    cx->executeNative("ATTACH DATABASE ? AS vieja KEY ?", {Valor(ruta(QStringLiteral("VORN.MDB"))), Valor(clave)});
    try {
        nueva_ = LeerVersion(textoVersion(*cx, QStringLiteral("main")));
        vieja_ = LeerVersion(textoVersion(*cx, QStringLiteral("vieja")));
    } catch (const ErrorPrograma&) {
        errorPreparado_ = QStringLiteral(
            "Error al obtener la versión. Compruebe que la instalación se ha realizado correctamente.");
        throw;
    }
    // True only when crossing from 3.4 or earlier to 3.5 or later, using the joined-digit
    // comparison. For example, 3.4 to 3.5 gives 34 <= 34 and 35 >= 35.
    const bool cambio35 = vieja_.comparacion() <= 34 && nueva_.comparacion() >= 35;
    {
        // One transaction on the copy: every table is carried over, or the copy is thrown away.
        db::Transaction t(*cx);
        for (const PasoCopia& p : kPasos) {
            // Set before each table so a failure inside copiarTabla names the table in the error
            // message.
            tablaEnCarga_ = QString::fromUtf8(p.tablaEnCarga);
            const QString tabla = QString::fromLatin1(p.tabla);
            // When CD_HUSO is 0, a code matches any domain's value; otherwise only values of
            // LOVA_SISTEMAS_REFERENCIA count. MAX picks the highest number when several match, and
            // no match gives NULL.
            if (cambio35 && tabla == QLatin1String("VORN_REGISTROS")) {
                // The reference system was kept as the domain value's code and is now its number.
                // A register whose code matches no value keeps an empty reference system.
                copiarTabla(*cx, tabla,
                            QStringLiteral("(SELECT MAX(d.N_VALOR) FROM vieja.LOVA_VALORES_DOMINIO d WHERE "
                                           "jet_cstr(o.CD_SIST_REFERENCIA) = d.D_VALOR AND (o.CD_HUSO = 0 OR "
                                           "d.N_DOM = 'LOVA_SISTEMAS_REFERENCIA'))"));
            } else if (cambio35 && tabla == QLatin1String("VORND_BALSAS_VERTIDOS")) {
                copiarTabla(*cx, tabla,
                            QStringLiteral("(SELECT MAX(d.N_VALOR) FROM vieja.LOVA_VALORES_DOMINIO d WHERE "
                                           "d.N_DOM = 'LOVA_SISTEMAS_REFERENCIA' AND "
                                           "jet_cstr(o.CD_SIST_REFERENCIA) = d.D_VALOR)"));
            } else {
                copiarTabla(*cx, tabla);
            }
            if (cambio35 && tabla == QLatin1String("VORN_INDUSTRIAS"))
                cx->executeNative("UPDATE main.VORN_INDUSTRIAS SET N_HORAS_SEMANA = N_HORAS_SEMANA / 7.0");
            avanzar(p.barra);
        }
        // Cleared so that a failure in the updates below is not blamed on the last table copied.
        tablaEnCarga_.clear();
        if (cx->tableExists(QStringLiteral("VORNP_DECL_PROD_PRODUCTOS"))) {
            // Runs only where the table exists; products of type 4 get LG_3B 0 and type 5 gets 4,
            // all inside the same transaction.
            cx->execute(QStringLiteral("UPDATE VORNP_DECL_PROD_PRODUCTOS SET VORNP_DECL_PROD_PRODUCTOS.LG_3B = 0 "
                                       "Where (((VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO) = 4))"));
            cx->execute(QStringLiteral("UPDATE VORNP_DECL_PROD_PRODUCTOS SET VORNP_DECL_PROD_PRODUCTOS.LG_3B = 4 "
                                       "WHERE (((VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO)=5))"));
        }
        t.commit();
    }
    cx->executeNative("DETACH DATABASE vieja");
}

// Carries every row of a table of the old database into the copy. Every column of the source must
// exist in the destination. `sistemaReferencia`, when given, is the expression that replaces the
// source's CD_SIST_REFERENCIA.
void cMigracion::copiarTabla(db::Connection& cx, const QString& tabla, const QString& sistemaReferencia) {
    const auto origen = columnas(cx, QStringLiteral("vieja"), tabla);
    QHash<QString, int> destino; // upper-case name → kind
    // Destination names are upper-cased so source columns match them regardless of case.
    for (const auto& [c, tipo] : columnas(cx, QStringLiteral("main"), tabla)) destino.insert(c.toUpper(), tipo);
    QStringList nombres, valores;
    for (const auto& [c, tipoOrigen] : origen) {
        // A source column with no destination column stops the copy and names the table and
        // column; destination columns missing from the source are left out of the INSERT and take
        // whatever value the destination gives an omitted column.
        if (!destino.contains(c.toUpper()))
            throw ErrorPrograma(db::kItemNotFound, kOrigen,
                                db::engineErrorText(db::kItemNotFound) + QStringLiteral(" (") + tabla +
                                    QLatin1Char('.') + c + QLatin1Char(')'));
        nombres << citar(c);
        const bool sistema = !sistemaReferencia.isEmpty() &&
                             c.compare(QLatin1String("CD_SIST_REFERENCIA"), Qt::CaseInsensitive) == 0;
        QString valor = sistema ? sistemaReferencia : QStringLiteral("o.") + citar(c);
        // Text is carried byte for byte, whatever it looks like. Only a value of another kind that
        // lands in a text column is written as the program writes it: a number "30", not "30.0",
        // a date "dd/mm/yyyy".
        if (esTexto(destino.value(c.toUpper())) && (sistema || !esTexto(tipoOrigen)))
            valor = (tipoOrigen == db::dbDate && !sistema ? QStringLiteral("jet_format(") : QStringLiteral("jet_cstr(")) +
                    valor + QLatin1Char(')');
        valores << valor;
    }
    const QString sql = QStringLiteral("INSERT INTO main.") + citar(tabla) + QStringLiteral(" (") +
                        nombres.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") + valores.join(QLatin1Char(',')) +
                        QStringLiteral(" FROM vieja.") + citar(tabla) + QStringLiteral(" o");
    // The whole table is carried by one INSERT ... SELECT from the attached database, inside the
    // caller's transaction.
    cx.executeNative(sql.toStdString());
}
