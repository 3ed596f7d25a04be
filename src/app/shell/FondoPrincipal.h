#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

// The main window's background: a vineyard landscape at the end of the day, drawn to the size
// of the window.
class FondoPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit FondoPrincipal(QWidget* parent = nullptr);

    // The picture at any size (also used by tests and by the about box later on).
    static QPixmap Dibujar(const QSize& tamano);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QPixmap cache_;
};

// The application icon: a bunch of grapes with its leaf.
QIcon IconoAplicacion();
