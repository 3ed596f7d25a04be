#pragma once

// The pieces every register printed form shares: the heading with the region's and the
// department's emblems, the running header of the sheets after the first, captioned boxes and
// "X" marks, section titles, address groups, the signature block, the office line and the
// data-protection notice; and the reading rules they all follow (stored dates in any form,
// names of provinces and municipalities, postal codes, errors reported as "Error: ").

#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/UserInteraction.h"

#include "platform/report/VectorArt.h"
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace impreso {

// --- Reading values -------------------------------------------------------------------------

QString Texto(const Valor& v);  // as stored, trimmed; "" for Null
QString Mayus(const Valor& v);  // trimmed and in upper case
double Numero(const Valor& v);  // 0 for Null or a text that is not a number
QString X(bool marcado);        // what a marked box prints
// A whole number as text, "" for Null (e.g. counts printed as stored).
QString Entero(const Valor& v);
// "04001" from 4001; "" for Null.
QString CodigoPostal(const Valor& v);
// A stored date in whatever form it was kept ("5/3/2024", "2024-03-05", "05/03/2024 10:30:00"),
// as dd/mm/yyyy; "" when empty or not a date.
QString FechaCorta(const Valor& v);
// The full month name of a date in any stored form; "" when it is not a date.
QString NombreMes(const QString& fecha);
// A quantity with "," grouping thousands and "." before two or more decimals ("1,250.50"); "" for Null.
QString Importe(const Valor& v);
// A count with its thousands separator ("1,205"); "" for Null.
QString Miles(const Valor& v);
// A file or entry number given as text, as 32 bits; 0 when it is not one.
int32_t NumeroEntrada(const QString& texto);

QString NombreProvincia(double codigo);
QString NombreMunicipio(double provincia, double municipio);

// The rows of a recordset as a report's row source (each value's printed text, trimmed).
std::shared_ptr<report::FunctionRowSource> Filas(const db::Recordset& rs);
// Rows already turned into printed text.
std::shared_ptr<report::FunctionRowSource> FilasDeTexto(const QStringList& campos, std::vector<QStringList> filas);

// --- Errors ---------------------------------------------------------------------------------

// "Error: " and the description, in the program's message window with the given icon.
void AvisarError(const std::exception& e, ui::Icon icono);
// A sub-report that shows its own errors with the error icon and ends, leaving its parent to go on.
void ProtegerSubinforme(report::Report& subinforme);
// Runs one read of a form being filled: a failure is shown (AvisarError, information icon) and
// leaves only that read's boxes empty; the rest of the form is still filled.
void PasoInforme(const std::function<void()>& paso);

// --- Laying out -----------------------------------------------------------------------------

// The department that issues every form and answers for the data it collects.
QString NombreConsejeria();
report::VectorArtPtr EscudoRegion();
report::VectorArtPtr EmblemaConsejeria();
// The word BORRADOR written upwards in light grey, laid under a draft's content.
report::VectorArtPtr MarcaBorrador();

struct Cabecera {
    QString anexo;   // "ANEXO 1-B"
    QString cara;    // "ANVERSO", "REVERSO" or empty
    QString codigo;  // form code "000755/1", or empty
    QString sufijo;  // appended to the item names, for forms that repeat the heading per sheet
};
// Emblems, department, "TESMORA DE VALDORIEN", annex and form code, in the top 24 mm of a
// section; the form adds its own title lines in the band y = 16..22. Items: imgEscudo,
// imgConsejeria, lblAnexo, lblAnverso, lblTitulo, lblCodigo (each + sufijo).
constexpr double kAltoCabecera = 24;
void DibujarCabecera(report::Section& s, const Cabecera& c);

// The running header of every sheet after the first: form code, "Hoja N de M" and the
// applicant's name and tax number, so loose sheets can be put back together. Returns the
// function the form calls once it knows the applicant.
std::function<void(const QString& nombre, const QString& nif)> CabeceraContinuacion(report::Report& r,
                                                                                   const QString& codigo);

// A caption with its value box below it (box 5 mm high unless told), the field following the
// fitting rule and named after the caption when its text is cut.
report::Item& Casilla(report::Section& s, const QString& nombre, double x, double y, double w,
                      const QString& titulo, double alto = 5);
struct Celda {
    const char* nombre;
    QString titulo;
    double ancho;
};
// Captioned boxes side by side from x, left to right (9.5 mm high).
void FilaCasillas(report::Section& s, double y, std::initializer_list<Celda> celdas, double x = 0);
// A 4 mm box that holds an "X" when marked, followed by its caption.
report::Item& Marca(report::Section& s, const QString& nombre, double x, double y, const QString& titulo,
                    double ancho = 60);
// A numbered section title on a grey band, 5.5 mm high.
void Titulo(report::Section& s, double y, const QString& numero, const QString& texto, double ancho = 190);

// "TIPO DE VÍA", "DOMICILIO", "Nº.", "Esc.", "Piso", "Puerta" in one row at y (9 mm high).
void GrupoDireccion(report::Section& s, const QString& prefijo, double y, double x = 0, double ancho = 190);
// The industry's fldLocalidad, fldProvincia, fldCP, fldTelefono and fldFax in one row at y.
void FilaLocalidad(report::Section& s, double y);
// The address group under its heading ("Domicilio Social", ...); returns the y below it.
double BloqueDomicilio(report::Section& s, double y, const QString& titulo, const QString& prefijo);
// "DOMICILIO A EFECTOS DE NOTIFICACIÓN": the fldNot address group, then fldLocalidadNot,
// fldProvinciaNot, fldCPNot, fldTelefonoNot, fldFaxNot and fldEmailNot; returns the y below.
double BloqueNotificacion(report::Section& s, double y);
// Fills them from one address group (suffix "", "_NOT", "_TIT") of the current row of `f`.
void RellenarDireccion(report::Report& r, const db::Recordset& f, const QString& sufijo, const QString& prefijo,
                       bool mayusculas = false);

// "En <place> a <day> de <month> de <year>"; the month from a date in any stored form.
QString LugarFecha(const QString& ciudad, const QString& dia, const QString& fecha, const QString& agno);
// Place and date, the signer's role and "Fdo.:" line (fields fldLugarFecha, fldFirma) from y;
// 25 mm high.
void BloqueFirma(report::Section& s, double y, const QString& cargo, double x = 60, double ancho = 130);
void RellenarFirma(report::Report& r, const QString& ciudad, const QString& dia, const QString& fecha,
                   const QString& agno, const QString& fdo, const QString& firmante);
// "ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN" and the office (field fldDelegado), 5 mm high.
void LineaDelegado(report::Section& s, double y);
void RellenarDelegado(report::Report& r, const QString& provincia);
// The data-protection notice naming the responsible department; 10 mm high.
void AvisoProteccionDatos(report::Section& s, double y);

// --- Tables with a fixed number of places ---------------------------------------------------

struct Columna {
    QString titulo;
    double ancho;
    QString campo; // item name part: the field of row i is prefijo + campo + i (1-based)
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};
// A ruled table: a header row, then `filas` rows of fields that follow the fitting rule and
// never grow (the places are fixed). Returns the y below it.
double TablaFija(report::Section& s, const QString& prefijo, double x, double y, const QList<Columna>& columnas,
                 int filas, double altoFila = 4.5);
// Writes the rows in order into the places. A list longer than the places prints its first
// rows, and the preview says how many were left out (`queLista`: "materias primas"); rows are
// never written over each other.
void RellenarTablaFija(report::Report& r, const QString& prefijo, const QList<Columna>& columnas, int filas,
                       const std::vector<QStringList>& datos, const QString& queLista);

} // namespace impreso
