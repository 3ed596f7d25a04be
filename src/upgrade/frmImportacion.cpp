/*
 * Loads an update archive into the data tables. Cargar picks or asks for the archive, and one tick
 * of reloj1 shows the window and runs Importar. Importar unpacks the members through cImportacion,
 * loads each one and adds its result to a running log. log_, fallos_ and resumen_ are shared
 * state: Anadir writes the log, failed lines gather in fallos_, and Colorear repaints the whole
 * text box from log_ with colours chosen by those strings. While importando_ is set, Escape and
 * the close button are ignored. A load with no failures moves the archive into "ZIP CARGADOS" and
 * records the load, and the log can be saved as an RTF file.
 */
#include "upgrade/frmImportacion.h"

#include "ui_frmImportacion.h"

#include "app/Globales.h"
#include "app/RegistroCarga.h"
#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/UserInteraction.h"
#include "upgrade/DocumentoRTF.h"
#include "upgrade/cImportacion.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTimer>

namespace {

const QString kOrigen = QStringLiteral("frmImportacion");
const QString kRevise =
    QStringLiteral("Tareas solicitadas finalizadas. Revise la información sobre las operaciones "
                   "para comprobar el error ocurrido en las mismas.");
const QString kDesconocido = QStringLiteral("Existió algún error desconocido.");
const QString kCorrecta = QStringLiteral("Importación correcta.");
const QString kContenido = QStringLiteral("El fichero contiene los siguientes archivos:");
const QString kCarpetaCargados = QStringLiteral("ZIP CARGADOS");

// An ErrorPrograma is shown as its number and then its description on a second line. Any other
// exception falls back to what(), read as UTF-8.
QString Descripcion(const std::exception& e) {
    if (const auto* p = dynamic_cast<const ErrorPrograma*>(&e))
        return QStringLiteral("Ocurrió el error nº ") + QString::number(p->numero) + QLatin1Char('\n') +
               p->descripcion;
    return QString::fromUtf8(e.what());
}

} // namespace

frmImportacion::frmImportacion(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmImportacion>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    reloj1 = new QTimer(this);
    reloj1->setObjectName(QStringLiteral("reloj1"));
    reloj1->setInterval(200);
    connect(reloj1, &QTimer::timeout, this, [this] { reloj1_Timer(); });
    connect(ui_->btnCargarFichero, &QToolButton::clicked, this, [this] { btnCargarFichero_Click(); });
    connect(ui_->btnComenzar, &QPushButton::clicked, this, [this] { btnComenzar_Click(); });
    connect(ui_->btnGuardarResultado, &QPushButton::clicked, this, [this] { btnGuardarResultado_Click(); });
    RegistrarFormulario(this);
}

frmImportacion::~frmImportacion() = default;

// The archive is taken without asking only when exactly one file of the application folder begins
// with "KEVACT" in any case. With none or several, the file chooser opens. If the chooser is
// cancelled, archivo_ stays empty and the timer tick closes the window.
void frmImportacion::Cargar() {
    QStringList ofrecidos;
    const QDir aplicacion(DirectorioAplicacion());
    for (const QString& f : aplicacion.entryList(QDir::Files))
        if (f.startsWith(QLatin1String("KEVACT"), Qt::CaseInsensitive))
            ofrecidos << aplicacion.absoluteFilePath(f);
    if (ofrecidos.size() == 1) {
        archivo_ = ofrecidos.front();
        ui_->lblNombreDelArchivo->setText(QDir::toNativeSeparators(archivo_));
    } else {
        btnCargarFichero_Click();
    }
    Refrescar();
    reloj1->start();
}

// The dialog lives on the stack, and a local event loop quits on finished, so Abrir blocks until
// the dialog ends. Cargar runs before exec, so the timer tick is delivered inside this loop.
void frmImportacion::Abrir(QWidget* parent) {
    frmImportacion f(parent);
    f.setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    connect(&f, &QDialog::finished, &bucle, &QEventLoop::quit);
    f.Cargar();
    bucle.exec(QEventLoop::DialogExec);
}

