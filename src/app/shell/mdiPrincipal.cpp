/*
 * Builds the program's frame window: generated UI, icon, menu, command registration and a centred
 * normal size. It then records itself in a static QPointer that actual() reads. Every menu tool
 * stores its key as objectName, and its triggered signal passes that key to Menu_ToolClick, which
 * runs ComandosMenu::Ejecutar and shows any error it throws. Closing first unloads the other
 * loaded windows and stays open if one refuses.
 */
#include "app/shell/mdiPrincipal.h"

#include "ui_mdiPrincipal.h"

#include "app/ComandosMenu.h"
#include "common/FormulariosCargados.h"
#include "common/MostrarMensaje.h"
#include "app/shell/AyudaF1.h"
#include "app/shell/ComandosPrograma.h"
#include "app/shell/FondoPrincipal.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/ComboTypeAhead.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<mdiPrincipal>& frame() {
    // A QPointer clears itself when the frame is destroyed, so actual() then returns nullptr
    // rather than a dangling pointer.
    static QPointer<mdiPrincipal> actual;
    return actual;
}

} // namespace

mdiPrincipal::mdiPrincipal(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::mdiPrincipal>()) {
    // setupUi must run before CrearMenu, which adds its titles to ui_->Menu created here.
    ui_->setupUi(this);
    setWindowIcon(IconoAplicacion());
    CrearMenu();
    RegistrarComandosPrograma();

    // Its normal size, centred, for when the user restores it from maximised.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        // 1024×700 is shrunk to fit the available area. For example, an available area of 1280×680
        // gives 1024×680, centred in it.
        QRect normal(QPoint(), QSize(1024, 700).boundedTo(zona.size()));
        normal.moveCenter(zona.center());
        setGeometry(normal);
    }
    frame() = this;
    RegistrarFormulario(this);
    // Every form opens inside the frame's free area, below its menu.
    ui::installWindowPlacement();
    InstalarAyudaF1();
    // Lists chosen by name take whole names typed, spaces included.
    ui::installComboTypeAhead();
}

mdiPrincipal::~mdiPrincipal() = default;

mdiPrincipal* mdiPrincipal::actual() { return frame().data(); }

QMenu* mdiPrincipal::Titulo(const QString& titulo, const QString& nombre) {
    QMenu* menu = ui_->Menu->addMenu(titulo);
    menu->setObjectName(nombre);
    return menu;
}

QMenu* mdiPrincipal::Submenu(QMenu* menu, const QString& titulo, const QString& nombre) {
    QMenu* sub = menu->addMenu(titulo);
    sub->setObjectName(nombre);
    return sub;
}

QAction* mdiPrincipal::Herramienta(QMenu* menu, const QString& titulo, const QString& clave) {
    QAction* accion = menu->addAction(titulo);
    accion->setObjectName(clave);
    // The key is captured by value, so each action keeps its own copy. Passing this as context
    // drops the connection when the frame is destroyed.
    connect(accion, &QAction::triggered, this, [this, clave] { Menu_ToolClick(clave); });
    return accion;
}

