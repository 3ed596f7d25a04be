/*
 * Builds the modal prompt for the password of a database file and returns what was typed. The
 * constructor takes the attempt number and the attempt count; from the second attempt on, a red
 * line says the last password was wrong and how many attempts remain. Pedir shows the dialog and
 * reads the field afterwards, giving nothing when the user cancels.
 */
#include "app/clave/frmPedirClave.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPedirClave::frmPedirClave(const QString& rutaBD, int intento, int intentos, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPedirClave"));
    setWindowTitle(QStringLiteral("Contraseña de la base de datos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* caja = new QVBoxLayout(this);
    auto* lblMensaje = new QLabel(
        QStringLiteral("La base de datos «%1» tiene una contraseña propia.\nEscriba la contraseña para abrirla:")
            .arg(QDir::toNativeSeparators(rutaBD)),
        this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    caja->addWidget(lblMensaje);
    if (intento > 1) {
        // Attempts remaining including this one: with intentos 3 and intento 2 it is 2, giving
        // "Quedan 2 intentos"; with intento 3 it is 1, the singular text.
        const int quedan = intentos - intento + 1;
        auto* lblAviso = new QLabel(quedan == 1 ? QStringLiteral("La contraseña no es correcta. Queda 1 intento.")
                                                : QStringLiteral("La contraseña no es correcta. Quedan %1 intentos.")
                                                      .arg(quedan),
                                    this);
        lblAviso->setObjectName(QStringLiteral("lblAviso"));
        lblAviso->setStyleSheet(QStringLiteral("color: rgb(192,0,0)"));
        caja->addWidget(lblAviso);
    }
    txtClave_ = new QLineEdit(this);
    txtClave_->setObjectName(QStringLiteral("txtClave"));
    txtClave_->setEchoMode(QLineEdit::Password);
    caja->addWidget(txtClave_);
    auto* botones = new QDialogButtonBox(this);
    QPushButton* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    aceptar->setDefault(true);
    botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancelar"));
    // AcceptRole buttons make the box emit accepted, so Aceptar and Enter end exec with Accepted.
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    caja->addWidget(botones);
    // expandedTo keeps the larger value of each dimension, so the window is at least 420 wide and
    // as tall as its contents, and cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

std::optional<QString> frmPedirClave::Pedir(const QString& rutaBD, int intento, int intentos, QWidget* parent) {
    frmPedirClave dialogo(rutaBD, intento, intentos, parent);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    // The text is read after exec returns; the dialog object is still alive here because it is on
    // the stack.
    return dialogo.txtClave_->text();
}
