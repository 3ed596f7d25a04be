#pragma once

#include "platform/zip/Archive.h"

#include <QString>

#include <functional>

#include <memory>
#include <vector>

class QTemporaryDir;

// The work behind frmImportacion, without the window: an update archive unpacked into a fresh
// temporary folder, and each of its files loaded into the table its base name names.
class cImportacion {
public:
    explicit cImportacion(QString rutaZip, zipfile::Limits limites = {});
    ~cImportacion();

    // Members of the archive, folders included. Throws zipfile::ArchiveError.
    int ContarArchivos() const;

    // Unpacks the archive into a new temporary folder (the previous one goes) and returns its file
    // members in the order the folder lists them; refused members keep their place with the
    // reason. Throws zipfile::ArchiveError when the archive cannot be read or is over the limits;
    // nothing has been loaded then. `trasCadaUno` runs after each member is written.
    std::vector<zipfile::Member> Extraer(const std::function<void()>& trasCadaUno = {});

    // The name the log shows for a member.
    static QString NombreFichero(const zipfile::Member& miembro);
    // The table a member replaces: its file name without the extension.
    static QString NombreTabla(const zipfile::Member& miembro);

    // Replaces the member's table by its lines, in a transaction of its own: "Correcto", or the
    // reason it was not loaded.
    QString CargarMiembro(const zipfile::Member& miembro) const;

    void BorrarTemporal();

private:
    QString rutaZip_;
    zipfile::Limits limites_;
    std::unique_ptr<QTemporaryDir> temporal_;
};
