#pragma once

#include <QString>
#include <cstdint>

// Winery.
class entVORND_DECL_EXIST_BODEGAS {
public:
    int32_t fld_ID_NIDPB = 0;
    int32_t fld_CD_PROVINCIA = 0;
    int32_t fld_CD_NUMERO_KEV = 0;
    QString fld_TX_NOMBRE_RS;
    QString fld_TX_ROTULO;
    QString fld_TX_TVIA;
    QString fld_TX_NVIAC;
    QString fld_TX_NUMER;
    QString fld_TX_CNUMER;
    QString fld_TX_KMT;
    QString fld_TX_BLOQ;
    QString fld_TX_PORT;
    QString fld_TX_ESCA;
    QString fld_TX_PLAN;
    QString fld_TX_PUER;
    int32_t fld_CD_MUNICIPIO = 0;
    int32_t fld_NU_POSTAL = 0;
    QString fld_TX_TELEFONO;
    bool fld_LG_BODEGA = false;
    // LG_BODEGA is stored Null: neither kind was chosen.
    bool fld_LG_BODEGA_NULO = false;
    int32_t fld_NU_INDUSTRIAS = 0;

    // Descriptions from the master tables, filled by DaoVORND_DECL_EXIST_BODEGAS::Leer.
    const QString& fld_D_PROVINCIA() const { return d_provincia_; }
    const QString& fld_D_MUNICIPIO() const { return d_municipio_; }
    // The one-line address of the ten street columns.
    QString Domicilio() const;

private:
    friend class DaoVORND_DECL_EXIST_BODEGAS;
    QString d_provincia_;
    QString d_municipio_;
};
