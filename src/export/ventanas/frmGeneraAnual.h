#pragma once

#include "export/ventanas/cFormularioFichero.h"

// The annual declaration's submission file: the user picks an annual declaration, confirms a
// file without packed products, the file is written into the chosen folder and the annual form is
// shown in the preview, where it cannot be printed.
class frmGeneraAnual : public cFormularioFichero {
    Q_OBJECT
public:
    explicit frmGeneraAnual(QWidget* parent = nullptr);

    // The main window's command "ID_DeclaraciónAnual".
    static void Abrir(QWidget* parent);

protected:
    QStringList Entradas() override;
    QString NombreFichero(double clave) override;
    bool Confirmar(double clave) override;
    void Generar(double clave, const QString& carpeta, const AvisoAvance& avance) override;
    void Terminar(double clave) override;
};
