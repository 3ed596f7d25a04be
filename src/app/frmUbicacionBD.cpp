#include "app/frmUbicacionBD.h"

#include "ui_frmUbicacionBD.h"

#include "app/BaseDatos.h"
#include "common/FormulariosCargados.h"
#include "common/FuncionesFormularios.h"
#include "app/Globales.h"
#include "common/MostrarMensaje.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace {

constexpr long kNombreFicheroIncorrecto = 52;

void PunteroNormal() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Whether a file (not a folder) is at the path. A path on a drive letter that is not there
// ("E:\Datos\Vorn.mdb") cannot be looked at: that is error 52.
bool ExisteFichero(const QString& ruta) {
    static const QRegularExpression unidad(QStringLiteral("^([A-Za-z]):[\\\\/]"));
    const QRegularExpressionMatch m = unidad.match(ruta);
    if (m.hasMatch() && !QDir(m.captured(1) + QStringLiteral(":/")).exists())
        throw ErrorPrograma(kNombreFicheroIncorrecto, QStringLiteral("frmUbicacionBD"),
                            QStringLiteral("Nombre de archivo incorrecto"));
    return QFileInfo(ruta).isFile();
}

} // namespace

frmUbicacionBD::frmUbicacionBD(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmUbicacionBD>()) {
    ui_->setupUi(this);
    // Fixed border: title and close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->btnExaminar->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    adjustSize();
    setFixedSize(size());
    RegistrarFormulario(this);

    ui_->txtBaseDatos->setText(gRutaBD);
    ui_->txtBaseDatos->installEventFilter(this);
    connect(ui_->btnExaminar, &QToolButton::clicked, this, [this] { btnExaminar_Click(); });
    connect(ui_->btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(ui_->btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    PunteroNormal();
}

frmUbicacionBD::~frmUbicacionBD() = default;

void frmUbicacionBD::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (const QScreen* pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    // A position saved for this window wins over the centred one.
    RestaurarPosicionFormulario(this);
}

// F4 in the text box browses, as the button does; Alt+F4 is left to close the window.
bool frmUbicacionBD::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ui_->txtBaseDatos && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F4 && !(tecla->modifiers() & Qt::AltModifier)) {
            btnExaminar_Click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmUbicacionBD::btnExaminar_Click() {
    const QString actual = ui_->txtBaseDatos->text();
    const QString elegido = ui::interaction().chooseOpenFile({
        .title = QStringLiteral("Localizar ubicación de Base de Datos de Kev "),
        .startDir = actual.isEmpty() ? DirectorioAplicacion() : actual,
        // Only files of that exact name are offered.
        .filters = {QStringLiteral("Bases de datos (*.mdb) (Vorn.mdb)")},
        .defaultExtension = QStringLiteral("mdb"),
    });
    if (!elegido.isEmpty()) ui_->txtBaseDatos->setText(elegido);
}

void frmUbicacionBD::btnAceptar_Click() {
    const QString texto = ui_->txtBaseDatos->text();
    try {
        if (!ExisteFichero(texto)) {
            MostrarMensaje(QStringLiteral("No existe ese fichero"));
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CerrarBaseDatos();
        // Always "Vorn.mdb" of the chosen file's folder, whatever the chosen file is called. A bare
        // file name is taken in the current folder.
        const QString ruta = QFileInfo(texto).isRelative() ? QDir::current().absoluteFilePath(texto) : texto;
        AbrirBaseDatos(DirectorioDeRuta(ruta));
        // AbrirBaseDatos has set gRutaBD; when it had to ask again, the folder chosen then wins.
        accept();
        PunteroNormal();
    } catch (const ErrorPrograma& e) {
        PunteroNormal();
        if (e.numero == kNombreFicheroIncorrecto)
            MostrarMensaje(QStringLiteral("La unidad ") + texto.left(1) + QStringLiteral(" no está disponible"));
    } catch (...) {
        PunteroNormal();
    }
}

void frmUbicacionBD::btnCancelar_Click() {
    gMostrarPrincipal = false;
    QDialog::reject();
}

// Escape and the close box mean the same as "&Cancelar".
void frmUbicacionBD::reject() { btnCancelar_Click(); }