void mdiPrincipal::CrearMenu() {
    QMenu* gestion = Titulo(QStringLiteral("&Gestión"), QStringLiteral("mnuGestion"));
    Herramienta(gestion, QStringLiteral("&Comunicación"), QStringLiteral("ID_Comunicacion"));
    Herramienta(gestion, QStringLiteral("&Solicitud"), QStringLiteral("ID_Inscripcion"));
    Herramienta(gestion, QStringLiteral("&Ficha Declaración"), QStringLiteral("ID_Declaracion"));
    Herramienta(gestion, QStringLiteral("Declaración &Anual"), QStringLiteral("ID_DeclaracionAnual"));
    QMenu* existencias =
        Submenu(gestion, QStringLiteral("Declaracion Existencias Bodegas "), QStringLiteral("mnuExistencias"));
    Herramienta(existencias, QStringLiteral("Propietarios Productores"), QStringLiteral("ID_Propietarios_Productores"));
    Herramienta(existencias, QStringLiteral("Propietarios Almacenistas"),
                QStringLiteral("ID_Propietarios_Almacenistas"));
    Herramienta(existencias, QStringLiteral("Bodegas"), QStringLiteral("ID_Bodegas"));
    Herramienta(existencias, QStringLiteral("Declaración Existencias"), QStringLiteral("ID_Declaraciones"));
    QMenu* produccion =
        Submenu(gestion, QStringLiteral("Declaración Producción de Mosto y Vino"), QStringLiteral("mnuProduccion"));
    Herramienta(produccion, QStringLiteral("Productores"), QStringLiteral("ID_Productores"));
    Herramienta(produccion, QStringLiteral("Proveedores"), QStringLiteral("ID_Proveedores"));
    Herramienta(produccion, QStringLiteral("Bodegas"), QStringLiteral("ID_Bodegas_Pro"));
    Herramienta(produccion, QStringLiteral("Justificantes de Compra-Venta (Anexos IV)"), QStringLiteral("ID_justificante"));
    Herramienta(produccion, QStringLiteral("Declaración de Producción (Anexos II y III)"),
                QStringLiteral("ID_Declaracion_Pro"));

    QMenu* fichero = Titulo(QStringLiteral("Generar &Fichero"), QStringLiteral("mnuFichero"));
    Herramienta(fichero, QStringLiteral("Comunicación"), QStringLiteral("ID_FicheroComunicacion"));
    Herramienta(fichero, QStringLiteral("&Declaración"), QStringLiteral("ID_FicheroDeclaracion"));
    Herramienta(fichero, QStringLiteral("Declaración &Anual"), QStringLiteral("ID_DeclaraciónAnual"));
    Herramienta(fichero, QStringLiteral("Declaración Existencias Bodegas"), QStringLiteral("ID_FicheroExistencias"));
    Herramienta(fichero, QStringLiteral("Declaración Producción de Mosto y Vino"),
                QStringLiteral("ID_FicheroProduccion"));

    QMenu* herramientas = Titulo(QStringLiteral("&Herramientas"), QStringLiteral("mnuHerramientas"));
    Herramienta(herramientas, QStringLiteral("&Importar actualización de datos básicos"),
                QStringLiteral("ID_Importardatosmaestros"));
    Herramienta(herramientas, QStringLiteral("Contraseña de la base de datos…"), QStringLiteral("ID_ClaveBaseDatos"));
    Herramienta(herramientas, QStringLiteral("Copia de seguridad…"), QStringLiteral("ID_CopiaSeguridad"));
    Herramienta(herramientas, QStringLiteral("Restaurar copia…"), QStringLiteral("ID_RestaurarCopia"));

    QMenu* ayuda = Titulo(QStringLiteral("&Ayuda"), QStringLiteral("mnuAyuda"));
    Herramienta(ayuda, QStringLiteral("&Contenido"), QStringLiteral("ID_Contenido"));
    Herramienta(ayuda, QStringLiteral("&Acerca de ..."), QStringLiteral("ID_Acercade"));

    QMenu* salir = Titulo(QStringLiteral("&Salir"), QStringLiteral("mnuSalir"));
    Herramienta(salir, QStringLiteral("&Salir"), QStringLiteral("ID_Salir"));
}

QAction* mdiPrincipal::Herramienta(const QString& clave) const {
    // findChild compares names exactly, so the two "Declaración &Anual" keys stay apart.
    for (QAction* accion : findChildren<QAction*>(clave))
        if (accion->objectName() == clave && !accion->menu()) return accion;
    return nullptr;
}

void mdiPrincipal::Menu_ToolClick(const QString& clave) {
    // Errors are caught here so a failing command ends in a message instead of leaving the slot.
    // Exceptions not derived from ErrorPrograma or std::exception still pass through.
    try {
        ComandosMenu::Ejecutar(clave);
    } catch (const ErrorPrograma& e) {
        MostrarMensaje(e.descripcion);
    } catch (const std::exception& e) {
        MostrarMensaje(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
    }
}

void mdiPrincipal::closeEvent(QCloseEvent* evento) {
    // The other windows go first, newest first; one that refuses to close keeps the frame open.
    if (!DescargarFormularios(this)) {
        evento->ignore();
        return;
    }
    // The close is only passed to QMainWindow once every other window has been unloaded.
    QMainWindow::closeEvent(evento);
}
