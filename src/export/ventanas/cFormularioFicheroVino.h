#pragma once

#include "export/ventanas/cFormularioFichero.h"

#include <cstdint>

// The two wine-sector submission-file windows, frmGeneraExistencias and frmGeneraProduccion: the
// user picks a stored declaration, the file is written under its fixed
// name into the chosen folder and the declaration's printed forms follow in the preview. No
// office dialog: the forms print the place and date stored with the declaration.
class cFormularioFicheroVino : public cFormularioFichero {
    Q_OBJECT
public:
    enum class Tipo { Existencias, Produccion };

    cFormularioFicheroVino(Tipo tipo, QWidget* parent = nullptr);

    // The main window's commands "ID_FicheroExistencias" and "ID_FicheroProduccion".
    static void AbrirExistencias(QWidget* parent);
    static void AbrirProduccion(QWidget* parent);

protected:
    QStringList Entradas() override;
    QString NombreFichero(double clave) override;
    void Generar(double clave, const QString& carpeta, const AvisoAvance& avance) override;
    void Terminar(double clave) override;

private:
    static void Abrir(Tipo tipo, QWidget* parent);
    static Textos TextosDe(Tipo tipo);
    Tipo tipo_;
};
