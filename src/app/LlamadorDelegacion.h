#pragma once

#include <QString>

// The side of a form that prints through the provincial-office dialog: the entry it shows and
// the members that receive the office, the place and the date. The forms live above this library,
// so each one inherits this and registers itself under its caller name ("Inscripcion",
// "Declaracion", "Anual", "Comunicacion", "GeneraDeclaracion", "GeneraComunicacion",
// "GeneraAnual"). A form leaves the registry when it is destroyed.
class LlamadorDelegacion {
public:
    LlamadorDelegacion() = default;
    virtual ~LlamadorDelegacion();
    LlamadorDelegacion(const LlamadorDelegacion&) = delete;
    LlamadorDelegacion& operator=(const LlamadorDelegacion&) = delete;

    // The entry being printed: the file of the register forms (0 when the form holds none), the
    // communication of the two communication forms.
    double ci_expediente = 0;
    double Id_Comunicacion = 0;

    // Filled when the user accepts the dialog; left as they were otherwise.
    QString strProvincia; // the chosen office (the declaration file generation has no use for it)
    bool bImprimir = false;
    QString dia;  // day of month, no leading zero
    QString mes;  // the whole chosen date, "dd/mm/yyyy"; printing takes the month's name from it
    QString agno; // four digits
    QString ciudad; // place of signature

    // Puts this form under the caller name, replacing any other form registered under it.
    void RegistrarLlamador(const QString& nombre);

    // The form registered under the name (an empty name is "Declaracion"); null when none is.
    static LlamadorDelegacion* Buscar(const QString& nombre);
};

// The caller name an empty one stands for.
QString NombreLlamadorDelegacion(const QString& formularioLLamador);

// Whether the caller is one of the two communication forms, whose entry is a communication.
bool EsLlamadorComunicacion(const QString& formularioLLamador);

// The file number the stored place and date belong to, as text: the caller's `ci_expediente`, or
// "0" for the communication and annual-file callers (and for a caller that is not loaded).
QString ExpedienteDelLlamador(const QString& formularioLLamador);

// The communication number of the two communication callers, as text; "0" for the others.
QString ComunicacionDelLlamador(const QString& formularioLLamador);
