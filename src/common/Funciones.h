#pragma once

// The shared routines of the program (module Funciones): tax identifiers, formatting, closed-list
// look-ups, code tables, and loading tables from text files. Routines that touch forms and grids
// live in FuncionesFormularios.h.

#include "platform/db/Connection.h"

#include <QString>

#include <cstdint>
#include <vector>

// --- Tax identifiers --------------------------------------------------------------------------

// Whether the text is an acceptable NIF, NIE or CIF. `esEmpresa` comes back true when the text
// starts with a company letter. `reservado` does not change the result. An empty text is valid
// only when `vacioPermitido`.
bool ComprobarNIFCIF(const QString& texto, bool& esEmpresa, bool reservado = false, bool vacioPermitido = false);

// The control digit "0".."9" of a company code from its first seven digits; empty when the text is
// shorter than seven characters or holds anything but digits.
QString DigitoControlCIF(const QString& digitos);

bool EsDigito(QChar c);

// --- Text and number formatting ---------------------------------------------------------------
// The routines taking QString& leave their adjustment in the caller's variable; the const
// overloads serve expressions, as a by-reference argument given an expression works on a copy.

QString RellenarCeros(const QString& texto, int longitud);
QString RellenarCerosDerecha(const QString& texto, int longitud);
QString AjustarIzquierda(QString& texto, int ancho);
QString AjustarIzquierda(const QString& texto, int ancho);
QString AjustarDerecha(QString& texto, int ancho);
QString AjustarDerecha(const QString& texto, int ancho);
double PorPotenciaDiez(double numero, int exponente);
// "12345678" gives "12.34.56.78", "1" gives "00.00.00.01".
QString FormatearCodigoPuntos(const QString& codigo);
// Truncates toward zero; error 6 beyond the 16-bit range.
int16_t ParteEntera(double numero);
// "1234567" gives "1,234,567"; a leading sign stays outside the groups.
QString SepararMiles(const QString& texto);
QString QuitarComas(const QString& texto);
// Amounts with "." before the decimals: "1234.5" gives "1,234.50", ".5" gives "0.50".
QString FormatearImporte(QString& importe);
QString FormatearImporte(const QString& importe);
// "1.234.567" gives "1234567": points removed and the leading number read back.
QString QuitarPuntos(const QString& texto);
QString QuitarAcentos(const QString& texto);
bool EsBisiesto(const QString& agno);
// The text, or "''" when it is empty.
QString TextoSQL(QString& texto);
QString TextoSQL(const QString& texto);

// --- Codes of the submission files ------------------------------------------------------------

QString BooleanoSN(bool valor);
QString BooleanoMP(bool valor);
QString CodigoNacionalidad(const QString& texto);
QString CodigoProcedencia(const QString& texto);
// 1 "IN", 2 "SL", 3 "SA", 4 "CO", 5 "OT"; anything else gives "".
QString CodigoNaturaleza(int naturaleza);
// Whether the text is exactly (case included) one of the region's province codes, which the
// installation keeps as the domain VORN_PROVINCIAS_REGION.
bool EsProvinciaRegion(const QString& texto);

// --- Closed-list values (LOVA_VALORES_DOMINIO through gDataComun) -----------------------------
// Database errors reach the caller.

QString DescripcionDominio(const QString& dominio, int valor);
int ValorDominio(const QString& dominio, const QString& descripcion);
// An empty code becomes "''" in the caller's variable and finds nothing.
QString DescripcionDominioTexto(const QString& dominio, QString& codigo);
QString DescripcionDominioTexto(const QString& dominio, const QString& codigo);

// The one-line address: "Calle Real, Nº 5 B, Plan. 2 A".
QString FormatearDireccion(const QString& tipoVia, const QString& nombreVia, const QString& numero,
                           const QString& calificador, const QString& kilometro, const QString& bloque,
                           const QString& portal, const QString& escalera, const QString& planta,
                           const QString& puerta);

// --- Code tables kept beside combo boxes ------------------------------------------------------

// One entry: the number the combo item carries, the stored code and an optional second text.
struct EntradaCodigo {
    int numero = 0;
    QString codigo;
    QString texto2;
};

struct TablaCodigos {
    int inicio = 0; // index of the first entry
    std::vector<EntradaCodigo> entradas;
};

// Every routine scans all entries; the last match wins.
QString TextoDeCodigo(const TablaCodigos& tabla, int numero);
int IndiceDeTexto(const TablaCodigos& tabla, const QString& texto); // -1 when absent
QString Columna2DeTexto(const TablaCodigos& tabla, const QString& texto);
QString Columna1DeColumna2(const TablaCodigos& tabla, const QString& texto);

// --- Tables from text files -------------------------------------------------------------------

// True for the numeric DAO field types: byte, integer, long, currency, single, double, big
// integer, numeric, decimal, float.
bool EsTipoNumerico(int tipoCampo);

// Replaces every row of a table by the lines of a Latin-1, tab-separated text file, in one
// transaction. Returns "Correcto", or "Ocurrió el error nº " + number + line break + description
// with the table left as it was.
QString CargarTablaDesdeFichero(const QString& tabla, const QString& ruta);
QString CargarTablaDesdeFichero(db::Connection& cx, const QString& tabla, const QString& ruta);

// The value list of an INSERT for one line of such a file: numeric fields as they stand (NULL when
// empty), other fields between double quotes.
QString ValoresInsert(const QString& linea, const QString& tabla);
QString ValoresInsert(db::Connection& cx, const QString& linea, const QString& tabla);
