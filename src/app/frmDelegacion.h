#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class frmDelegacion;
}

// Choice of the provincial office and of the place and date printed on a form. The caller sets
// `formularioLLamador`, opens the dialog and, when the user accepted, finds the office, place and
// date in its own members (see LlamadorDelegacion).
class frmDelegacion : public QDialog {
    Q_OBJECT
public:
    explicit frmDelegacion(QWidget* parent = nullptr);
    ~frmDelegacion() override;

    // Which form asked: "Inscripcion", "Declaracion", "Anual", "Comunicacion",
    // "GeneraDeclaracion", "GeneraComunicacion" or "GeneraAnual"; empty is "Declaracion".
    QString formularioLLamador;

    // Reads the caller's entry and what is stored for it. Database errors are left to the caller.
    void Cargar();
    // Cargar, then the dialog modally; QDialog::Accepted when the results were handed back.
    int Mostrar();
    // The whole exchange as the main window's commands run it.
    static int Abrir(const QString& formularioLLamador, QWidget* parent = nullptr);

    // The region's provinces from the master data, in Spanish alphabetical order.
    static QStringList ProvinciasRegion();

private:
    void btnLugarYFecha_Click();
    void SSCommand1_Click();
    void EntregarResultados();
    void TomarFecha(const QDate& fecha, const QString& texto);

    std::unique_ptr<Ui::frmDelegacion> ui_;
    QString expediente_;   // "0" when the caller has no file
    QString comunicacion_; // the two communication callers only
    QString dia_;
    QString fecha_;
    QString agno_;
    QString lugar_;
};
