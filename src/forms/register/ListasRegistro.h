#pragma once

#include "common/Funciones.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The master-data lists the register entry forms share: provinces and their municipalities,
// street types with the ten boxes of an address group, and the main activity with its pick list.
// Combos that stand for a stored row are chosen by their code, never by guessing from the text.

// The provinces (only those of the region when `region` is "S"), with an empty first item when
// `vacio`; nothing chosen. Each item carries its code.
void LlenarProvincias(QComboBox* combo, const QString& region, bool vacio);
// The municipalities of the province chosen in `provincia`; nothing chosen.
void LlenarMunicipios(QComboBox* provincia, QComboBox* municipio);
int CodigoProvincia(const QString& nombre);
int CodigoMunicipio(int provincia, const QString& nombre);
QString NombreProvincia(int codigo);
QString NombreMunicipio(int provincia, int municipio);
// Chooses the item with that text (case ignored); none for an empty or unknown text.
void SeleccionarTexto(QComboBox* combo, const QString& texto);
// Chooses the province by code, refills its municipalities and chooses the municipality by code.
void MostrarProvinciaMunicipio(QComboBox* provincia, QComboBox* municipio, int codigoProvincia, int codigoMunicipio);
// First two letters of a province name in capitals without accents ("Córvega" gives "CO").
QString LetrasProvincia(const QString& nombre);

// The street types of domain "LOVA_TIPO_VIA".
TablaCodigos LeerTiposVia();
// An empty first item, then each street type's description carrying its number.
void LlenarTipoVia(QComboBox* combo, const TablaCodigos& tipos);
// The stored code (D_VALOR) of the chosen street type; empty when none.
QString CodigoTipoVia(const TablaCodigos& tipos, const QComboBox* combo);
// Chooses the street type whose stored code is `codigo`; the empty item when none.
void MostrarTipoVia(const TablaCodigos& tipos, QComboBox* combo, const QString& codigo);

// The nine boxes of an address after the street type, named after their columns (TX_NVIAC …).
const QStringList& CamposDomicilio();
// Shows the address group `sufijo` ("", "_NOT", "_REP", "_TIT") of the row buffered for `tabla`
// in the boxes under `raiz` named after its columns, and its street type in `tipoVia`.
void MostrarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo, const TablaCodigos& tipos,
                      QComboBox* tipoVia);
// Writes the boxes of the address group `sufijo` and its street type into the buffer of `tabla`.
void GuardarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo, const TablaCodigos& tipos,
                      const QComboBox* tipoVia);
// Empties the nine boxes of the group and chooses no street type.
void LimpiarDomicilio(QWidget* raiz, const QString& sufijo, QComboBox* tipoVia);

// Every activity description (LOVA_ACTIVIDADES), nothing chosen.
void LlenarActividades(QComboBox* combo);
// The pick list "Consulta Actividades" over the combo.
void BuscarActividad(QComboBox* combo);
// C_ACTIVIDAD of the activity with that description; Null when none.
Valor CodigoActividad(const QString& descripcion);
// D_ACTIVIDAD of the activity with that code; empty when none.
QString DescripcionActividad(const QString& codigo);
