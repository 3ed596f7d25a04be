/*
 * Keeps one buffered row per table and moves it to and from the shared database connection,
 * wrapping each engine call in a retry loop for lock conflicts. Values enter the buffer through
 * campo or LeerFila, and Nuevo, ActualizarRegistro and Borrar turn it into INSERT, UPDATE and
 * DELETE statements. Hooks decide messages, retry questions, waits and the current time.
 * setConexion must run before any operation, and NuevoId relies on the sequence and date it sets.
 * Table shapes and their INSERT texts are cached per table and rebuilt when the schema changes.
 */
#include "cClaseDatosDAO.h"

#include "platform/db/Conversion.h"
#include "platform/db/EngineErrors.h"

#include <QLocale>
#include <QRandomGenerator>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Name the identifier is buffered under; updates compare it without case to leave the identifier
// column alone.
const QString kIdColumna = QStringLiteral("Id");

// Lowercased column name, the form the cached shape keeps so Nuevo can match fixed names such as
// "id".
QString clave(const QString& s) { return s.toLower(); }

} // namespace

// Makes names that differ only in letter case hash alike: ASCII capitals are lowered directly,
// other characters are case-folded, and each UTF-16 unit is mixed in by xor then multiply. For
// example "Id" and "ID" give the same hash.
size_t cClaseDatosDAO::HashSinCaso::operator()(const QString& s) const noexcept {
    size_t h = 1469598103934665603ULL;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        h = (h ^ (u < 128 ? char16_t(u >= 'A' && u <= 'Z' ? u + 32 : u) : c.toCaseFolded().unicode())) *
            1099511628211ULL;
    }
    return h;
}

