#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

// While one lives, the submission files of a command-line batch are written to temporary names
// beside their targets and only made durable and put in place together by confirmar(): one sync
// per batch instead of one per file. A target is always either its old file or the complete new
// one; a file that fails is never left half written, and no temporary file outlives the batch.
class EscrituraLote {
public:
    EscrituraLote();
    ~EscrituraLote(); // removes the temporary files of entries never confirmed
    EscrituraLote(const EscrituraLote&) = delete;
    EscrituraLote& operator=(const EscrituraLote&) = delete;

    // Whether this platform puts a batch's files in place together; elsewhere each file of a batch
    // is written on its own, as single files and the windows write them.
    static bool agrupa();

    // Writes `datos` to a temporary file beside `destino`. ErrorPrograma 75 when it cannot, and
    // then nothing is left behind.
    void guardar(const QString& destino, const QByteArray& datos);

    // Syncs the written files, renames them onto their targets and syncs their folders. Returns,
    // by target path, the error of each file it could not put in place (empty when all are).
    QHash<QString, QString> confirmar();

private:
    struct Pendiente {
        QString temporal, destino;
    };
    std::vector<Pendiente> pendientes_;
};
