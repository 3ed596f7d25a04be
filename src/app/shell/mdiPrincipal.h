#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class mdiPrincipal;
}
class QAction;
class QMenu;

// The program's frame: a maximised window whose only control is the menu bar "Menu". Each tool
// carries its key as objectName; choosing it runs the command registered under that key.
// Closing the frame unloads every loaded window, newest first.
class mdiPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiPrincipal(QWidget* parent = nullptr);
    ~mdiPrincipal() override;

    // The frame while one exists.
    static mdiPrincipal* actual();

    // The menu tool with that key (compared exactly), or nullptr.
    QAction* Herramienta(const QString& clave) const;

    // Runs the command of the key; titles and unknown keys do nothing.
    void Menu_ToolClick(const QString& clave);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QMenu* Titulo(const QString& titulo, const QString& nombre);
    QMenu* Submenu(QMenu* menu, const QString& titulo, const QString& nombre);
    QAction* Herramienta(QMenu* menu, const QString& titulo, const QString& clave);
    void CrearMenu();

    std::unique_ptr<Ui::mdiPrincipal> ui_;
};