namespace {

// Quotes an identifier for SQL and doubles any inner double quote: a"b becomes "a""b".
QString citar(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

// Hooks in force until others are set: messages are dropped, every retry question is answered No,
// neither registration check holds, the wait is one second and the time is local wall-clock time.
GanchosDatos& cClaseDatosDAO::ganchosPorDefecto() {
    static GanchosDatos g{
        [](const QString&) {},
        [](const QString&) { return RespuestaReintento::No; },
        [] { return false; },
        [] { return false; },
        [] {
            // A steady clock: the wait must not jump when the wall clock does.
            const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (std::chrono::steady_clock::now() < fin) std::this_thread::sleep_until(fin);
        },
        [] {
            // Local wall-clock time; the zone offset is looked up once a minute because the
            // zone look-up touches the file system on every call.
            static std::chrono::steady_clock::time_point revisado;
            static int desplazamiento = 0;
            const auto ahora = std::chrono::steady_clock::now();
            // A zero time point means the offset has never been read.
            if (revisado.time_since_epoch().count() == 0 || ahora - revisado > std::chrono::minutes(1)) {
                desplazamiento = QDateTime::currentDateTime().offsetFromUtc();
                revisado = ahora;
            }
            // Shifting UTC by the offset and labelling the result UTC gives local clock readings
            // with no zone attached, so later differences need no conversion.
            const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(desplazamiento);
            return QDateTime(utc.date(), utc.time(), Qt::UTC);
        },
    };
    return g;
}

// Starts with the default hooks and no connection, so Conexion raises error 91 until setConexion
// runs.
cClaseDatosDAO::cClaseDatosDAO() : ganchos_(ganchosPorDefecto()) {}

void cClaseDatosDAO::setConexion(std::shared_ptr<db::Connection> conexion) {
    conexion_ = std::move(conexion);
    // Each connection starts its identifier sequence at a random point in 0..999, which makes it
    // unlikely that two users opening in the same second build the same identifiers.
    secuencia_ = QRandomGenerator::global()->bounded(1000);
    // Kept so NuevoId can restart the sequence once the day changes.
    fechaId_ = ganchos_.ahora().date();
}

db::Connection& cClaseDatosDAO::Conexion() const {
    if (!conexion_)
        throw ErrorPrograma(91, QStringLiteral("CDatos"),
                            QStringLiteral("La base de datos no está abierta."));
    return *conexion_;
}

// Null when nothing has been read or set for the table.
const cClaseDatosDAO::Fila* cClaseDatosDAO::fila(const QString& tabla) const {
    auto it = buffer_.find(tabla);
    return it == buffer_.end() ? nullptr : &it->second;
}

// Raises 9005 when the table has no buffered row or the row lacks the column.
Valor cClaseDatosDAO::campo(const QString& tabla, const QString& columna) const {
    if (const Fila* f = fila(tabla)) {
        auto it = f->find(columna);
        if (it != f->end()) return it->second.valor;
    }
    throw ErrorPrograma(9005, QStringLiteral("CDatos: GetCampo"),
                        QStringLiteral("El campo ") + columna + QStringLiteral(" no existe en la tabla ") + tabla);
}

// Creates the table's row on first use and replaces any earlier value of the column; nothing
// reaches the database until an operation writes the buffer.
void cClaseDatosDAO::campo(const QString& tabla, const QString& columna, const Valor& valor) {
    Fila& f = buffer_[tabla];
    f[columna] = Columna{columna, valor};
}

bool cClaseDatosDAO::tieneCampo(const QString& tabla, const QString& columna) const {
    const Fila* f = fila(tabla);
    return f && f->count(columna);
}

// Runs `paso` until it succeeds and retries only lock conflicts, each after the hook's wait. After
// the eleventh failure in a row the user is asked, and Yes allows another eleven tries. With the
// default hooks a lasting lock ends after eleven one-second waits, and the engine error is raised
// again.
template <typename F> auto cClaseDatosDAO::conReintento(F&& paso) {
    int contador = 0;
    for (;;) {
        try {
            return paso();
        } catch (const ErrorPrograma& e) {
            // Any other error leaves at once, with no wait.
            if (!db::isLockConflict(e.numero)) throw;
            ganchos_.esperar();
            ++contador;
            if (contador <= 10) continue;
            if (ganchos_.preguntarReintento(e.descripcion + QStringLiteral(" ¿Reintentar?")) ==
                RespuestaReintento::Si) {
                contador = 0;
                continue;
            }
            throw;
        }
    }
}

// Runs `cuerpo` inside the operation's own transaction when asked: begun before, committed after,
// rolled back when anything fails; errors are raised again under the operation's source.
template <typename F> auto cClaseDatosDAO::enTransaccion(bool transaccion, const QString& origen, F&& cuerpo) {
    // Set only once begin has succeeded, so a failed begin never leads to a rollback.
    bool abierta = false;
    try {
        db::Connection& cx = Conexion();
        if (transaccion) {
            conReintento([&] { cx.begin(); });
            abierta = true;
        }
        auto resultado = cuerpo(cx);
        if (abierta) {
            conReintento([&] { cx.commit(); });
            abierta = false;
        }
        return resultado;
    } catch (const ErrorPrograma& e) {
        // Because abierta implies Conexion succeeded, conexion_ is used directly. A failed
        // rollback is ignored, so the caller sees the original error.
        if (abierta) {
            try {
                conexion_->rollback();
            } catch (...) {
            }
        }
        throw e.conOrigen(origen);
    }
}

// Begins a transaction that lasts until commit. If commit is never reached, the destructor rolls
// it back. The begin itself retries lock conflicts.
cClaseDatosDAO::Transaccion::Transaccion(cClaseDatosDAO& datos) : datos_(datos) {
    db::Connection& cx = datos_.Conexion();
    datos_.conReintento([&] { cx.begin(); });
    abierta_ = true;
}

cClaseDatosDAO::Transaccion::~Transaccion() {
    if (!abierta_) return;
    try {
        // Errors are swallowed because a destructor must not throw, for example while another
        // exception is unwinding.
        datos_.Conexion().rollback();
    } catch (...) {
    }
}

void cClaseDatosDAO::Transaccion::commit() {
    db::Connection& cx = datos_.Conexion();
    // A commit refused by a lock leaves the transaction open, so it can be tried again.
    datos_.conReintento([&] { cx.commit(); });
    abierta_ = false;
}

// Replaces the table's buffered row with the first row the condition finds, keyed by the
// recordset's field names. Returns false when nothing matches or no database is open; either way
// the old row is already gone.
bool cClaseDatosDAO::LeerFila(const QString& tabla, const QString& condicion) {
    try {
        buffer_.erase(tabla);
        const QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + condicion;
        db::Recordset r = conReintento([&] { return Conexion().query(sql); });
        if (r.RecordCount() == 0) return false;
        Fila f;
        // Only row 0 is copied; further matches are ignored.
        for (int i = 0; i < r.fieldCount(); ++i) f[r.field(i).name] = Columna{r.field(i).name, r.at(0, i)};
        buffer_[tabla] = std::move(f);
        return true;
    } catch (const ErrorPrograma& e) {
        if (e.numero == 91) return false; // no database open
        throw e.conOrigen(QStringLiteral("CDatos: LeerFila"));
    }
}

// Returns the whole result of a query the caller built, retrying lock conflicts.
db::Recordset cClaseDatosDAO::LeerLista(const QString& sql) {
    try {
        return conReintento([&] { return Conexion().query(sql); });
    } catch (const ErrorPrograma& e) {
        throw e.conOrigen(QStringLiteral("LeerLista"));
    }
}

// The identifier is made of the seconds since a fixed base moment (kept to nine digits), then
// three digits of sequence, then two trailing zeros.
double cClaseDatosDAO::NuevoId() {
    const QDateTime ahora = ganchos_.ahora();
    // Both moments share the hook's time spec, so the difference is plain clock seconds.
    const qint64 s = QDateTime(QDate(1999, 1, 1), QTime(0, 0), ahora.timeSpec()).secsTo(ahora);
    const long c = ++secuencia_;
    // Example: s = 800000000 and sequence 42 give (800000000·1000 + 42)·100 = 80000000004200.
    // Every result stays below 2^53, so the double holds it exactly.
    const double id = (static_cast<double>(s % 1000000000LL) * 1000.0 + static_cast<double>(c % 1000)) * 100.0;
    // On the first call of a new day the sequence restarts at a random point for the calls that
    // follow.
    if (ahora.date() != fechaId_) {
        fechaId_ = ahora.date();
        secuencia_ = QRandomGenerator::global()->bounded(1000);
    }
    return id;
}

// Caches a table's columns, quoted names, lowercase keys and INSERT texts. The cache is rebuilt,
// and those texts dropped, when tableSchema returns a different vector object or one of a
// different length.
const cClaseDatosDAO::FormaTabla& cClaseDatosDAO::forma(const QString& tabla) {
    const auto& columnas = Conexion().tableSchema(tabla);
    FormaTabla& f = formas_[tabla];
    if (f.columnas != &columnas || f.claves.size() != columnas.size()) {
        f = FormaTabla{};
        f.columnas = &columnas;
        f.tablaCitada = citar(tabla);
        for (const auto& c : columnas) {
            f.claves.push_back(clave(c.name));
            f.citadas.push_back(citar(c.name));
        }
    }
    return f;
}

bool cClaseDatosDAO::Nuevo(const QString& tabla, bool transaccion) {
    // A single INSERT is atomic on its own, so the operation's own transaction (begin, insert,
    // commit or roll back) is what the engine already gives each statement; no savepoint needed.
    (void)transaccion;
    try {
        double id = NuevoId();
        db::Connection& cx = Conexion();
        // Reading the table's columns meets another user's lock like any other step.
        FormaTabla& forma = *conReintento([&] { return const_cast<FormaTabla*>(&this->forma(tabla)); });
        // Storing the identifier first also creates the table's buffered row, so `f` below is
        // never null.
        campo(tabla, kIdColumna, Valor(id));

        // With the registration window loaded, null or empty values are left out so their columns
        // keep their defaults. When that window also has no notification province, the two
        // notification columns are forced to 0.
        const bool formulario = ganchos_.inscripcionCargada();
        const bool sinNotif = formulario && ganchos_.inscripcionSinProvinciaNotif();
        const Fila* f = fila(tabla);
        const auto& columnas = *forma.columnas;
        std::vector<bool> incluidas(columnas.size(), false);
        std::vector<Valor> valores;
        valores.reserve(columnas.size());
        int posId = -1;
        for (size_t i = 0; i < columnas.size(); ++i) {
            const QString& k = forma.claves[i];
            Valor v;
            if (sinNotif && (k == QLatin1String("c_provincia_notif") || k == QLatin1String("c_municipio_notif"))) {
                v = Valor(0);
            } else {
                auto it = f->find(k);
                if (it == f->end()) continue;
                if (formulario && it->second.valor.isNullOrEmpty()) continue;
                v = it->second.valor;
            }
            try {
                v = db::Connection::convertForColumn(v, columnas[i]);
            } catch (const ErrorPrograma& e) {
                if (e.numero != db::kConversion) throw; // too long for the column: refused
                continue; // a value of another kind keeps the column's default
            }
            // Records where the identifier sits among the bound values, so the loop below can
            // change it. It stays -1 when the table has no id column or its value was not kept.
            if (k == QLatin1String("id")) posId = static_cast<int>(valores.size());
            incluidas[i] = true;
            valores.push_back(std::move(v));
        }
        // The INSERT text depends only on which columns are included, so it is cached per pattern:
        // two inserts that leave out the same columns share one statement.
        auto sqlIt = forma.inserciones.find(incluidas);
        if (sqlIt == forma.inserciones.end()) {
            QString nombres, marcas;
            for (size_t i = 0; i < columnas.size(); ++i) {
                if (!incluidas[i]) continue;
                if (!nombres.isEmpty()) {
                    nombres += QLatin1Char(',');
                    marcas += QLatin1Char(',');
                }
                nombres += forma.citadas[i];
                marcas += QLatin1Char('?');
            }
            const QString sql = QStringLiteral("INSERT INTO ") + forma.tablaCitada + QStringLiteral(" (") + nombres +
                                QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
            sqlIt = forma.inserciones.emplace(incluidas, sql.toStdString()).first;
        }
        const std::string& sql = sqlIt->second;

        // Identifiers this connection already stored in the same second are known to collide;
        // step over them without asking the engine (same result, fewer failing statements).
        int intento = 0;
        // id / 100000 drops the sequence digits and the trailing zeros, leaving the second the
        // identifier encodes (800000000 in the example above). usados_ holds only identifiers of
        // that second and is cleared when the second changes.
        const qint64 segundo = static_cast<qint64>(id / 100000);
        if (segundo != segundoUsados_) {
            usados_.clear();
            segundoUsados_ = segundo;
        }
        // Skips, in steps of 1, up to 100 identifiers already stored in this second:
        // 80000000004200 taken gives 80000000004201.
        while (intento < 100 && posId >= 0 && usados_.count(id)) {
            id += 1;
            ++intento;
        }
        // Each duplicate-key refusal moves on to the next identifier. Lock conflicts are retried
        // inside conReintento, and other errors are raised. Once 100 steps have been counted,
        // pre-skips included, or at once when there is no id column, the duplicate error is
        // raised.
        for (;; ++intento) {
            if (posId >= 0) valores[static_cast<size_t>(posId)] = Valor(id);
            // Keeps the buffer in step with the identifier being tried, so after success it holds
            // the stored id.
            campo(tabla, kIdColumna, Valor(id));
            ErrorPrograma fallo;
            const bool hecho = conReintento([&] {
                if (cx.tryExecuteNative(sql, valores, fallo)) return true;
                if (fallo.numero == db::kDuplicateKey) return false;
                throw fallo;
            });
            if (hecho) break;
            if (intento >= 100 || posId < 0) throw fallo;
            id += 1;
        }
        // Recorded so the next insert in the same second starts past it.
        usados_.insert(id);
        return true;
    } catch (const ErrorPrograma& e) {
        throw e.conOrigen(QStringLiteral("CDatos: Nuevo"));
    }
}

// Writes the table's buffered values to the row the condition finds and changes only columns that
// differ. When the row is gone or the update touches no row, it tells the user and returns false.
bool cClaseDatosDAO::ActualizarRegistro(const QString& tabla, const QString& condicion, bool transaccion) {
    return enTransaccion(transaccion, QStringLiteral("CDatos: Actualizar"), [&](db::Connection& cx) {
        // _rowid_: the row itself even where a table has a column called ROWID (and the server's
        // own row identity there).
        const QString select = QStringLiteral("SELECT _rowid_ AS vorn_fila, * FROM ") + tabla +
                               QStringLiteral(" WHERE ") + condicion;
        // The read, the comparison and the UPDATE are retried together on a lock, so the
        // comparison always uses the row as last read.
        const bool hayFila = conReintento([&]() -> bool {
            db::Recordset r = cx.query(select);
            if (r.RecordCount() == 0) return false;
            const auto& columnas = cx.tableSchema(tabla);
            const Fila* f = fila(tabla);
            QString sets;
            std::vector<Valor> valores;
            for (const auto& col : columnas) {
                // The identifier is never rewritten. With no buffered row, no column is set and
                // the call only confirms that the row exists.
                if (!f || col.name.compare(kIdColumna, Qt::CaseInsensitive) == 0) continue;
                auto it = f->find(col.name);
                if (it == f->end()) continue;
                const Valor nuevo = db::Connection::convertForColumn(it->second.valor, col);
                const Valor& actual = r.at(0, r.fieldIndex(col.name));
                // Equal values are skipped, but a null on either side always writes the column,
                // even null over null.
                if (!nuevo.isNull() && !actual.isNull() && nuevo.igual(actual)) continue;
                if (!sets.isEmpty()) sets += QLatin1Char(',');
                sets += citar(col.name) + QStringLiteral(" = ?");
                valores.push_back(nuevo);
            }
            if (sets.isEmpty()) return true;
            // The row's _rowid_, read as column 0 (vorn_fila), is bound last for the WHERE.
            valores.push_back(r.at(0, 0));
            // No row changed: another user deleted it between the read and the update.
            return cx.executeNative((QStringLiteral("UPDATE ") + citar(tabla) + QStringLiteral(" SET ") + sets +
                                     QStringLiteral(" WHERE _rowid_ = ?"))
                                        .toStdString(),
                                    valores) > 0;
        });
        if (!hayFila) ganchos_.mensaje(QStringLiteral("La fila que ha modificado ha sido borrada por otro usuario"));
        return hayFila;
    });
}

// Formats a value as an SQL literal for statements built as text. Whole numbers go through
// toInt32, text that is blank after trimming becomes NULL, and booleans become True or False. For
// example "  " gives NULL, and O'Brien gives a quoted literal with the apostrophe doubled.
QString cClaseDatosDAO::fmtSQL(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Integer:
    case Valor::Tipo::Long: return QString::number(v.toInt32());
    case Valor::Tipo::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Valor::Tipo::Date: return db::jetDateLiteral(v.toDate());
    case Valor::Tipo::Text:
        if (v.textRef().trimmed().isEmpty()) return QStringLiteral("NULL");
        return db::quoteText(v.textRef());
    case Valor::Tipo::Empty:
    case Valor::Tipo::Null: return QStringLiteral("NULL");
    case Valor::Tipo::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    // Reached only for a type the switch does not list.
    throw ErrorPrograma(1, QStringLiteral("fmtSQL"), QStringLiteral("El tipo es desconocido"));
}

// Deletes the row whose key column equals the buffered value of that column. It raises 9005 when
// the buffer lacks the key and 9000 when no row matches. The DELETE runs through Ejecutar, inside
// its own transaction when asked, and errors leave under this routine's source.
bool cClaseDatosDAO::Borrar(const QString& tabla, const QString& columnaClave, bool transaccion) {
    QString literal;
    try {
        literal = fmtSQL(campo(tabla, columnaClave));
        const QString condicion = columnaClave + QStringLiteral(" = ") + literal;
        db::Recordset r = conReintento(
            [&] { return Conexion().query(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + condicion); });
        if (r.RecordCount() == 0)
            throw ErrorPrograma(9000, QStringLiteral("CDatos: Borrar"),
                                QStringLiteral("La fila que intenta borrar ha sido eliminada por otro usuario"));
        return Ejecutar(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + condicion, transaccion);
    } catch (const ErrorPrograma& e) {
        throw e.conOrigen(QStringLiteral("CDatos: Borrar"));
    }
}

// Runs one statement, retrying lock conflicts, inside its own transaction when asked. It always
// returns true; failures arrive as errors.
bool cClaseDatosDAO::Ejecutar(const QString& sql, bool transaccion) {
    return enTransaccion(transaccion, QStringLiteral("CDatos: Ejecutar"), [&](db::Connection& cx) {
        conReintento([&] { cx.execute(sql); });
        return true;
    });
}
