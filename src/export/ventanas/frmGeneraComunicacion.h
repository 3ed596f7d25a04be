#pragma once

#include "export/ventanas/cFormularioFichero.h"

// The communication's submission file: the user picks a communication, the file is written into
// the chosen folder and the communication's form is shown in the preview.
class frmGeneraComunicacion : public cFormularioFichero {
    Q_OBJECT
public:
    explicit frmGeneraComunicacion(QWidget* parent = nullptr);

    // The main window's command "ID_FicheroComunicacion".
    static void Abrir(QWidget* parent);

protected:
    QStringList Entradas() override;
    void EntradaElegida(double clave) override;
    QString NombreFichero(double clave) override;
    void Generar(double clave, const QString& carpeta, const AvisoAvance& avance) override;
    void Terminar(double clave) override;
};
