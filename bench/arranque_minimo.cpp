// The floor for the program's start-up: opens the encrypted file with its password, reads from
// it, shows an empty main window and ends once that window has been painted.
#include "data/Configuracion.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QMainWindow>

namespace {

class Ventana : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* e) override {
        QMainWindow::paintEvent(e);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    auto cx = db::Connection::open(QString::fromLocal8Bit(argv[1]), ClavePorDefecto());
    if (cx->query(QStringLiteral("SELECT COUNT(*) FROM VORN_VERSIONES")).value(0).toInt32() <= 0) return 1;
    Ventana v;
    v.showMaximized();
    return QApplication::exec();
}
