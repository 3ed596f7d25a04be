#pragma once

#include <QList>

class QWidget;

// The program's loaded windows, in the order they were loaded. A window registers itself when it
// is created and leaves the list when it is unloaded or destroyed.
void RegistrarFormulario(QWidget* formulario);

// Whether this very window (by identity, not by name) is loaded.
bool FormularioCargado(const QWidget* formulario);

// Loaded windows, oldest first.
QList<QWidget*> FormulariosCargados();

// Unloads the loaded windows other than `salvo`, newest first: each is closed (and so destroyed
// when it deletes itself on close). Stops at a window that refuses to close and returns false;
// that window and the older ones stay loaded.
bool DescargarFormularios(const QWidget* salvo = nullptr);

// Unloads one window: it is closed (and so destroyed when it deletes itself on close) and leaves
// the list. False when it refuses to close.
bool DescargarFormulario(QWidget* formulario);
