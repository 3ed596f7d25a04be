#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class frmLugarYfecha;
}

// The place and date stored for a file, as the two printing dialogs read them.
struct LugarFechaGuardados {
    bool hayFila = false; // the file exists
    QString lugar;        // trimmed; empty when empty or Null
    QDate fecha;          // not valid when empty, Null or not a date
    QString textoFecha;   // the stored text of a valid date
};
LugarFechaGuardados LeerLugarFecha(const QString& expediente);

// The date as the printing dialogs hand it on: day "d", whole date "dd/mm/yyyy", year "yyyy".
QString DiaDeFecha(const QDate& fecha);
QString TextoDeFecha(const QDate& fecha);
QString AgnoDeFecha(const QDate& fecha);

// Place and date printed on a form, opened from the provincial-office dialog only. Accepting
// stores them for the caller's file; the window is then only hidden, so the office dialog can
// still read what was chosen.
class frmLugarYfecha : public QDialog {
    Q_OBJECT
public:
    explicit frmLugarYfecha(QWidget* parent = nullptr);
    ~frmLugarYfecha() override;

    // How the dialog ended.
    bool aceptar = false;
    bool cancelar = false;

    // Fills the place list and shows what is stored for the file of the caller named. Database
    // errors are left to the one who opened the dialog.
    void Cargar(const QString& formularioLLamador);

    // The place shown in the list (empty when the empty item is selected) and a place to show.
    QString LugarMostrado() const;
    void MostrarLugar(const QString& lugar);

    // What was chosen when the user accepted.
    QString LugarElegido() const { return lugar_; }
    QDate FechaElegida() const;

    void reject() override;

private:
    void btnAceptar_Click();

    std::unique_ptr<Ui::frmLugarYfecha> ui_;
    QString expediente_;
    QString lugar_;
};
