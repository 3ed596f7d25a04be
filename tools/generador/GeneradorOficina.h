#pragma once

#include <QString>

struct TamanoOficina { int solicitudes = 10000; int comunicaciones = 5000; int anuales = 2000; int propietarios = 500; int bodegas = 200; int produccion = 1000; int lineas3A = 50000; int justificantes = 5000; };

// Copies the installation database `instalacion` (VORN_NEW.MDB, default password) to `destino` and fills it with an office's worth of entries: requests each with its declaration, communications, annual declarations, owners, wineries, production declarations with Anexo III lines, and receipts, with plausible Spanish text (accents, ñ, apostrophes). Entries are numbered from 1 in each kind. Throws std::runtime_error with a Spanish message on failure.
//
// Numbers: requests are industry files 1..solicitudes and their registers 1..solicitudes; the
// declaration of request r is file solicitudes + r (register solicitudes + r); annual declarations
// follow as files 2 * solicitudes + 1 onwards (the three kinds share one sequence of files).
// Communications, wineries, production declarations, receipts and stock declarations (one per
// winery) are numbered 1..n each; owners are keyed by their tax number.
void GenerarOficina(const QString& instalacion, const QString& destino, const TamanoOficina& t = {});

// A generated file kept at `destino`, made again only when missing or made by another version of the generator.
QString OficinaEnCache(const QString& instalacion, const QString& destino, const TamanoOficina& t = {});

// The office's entries with the gaps and edges years of use leave, made from a generated office
// file in place (default password):
// - Huecos: in every third row of each entries' table every nullable column that does not link
//   the row to its entry is Null; in the next third the codes point at master rows that do not
//   exist (materials, activities, storage classes, municipalities, designations).
// - Bordes: in every third row free text columns hold their declared width of accented text with
//   ñ, amounts three decimals, dates a leap day; quantities kept as text are in the shapes older
//   versions stored ("1.500", "12,345").
// Throws std::runtime_error with a Spanish message on failure.
enum class VarianteOficina { Huecos, Bordes };
void AplicarVariante(const QString& fichero, VarianteOficina variante);

// The file number of annual declaration `n` (1-based) for the sizes `t`.
inline int ExpedienteAnual(const TamanoOficina& t, int n) { return 2 * t.solicitudes + n; }
// The file number of the declaration of request `r`.
inline int ExpedienteDeclaracion(const TamanoOficina& t, int r) { return t.solicitudes + r; }
