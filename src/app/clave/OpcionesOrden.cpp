/*
 * Builds a command's option table and applies it to the arguments. valor and bandera append
 * entries that point at the caller's variables, and leer fills those variables as it walks the
 * arguments. baseDatos adds the pair that every database command shares. The raw pointers mean the
 * destinations have to outlive the call to leer.
 */
#include "app/clave/OpcionesOrden.h"

#include "app/clave/LotesLineaOrdenes.h"

OpcionesOrden& OpcionesOrden::valor(const QString& opcion, QString* destino) {
    opciones_.push_back({opcion, destino, nullptr});
    return *this;
}

OpcionesOrden& OpcionesOrden::bandera(const QString& opcion, bool* destino) {
    opciones_.push_back({opcion, nullptr, destino});
    return *this;
}

OpcionesOrden& OpcionesOrden::baseDatos(QString* carpeta, ClaveOrden* clave) {
    return valor(QStringLiteral("--base-datos"), carpeta).bandera(QLatin1String(kOpcionClaveStdin), &clave->desdeEntrada);
}

QStringList OpcionesOrden::leer(const QStringList& args) const {
    QStringList posicionales;
    // Index 2 skips the program and the command name.
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        // The password check comes first, so "--clave=x" is refused with its own message instead
        // of being called an unknown option.
        if (const auto rechazo = RechazoClaveEnArgumento(a)) throw ErrorArgumentosOrden{*rechazo};
        const Opcion* hallada = nullptr;
        for (const Opcion& o : opciones_)
            if (a == o.nombre || (o.valor && a.startsWith(o.nombre + QLatin1Char('=')))) {
                hallada = &o;
                break;
            }
        if (!hallada) {
            if (a.startsWith(QLatin1String("--")))
                throw ErrorArgumentosOrden{QStringLiteral("Opción desconocida: «%1».").arg(a)};
            posicionales << a;
            continue;
        }
        if (hallada->bandera) {
            *hallada->bandera = true;
            continue;
        }
        QString v;
        // "--base-datos=/d" takes "/d", "--base-datos /d" consumes the next argument, and a
        // trailing "--base-datos" or "--base-datos=" leaves v empty and is refused.
        if (a != hallada->nombre) v = a.mid(hallada->nombre.size() + 1);
        else if (i + 1 < args.size()) v = args[++i];
        if (v.isEmpty())
            throw ErrorArgumentosOrden{QStringLiteral("Falta el valor de la opción %1.").arg(hallada->nombre)};
        *hallada->valor = v;
    }
    return posicionales;
}
