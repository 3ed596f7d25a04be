#pragma once

#include <QString>

// Grid names and column numbers of the production declaration, shared by the form and its dialogs.
namespace rejillasProduccion {

inline const QString kCuadroE = QStringLiteral("grdProdCuadroE");
inline const QString kOtrosProductos = QStringLiteral("grdProdCuadroEOtrosProd");
inline const QString kCuadroB = QStringLiteral("grdProdCuadroB");

// grdProdCuadroE: must 2-4 and total 6, wine 7-9 and total 10 (column 5 stays empty).
namespace colE {
enum { Tipo = 0, Descripcion = 1, MTinto = 2, MRosado = 3, MBlanco = 4, MTotal = 6, VTinto = 7, VRosado = 8,
       VBlanco = 9, VTotal = 10, RowId = 11, Columnas = 12 };
}
// grdProdCuadroEOtrosProd (column 3 stays empty).
namespace colO {
enum { Tipo = 0, Descripcion = 1, Hectolitros = 2, RowId = 4, Columnas = 5 };
}
// grdProdMaestroIIIA (column 3 stays empty).
namespace colM {
enum { Declaracion = 0, Tipo = 1, Descripcion = 2, Tinto = 4, Rosado = 5, Blanco = 6, Rendimiento = 7,
       Superficie = 8, RowId = 9, Columnas = 10 };
}
// grdProdCuadroC (column 4 stays empty).
namespace colC {
enum { Tipo = 0, Descripcion = 1, Cantidad = 2, Superficie = 3, Rendimiento = 5, Columnas = 6 };
}
// grdProdCuadroB, the Anexo III lines (column 4 stays empty).
namespace colB {
enum { Declaracion = 0, Tipo = 1, Producto = 2, Secuencial = 3, CodProd = 5, Tinto = 6, Rosado = 7, Blanco = 8,
       Rendimiento = 9, Superficie = 10, Vinedo = 11, Proveedor = 12, Nif = 13, Referencia = 14,
       Provincia = 15, CodProvincia = 16, RowIdDetalle = 17, RowId3A = 18, IdSecReferencia = 19, Estado = 20,
       Columnas = 21 };
}
// Column 20 of a line deleted on the form and not saved yet.
inline const QString kEliminada = QStringLiteral("Eliminada");
// Column 20 of a stored line edited on the form: the only stored lines a save writes again.
inline const QString kModificada = QStringLiteral("Modificada");

} // namespace rejillasProduccion

// The volumes, areas and yields of the production declaration as its grids and dialogs show them:
// "0.00" (and "0.0" for yields) in the regional format, so "1234,50".
class Valor;

namespace cifrasProduccion {

// A stored value as a cell shows it: trimmed text, "" for Null.
QString Texto(const Valor& v);

// The number a cell or field shows ("1234,5", "1234.5", "0,00"); 0 when empty or no number.
double Cifra(const QString& texto);
// Whether the text is empty or a number Cifra reads.
bool EsCifra(const QString& texto);
// Formatted "0.00" and "0.0".
QString DosDecimales(double d);
QString UnDecimal(double d);
// The area of a line: (red + rosé + white) / yield, "0.00"; "0,00" when the yield is not above 0.
QString Superficie(double tinto, double rosado, double blanco, double rendimiento);

} // namespace cifrasProduccion
