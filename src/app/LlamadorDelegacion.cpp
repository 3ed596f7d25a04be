/*
 * Keeps a process-wide table from caller name to the form registered under it, and turns a caller
 * name into the file or communication number that printing uses. A form enters the table through
 * RegistrarLlamador, and its destructor removes every entry that points at it, so Buscar cannot
 * hand back a destroyed form. An empty caller name is read as "Declaracion" both when registering
 * and when looking up. The two number functions read the registered form's fields and format them
 * with TextoClave, falling back to "0".
 */
#include "app/LlamadorDelegacion.h"

#include <QHash>

#include <cmath>

namespace {

// A function-local static, so the table is built on first use whatever order other globals are
// initialised in.
QHash<QString, LlamadorDelegacion*>& llamadores() {
    static QHash<QString, LlamadorDelegacion*> tabla;
    return tabla;
}

// File and communication numbers are whole numbers; written plainly (never in exponent form) they
// read the same in SQL and in the stored-place look-up.
QString TextoClave(double clave) {
    if (!std::isfinite(clave)) return QStringLiteral("0");
    // A whole value such as 1234000 gives "1234000", where the 'g' format would switch to exponent
    // form.
    if (clave == std::floor(clave)) return QString::number(clave, 'f', 0);
    // Seventeen significant digits are enough to tell any two doubles apart.
    return QString::number(clave, 'g', 17);
}

} // namespace

LlamadorDelegacion::~LlamadorDelegacion() {
    auto& tabla = llamadores();
    // Erases through the iterator while walking, because the same form may be registered under
    // several names.
    for (auto it = tabla.begin(); it != tabla.end();) {
        if (it.value() == this) it = tabla.erase(it);
        else ++it;
    }
}

void LlamadorDelegacion::RegistrarLlamador(const QString& nombre) {
    llamadores().insert(NombreLlamadorDelegacion(nombre), this);
}

LlamadorDelegacion* LlamadorDelegacion::Buscar(const QString& nombre) {
    return llamadores().value(NombreLlamadorDelegacion(nombre), nullptr);
}

QString NombreLlamadorDelegacion(const QString& formularioLLamador) {
    return formularioLLamador.isEmpty() ? QStringLiteral("Declaracion") : formularioLLamador;
}

bool EsLlamadorComunicacion(const QString& formularioLLamador) {
    const QString nombre = NombreLlamadorDelegacion(formularioLLamador);
    return nombre == QLatin1String("Comunicacion") || nombre == QLatin1String("GeneraComunicacion");
}

QString ExpedienteDelLlamador(const QString& formularioLLamador) {
    const QString nombre = NombreLlamadorDelegacion(formularioLLamador);
    // These callers print without a file of their own.
    if (EsLlamadorComunicacion(nombre) || nombre == QLatin1String("GeneraAnual")) return QStringLiteral("0");
    const LlamadorDelegacion* llamador = LlamadorDelegacion::Buscar(nombre);
    return llamador ? TextoClave(llamador->ci_expediente) : QStringLiteral("0");
}

QString ComunicacionDelLlamador(const QString& formularioLLamador) {
    const LlamadorDelegacion* llamador =
        EsLlamadorComunicacion(formularioLLamador) ? LlamadorDelegacion::Buscar(formularioLLamador) : nullptr;
    return llamador ? TextoClave(llamador->Id_Comunicacion) : QStringLiteral("0");
}
