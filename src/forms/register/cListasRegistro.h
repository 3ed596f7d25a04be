#pragma once

#include "common/Funciones.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// The lists the register entry forms fill alike: provinces and their municipalities, street
// types (held in memory to translate between the list and the stored D_VALOR), activities with
// their division and subdivision.
class cListasRegistro {
public:
    // Reads the street types of domain "LOVA_TIPO_VIA".
    void CargarTiposVia();
    // An empty item (0), then every street type; the item data is its N_VALOR.
    void LlenarTipoVia(QComboBox* combo) const;
    // The D_VALOR of the chosen street type; empty when none.
    QString CodigoTipoVia(const QComboBox* combo) const;
    // Chooses the street type whose D_VALOR is `codigo`; the empty item when none is.
    void MostrarTipoVia(QComboBox* combo, const QString& codigo) const;

    // The nine boxes of an address after the street type, named after their columns (TX_NVIAC …).
    static const QStringList& CamposDomicilio();
    // Shows the address group `sufijo` ("", "_NOT", "_REP", "_TIT") of the row buffered for `tabla`
    // in the boxes under `raiz` named after its columns, and its street type in `tipoVia`.
    void MostrarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo, QComboBox* tipoVia) const;
    // Writes the boxes of the address group `sufijo` and its street type into the buffer of `tabla`.
    void GuardarDomicilio(QWidget* raiz, const QString& tabla, const QString& sufijo, const QComboBox* tipoVia) const;
    // Empties the nine boxes of the group and chooses no street type.
    static void LimpiarDomicilio(QWidget* raiz, const QString& sufijo, QComboBox* tipoVia);

    // The provinces of `region` (all when empty), optionally after an empty item; the item data
    // is the province code. Nothing is chosen.
    static void LlenarProvincias(QComboBox* combo, const QString& region, bool vacio);
    // The municipalities of the province chosen in `provincia`; the item data is the municipality
    // code, so the same name in another province never stands for this one.
    static void LlenarMunicipios(QComboBox* provincia, QComboBox* municipio, bool vacio = false);
    // Chooses province `p`, refills the municipalities and chooses municipality `m` there.
    static void MostrarProvinciaMunicipio(QComboBox* provincia, QComboBox* municipio, int p, int m);
    static int CodigoProvincia(const QString& nombre);
    static int CodigoMunicipio(int provincia, const QString& nombre);
    static QString NombreProvincia(int codigo);
    static QString NombreMunicipio(int provincia, int municipio);
    // First two letters of a province name in capitals without accents ("Córvega" gives "CO").
    static QString LetrasProvincia(const QString& nombre);
    // The item with this text (case ignored); none for an empty text.
    static void Seleccionar(QComboBox* combo, const QString& texto);
    // The item whose data is `codigo`; none when no item has it.
    static void SeleccionarCodigo(QComboBox* combo, int codigo);

    // Every D_ACTIVIDAD; nothing chosen.
    static void LlenarActividades(QComboBox* combo);
    // Division and subdivision of the activity named `actividad`; both emptied first.
    static void MostrarDivision(const QString& actividad, QLineEdit* division, QLineEdit* subdivision);
    // The alphabetical look-up of activities; the chosen one goes into `combo`.
    static void BuscarActividad(QComboBox* combo);
    // The C_ACTIVIDAD of the activity named `actividad`; empty when none.
    static QString CodigoActividad(const QString& actividad);
    // The D_ACTIVIDAD of the activity with code `codigo`; empty when none.
    static QString NombreActividad(const QString& codigo);

private:
    TablaCodigos tablaTipoVia_;
};
