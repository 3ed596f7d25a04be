#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QLabel;

namespace report {
class PreviewToolBar;
class PreviewWidget;
class Report;
} // namespace report

// The report preview. Callers set oInforme and the caption, call RunReport, let pending
// events run, show the window modally and then destroy it, which drops the report.
class frmVistaPrevia : public QDialog {
    Q_OBJECT
public:
    explicit frmVistaPrevia(QWidget* parent = nullptr);
    ~frmVistaPrevia() override;

    // The report to show.
    std::shared_ptr<report::Report> oInforme;

    // Runs oInforme and shows its pages in the viewer. Errors of the report reach the caller.
    void RunReport();

    // The form can be looked at but neither printed nor saved (the print tool and the tools
    // before it are disabled). Meant to be called before RunReport.
    void DeshabilitarImpresion();

    // The viewer and its tools, by key ("ID_Imprimir", "ID_PaginaSiguiente", ...); nullptr for
    // an unknown key.
    report::PreviewWidget* arvInforme() const { return arvInforme_; }
    QAction* Herramienta(const QString& clave) const;

private:
    void Cancelar();
    void GuardarPDF();

    report::PreviewWidget* arvInforme_;
    report::PreviewToolBar* barra_;
    QLabel* lblAvisos_; // what the printed form could not hold, so nothing is cut silently
};
