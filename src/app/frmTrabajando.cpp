/*
 * Drives a non-blocking progress dialog that the running task updates step by step. Valor moves
 * the bar and processes pending events; cancelling or closing the window fills the bar.
 */
#include "frmTrabajando.h"

#include "ui_frmTrabajando.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

frmTrabajando::frmTrabajando(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), ui_(std::make_unique<Ui::frmTrabajando>()) {
    ui_->setupUi(this);
    setWindowTitle(QString());
    connect(ui_->cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

frmTrabajando::~frmTrabajando() = default;

void frmTrabajando::Rango(int minimo, int maximo) { ui_->prgTrabajando->setRange(minimo, maximo); }

void frmTrabajando::Valor(int valor) {
    ui_->prgTrabajando->setValue(valor);
    // Long steps run on this thread: let the bar repaint between them.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int frmTrabajando::valorActual() const { return ui_->prgTrabajando->value(); }

// Centred only after the base show, when the dialog's size is known.
void frmTrabajando::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void frmTrabajando::closeEvent(QCloseEvent* e) {
    // Any close fills the bar, so valorActual then returns the maximum.
    ui_->prgTrabajando->setValue(ui_->prgTrabajando->maximum());
    QDialog::closeEvent(e);
}

void frmTrabajando::cmdCancelar_Click() {
    ui_->cmdCancelar->setText(QStringLiteral("Cancelando..."));
    ui_->cmdCancelar->setEnabled(false);
    // Removes one level of the override cursor, so the pointer is not left busy after cancelling.
    QApplication::restoreOverrideCursor();
    close();
}
