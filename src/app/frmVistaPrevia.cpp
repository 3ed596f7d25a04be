/*
 * Wraps a report viewer and its toolbar in a resizable preview window. The constructor gives every
 * toolbar action an "ID_" object name, which Herramienta looks up and RunReport uses to set tool
 * tips; it also adds the Cancelar and Salir actions. RunReport runs oInforme into a document,
 * hands it to the viewer, and shows the report's notices and any cut-off fields in a yellow band
 * above the pages. The destructor detaches the document from the viewer before releasing the
 * report.
 */
#include "app/frmVistaPrevia.h"

#include "common/MostrarMensaje.h"
#include "platform/report/PreviewToolBar.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/Report.h"
#include "platform/ui/UserInteraction.h"
#include "platform/ui/WindowSize.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

frmVistaPrevia::frmVistaPrevia(QWidget* parent)
    : QDialog(parent), arvInforme_(new report::PreviewWidget(this)),
      barra_(new report::PreviewToolBar(*arvInforme_, this)), lblAvisos_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmVistaPrevia"));
    setWindowTitle(QStringLiteral("Vista Previa"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Where no window manager maximises it, it still opens over most of the screen.
    ui::prepareMaximized(this);
    arvInforme_->setObjectName(QStringLiteral("arvInforme"));
    barra_->setObjectName(QStringLiteral("tbrVistaPrevia"));

    // Tool keys and captions; the tool tips follow once the report is loaded.
    const struct {
        QAction* herramienta;
        const char* clave;
    } claves[] = {
        {barra_->printAction(), "ID_Imprimir"},
        {barra_->savePdfAction(), "ID_GuardarPDF"},
        {barra_->zoomOutAction(), "ID_DisminuirZoom"},
        {barra_->zoomInAction(), "ID_AumentarZoom"},
        {barra_->zoomAction(), "ID_Zoom"},
        {barra_->firstPageAction(), "ID_PrimeraPagina"},
        {barra_->previousPageAction(), "ID_PaginaAnterior"},
        {barra_->nextPageAction(), "ID_PaginaSiguiente"},
        {barra_->lastPageAction(), "ID_UltimaPagina"},
        {barra_->pageAction(), "ID_NumeroPagina"},
        {barra_->wholePageAction(), "ID_PaginaCompleta"},
    };
    for (const auto& c : claves)
        c.herramienta->setObjectName(QString::fromLatin1(c.clave));
    barra_->zoomBox()->setObjectName(QStringLiteral("cboZoom"));
    barra_->pageBox()->setObjectName(QStringLiteral("txtNumeroPagina"));
    barra_->printAction()->setText(QStringLiteral("&Imprimir"));
    barra_->savePdfAction()->setText(QStringLiteral("Guardar como &PDF"));
    // These three tools are hidden but keep their keys, so Herramienta still finds them.
    for (QAction* oculta : {barra_->firstPageAction(), barra_->lastPageAction(), barra_->wholePageAction()})
        oculta->setVisible(false);

    barra_->addSeparator();
    QAction* cancelar = barra_->addAction(QStringLiteral("Ca&ncelar"));
    cancelar->setObjectName(QStringLiteral("ID_Cancelar"));
    QAction* salir = barra_->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("ID_Salir"));
    // Cancelar asks the report to stop, tells the user, then rejects the dialog.
    connect(cancelar, &QAction::triggered, this, &frmVistaPrevia::Cancelar);
    connect(salir, &QAction::triggered, this, &QDialog::reject);
    connect(barra_->savePdfAction(), &QAction::triggered, this, &frmVistaPrevia::GuardarPDF);

    // Escape closes the window wherever the focus is.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    addAction(escape);
    connect(escape, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra_);
    lblAvisos_->setObjectName(QStringLiteral("lblAvisos"));
    lblAvisos_->setWordWrap(true);
    lblAvisos_->setMargin(6);
    lblAvisos_->setStyleSheet(QStringLiteral("background: #fff4c2; color: #5a4500;"));
    lblAvisos_->setVisible(false);
    layout->addWidget(lblAvisos_);
    // Stretch factor 1 gives the viewer all spare height; the toolbar and the notices band keep
    // their natural size.
    layout->addWidget(arvInforme_, 1);
}

