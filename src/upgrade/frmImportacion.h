#pragma once

#include "platform/zip/Archive.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

namespace Ui {
class frmImportacion;
}

// Master-data update: takes an update archive, replaces each table named by one of its files,
// shows a coloured log, files the archive under "ZIP CARGADOS" and records the load.
class frmImportacion : public QDialog {
    Q_OBJECT
public:
    explicit frmImportacion(QWidget* parent = nullptr);
    ~frmImportacion() override;

    // The window's load: takes the one "KEVACT…" archive of the application folder, or asks for
    // an archive, then starts reloj1, whose tick shows the window and imports, or closes it
    // when there is no archive.
    void Cargar();
    // As the main window opens it: modal, hidden until an archive is chosen; returns when the
    // window is closed.
    static void Abrir(QWidget* parent = nullptr);

    // How much an archive may unpack to.
    void EstablecerLimites(const zipfile::Limits& limites) { limites_ = limites; }
    // The clock of the load record and of the result file's name (tests set their own).
    void EstablecerReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }

    // The chosen archive; empty when none.
    const QString& Archivo() const { return archivo_; }
    bool Importando() const { return importando_; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void btnCargarFichero_Click();
    void btnComenzar_Click();
    void btnGuardarResultado_Click();
    void reloj1_Timer();

    void Importar();
    void Anadir(const QString& texto);
    void Colorear();
    void Refrescar();
    void FalloInesperado(const QString& etiqueta, const QString& detalle);
    void ArchivarZip();
    void RegistrarUltimaCarga();
    void HabilitarBotones(bool cargar, bool comenzar, bool guardar);

    std::unique_ptr<Ui::frmImportacion> ui_;
    QTimer* reloj1 = nullptr;
    QString archivo_;
    QString log_;
    QStringList fallos_;
    QString resumen_;
    zipfile::Limits limites_;
    bool importando_ = false;
    std::function<QDateTime()> reloj_ = [] { return QDateTime::currentDateTime(); };
};
