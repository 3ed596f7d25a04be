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

// The file number of annual declaration `n` (1-based) for the sizes `t`.
inline int ExpedienteAnual(const TamanoOficina& t, int n) { return 2 * t.solicitudes + n; }
// The file number of the declaration of request `r`.
inline int ExpedienteDeclaracion(const TamanoOficina& t, int r) { return t.solicitudes + r; }
