#pragma once

#include "export/ventanas/cFormularioFichero.h"

// The declaration's submission file: the user picks a declaration, the file is written into the
// chosen folder and the declaration's form is shown as a draft.
class frmGeneraDeclaracion : public cFormularioFichero {
    Q_OBJECT
public:
    explicit frmGeneraDeclaracion(QWidget* parent = nullptr);

    // The main window's command "ID_FicheroDeclaracion".
    static void Abrir(QWidget* parent);

protected:
    QStringList Entradas() override;
    QString NombreFichero(double clave) override;
    void Generar(double clave, const QString& carpeta, const AvisoAvance& avance) override;
    void Terminar(double clave) override;
    bool SigueAbiertaTrasFallo() const override { return true; }
};
