#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QTextStream;

// What "vorn generar" and "vorn imprimir" share to work on several entries in one run: reading
// the entry numbers (or --todas), listing every entry of a kind, and the loop that writes one
// line per entry.

inline constexpr const char* kOpcionTodas = "--todas";

// Arguments a command cannot read: the message, printed with the command's help (status 2).
struct ErrorArgumentosOrden {
    QString mensaje;
};

// The entries one run works on.
struct EntradasOrden {
    std::vector<int32_t> numeros; // as given, in order; empty with --todas
    bool todas = false;
    // Several entries (or --todas): each line of the run names its entry.
    bool esLote() const { return todas || numeros.size() > 1; }
};

// Reads the numbers typed after the entry type. Each must be a whole number from 1 to
// 2147483647 and appear once; --todas takes none. `sinNumeros` is the message when there are
// neither numbers nor --todas. Throws ErrorArgumentosOrden.
EntradasOrden LeerEntradasOrden(const QStringList& numeros, bool todas, const QString& sinNumeros);

// Every entry of a kind in the open database (gDatos), in number order: solicitud, declaracion,
// anual, comunicacion, produccion, existencias, or justificante (the receipts some production
// declaration uses).
std::vector<int32_t> NumerosEntradas(const QString& tipo);

// Does `hacer` for each entry, which returns the written file or throws with the message for the
// user. Prints the file's path on `salida`, or the message on `errores`; in a batch each message
// is one line that begins with "TIPO NUMERO: ". `avisos` lines `hacer` leaves (warnings about a
// written file) go on `errores` the same way. Returns 0 when every entry was written, 1 when any
// failed (the others are written all the same). With no entries at all (--todas on a kind that has
// none) it says so on `errores` and returns 0.
//
// With `confirmar`, the files are only put in place by it: it is called after every
// kEntradasPorConfirmacion entries and at the end, and returns, by the path `hacer` returned, the
// error of each file it could not put in place. The lines of those entries are printed after it.
inline constexpr size_t kEntradasPorConfirmacion = 1000;
using ConfirmarFicheros = std::function<QHash<QString, QString>()>;
int EjecutarEntradasOrden(const QString& tipo, const std::vector<int32_t>& numeros, bool lote,
                          QTextStream& salida, QTextStream& errores,
                          const std::function<QString(int32_t numero, QStringList& avisos)>& hacer,
                          const ConfirmarFicheros& confirmar = {});
