#pragma once

#include "common/Funciones.h"

#include <QString>

class QComboBox;

// The street-type, province and municipality combos of the register forms' address blocks:
// filled from the master data, selected by name or code, read back as codes. Province and
// municipality items carry their codes; street-type items carry the domain's number.
class cCombosDomicilio {
public:
    // Reads the street types (domain "LOVA_TIPO_VIA") for LlenarTipoVia and the conversions.
    void CargarTiposVia();
    // An empty item, then every street type by its description.
    void LlenarTipoVia(QComboBox* combo) const;
    // The stored code of the chosen street type; empty for none.
    QString CodigoTipoVia(const QComboBox* combo) const;
    // Selects the street type with that stored code; the empty item when unknown.
    void MostrarTipoVia(QComboBox* combo, const QString& codigo) const;

    // Provinces of the region (all when empty), optionally after an empty item; none selected.
    static void LlenarProvincias(QComboBox* combo, const QString& region, bool vacio);
    // The municipalities of the province chosen in `provincia`; none selected.
    static void LlenarMunicipios(QComboBox* provincia, QComboBox* municipio);
    // Selects province `p`, refills the municipalities and selects `m` there.
    static void MostrarProvinciaMunicipio(QComboBox* provincia, QComboBox* municipio, int p, int m);

    static int CodigoProvincia(const QString& nombre);
    static int CodigoMunicipio(int provincia, const QString& nombre);
    static QString NombreProvincia(int codigo);
    static QString NombreMunicipio(int provincia, int municipio);
    // Selects the item with that text (case aside); none for an empty or unknown text.
    static void Seleccionar(QComboBox* combo, const QString& texto);

private:
    TablaCodigos tablaTipoVia_;
};
