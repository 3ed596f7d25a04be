/*
 * Shared machinery for commands that work on several entries. It parses the typed numbers or
 * --todas, lists every entry number of a kind from the open database, and runs a per-entry action
 * that reports one result per entry. EjecutarEntradasOrden collects results and prints them in
 * groups. With a confirmation callback, a group is held until the callback reports which files
 * could not be put in place, so each entry's line shows its final outcome. An error in one entry
 * is captured and does not stop the others.
 */
#include "app/clave/LotesLineaOrdenes.h"

#include "data/cClaseDatosDAO.h"
#include "platform/db/ErrorPrograma.h"

#include <QSet>
#include <QTextStream>

#include <exception>
#include <limits>

EntradasOrden LeerEntradasOrden(const QStringList& numeros, bool todas, const QString& sinNumeros) {
    EntradasOrden e;
    e.todas = todas;
    // --todas together with numbers is an error, and so is neither; `sinNumeros` supplies the
    // message for the second case.
    if (todas && !numeros.isEmpty())
        throw ErrorArgumentosOrden{
            QStringLiteral("Indique los números de las entradas o la opción %1, no las dos cosas.")
                .arg(QLatin1String(kOpcionTodas))};
    if (!todas && numeros.isEmpty()) throw ErrorArgumentosOrden{sinNumeros};
    QSet<int32_t> vistos;
    for (const QString& texto : numeros) {
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        // Text that is not a whole number is refused, and so are values outside 1..2147483647,
        // such as "0", "-3" or "3000000000".
        if (!ok || n <= 0 || n > std::numeric_limits<int32_t>::max())
            throw ErrorArgumentosOrden{QStringLiteral("El número de entrada «%1» no es válido.").arg(texto)};
        const auto numero = static_cast<int32_t>(n);
        // "7" and "07" are the same entry: written twice, the second would replace the first.
        if (vistos.contains(numero))
            throw ErrorArgumentosOrden{QStringLiteral("El número de entrada «%1» está repetido.").arg(texto)};
        vistos.insert(numero);
        e.numeros.push_back(numero);
    }
    return e;
}

std::vector<int32_t> NumerosEntradas(const QString& tipo) {
    // The three kinds stored in VORN_INDUSTRIAS share one query and differ only in the document
    // type letter.
    auto industrias = [](const char* documento) {
        return QStringLiteral("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE T_TIPO_DOCUMENTO = '%1' "
                              "ORDER BY CI_EXPEDIENTE")
            .arg(QLatin1String(documento));
    };
    QString sql;
    if (tipo == QLatin1String("solicitud"))
        sql = industrias("I");
    else if (tipo == QLatin1String("declaracion"))
        sql = industrias("D");
    else if (tipo == QLatin1String("anual"))
        sql = industrias("A");
    else if (tipo == QLatin1String("comunicacion"))
        sql = QStringLiteral("SELECT ID_COMUNICACION FROM VORND_COMUNICACIONES ORDER BY ID_COMUNICACION");
    else if (tipo == QLatin1String("produccion"))
        sql = QStringLiteral("SELECT ID_SECPRODUCCION FROM VORND_DECL_PRODUCCION ORDER BY ID_SECPRODUCCION");
    else if (tipo == QLatin1String("existencias"))
        sql = QStringLiteral("SELECT ID_SECEXISTENCIAS FROM VORND_DECL_EXISTENCIAS ORDER BY ID_SECEXISTENCIAS");
    else if (tipo == QLatin1String("justificante"))
        // Only a receipt some declaration line uses can be printed.
        sql = QStringLiteral("SELECT DISTINCT ID_SECREFERENCIA FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA IN "
                             "(SELECT ID_SECREFERENCIA FROM VORND_DECL_PROD_3A_DETALLE) ORDER BY ID_SECREFERENCIA");
    else
        throw ErrorPrograma(0, QStringLiteral("NumerosEntradas"),
                            QStringLiteral("Tipo de entrada desconocido: «%1».").arg(tipo));
    std::vector<int32_t> numeros;
    db::Recordset r = gDatos->LeerLista(sql);
    // RecordCount only sizes the reservation; the loop still walks every row.
    numeros.reserve(static_cast<size_t>(r.RecordCount()));
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
        const Valor& v = r[0];
        // Null or empty ids are skipped instead of becoming 0.
        if (v.isNullOrEmpty()) continue;
        // The value is read as a double and range-checked before the cast, so 0 or anything above
        // 2147483647 is dropped, and 12.0 becomes 12.
        const double n = v.toDouble();
        // Numbers the command line could not take are not entries it can write either.
        if (n >= 1 && n <= std::numeric_limits<int32_t>::max()) numeros.push_back(static_cast<int32_t>(n));
    }
    return numeros;
}

