#include "Funciones.h"

#include "data/cClaseDatosDAO.h"
#include "platform/db/EngineErrors.h"

#include <QFile>
#include <QStringDecoder>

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

// The value a piece of the file gives for a column of the given type; error 3421 when the piece
// cannot be read as that type.
Valor valorDePieza(const QString& pieza, const db::ColumnInfo& col) {
    if (EsTipoNumerico(col.type)) {
        if (pieza.trimmed().isEmpty()) return Valor::nulo();
        double d = 0;
        if (!numeroLiteral(pieza, d)) throw db::engineError(db::kConversion, {}, kOrigen);
        return db::Connection::convertForColumn(Valor(d), col.type);
    }
    if (col.type == db::dbText || col.type == db::dbMemo) return Valor(pieza);
    if (pieza.trimmed().isEmpty()) return Valor::nulo();
    return db::Connection::convertForColumn(Valor(pieza), col.type);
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
        db::Transaction t(cx);
        cx.executeNative("DELETE FROM " + citar(tabla.toUpper()).toStdString());
        std::string insert = "INSERT INTO " + citar(tabla.toUpper()).toStdString() + " VALUES (";
        for (size_t i = 0; i < columnas.size(); ++i) insert += i ? ",?" : "?";
        insert += ")";

        std::vector<Valor> valores(columnas.size());
        QStringDecoder latin1(QStringConverter::Latin1);
        while (!f.atEnd()) {
            QByteArray bytes = f.readLine();
            ++numeroLinea;
            while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
            if (bytes.isEmpty()) continue;
            QString linea = latin1.decode(bytes);
            linea.remove(QLatin1Char('"'));
            const QStringList piezas = linea.split(QLatin1Char('\t'));
            if (piezas.size() != static_cast<int>(columnas.size()))
                throw ErrorPrograma(3346, kOrigen,
                                    QStringLiteral("El número de valores de la consulta y el número de campos de "
                                                   "destino son diferentes (línea %1: %2 valores, %3 campos).")
                                        .arg(numeroLinea)
                                        .arg(piezas.size())
                                        .arg(columnas.size()));
            for (size_t i = 0; i < columnas.size(); ++i) valores[i] = valorDePieza(piezas[int(i)], columnas[i]);
            cx.executeNative(insert, valores);
        }
        t.commit();
        return QStringLiteral("Correcto");
    } catch (const ErrorPrograma& e) {
        QString desc = e.descripcion;
        if (numeroLinea > 0 && !desc.contains(QLatin1String("línea")))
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
