#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTextStream;

// The program's command line: "vorn" alone is the desktop program; "vorn ORDEN ..." runs one
// command without opening any window.

// A command's entry: it receives the arguments as "vorn ORDEN ..." would have them (the program,
// the command, then the command's own arguments), prints on the two streams and returns the exit
// status (0 done, 1 the program's message, 2 unreadable arguments). The application folder is set
// before it runs.
using EntradaOrden =
    std::function<int(const QStringList& argumentos, QTextStream& salida, QTextStream& errores)>;

struct Orden {
    QString nombre;
    QString descripcion; // one line in the general help
    QString uso;         // the text of "vorn ORDEN --help"
    // Runs on a GUI application on the offscreen platform (fonts and painting), never on a display.
    bool necesitaGraficos = false;
    // Empty while this build has not got the command.
    EntradaOrden entrada;
};

// The program's commands.
const std::vector<Orden>& Ordenes();

// What one command line asks for.
struct PeticionPrograma {
    enum class Tipo { Escritorio, Orden, Ayuda, Version, Error };
    Tipo tipo = Tipo::Escritorio;
    const Orden* orden = nullptr; // the command run or whose help is asked (Orden, Ayuda, Error)
    QStringList argumentos;       // Orden: what its entry receives
    QString carpetaAplicacion;    // --carpeta-aplicacion, else VORN_CARPETA_APLICACION; may be empty
    QString mensaje;              // Error: what is wrong
};

// What the desktop program's first start does to the application folder (the working database
// installed from the installation's), done before a command when the program never started there.
// Throws ErrorPrograma with the message when it cannot.
void PrepararPrimerInicio(const QString& carpetaAplicacion);

// Reads the program's arguments (the program's name first) against `ordenes`.
PeticionPrograma LeerLineaOrdenes(const QStringList& argumentos,
                                  const std::vector<Orden>& ordenes = Ordenes());

// Answers every request but the desktop program's and returns the exit status.
int EjecutarPeticion(const PeticionPrograma& peticion, QTextStream& salida, QTextStream& errores,
                     const std::vector<Orden>& ordenes = Ordenes());

// "vorn --help": the program's usage, with one line per command of `ordenes`.
QString UsoGeneral(const std::vector<Orden>& ordenes = Ordenes());
// "vorn --version".
QString TextoVersion();
// The one line the desktop program gives when there is no display to open it on.
QString TextoSinPantalla();