int EjecutarEntradasOrden(const QString& tipo, const std::vector<int32_t>& numeros, bool lote,
                          QTextStream& salida, QTextStream& errores,
                          const std::function<QString(int32_t numero, QStringList& avisos)>& hacer,
                          const ConfirmarFicheros& confirmar) {
    // Having no entries is not a failure: the message goes to `errores` and the status stays 0.
    if (numeros.empty()) {
        errores << QStringLiteral("No hay ninguna entrada de tipo «%1» en la base de datos.").arg(tipo) << Qt::endl;
        return 0;
    }
    // What one entry did: its file, or its error; printed once its file is in place.
    struct Resultado {
        int32_t numero;
        // ruta is what `hacer` returned; an empty error means the entry has succeeded so far.
        QString ruta, error;
        QStringList avisos;
    };
    std::vector<Resultado> resultados;
    int codigo = 0;
    // Flushes the gathered group: it calls `confirmar` once, or uses an empty map without it,
    // prints each entry in the order it was done, then empties the list for the next group.
    auto imprimir = [&] {
        const QHash<QString, QString> fallidos = confirmar ? confirmar() : QHash<QString, QString>{};
        for (Resultado& r : resultados) {
            // In a batch every line says which entry it is about, on one line.
            auto linea = [&](const QString& texto) {
                // Outside a batch the message is printed as it is, newlines included; in a batch
                // it gets a prefix and its newlines become spaces, so "a\nb" for entry 12 prints
                // "comunicacion 12: a b".
                if (!lote) return texto;
                return QStringLiteral("%1 %2: ").arg(tipo).arg(r.numero) +
                       QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' '));
            };
            if (r.error.isEmpty()) {
                // A file `hacer` wrote but `confirmar` could not put in place turns into that
                // entry's error, and the entry's warnings are not printed.
                const auto fallo = fallidos.constFind(r.ruta);
                if (fallo == fallidos.cend()) {
                    for (const QString& aviso : std::as_const(r.avisos)) errores << linea(aviso) << Qt::endl;
                    salida << r.ruta << Qt::endl;
                    continue;
                }
                r.error = *fallo;
            }
            errores << linea(r.error) << Qt::endl;
            // Any error sets status 1 for the whole run, but later entries still run.
            codigo = 1;
        }
        resultados.clear();
    };
    for (const int32_t numero : numeros) {
        Resultado r{numero, {}, {}, {}};
        try {
            // Both ErrorPrograma and other standard exceptions are kept as the entry's message;
            // anything else propagates out of the loop.
            r.ruta = hacer(numero, r.avisos);
        } catch (const ErrorPrograma& e) {
            r.error = e.descripcion;
        } catch (const std::exception& e) {
            r.error = QString::fromLocal8Bit(e.what());
        }
        resultados.push_back(std::move(r));
        // Without `confirmar` each result prints at once; with it, results wait in groups, so 2500
        // entries confirm at 1000, at 2000, and finally with 500.
        if (!confirmar || resultados.size() >= kEntradasPorConfirmacion) imprimir();
    }
    // Prints the last group; with `confirmar` set, this still calls it once even when no results
    // are pending.
    imprimir();
    return codigo;
}
