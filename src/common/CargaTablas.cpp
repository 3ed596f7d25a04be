#include "Funciones.h"

#include "data/cClaseDatosDAO.h"
#include "platform/db/Conversion.h"
#include "platform/db/EngineErrors.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

const QString kOrigen = QStringLiteral("CargarTablaDesdeFichero");

db::Connection& conexionGlobal() {
    if (!gDatos) throw ErrorPrograma(91, kOrigen, QStringLiteral("La base de datos no está abierta."));
    return gDatos->Conexion();
}

QString citar(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// A numeric piece as SQL would read it: a plain number with "." as the decimal point.
bool numeroLiteral(const QString& pieza, double& valor) {
    bool ok = false;
    valor = pieza.trimmed().toDouble(&ok);
    return ok;
}

// Dates, Yes/No and other columns: a blank piece is NULL, anything else goes through the general
// conversion (error 3421 when it cannot).
Valor valorDePieza(const QString& pieza, const db::ColumnInfo& col) {
    if (pieza.trimmed().isEmpty()) return Valor::nulo();
    return db::Connection::convertForColumn(Valor(pieza), col.type);
}

// How a column takes its piece of a line: text as it stands, numbers read with "." as the
// decimal point (NULL when blank), anything else through the general conversion.
enum class Clase { Texto, Byte, Entero16, Entero32, Entero64, Real, Otra };

Clase claseDe(int tipo) {
    switch (tipo) {
    case db::dbText:
    case db::dbMemo: return Clase::Texto;
    case db::dbByte: return Clase::Byte;
    case db::dbInteger: return Clase::Entero16;
    case db::dbLong: return Clase::Entero32;
    case 16: return Clase::Entero64;
    default: return EsTipoNumerico(tipo) ? Clase::Real : Clase::Otra;
    }
}

struct Sentencia {
    sqlite3_stmt* st = nullptr;
    Sentencia() = default;
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    ~Sentencia() { sqlite3_finalize(st); }
};

// One field of a line, as bytes of the file ("ANSI" text from Windows: Windows-1252).
struct Pieza {
    const char* ini = nullptr;
    const char* fin = nullptr;
};

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five bytes it leaves undefined keep
// their Latin-1 meaning, as Windows itself decodes them.
char16_t caracterAnsi(unsigned char b) {
    static constexpr char16_t k80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    return b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : char16_t(b);
}

QString desdeAnsi(const char* ini, const char* fin) {
    QString s(qsizetype(fin - ini), Qt::Uninitialized);
    QChar* d = s.data();
    for (const char* c = ini; c < fin; ++c) *d++ = QChar(caracterAnsi(static_cast<unsigned char>(*c)));
    return s;
}

void anadirUtf8(std::string& out, char16_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// The blanks QString::trimmed() removes, as Windows-1252 bytes.
bool esBlanco(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0;
}

// Whole-number columns take the number rounded half to even, as the classic conversions do;
// a number out of the column's range cannot be converted.
void vincularEntero(sqlite3_stmt* st, int i, double d, double minimo, double maximo) {
    const double r = roundHalfEven(d);
    if (r < minimo || r > maximo) throw db::engineError(db::kConversion, {}, kOrigen);
    sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(r));
}

void vincularValor(sqlite3_stmt* st, int i, const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Empty:
    case Valor::Tipo::Null: sqlite3_bind_null(st, i); break;
    case Valor::Tipo::Boolean: sqlite3_bind_int(st, i, v.toBool() ? 1 : 0); break;
    case Valor::Tipo::Integer:
    case Valor::Tipo::Long: sqlite3_bind_int64(st, i, v.toInt32()); break;
    case Valor::Tipo::Double: sqlite3_bind_double(st, i, v.toDouble()); break;
    case Valor::Tipo::Date:
    case Valor::Tipo::Text: {
        const QByteArray t = (v.isDate() ? db::isoDateText(v.toDate()) : v.textRef()).toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Binds one piece. Text is bound in place (the bytes outlive the statement's step) when it is
// plain ASCII, else through `utf8`, so a line costs no allocation once the buffers have grown.
void vincular(sqlite3_stmt* st, int i, const Pieza& p, Clase clase, const db::ColumnInfo& col, std::string& utf8) {
    const size_t largo = size_t(p.fin - p.ini);
    // The engine takes lengths as int; a negative one would make it read past the field.
    if (largo > size_t(std::numeric_limits<int>::max() / 2)) throw db::engineError(db::kConversion, {}, kOrigen);
    if (clase == Clase::Texto) {
        // One byte is one character: a text longer than the column is refused, as the engine did.
        if (col.size > 0 && largo > size_t(col.size)) throw db::engineError(db::kFieldTooSmall, {}, kOrigen);
        const char* c = p.ini;
        while (c < p.fin && static_cast<unsigned char>(*c) < 0x80) ++c;
        if (c == p.fin) {
            sqlite3_bind_text(st, i, p.ini, int(largo), SQLITE_STATIC);
            return;
        }
        utf8.assign(p.ini, c);
        for (; c < p.fin; ++c) anadirUtf8(utf8, caracterAnsi(static_cast<unsigned char>(*c)));
        sqlite3_bind_text(st, i, utf8.data(), int(utf8.size()), SQLITE_STATIC);
        return;
    }
    if (clase == Clase::Otra) {
        vincularValor(st, i, valorDePieza(desdeAnsi(p.ini, p.fin), col));
        return;
    }
    const char* a = p.ini;
    const char* b = p.fin;
    while (a < b && esBlanco(static_cast<unsigned char>(*a))) ++a;
    while (b > a && esBlanco(static_cast<unsigned char>(b[-1]))) --b;
    if (a == b) {
        sqlite3_bind_null(st, i);
        return;
    }
    // A plain number with "." as the decimal point; from_chars takes no "+" of its own.
    if (*a == '+' && b - a > 1 && a[1] != '-' && a[1] != '+') ++a;
    double d = 0;
    const auto [fin, ec] = std::from_chars(a, b, d);
    if (ec != std::errc() || fin != b || !std::isfinite(d)) throw db::engineError(db::kConversion, {}, kOrigen);
    switch (clase) {
    case Clase::Byte: vincularEntero(st, i, d, 0, 255); break;
    case Clase::Entero16: vincularEntero(st, i, d, -32768.0, 32767.0); break;
    case Clase::Entero32: vincularEntero(st, i, d, -2147483648.0, 2147483647.0); break;
    case Clase::Entero64: vincularEntero(st, i, d, -9.2233720368547758e18, 9.2233720368547748e18); break;
    default: sqlite3_bind_double(st, i, d); break;
    }
}

} // namespace

bool EsTipoNumerico(int tipoCampo) {
    return (tipoCampo >= 2 && tipoCampo <= 7) || tipoCampo == 16 || (tipoCampo >= 19 && tipoCampo <= 21);
}

QString CargarTablaDesdeFichero(const QString& tabla, const QString& ruta) {
    try {
        return CargarTablaDesdeFichero(conexionGlobal(), tabla, ruta);
    } catch (const ErrorPrograma& e) {
        return QStringLiteral("Ocurrió el error nº ") + QString::number(e.numero) + QLatin1Char('\n') + e.descripcion;
    }
}

QString CargarTablaDesdeFichero(db::Connection& cx, const QString& tabla, const QString& ruta) {
    int numeroLinea = 0;
    try {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorPrograma(53, kOrigen, QStringLiteral("No se encontró el archivo ") + ruta);
        // The table must exist; its name then only reaches SQL as a quoted identifier.
        const auto columnas = cx.tableSchema(tabla.toUpper());
        std::vector<Clase> clases;
        for (const auto& c : columnas) clases.push_back(claseDe(c.type));

        // The file is read in place; a file that cannot be mapped is read whole.
        const qint64 tamano = f.size();
        QByteArray leido;
        const char* datos = tamano > 0 ? reinterpret_cast<const char*>(f.map(0, tamano)) : "";
        if (!datos) {
            leido = f.readAll();
            datos = leido.constData();
        }
        const char* const finDatos = datos + (leido.isEmpty() ? tamano : leido.size());

        db::Transaction t(cx);
        cx.executeNative("DELETE FROM " + citar(tabla.toUpper()).toStdString());
        std::string insert = "INSERT INTO " + citar(tabla.toUpper()).toStdString() + " VALUES (";
        for (size_t i = 0; i < columnas.size(); ++i) insert += i ? ",?" : "?";
        insert += ")";
        Sentencia st;
        if (const int rc = sqlite3_prepare_v2(cx.handle(), insert.c_str(), -1, &st.st, nullptr); rc != SQLITE_OK)
            cx.raise(rc);

        const size_t n = columnas.size();
        std::vector<Pieza> piezas(n);
        std::vector<std::string> utf8(n);
        std::string sinComillas;
        for (const char* p = datos; p < finDatos;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(finDatos - p)));
            const char* siguiente = nl ? nl + 1 : finDatos;
            const char* ini = p;
            const char* fin = nl ? nl : finDatos;
            p = siguiente;
            ++numeroLinea;
            while (fin > ini && (fin[-1] == '\r' || fin[-1] == '\n')) --fin;
            if (fin == ini) continue;
            if (std::memchr(ini, '"', size_t(fin - ini))) {
                sinComillas.clear();
                for (const char* c = ini; c < fin; ++c)
                    if (*c != '"') sinComillas += *c;
                ini = sinComillas.data();
                fin = ini + sinComillas.size();
            }
            size_t cuenta = 0;
            for (const char* c = ini;;) {
                const char* tab = static_cast<const char*>(std::memchr(c, '\t', size_t(fin - c)));
                const char* finPieza = tab ? tab : fin;
                if (cuenta < n) piezas[cuenta] = {c, finPieza};
                ++cuenta;
                if (!tab) break;
                c = tab + 1;
            }
            if (cuenta != n)
                throw ErrorPrograma(3346, kOrigen,
                                    QStringLiteral("El número de valores de la consulta y el número de campos de "
                                                   "destino son diferentes (línea %1: %2 valores, %3 campos).")
                                        .arg(numeroLinea)
                                        .arg(cuenta)
                                        .arg(n));
            for (size_t i = 0; i < n; ++i) {
                try {
                    vincular(st.st, int(i) + 1, piezas[i], clases[i], columnas[i], utf8[i]);
                } catch (const ErrorPrograma& e) {
                    // The import's log says where: the table is the file's, the line and the column.
                    throw ErrorPrograma(e.numero, e.origen,
                                        e.descripcion + QStringLiteral(" (tabla %1, línea %2, campo %3)")
                                                            .arg(tabla.toUpper())
                                                            .arg(numeroLinea)
                                                            .arg(columnas[i].name));
                }
            }
            const int rc = sqlite3_step(st.st);
            sqlite3_reset(st.st);
            if (rc != SQLITE_DONE) cx.raise(rc);
        }
        t.commit();
        return QStringLiteral("Correcto");
    } catch (const ErrorPrograma& e) {
        QString desc = e.descripcion;
        if (numeroLinea > 0 && !desc.contains(QStringLiteral("línea ")))
            desc += QStringLiteral(" (línea %1)").arg(numeroLinea);
        return QStringLiteral("Ocurrió el error nº ") + QString::number(e.numero) + QLatin1Char('\n') + desc;
    }
}

QString ValoresInsert(const QString& linea, const QString& tabla) {
    return ValoresInsert(conexionGlobal(), linea, tabla);
}

QString ValoresInsert(db::Connection& cx, const QString& linea, const QString& tabla) {
    const auto& columnas = cx.tableSchema(tabla.toUpper());
    const QStringList piezas = linea.split(QLatin1Char('\t'));
    QStringList valores;
    for (int i = 0; i < piezas.size(); ++i) {
        const QString& p = piezas[i];
        const bool numerico = i < static_cast<int>(columnas.size()) && EsTipoNumerico(columnas[size_t(i)].type);
        double d = 0;
        const bool vacio = (i + 1 < piezas.size()) ? p.trimmed().isEmpty() : p.isEmpty();
        if (numerico && vacio) {
            valores << QStringLiteral("NULL");
        } else if (numerico && numeroLiteral(p, d)) {
            valores << p;
        } else {
            // Text between double quotes, an inner quote doubled so it cannot end the literal.
            QString t = p;
            t.replace(QLatin1Char('"'), QLatin1String("\"\""));
            valores << QLatin1Char('"') + t + QLatin1Char('"');
        }
    }
    return valores.join(QLatin1Char(','));
}
