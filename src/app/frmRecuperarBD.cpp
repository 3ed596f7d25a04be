/*
 * Offers the ways out when the working database cannot be opened, and reports whether one of them
 * worked. The dialog lists the backups from CopiasOfrecidas; each real item stores its path in
 * Qt::UserRole, and the placeholder item stores none, which is how the restore button and its
 * handlers tell the two apart. All three choices (listed backup, chosen file, empty template) go
 * through Restaurar, which accepts the dialog only when the restore succeeds. On failure the error
 * is shown and the window stays open. Recuperar runs the dialog modally and turns the result into
 * a bool.
 */
#include "app/frmRecuperarBD.h"

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/clave/CopiaSeguridad.h"
#include "app/clave/CopiasAutomaticas.h"
#include "common/MostrarMensaje.h"
#include "data/Configuracion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Creates a button owned by the window and gives it an object name built from the Latin-1 text, so
// it can be found by name.
QPushButton* Boton(QWidget* padre, const QString& texto, const char* nombre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

// The copies from the automatic-backup folder come first. Copies found in the database's own
// folder are added only when no listed copy has the same canonical path, so a folder reached both
// ways is not listed twice.
QList<CopiaEncontrada> frmRecuperarBD::CopiasOfrecidas(const QString& rutaBD) {
    QList<CopiaEncontrada> copias = CopiasDeCarpeta(LeerAjustesCopias(DirectorioAplicacion()).carpeta);
    for (const CopiaEncontrada& c : CopiasDeCarpeta(QFileInfo(rutaBD).absolutePath()))
        if (std::none_of(copias.begin(), copias.end(), [&](const CopiaEncontrada& o) {
                return QFileInfo(o.ruta).canonicalFilePath() == QFileInfo(c.ruta).canonicalFilePath();
            }))
            copias.append(c);
    // Newest first. The stable sort keeps copies with equal moments in the order they were
    // gathered, so automatic copies stay ahead of the ones beside the file.
    std::stable_sort(copias.begin(), copias.end(),
                     [](const CopiaEncontrada& a, const CopiaEncontrada& b) { return a.momento > b.momento; });
    return copias;
}

frmRecuperarBD::frmRecuperarBD(const QString& rutaBD, const QString& motivo, QWidget* parent)
    : QDialog(parent), rutaBD_(rutaBD) {
    setObjectName(QStringLiteral("frmRecuperarBD"));
    setWindowTitle(QStringLiteral("Base de datos dañada"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* caja = new QVBoxLayout(this);
    auto* lblMensaje = new QLabel(
        QStringLiteral("La base de datos «%1» está dañada y no se puede abrir.\n%2\n\nElija cómo seguir. El fichero "
                       "dañado no se borra: se guarda a su lado con la fecha y la hora en el nombre.")
            .arg(QDir::toNativeSeparators(rutaBD), motivo),
        this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setWordWrap(true);
    caja->addWidget(lblMensaje);

    auto* lblCopias = new QLabel(QStringLiteral("&Copias de seguridad (la más reciente, primero):"), this);
    caja->addWidget(lblCopias);
    lstCopias_ = new QListWidget(this);
    lstCopias_->setObjectName(QStringLiteral("lstCopias"));
    lblCopias->setBuddy(lstCopias_);
    // Each row shows the moment as "dd/MM/yyyy H:mm:ss", three spaces and the native path. Only
    // the path stored in UserRole is read back when restoring.
    for (const CopiaEncontrada& c : CopiasOfrecidas(rutaBD)) {
        auto* item = new QListWidgetItem(c.momento.toString(QStringLiteral("dd/MM/yyyy H:mm:ss")) + QStringLiteral("   ") +
                                             QDir::toNativeSeparators(c.ruta),
                                         lstCopias_);
        item->setData(Qt::UserRole, c.ruta);
    }
    // Selects the newest copy. With no copies, a text-only placeholder is added instead; it has no
    // UserRole data, so it can never be restored.
    if (lstCopias_->count() > 0) lstCopias_->setCurrentRow(0);
    else lstCopias_->addItem(QStringLiteral("No hay ninguna copia de seguridad."));
    caja->addWidget(lstCopias_);

    auto* botones = new QHBoxLayout();
    btnRestaurar_ = Boton(this, QStringLiteral("&Restaurar la copia elegida"), "btnRestaurar");
    // Enabled only when a real copy is selected, and then made the default button so Enter
    // restores it.
    btnRestaurar_->setEnabled(lstCopias_->currentItem() && !lstCopias_->currentItem()->data(Qt::UserRole).isNull());
    btnRestaurar_->setDefault(btnRestaurar_->isEnabled());
    QPushButton* btnOtro = Boton(this, QStringLiteral("&Elegir otro fichero…"), "btnOtroFichero");
    QPushButton* btnVacia = Boton(this, QStringLiteral("Empezar con una base de datos &vacía"), "btnVacia");
    // Starting empty needs the VORN_NEW.MDB template in the application folder, so the button is
    // disabled when that file is missing.
    btnVacia->setEnabled(QFileInfo::exists(RutaFichero(DirectorioAplicacion(), QStringLiteral("VORN_NEW.MDB"))));
    QPushButton* btnSalir = Boton(this, QStringLiteral("&Salir"), "btnSalir");
    for (QPushButton* b : {btnRestaurar_, btnOtro, btnVacia, btnSalir}) botones->addWidget(b);
    caja->addLayout(botones);
    connect(btnRestaurar_, &QPushButton::clicked, this, [this] { btnRestaurar_Click(); });
    connect(btnOtro, &QPushButton::clicked, this, [this] { btnOtroFichero_Click(); });
    connect(btnVacia, &QPushButton::clicked, this, [this] { btnVacia_Click(); });
    // Leaving rejects the dialog, so Recuperar returns false.
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click acts like the restore button; the handler ignores the placeholder row.
    connect(lstCopias_, &QListWidget::itemDoubleClicked, this, [this] { btnRestaurar_Click(); });
    setMinimumWidth(560);
}

// Shows the wait cursor during the restore. The cursor is restored on both the success path and
// the error path before any message appears.
void frmRecuperarBD::Restaurar(const QString& origen, const QString& texto) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const RestauracionCopia r =
            RestaurarSinBaseDatosAbierta(origen, rutaBD_, FuentesRecuperacion(origen, rutaBD_), FuentesClave(rutaBD_));
        QApplication::restoreOverrideCursor();
        // The key carried in the restore result is passed on before the success message is shown
        // and the dialog is accepted.
        EstablecerClaveBaseDatos(r.clave);
        MostrarMensaje(texto + (r.anterior.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" La base de datos dañada se ha guardado como «%1».")
                                          .arg(QDir::toNativeSeparators(r.anterior))));
        accept();
    } catch (const ErrorPrograma& e) {
        QApplication::restoreOverrideCursor();
        // The window stays: another backup, another file or an empty database may still do.
        MostrarMensaje(e.descripcion);
    }
}

void frmRecuperarBD::btnRestaurar_Click() {
    const QListWidgetItem* item = lstCopias_->currentItem();
    // No selection, or the placeholder row: nothing happens.
    if (!item || item->data(Qt::UserRole).isNull()) return;
    const QString copia = item->data(Qt::UserRole).toString();
    Restaurar(copia, QStringLiteral("Se ha restaurado la copia de seguridad «%1».").arg(QDir::toNativeSeparators(copia)));
}

void frmRecuperarBD::btnOtroFichero_Click() {
    const QString fichero = ui::interaction().chooseOpenFile(
        {QStringLiteral("Base de datos o copia de seguridad que se restaura"), QDir::homePath(),
         {QStringLiteral("Bases de datos (*.mdb)")}, QStringLiteral("mdb")});
    // An empty path means the file chooser was cancelled.
    if (fichero.isEmpty()) return;
    Restaurar(fichero, QStringLiteral("Se ha restaurado «%1».").arg(QDir::toNativeSeparators(fichero)));
}

// The empty start is a restore from the template file, so it follows the same success and error
// path as a backup.
void frmRecuperarBD::btnVacia_Click() {
    Restaurar(RutaFichero(DirectorioAplicacion(), QStringLiteral("VORN_NEW.MDB")),
              QStringLiteral("Se ha empezado con una base de datos vacía."));
}

// The window lives on the stack. The result is true only when a Restaurar call reached accept().
bool frmRecuperarBD::Recuperar(const QString& rutaBD, const QString& motivo, QWidget* parent) {
    frmRecuperarBD ventana(rutaBD, motivo, parent);
    return ventana.exec() == QDialog::Accepted;
}