frmVistaPrevia::~frmVistaPrevia() {
    // The viewer lets go of the document before the report is released.
    arvInforme_->setDocument(nullptr);
    oInforme.reset();
}

// Linear search over every toolbar action by object name, hidden ones and the added Cancelar and
// Salir included.
QAction* frmVistaPrevia::Herramienta(const QString& clave) const {
    for (QAction* a : barra_->actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}

void frmVistaPrevia::RunReport() {
    QStringList avisos;
    // Without a report no document is set, but the band and the tool tips are still updated.
    if (oInforme) {
        auto documento = std::make_shared<report::Document>(oInforme->run());
        avisos = documento->notices;
        // All cut fields go into a single notice, joined with "; ".
        const QStringList cortados = documento->cutFieldsDescribed();
        if (!cortados.isEmpty())
            avisos << QStringLiteral("Estos datos no caben en su casilla y se imprimen cortados: ") +
                          cortados.join(QStringLiteral("; ")) + QStringLiteral(".");
        arvInforme_->setDocument(std::move(documento));
    }
    // One notice per line; the band is hidden when there are none.
    lblAvisos_->setText(avisos.join(QLatin1Char('\n')));
    lblAvisos_->setVisible(!avisos.isEmpty());

    const struct {
        const char* clave;
        const char* ayuda;
    } ayudas[] = {
        {"ID_Imprimir", "Imprimir el listado"},
        {"ID_GuardarPDF", "Guardar el listado como PDF"},
        {"ID_DisminuirZoom", "Disminuir zoom"},
        {"ID_AumentarZoom", "Aumentar zoom"},
        {"ID_Zoom", "Zoom"},
        {"ID_PaginaAnterior", "Página anterior"},
        {"ID_PaginaSiguiente", "Página siguiente"},
        {"ID_NumeroPagina", "Número de página"},
        {"ID_Salir", "Salir"},
    };
    // Keys with no matching action are skipped. The texts are read as UTF-8 because some contain
    // accented letters.
    for (const auto& a : ayudas)
        if (QAction* herramienta = Herramienta(QString::fromLatin1(a.clave)))
            herramienta->setToolTip(QString::fromUtf8(a.ayuda));
    barra_->zoomBox()->setToolTip(QStringLiteral("Zoom"));
    barra_->pageBox()->setToolTip(QStringLiteral("Número de página"));

    // Pops every override-cursor level, however many the caller pushed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmVistaPrevia::DeshabilitarImpresion() {
    barra_->setPrintingLocked(true);
}

void frmVistaPrevia::Cancelar() {
    if (oInforme)
        oInforme->cancel();
    MostrarMensaje(QStringLiteral("Informe cancelado por el usuario"));
    reject();
}

void frmVistaPrevia::GuardarPDF() {
    QString propuesto = windowTitle();
    for (QChar& c : propuesto)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    // Passed to savePdf to pick the path. It returns an empty string when the chooser is cancelled
    // or when the user does not confirm replacing an existing file; the default answer is No.
    const auto elegir = [&]() -> QString {
        const QString ruta = ui::interaction().chooseSaveFile(ui::SaveFileRequest{
            .title = QStringLiteral("Guardar como PDF"),
            .proposedName = propuesto.trimmed() + QStringLiteral(".pdf"),
            .filters = {QStringLiteral("Documentos PDF (*.pdf)")},
            .defaultExtension = QStringLiteral("pdf"),
        });
        if (!ruta.isEmpty() && QFileInfo::exists(ruta) &&
            ui::interaction().question(
                QStringLiteral("El fichero \"%1\" ya existe. ¿Desea reemplazarlo?").arg(ruta),
                QStringLiteral("Tesmora"), ui::Buttons::YesNo, ui::Icon::Question,
                ui::Answer::No) != ui::Answer::Yes)
            return {};
        return ruta;
    };
    QString error;
    // When savePdf returns false, the text it wrote into error is shown.
    if (!arvInforme_->savePdf(elegir, &error))
        MostrarMensaje(error);
}
