/*
 * Builds the dialog that sets or changes the password of the open database, and the two backup
 * commands of the menu. The constructor asks whether the database still has the default password;
 * that one answer decides both the extra warning line and whether the current-password row is
 * shown. Accepting first checks the new password against its repetition, then runs the change.
 * Backup and restore first confirm with the user and pick a folder or a file, then run the
 * whole-file operation. The change, backup and restore all go through ConEspera, which shows the
 * wait cursor and turns an ErrorPrograma into a message and a false result.
 */
#include "app/clave/frmClaveBaseDatos.h"

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/clave/ClaveUsuario.h"
#include "common/MostrarMensaje.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/UserInteraction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Title of the question boxes shown by the backup and restore commands.
const QString kTitulo = QStringLiteral("Tesmora");

// The field is parented to padre, so the dialog deletes it; Password echo mode hides what is
// typed.
QLineEdit* CampoClave(QWidget* padre, const char* nombre) {
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    campo->setEchoMode(QLineEdit::Password);
    return campo;
}

// Runs a whole-file operation with the hourglass; its failure is told to the user.
template <typename Operacion> bool ConEspera(Operacion operacion) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        operacion();
        // Each setOverrideCursor must be matched by a restore, so both the success and the error
        // path call it before they leave.
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const ErrorPrograma& e) {
        QApplication::restoreOverrideCursor();
        // The cursor is restored before the message so the message box does not appear under the
        // hourglass.
        MostrarMensaje(e.descripcion);
    }
    return false;
}

} // namespace

