/*
 * Turns an engine error number into the Spanish description the program shows, and packs number,
 * source and text into the ErrorPrograma that routines throw. engineErrorText picks the message by
 * number and fills `detail` into the %1 of messages that name a file, path, table, field or SQL
 * fragment. engineError calls it and builds the exception, while isLockConflict tells whether a
 * number is one of the ten lock messages. Numbers with no case of their own get a generic engine
 * message, with the detail appended when there is one.
 */
#include "EngineErrors.h"

#include <array>

namespace db {

namespace {
// Exactly the ten numbers that have a lock message in engineErrorText below, 3218 being
// kRecordLocked. A number added here should also get its own case there, or it falls back to the
// generic text.
constexpr std::array<long, 10> kLockNumbers{3046, 3158, 3164, 3186, 3187, 3188, 3202, 3218, 3260, 3624};
}

// A linear scan over the ten entries. Any number not listed, including zero and negatives, gives
// false.
bool isLockConflict(long numero) {
    for (long n : kLockNumbers)
        if (n == numero) return true;
    return false;
}

// The switch mixes enum names with bare lock numbers. Each case returns, so control reaches the
// final return only for numbers without a case, kGeneric among them. Messages with %1 take
// `detail` as it is, so an empty detail leaves empty quotes, for instance '' in the file-not-found
// text.
QString engineErrorText(long numero, const QString& detail) {
    switch (numero) {
    case kOverflow: return QStringLiteral("Desbordamiento");
    case kTypeMismatch: return QStringLiteral("No coinciden los tipos");
    case kInvalidNull: return QStringLiteral("Uso no válido de Null");
    case kDuplicateKey:
        return QStringLiteral("No se realizaron los cambios solicitados en la tabla porque crearían valores "
                              "duplicados en el índice, clave principal o relación. Cambie los datos del campo "
                              "o de los campos que contienen datos duplicados, quite el índice o vuelva a "
                              "definirlo para permitir entradas duplicadas e inténtelo de nuevo.");
    case kFileNotFound: return QStringLiteral("No se encontró el archivo '%1'.").arg(detail);
    case kReadOnly:
        return QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura.");
    case kWrongPassword: return QStringLiteral("No es una contraseña válida.");
    case kIoError:
        // Only the disk or network message has a separate wording for an empty detail.
        if (detail.isEmpty()) return QStringLiteral("Error de disco o de red.");
        return QStringLiteral("Error de disco o de red al leer o escribir «%1».").arg(detail);
    case kPermissionDenied:
        return QStringLiteral("Permiso denegado: no tiene permiso para leer o escribir «%1».").arg(detail);
    case kInvalidPath:
        return QStringLiteral("'%1' no es una ruta válida. Asegúrese de que la ruta de acceso esté escrita "
                              "correctamente y de que esté conectado al servidor en el que reside el archivo.")
            .arg(detail);
    case kCorrupt:
        return QStringLiteral("No se puede abrir la base de datos '%1'. Puede que no sea una base de datos "
                              "que reconozca su aplicación o que el archivo esté dañado.")
            .arg(detail);
    case kTooFewParameters:
        return QStringLiteral("Pocos parámetros. No se reconoce el nombre '%1'.").arg(detail);
    case kSyntaxError: return QStringLiteral("Error de sintaxis en la instrucción SQL: %1").arg(detail);
    case kTableNotFound:
        return QStringLiteral("El motor de base de datos no puede encontrar la tabla o consulta de entrada "
                              "'%1'. Asegúrese de que existe y de que su nombre está escrito correctamente.")
            .arg(detail);
    // The bare numbers are the lock codes that have no enum name, and all of them are in
    // kLockNumbers.
    case 3046: return QStringLiteral("No se pudo guardar; está bloqueado actualmente por otro usuario.");
    case 3158: return QStringLiteral("No se pudo guardar el registro; está bloqueado actualmente por otro usuario.");
    case kFieldTooSmall:
        return QStringLiteral("El campo es demasiado pequeño para aceptar la cantidad de datos que intentó "
                              "agregar. Intente insertar o pegar una cantidad menor de datos.");
    case 3164: return QStringLiteral("No se puede actualizar el campo; está bloqueado por otro usuario.");
    case 3186:
        return QStringLiteral("No se pudo guardar; bloqueado actualmente por otro usuario en otro equipo.");
    case 3187: return QStringLiteral("No se pudo leer; bloqueado actualmente por otro usuario en otro equipo.");
    case 3188: return QStringLiteral("No se pudo actualizar; bloqueado actualmente por otra sesión en este equipo.");
    case 3202: return QStringLiteral("No se pudo guardar; bloqueado actualmente por otro usuario.");
    case kRecordLocked: return QStringLiteral("No se pudo actualizar; bloqueado actualmente.");
    case 3260:
        return QStringLiteral("No se pudo actualizar; bloqueado actualmente por otro usuario en otro equipo.");
    case 3624:
        return QStringLiteral("No se pudo leer el registro; bloqueado actualmente por otro usuario.");
    case kItemNotFound: return QStringLiteral("Elemento no encontrado en esta colección.");
    case kRequired:
        return QStringLiteral("El campo '%1' no puede contener un valor Null porque la propiedad Requerido "
                              "para este campo está establecida en True.")
            .arg(detail);
    case kUnrecognizedFormat: return QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(detail);
    case kConversion: return QStringLiteral("Error de conversión de tipos de datos.");
    default: break;
    }
    // Fallback for unknown numbers. With detail "x" the text is "Error del motor de base de datos:
    // x"; without a detail the sentence ends after "datos".
    return detail.isEmpty() ? QStringLiteral("Error del motor de base de datos.")
                            : QStringLiteral("Error del motor de base de datos: %1").arg(detail);
}

// The number is kept unchanged in the exception, so callers can test it with isLockConflict or
// compare it to the enum. The source defaults to "DAO" in the header.
ErrorPrograma engineError(long numero, const QString& detail, const QString& source) {
    return ErrorPrograma(numero, source, engineErrorText(numero, detail));
}

} // namespace db
