#pragma once

#include <QString>
#include <cstdint>

// Owner or third party, keyed by tax identifier.
class entVORND_DECL_EXIST_PROPIETARIOS {
public:
    QString fld_TX_CIFNIF;
    QString fld_TX_NOMBRE_RS;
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
    int32_t fld_CD_PROVINCIA = 0;
    int32_t fld_CD_MUNICIPIO = 0;
    int32_t fld_NU_POSTAL = 0;
    QString fld_TX_TELEFONO;
    QString fld_ID_TIPOJURIDICO;
    bool fld_LG_PRODUCTOR = false;
    bool fld_LG_ALMACENISTA = false;
    bool fld_LG_PROVEEDOR = false;

    // Descriptions from the master tables, filled by DaoVORND_DECL_EXIST_PROPIETARIOS::Leer.
    const QString& fld_D_PROVINCIA() const { return d_provincia_; }
    const QString& fld_D_MUNICIPIO() const { return d_municipio_; }
    const QString& fld_D_TIPOJURIDICO() const { return d_tipojuridico_; }
    // The one-line address of the ten street columns.
    QString Domicilio() const;

private:
    friend class DaoVORND_DECL_EXIST_PROPIETARIOS;
    QString d_provincia_;
    QString d_municipio_;
    QString d_tipojuridico_;
};