frmClaveBaseDatos::frmClaveBaseDatos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmClaveBaseDatos"));
    setWindowTitle(QStringLiteral("Contraseña de la base de datos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* caja = new QVBoxLayout(this);
    // Read once; the label text and the current-password row below both depend on it.
    const bool porDefecto = BaseDatosConClavePorDefecto();
    auto* lblMensaje = new QLabel(
        (porDefecto ? QStringLiteral("La base de datos aún no tiene una contraseña propia: cualquier copia del "
                                     "programa puede abrirla.\n")
                    : QString()) +
            QStringLiteral("La contraseña debe tener al menos %1 caracteres. Se guardará en el llavero del "
                           "escritorio; si no lo hay, el programa la pedirá al arrancar.")
                .arg(kLongitudMinimaClave),
        this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setWordWrap(true);
    caja->addWidget(lblMensaje);
    auto* campos = new QFormLayout();
    txtClaveActual_ = CampoClave(this, "txtClaveActual");
    txtClaveNueva_ = CampoClave(this, "txtClaveNueva");
    txtClaveRepetida_ = CampoClave(this, "txtClaveRepetida");
    // A database on the default password has no password of its own to ask for, so the field is
    // hidden and its empty text is what btnAceptar_Click passes on.
    if (!porDefecto) campos->addRow(QStringLiteral("Contraseña &actual:"), txtClaveActual_);
    else txtClaveActual_->hide();
    campos->addRow(QStringLiteral("Contraseña &nueva:"), txtClaveNueva_);
    campos->addRow(QStringLiteral("&Repita la contraseña nueva:"), txtClaveRepetida_);
    caja->addLayout(campos);
    auto* botones = new QDialogButtonBox(this);
    // ActionRole rather than AcceptRole, so the button box never closes the dialog by itself;
    // accept() runs only after btnAceptar_Click succeeds.
    QPushButton* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::ActionRole);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    aceptar->setDefault(true);
    QPushButton* cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(aceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    // Both the Cancelar button and the close box end in reject, with nothing changed.
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    caja->addWidget(botones);
    setMinimumWidth(460);
}

void frmClaveBaseDatos::btnAceptar_Click() {
    // An empty result means the new password and its repetition pass the check; otherwise it is
    // the text to show.
    const QString refusal = ComprobarClaveNueva(txtClaveNueva_->text(), txtClaveRepetida_->text());
    if (!refusal.isEmpty()) {
        MostrarMensaje(refusal);
        txtClaveNueva_->setFocus();
        return;
    }
    bool enLlavero = false;
    // enLlavero is captured by reference and filled in by CambiarClaveBaseDatos; it is read only
    // when hecho is true.
    const bool hecho = ConEspera([&] { CambiarClaveBaseDatos(txtClaveActual_->text(), txtClaveNueva_->text(), enLlavero); });
    if (!hecho) {
        // The dialog stays open: the user may type the current password again, or cancel.
        if (gBD && txtClaveActual_->isVisible()) {
            txtClaveActual_->selectAll();
            txtClaveActual_->setFocus();
        }
        return;
    }
    // The message says whether the password reached the desktop keyring, because without one it is
    // asked for at each start.
    MostrarMensaje(enLlavero ? QStringLiteral("La contraseña de la base de datos se ha cambiado.")
                             : QStringLiteral("La contraseña de la base de datos se ha cambiado. No hay llavero del "
                                              "escritorio donde guardarla: el programa la pedirá al arrancar."));
    accept();
}

void frmClaveBaseDatos::Abrir(QWidget* parent) {
    // The dialog lives on the stack and exec blocks until it closes; the result is not used.
    frmClaveBaseDatos dialogo(parent);
    dialogo.exec();
}

void HacerCopiaSeguridadMenu() {
    // An empty optional means no automatic backup has been made yet, which picks the second text.
    const std::optional<QDateTime> ultima = UltimaCopiaAutomatica();
    const QString cuando =
        ultima ? QStringLiteral("La última copia de seguridad automática se hizo el %1 a las %2.")
                     .arg(ultima->toString(QStringLiteral("dd/MM/yyyy")), ultima->toString(QStringLiteral("H:mm")))
               : QStringLiteral("Todavía no se ha hecho ninguna copia de seguridad automática.");
    if (ui::interaction().question(cuando + QStringLiteral("\n¿Desea hacer ahora una copia de seguridad?"), kTitulo,
                                   ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return;
    const QString carpeta = ui::interaction().chooseFolder(
        {QStringLiteral("Carpeta de la copia de seguridad"), QDir::homePath()});
    // An empty path means the user closed the folder chooser without choosing.
    if (carpeta.isEmpty()) return;
    QString ruta;
    // ruta is set only when CopiaSeguridadBaseDatos returns, so the success message never shows an
    // empty path.
    if (ConEspera([&] { ruta = CopiaSeguridadBaseDatos(carpeta); }))
        MostrarMensaje(QStringLiteral("Se ha guardado la copia de seguridad en «%1».").arg(QDir::toNativeSeparators(ruta)));
}

void RestaurarCopiaMenu() {
    // The filter shows only .mdb files and "mdb" is the default suffix.
    const QString copia = ui::interaction().chooseOpenFile(
        {QStringLiteral("Copia de seguridad que se restaura"), QDir::homePath(),
         {QStringLiteral("Copias de seguridad (*.mdb)")}, QStringLiteral("mdb")});
    if (copia.isEmpty()) return;
    const ui::Answer r = ui::interaction().question(
        QStringLiteral("Se va a sustituir la base de datos actual por la copia «%1». La base de datos actual se "
                       "guardará antes como una copia con la fecha y la hora.\n¿Desea continuar?")
            .arg(QFileInfo(copia).fileName()),
        kTitulo, ui::Buttons::YesNo, ui::Icon::Question);
    if (r != ui::Answer::Yes) return;
    QString anterior;
    // RestaurarBaseDatos returns where the replaced database was saved; that path is shown only on
    // success.
    if (ConEspera([&] { anterior = RestaurarBaseDatos(copia); }))
        MostrarMensaje(QStringLiteral("Se ha restaurado la copia de seguridad. La base de datos anterior se ha guardado "
                                      "como «%1».")
                           .arg(QDir::toNativeSeparators(anterior)));
}