// Stopping the timer first makes this a single tick. With an archive, the window is shown and the
// import starts at once without waiting for the Comenzar button.
void frmImportacion::reloj1_Timer() {
    reloj1->stop();
    if (archivo_.isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    show();
    btnComenzar_Click();
}

void frmImportacion::reject() {
    // The import runs on this thread; the window stays until it has finished.
    if (importando_)
        return;
    QDialog::reject();
}

// The same rule as reject, applied to the title bar's close button.
void frmImportacion::closeEvent(QCloseEvent* e) {
    if (importando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Runs pending paint and timer events while deferring clicks and keys, so the log and progress bar
// redraw during the long loops of Importar.
void frmImportacion::Refrescar() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImportacion::HabilitarBotones(bool cargar, bool comenzar, bool guardar) {
    ui_->btnCargarFichero->setEnabled(cargar);
    ui_->btnComenzar->setEnabled(comenzar);
    ui_->btnGuardarResultado->setEnabled(guardar);
}

// log_ holds the same text as the box, so Colorear can rebuild the box from it later. Moving to
// the end first makes the insert append even if the user has placed the cursor elsewhere.
void frmImportacion::Anadir(const QString& texto) {
    log_ += texto;
    QTextEdit* t = ui_->txtProgresoImportacion;
    t->moveCursor(QTextCursor::End);
    t->insertPlainText(texto);
}

// Choosing another archive drops the previous run's log and failures. The member count is only
// reported, and an unreadable archive is written into the log instead of being raised.
void frmImportacion::btnCargarFichero_Click() {
    const QString ruta =
        ui::interaction().chooseOpenFile({.title = QStringLiteral("Seleccione el fichero de actualización."),
                                          .startDir = DirectorioAplicacion(),
                                          .filters = {QStringLiteral("Archivos comprimidos (*.zip)")}});
    if (ruta.isEmpty())
        return;
    log_.clear();
    fallos_.clear();
    resumen_.clear();
    ui_->txtProgresoImportacion->clear();
    ui_->lblArchivoActivo->clear();
    archivo_ = ruta;
    ui_->lblNombreDelArchivo->setText(QDir::toNativeSeparators(ruta));
    ui_->btnComenzar->setEnabled(true);
    ui_->btnGuardarResultado->setEnabled(false);
    try {
        const int n = cImportacion(archivo_).ContarArchivos();
        Anadir((QStringLiteral("Nº de archivos en el Zip:") + QString::number(n) + QStringLiteral("\n\n"))
                   .toUpper());
    } catch (const zipfile::ArchiveError& e) {
        Anadir(e.message() + QStringLiteral("\n\n"));
    }
}

// importando_ stops a second run from starting and keeps the window open. It is cleared on both
// the normal path and the exception path.
void frmImportacion::btnComenzar_Click() {
    if (importando_)
        return;
    importando_ = true;
    try {
        Importar();
    } catch (const std::exception& e) {
        importando_ = false;
        FalloInesperado(kDesconocido, Descripcion(e));
    }
    importando_ = false;
}

void frmImportacion::Importar() {
    log_.clear();
    fallos_.clear();
    resumen_.clear();
    ui_->txtProgresoImportacion->clear();
    ui_->lblArchivoActivo->clear();
    ui_->bProgreso->setValue(ui_->bProgreso->minimum());
    HabilitarBotones(false, false, false);
    Refrescar();

    // The file is checked again because it may have been moved or deleted between being chosen and
    // the start.
    if (!QFileInfo(archivo_).isFile()) {
        MostrarMensaje(QStringLiteral("El fihero que ha seleccionado ya no existe en esa ubicación."));
        HabilitarBotones(true, false, true);
        return;
    }

    cImportacion importacion(archivo_, limites_);
    try {
        const int n = importacion.ContarArchivos();
        // Extraer calls Refrescar back while it unpacks, so the window keeps painting.
        const std::vector<zipfile::Member> miembros = importacion.Extraer([this] { Refrescar(); });
        Anadir(kContenido + QStringLiteral("\n\n"));
        // The range comes from ContarArchivos, but the loop walks every member Extraer returns.
        // The qMin below keeps the bar at its maximum if there are more members: with n = 3 and
        // four members, the values are 1, 2, 3, 3.
        ui_->bProgreso->setRange(0, n);
        ui_->bProgreso->setValue(0);
        for (const auto& m : miembros)
            if (m.extracted())
                Anadir(cImportacion::NombreFichero(m) + QLatin1Char('\n'));
        Anadir(QStringLiteral("\n"));
        ui_->lblArchivoActivo->setText(QStringLiteral("Comenzando proceso..."));

        for (const auto& m : miembros) {
            ui_->bProgreso->setValue(qMin(ui_->bProgreso->value() + 1, ui_->bProgreso->maximum()));
            const QString nombre = cImportacion::NombreFichero(m);
            ui_->lblArchivoActivo->setText(QStringLiteral("Procesando ") + nombre);
            Refrescar();
            const QString resultado = importacion.CargarMiembro(m);
            const QString linea = QStringLiteral("Tabla ") + nombre + QStringLiteral(".- ") + resultado;
            Anadir(QString(32, QLatin1Char('_')) + QLatin1Char('\n') + linea + QLatin1Char('\n'));
            // Any result other than "CORRECTO", in any case, counts as a failure. The whole line
            // is kept so that Colorear can paint it red.
            if (resultado.toUpper() != QLatin1String("CORRECTO"))
                fallos_ << linea;
        }
    } catch (const zipfile::ArchiveError& e) {
        // The archive as a whole could not be unpacked: no table has been touched.
        FalloInesperado(e.message(), e.message());
        return;
    } catch (const std::exception& e) {
        FalloInesperado(kDesconocido, Descripcion(e));
        return;
    }

    // The box still shows mixed case until Colorear resets it from log_. Colorear searches without
    // regard to case, so its rules still match. Example: two failures give "Importación con 2
    // errores." and one gives "Importación con 1 error.".
    log_ = log_.toUpper();
    const qsizetype errores = fallos_.size();
    resumen_ = errores == 0 ? kCorrecta
                            : QStringLiteral("Importación con ") + QString::number(errores) +
                                  (errores == 1 ? QStringLiteral(" error.") : QStringLiteral(" errores."));
    log_ += QLatin1Char('\n') + resumen_ + QLatin1Char('\n');
    ui_->lblArchivoActivo->setText(QStringLiteral("Las operaciones solicitadas finalizaron."));
    importacion.BorrarTemporal();
    Colorear();
    HabilitarBotones(true, false, true);

    // The archive is filed and the load recorded only when no member failed. After failures the
    // archive stays where it was.
    if (errores > 0) {
        MostrarMensaje(kRevise);
        return;
    }
    MostrarMensaje(QStringLiteral("Tareas solicitadas finalizadas. Importación realizada correctamente."));
    // If filing fails, the error goes to the log and the load is not recorded.
    try {
        ArchivarZip();
    } catch (const std::exception& e) {
        FalloInesperado(kDesconocido, Descripcion(e));
        return;
    }
    RegistrarUltimaCarga();
}

// etiqueta goes to the label. A non-empty detalle is added to the log on its own line and to
// fallos_, so Colorear paints it red. An empty detalle leaves the log as it was.
void frmImportacion::FalloInesperado(const QString& etiqueta, const QString& detalle) {
    ui_->lblArchivoActivo->setText(etiqueta);
    ui_->bProgreso->setValue(ui_->bProgreso->maximum());
    if (!detalle.isEmpty()) {
        if (!log_.isEmpty() && !log_.endsWith(QLatin1Char('\n')))
            log_ += QLatin1Char('\n');
        log_ += detalle + QLatin1Char('\n');
        fallos_ << detalle;
    }
    Colorear();
    HabilitarBotones(true, false, true);
    MostrarMensaje(kRevise);
}

// Rebuilds the box from log_ and applies the rules in order. mergeCharFormat lets a later rule's
// colour win where matches overlap. The summary is red only when there are failures, and kCorrecta
// is always listed but matches only if that text is in the log.
void frmImportacion::Colorear() {
    QTextEdit* t = ui_->txtProgresoImportacion;
    t->setPlainText(log_);
    struct Regla {
        QString texto;
        QColor color;
        bool negrita;
    };
    std::vector<Regla> reglas{{QStringLiteral("Correcto"), QColor(0, 128, 0), true},
                              {kContenido, QColor(128, 128, 255), true}};
    for (const QString& f : fallos_)
        reglas.push_back({f, QColor(192, 0, 0), false});
    if (!fallos_.isEmpty() && !resumen_.isEmpty())
        reglas.push_back({resumen_, QColor(192, 0, 0), true});
    reglas.push_back({kCorrecta, QColor(0, 0, 128), true});

    // The log is plain text with "\n" between lines, so its offsets are the document's positions.
    QTextCursor cursor(t->document());
    for (const Regla& r : reglas) {
        // An empty text would match at the same offset without advancing, so it is skipped.
        if (r.texto.isEmpty())
            continue;
        QTextCharFormat formato;
        formato.setForeground(r.color);
        if (r.negrita)
            formato.setFontWeight(QFont::Bold);
        qsizetype desde = 0;
        // At most 1001 matches of each rule are coloured.
        for (int veces = 0; veces < 1001; ++veces) {
            const qsizetype en = log_.indexOf(r.texto, desde, Qt::CaseInsensitive);
            if (en < 0)
                break;
            cursor.setPosition(int(en));
            cursor.setPosition(int(en + r.texto.size()), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(formato);
            desde = en + r.texto.size();
        }
    }
}

// An existing folder named "ZIP CARGADOS" in any case is reused. Otherwise the folder is created,
// and failing to create it raises ErrorPrograma 75.
void frmImportacion::ArchivarZip() {
    const QDir aplicacion(DirectorioAplicacion());
    QString carpeta;
    for (const QString& d : aplicacion.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (d.compare(kCarpetaCargados, Qt::CaseInsensitive) == 0)
            carpeta = aplicacion.absoluteFilePath(d);
    if (carpeta.isEmpty()) {
        carpeta = aplicacion.absoluteFilePath(kCarpetaCargados);
        if (!QDir().mkpath(carpeta))
            throw ErrorPrograma(75, kOrigen,
                                QStringLiteral("No se puede crear la carpeta ") + carpeta + QLatin1Char('.'));
    }
    const QString nombre = QFileInfo(archivo_).fileName();
    const QFileInfo anterior(RutaFichero(carpeta, nombre));
    if (anterior.exists()) {
        // The archive was chosen from the store itself: it is already filed.
        if (anterior.canonicalFilePath() == QFileInfo(archivo_).canonicalFilePath())
            return;
        // An older archive of the same name gives way to the one just loaded.
        if (!QFile::remove(anterior.absoluteFilePath()))
            throw ErrorPrograma(75, kOrigen,
                                QStringLiteral("No se puede sustituir el fichero ") +
                                    anterior.absoluteFilePath() + QLatin1Char('.'));
    }
    const QString destino = QDir(carpeta).absoluteFilePath(nombre);
    if (!QFile::rename(archivo_, destino))
        throw ErrorPrograma(75, kOrigen,
                            QStringLiteral("No se puede mover el fichero ") + archivo_ +
                                QStringLiteral(" a ") + destino + QLatin1Char('.'));
}

// Nothing is recorded when gDatos is null. The date comes from reloj_, so tests can fix it.
void frmImportacion::RegistrarUltimaCarga() {
    try {
        if (!gDatos)
            return;
        RegistrarCarga(gDatos->Conexion(), db::defaultDateText(reloj_()),
                       QFileInfo(archivo_).fileName());
    } catch (const std::exception&) {
        // The tables are loaded and the user has been told; the record only feeds the about box.
    }
}

void frmImportacion::btnGuardarResultado_Click() {
    const QDateTime ahora = reloj_();
    // The fields are not zero-padded. For example, 5 March 2026 at 9:07:03 gives
    // "KEV532026973.rtf".
    const QString nombre = QStringLiteral("KEV%1%2%3%4%5%6.rtf")
                               .arg(ahora.date().day())
                               .arg(ahora.date().month())
                               .arg(ahora.date().year())
                               .arg(ahora.time().hour())
                               .arg(ahora.time().minute())
                               .arg(ahora.time().second());
    const QString ruta = RutaFichero(DirectorioAplicacion(), nombre);
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file of
    // that name untouched.
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly) ||
        fichero.write(DocumentoRTF(*ui_->txtProgresoImportacion->document()) + "\r\n") < 0 ||
        !fichero.commit()) {
        MostrarMensaje(QStringLiteral("No se ha podido crear el fichero ") + nombre + QStringLiteral(": ") +
                       fichero.errorString());
        return;
    }
    MostrarMensaje(
        QStringLiteral("Se ha creado el fichero, ") + nombre +
        QStringLiteral(", en el mismo directorio de la aplicación, con la información de los resultados."));
    // After a successful save, the file is opened with the program associated with its type.
    ui::interaction().openWithAssociatedProgram(ruta);
}
