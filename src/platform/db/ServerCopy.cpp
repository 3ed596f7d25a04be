#include "ServerCopy.h"

#include "Connection.h"
#include "Conversion.h"
#include "EngineErrors.h"
#include "ServerLink.h"

#include <algorithm>

namespace db {

namespace {

const QString kSource = QStringLiteral("Servidor");

// Clientes becomes "CLIENTES", and an embedded quote is doubled, so a"b becomes "A""B".
QString quoted(const QString& name) {
    QString n = name.toUpper();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// One cell as the comparison writes it: the same value reads the same from either engine.
QString canonical(const Valor& v) {
    // Null and Empty both write \N. Every number goes through a double with 17 significant digits,
    // so an integer 5 from one engine and a double 5.0 from the other both write "5".
    switch (v.tipo()) {
    case Valor::Tipo::Empty:
    case Valor::Tipo::Null: return QStringLiteral("\\N");
    case Valor::Tipo::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Valor::Tipo::Integer:
    case Valor::Tipo::Long:
    case Valor::Tipo::Double: return QString::number(v.toDouble(), 'g', 17);
    case Valor::Tipo::Date: return isoDateText(v.toDate());
    case Valor::Tipo::Text: break;
    }
    QString t = v.textRef();
    // Backslashes are escaped before tabs and newlines so the added escapes are not doubled. Tabs
    // must be escaped because a tab separates the cells of a dumped row.
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QStringList dump(Connection& cx, const QString& table) {
    const Recordset r = cx.queryNative(("SELECT * FROM " + quoted(table)).toStdString());
    QStringList rows;
    rows.reserve(r.RecordCount());
    for (int i = 0; i < r.RecordCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < r.fieldCount(); ++c)
            cells << canonical(r.at(i, c));
        rows << cells.join(QLatin1Char('\t'));
    }
    // Sorting makes the comparison independent of the order in which each engine returns rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int rowCount(Connection& cx, const QString& table) {
    return cx.queryNative(("SELECT count(*) FROM " + quoted(table)).toStdString()).at(0, 0).toInt32();
}

// The file's default of a column as the server writes it: numbers and quoted texts only.
QString serverDefault(const Valor& dflt) {
    // Only numeric or single-quoted defaults are kept: 0 and 'ES' pass, while an empty default or
    // a function call gives an empty string, and the column then gets no DEFAULT.
    if (dflt.isNull()) return {};
    const QString d = dflt.str().trimmed();
    bool number = false;
    d.toDouble(&number);
    if (number || (d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')))) return d;
    return {};
}

} // namespace

// Boolean, numeric and date types map by DAO code. Everything else, memo and unknown types
// included, becomes Spanish-collated text.
QString serverColumnType(const QString& declaredType) {
    switch (daoTypeFromDeclared(declaredType)) {
    case dbBoolean: return QStringLiteral("boolean");
    case dbByte:
    case dbInteger: return QStringLiteral("smallint");
    case dbLong: return QStringLiteral("bigint");
    case dbCurrency:
    case dbSingle:
    case dbDouble: return QStringLiteral("double precision");
    case dbDate: return QStringLiteral("timestamp(0)");
    default: break;
    }
    const int open = declaredType.indexOf(QLatin1Char('('));
    // The size is the number between the first "(" and the next ")": VARCHAR(50) gives
    // varchar(50). TEXT, MEMO or a non-numeric size gives 0, and so plain text.
    const int size = open >= 0 ? declaredType.mid(open + 1).section(QLatin1Char(')'), 0, 0).toInt() : 0;
    const QString text = size > 0 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
    return text + QStringLiteral(" COLLATE vorn_espanol");
}

QStringList fileTables(Connection& file) {
    const Recordset r = file.queryNative(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    QStringList out;
    for (int i = 0; i < r.RecordCount(); ++i) out << r.at(i, 0).str();
    return out;
}

std::vector<TableCopy> copyFileToServer(Connection& file, Connection& server) {
    if (file.isServer() || !server.isServer())
        throw ErrorPrograma(kGeneric, kSource, QStringLiteral("La copia va de un fichero a un servidor."));
    std::vector<TableCopy> copied;
    // The commit comes only after the last index, so a throw anywhere on the way skips it.
    Transaction t(server);
    for (const QString& table : fileTables(file)) {
        // This is checked table by table, so an existing table found after others were already
        // created still throws before the commit.
        if (server.tableExists(table))
            throw ErrorPrograma(kGeneric, kSource,
                                QStringLiteral("La tabla %1 ya existe en el servidor: no se ha copiado nada.").arg(table));
        QString cols, keys;
        const Recordset info = file.queryNative("PRAGMA table_info(" + quoteText(table).toStdString() + ")");
        QStringList comments;
        for (int i = 0; i < info.RecordCount(); ++i) {
            const QString name = info.at(i, 1).str();
            const QString declared = info.at(i, 2).str();
            if (!cols.isEmpty()) cols += QStringLiteral(", ");
            cols += quoted(name) + QLatin1Char(' ') + serverColumnType(declared);
            const QString dflt = serverDefault(info.at(i, 4));
            if (!dflt.isEmpty()) cols += QStringLiteral(" DEFAULT ") + dflt;
            if (info.at(i, 3).toInt32() != 0) cols += QStringLiteral(" NOT NULL");
            if (info.at(i, 5).toInt32() != 0) keys += (keys.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(name);
            // The file's declared type, so the server reports the same field types.
            comments << QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                            .arg(quoted(table), quoted(name), quoteText(declared.isEmpty() ? QStringLiteral("TEXT") : declared));
        }
        if (!keys.isEmpty()) cols += QStringLiteral(", PRIMARY KEY (") + keys + QLatin1Char(')');
        // The CREATE TABLE and all its column comments go to the server as a single script.
        server.executeServerScript(QStringLiteral("CREATE TABLE ") + quoted(table) + QStringLiteral(" (") + cols +
                             QStringLiteral(");\n") + comments.join(QStringLiteral(";\n")));

        const Recordset rows = file.queryNative(("SELECT * FROM " + quoted(table)).toStdString());
        const int n = rows.fieldCount();
        QString marks;
        // For 3 columns this gives "$1,$2,$3". The names come from this SELECT's own fields, so
        // they line up with the values bound below.
        for (int c = 0; c < n; ++c) marks += (c ? QStringLiteral(",$") : QStringLiteral("$")) + QString::number(c + 1);
        QString names;
        for (int c = 0; c < n; ++c) names += (c ? QStringLiteral(", ") : QString()) + quoted(rows.field(c).name);
        // Already in the server's spelling: no file-dialect reading on the way.
        const std::string insert =
            (QStringLiteral("INSERT INTO ") + quoted(table) + QStringLiteral(" (") + names + QStringLiteral(") VALUES (") +
             marks + QLatin1Char(')'))
                .toStdString();
        // One buffer is reused for every row, and each cell is overwritten before each insert.
        std::vector<Valor> values(static_cast<size_t>(n));
        for (int i = 0; i < rows.RecordCount(); ++i) {
            for (int c = 0; c < n; ++c) values[size_t(c)] = rows.at(i, c);
            try {
                server.executeServer(insert, values);
            } catch (const ErrorPrograma& e) {
                // The server's error number is kept; the message adds the 1-based row number and
                // the table name.
                throw ErrorPrograma(e.numero, kSource,
                                    QStringLiteral("La fila %1 de la tabla %2 no se puede copiar: %3")
                                        .arg(i + 1)
                                        .arg(table, e.descripcion));
            }
        }
        // Both counts are the number of rows read from the file.
        copied.push_back({table, rows.RecordCount(), rows.RecordCount()});
    }
    // Indexes last: the rows go in faster, and a unique index the data breaks names its table.
    const Recordset indexes = file.queryNative(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND name NOT LIKE 'sqlite_%'");
    // Each index's SQL is sent exactly as the file stores it.
    for (int i = 0; i < indexes.RecordCount(); ++i) server.executeNative(indexes.at(i, 0).str().toStdString());
    t.commit();
    return copied;
}

QStringList compareFileWithServer(Connection& file, Connection& server, std::vector<TableCopy>* counts) {
    QStringList differences;
    for (const QString& table : fileTables(file)) {
        if (!server.tableExists(table)) {
            differences << QStringLiteral("La tabla %1 no está en el servidor.").arg(table);
            continue;
        }
        // Counts are reported only for tables that exist on both sides.
        TableCopy c{table, rowCount(file, table), rowCount(server, table)};
        if (counts) counts->push_back(c);
        if (c.fileRows != c.serverRows) {
            differences << QStringLiteral("La tabla %1 tiene %2 filas en el fichero y %3 en el servidor.")
                               .arg(table)
                               .arg(c.fileRows)
                               .arg(c.serverRows);
            continue;
        }
        // The row counts are equal here, so the dumps have the same length. Only the first
        // differing row, cut to 120 characters, is reported for each table.
        const QStringList a = dump(file, table), b = dump(server, table);
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                differences << QStringLiteral("La tabla %1 no tiene los mismos datos en el servidor (fila «%2»).")
                                   .arg(table, a[i].left(120));
                break;
            }
        }
    }
    return differences;
}

} // namespace db
