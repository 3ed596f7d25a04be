/*
 * Unpacks an update archive into a new temporary folder and loads each extracted file into the
 * table named by its base name. Extraer must run before CargarMiembro, since loading reads the
 * member paths written into that folder. The folder lives in `temporal_` and is removed when it is
 * reset, either by BorrarTemporal or by the next Extraer.
 */
#include "upgrade/cImportacion.h"

#include "common/Funciones.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

cImportacion::cImportacion(QString rutaZip, zipfile::Limits limites)
    : rutaZip_(std::move(rutaZip)), limites_(limites) {}

cImportacion::~cImportacion() = default;

int cImportacion::ContarArchivos() const {
    // Opens the archive afresh on each call; nothing is cached between calls.
    return zipfile::Archive(rutaZip_).memberCount();
}

std::vector<zipfile::Member> cImportacion::Extraer(const std::function<void()>& trasCadaUno) {
    // Resetting first deletes the previous extraction, so members returned by an earlier call no
    // longer point at files.
    BorrarTemporal();
    // A fresh folder of unpredictable name, so nothing placed in the shared temporary folder
    // beforehand can redirect what is written.
    temporal_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vorn_importacion_XXXXXX"));
    if (!temporal_->isValid())
        throw zipfile::ArchiveError(QStringLiteral("No se puede crear la carpeta temporal de trabajo: ") +
                                    temporal_->errorString());
    std::vector<zipfile::Member> miembros =
        zipfile::Archive(rutaZip_).extractAll(temporal_->path(), limites_, trasCadaUno);
    // As a folder listing gives them: by name, regardless of case.
    std::stable_sort(miembros.begin(), miembros.end(),
                     [](const zipfile::Member& a, const zipfile::Member& b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    return miembros;
}

QString cImportacion::NombreFichero(const zipfile::Member& miembro) {
    // A refused member has no written path, so its stored name is shown instead.
    return miembro.extracted() ? QFileInfo(miembro.path).fileName() : miembro.name;
}

QString cImportacion::NombreTabla(const zipfile::Member& miembro) {
    // completeBaseName drops only the last suffix: "tabla.csv" gives "tabla", and "a.b.csv" gives
    // "a.b".
    return QFileInfo(NombreFichero(miembro)).completeBaseName();
}

QString cImportacion::CargarMiembro(const zipfile::Member& miembro) const {
    // A refused member loads nothing and returns its refusal reason as the result.
    if (!miembro.extracted())
        return miembro.refusal;
    return CargarTablaDesdeFichero(NombreTabla(miembro), miembro.path);
}

void cImportacion::BorrarTemporal() {
    temporal_.reset();
}
