#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The user's own password of a database file: where it is looked for, how it opens the file, and
// the rules a new one must meet.

// One place a password may come from; asked only when the places before it did not open the file.
// Nothing means it has none to offer.
using FuenteClave = std::function<std::optional<QString>()>;

// The keyring entry of a database file (one per file, by its full path).
QString CuentaLlavero(const QString& rutaBD);
std::optional<QString> ClaveLlavero(const QString& rutaBD);
bool GuardarClaveLlavero(const QString& rutaBD, const QString& clave);

// Where the program itself looks, in order: this run's password, the default one (a file that
// has none of its own keeps opening as always, without asking the keyring), the keyring's.
std::vector<FuenteClave> FuentesClave(const QString& rutaBD);

struct AperturaConClave {
    std::unique_ptr<db::Connection> conexion;
    QString clave; // the password that opened it
};

// Opens the file with the first password of the sources that opens it. Any failure but a wrong
// password is thrown at once; when no source opens it, 3031 (wrong password).
AperturaConClave AbrirConClave(const QString& ruta, const std::vector<FuenteClave>& fuentes);

// A new password is refused with one of these messages, or accepted with an empty text.
constexpr int kLongitudMinimaClave = 8;
QString ComprobarClaveNueva(const QString& nueva, const QString& repetida);
