#pragma once

#include "app/LlamadorDelegacion.h"
#include "export/GeneracionFicheros.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class cFormularioFichero;
}
namespace report {
class Report;
}

// What the three register submission-file windows share: the list of entries, the checks before
// a run, the save dialog, the hidden progress bar, the run of the generation routine and the
// printed form afterwards. Each window says only what differs: its texts, its entries, the file
// name, the writing and the printing.
//
// The window receives the office, place and date through its LlamadorDelegacion members, which the
// provincial-office dialog fills before the window is shown (see AbrirTrasDelegacion).
class cFormularioFichero : public QDialog, public LlamadorDelegacion {
    Q_OBJECT
public:
    ~cFormularioFichero() override;

    // Fills the list; an error is shown as "Error: " + its description and leaves the list empty.
    void Cargar();
    // Cargar, then the window modally.
    int Mostrar();

    // The caller name this window answers the provincial-office dialog under.
    const QString& Llamador() const { return llamador_; }

protected:
    struct Textos {
        QString objeto;       // objectName, the documented form name
        QString llamador;     // caller name for the provincial-office dialog; empty for a window
                              // whose forms print the place and date stored with the entry
        QString titulo;       // caption
        QString etiqueta;     // the label over the list
        QString sinSeleccion; // message when nothing is selected
        int pasos = 0;        // the progress bar's maximum
    };
    cFormularioFichero(const Textos& textos, QWidget* parent);

    // The list items, "key.-.name", in any order: the list sorts them as text.
    virtual QStringList Entradas() = 0;
    // One "key.-.name" item per row, from the two columns named.
    static QStringList Items(db::Recordset filas, const QString& clave, const QString& nombre);
    // The fixed file name for the entry; raises ErrorPrograma when there is none.
    virtual QString NombreFichero(double clave) = 0;
    // A last question before the save dialog; false stops the run and the window stays open.
    virtual bool Confirmar(double clave);
    // Writes the file into the folder through the generation routine; raises ErrorGeneracion.
    virtual void Generar(double clave, const QString& carpeta, const AvisoAvance& avance) = 0;
    // What follows a written file: the entry is remembered and its form printed.
    virtual void Terminar(double clave) = 0;
    // Whether a failed writing leaves the window open for another try.
    virtual bool SigueAbiertaTrasFallo() const { return false; }
    // A new run starts on the entry: the communication window keeps it in Id_Comunicacion.
    virtual void EntradaElegida(double clave);

    // The objectName of the label over the list, for a window that documents it otherwise.
    void NombrarEtiqueta(const QString& nombre);

    // The key as the generation routines of 32-bit keys take it; ErrorPrograma when it does not fit.
    int32_t ClaveEntera(double clave) const;

    // The progress bar, shown while a run lasts.
    void Avanzar();
    void FijarProgreso(int valor);

    // The place and date of signature the office dialog handed over, onto a printed form.
    template <class Informe> void Firmar(Informe& informe) const {
        informe.dia = dia;
        informe.mes = mes;
        informe.agno = agno;
        informe.ciudad = ciudad;
    }

    // Shows a printed form in the preview with its caption; without `imprimible` the form can be
    // looked at but not printed. Returns when the user closes the preview.
    void MostrarInforme(const std::shared_ptr<report::Report>& informe, const QString& titulo, bool imprimible);

    // The main window's command: the window is created by the caller, the provincial-office
    // dialog asks for office, place and date (a cancel leaves bImprimir False), then the window
    // opens whichever way that dialog was closed.
    static void AbrirTrasDelegacion(cFormularioFichero& ventana, QWidget* padre);

private:
    void SSCommand1_Click();
    // The selected entry's key (the text before the first ".-."); false when nothing is selected.
    bool ClaveSeleccionada(double& clave) const;

    std::unique_ptr<Ui::cFormularioFichero> ui_;
    QString llamador_;
    QString sinSeleccion_;
    int pasos_;
};

// "Error: " + the description, in the information box the windows and printing routines use.
void MostrarErrorFichero(const QString& descripcion);
