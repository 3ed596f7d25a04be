#pragma once

// What the five submission files share: their own connection to the database, the writing of a
// section, the place of the file and the messages a failed run shows.

#include "platform/db/Connection.h"
#include "platform/db/ErrorPrograma.h"

#include <QString>
#include <functional>
#include <memory>

class cXMLExport;
class EscrituraLote;

// A failure whose description is already the whole message for the user.
struct ErrorGeneracion : ErrorPrograma {
    using ErrorPrograma::ErrorPrograma;
};

// Called after each section is written, so a window can move its progress bar.
using AvisoAvance = std::function<void()>;

// A second connection to the open application database ("Vorn.mdb" in gDatos->Directorio()).
// ErrorGeneracion with "No se ha podido generar el fichero. Error al establecer la conexión a la
// base de datos." when it cannot be opened.
std::shared_ptr<db::Connection> AbrirConexionFichero();

// The path of the file in the chosen folder. The folder must exist and the name must be a bare
// file name: names are built from stored values, which must never lead the file elsewhere.
QString RutaFicheroSalida(const QString& carpeta, const QString& nombre);

// Fails as RutaFicheroSalida does when the folder does not exist.
void ComprobarCarpetaSalida(const QString& carpeta);

// While one lives, RutaFicheroSalida refuses the files it was told were written: two entries of
// one batch whose files share their fixed name would otherwise leave only the last one.
class LoteFicheros {
public:
    LoteFicheros();
    ~LoteFicheros();
    LoteFicheros(const LoteFicheros&) = delete;
    LoteFicheros& operator=(const LoteFicheros&) = delete;
    void escrito(const QString& ruta);
};

// One section: its element, a ROWSET, one ROW per row of the recordset (none when it is empty).
void EscribirSeccion(cXMLExport& xml, const QString& seccion, const db::Recordset& filas);

// Runs a generation; any failure comes out as ErrorGeneracion with the message the windows show:
// "No se ha podido generar el fichero. Error cXMLExport: " for the writer's own errors, "No se ha
// podido generar el fichero. Error: " for any other, each followed by the error's description.
QString ConMensajeGeneracion(const QString& origen, const std::function<QString()>& generar);

// Message texts shared by the windows and the command line.
QString MensajeNoExiste(const QString& que, double numero);
