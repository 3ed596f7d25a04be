#pragma once

// The pieces every wine-sector printed form shares: the heading, the title with its campaign,
// the owner and winery blocks, the place and date of signature, the amount formats, and the
// walking of rows read once when a report starts.

#include "platform/db/Valor.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace impreso::vino {

// Printable width of a portrait and of a landscape A4 sheet with the engine's margins.
constexpr double kAnchoVertical = 190;
constexpr double kAnchoApaisado = 277;

// --- Values ---------------------------------------------------------------------------------

// Hectolitres and surfaces: "#,###,##0.00" ("1.234,50").
QString Hectolitros(double v);
// Yields and stock amounts: "#,###,##0.0" ("1.234,5").
QString UnDecimal(double v);
// A stored amount as a number, whether kept as a number or as text ("12,5"); 0 when empty.
double Cantidad(const Valor& v);
// "2006/2007" for the production forms, "2006" for the stock form; "" for 0.
QString TextoCampana(int32_t campana, bool dosAgnos);
// A postal code: empty when 0, else written "00000" on every form (the flag is kept for callers).
QString Postal(int32_t codigo, bool ceros);

// --- Laying out -----------------------------------------------------------------------------

// The title line (field fldTitulo) at y, as wide as the sheet; 7 mm high.
void BloqueTitulo(report::Section& s, double y, double ancho);
// Emblems, department and the annex name over the full width and, under them, the title line;
// returns the y below them.
double CabeceraYTitulo(report::Section& s, double ancho, const QString& anexo);
// The caption followed by " " and the campaign.
void RellenarTitulo(report::Report& r, const QString& titulo, int32_t campana, bool dosAgnos);

struct OpcionesPropietario {
    QString sufijo = QStringLiteral("_PROP"); // item names: fldTX_CIFNIF + sufijo, ...
    bool postalYTelefono = true;
    bool naturaleza = false; // the legal-nature boxes fldLG_TIPOJURIDICO<n>_PROP
};
// NIF, name, address, municipality, province and, as asked, postal code, telephone and the
// legal-nature boxes, under a caption; returns the y below it.
double BloquePropietario(report::Section& s, double y, double ancho, const QString& titulo,
                         const OpcionesPropietario& o);
// Reads the owner by NIF; a missing owner leaves every field empty.
void RellenarPropietario(report::Report& r, const QString& nif, const OpcionesPropietario& o, bool postalCeros);

// Register number, name, sign, address, municipality, province, postal code, number of
// industries and telephone of a winery (fields ...+ "_BOD"); returns the y below it.
double BloqueBodega(report::Section& s, double y, double ancho, const QString& titulo);
// Reads the winery by ID_NIDPB; a missing winery leaves every field empty. Returns whether the
// winery is a winery (LG_BODEGA), false when missing.
bool RellenarBodega(report::Report& r, int32_t idNidpb, bool postalCeros);

// "En <fldTX_LUGAR> a <fldDia> de <fldMes> de <fldAgno>" at y, centred in the width; 6 mm high.
void BloqueLugarFecha(report::Section& s, double y, double ancho, const QString& sufijo = {});
// Day "d", month name and year "yyyy"; all three empty when there is no date.
void RellenarLugarFecha(report::Report& r, const QString& lugar, const QDateTime& fecha, const QString& sufijo = {});

// A table's column headings, ruled and shaded, at y.
struct ColumnaVino {
    QString titulo;
    double ancho;
};
void CabeceraTabla(report::Section& s, double y, double alto, const std::vector<ColumnaVino>& columnas, double x = 0);

// Descriptions of the campaign's production products by their place in an annex (the value of
// the column LG_3A or LG_3B), for the captions of the product boxes.
QMap<int, QString> ProductosPorCasilla(int32_t campana, const QString& columna);

// --- Rows -----------------------------------------------------------------------------------

// Rows a report reads when it starts and walks as its row source; the format handlers read
// the current one by ctx.row().index().
template <class Fila> struct FilasInforme {
    std::vector<Fila> filas;
    const Fila& operator[](int i) const { return filas[std::size_t(i)]; }
    int size() const { return int(filas.size()); }
    // Hands the report a row source of filas.size() rows (values are read from filas).
    void Asignar(report::Report& r) const {
        r.setRowSource(std::make_shared<report::FunctionRowSource>(QStringList{QStringLiteral("N")}, size(),
                                                                   [](int f, int) { return QVariant(f); }));
    }
};

// Shows a failure as "Error: " + number + " " + description, with the information icon, and
// lets the report go on with what it has.
void AvisarErrorVino(const std::exception& e);
// Runs a handler of a report, reporting its failure that way.
void Proteger(const std::function<void()>& f);
// A sub-report that reports its own failures that way and ends, leaving its parent to go on.
void ProtegerSubinformeVino(report::Report& subinforme);

} // namespace impreso::vino
