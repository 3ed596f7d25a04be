#pragma once

// Element names of the production file's sections, as the file format fixes them; the table
// reads and the written file are both checked against them.

#include <QStringList>

namespace columnas_fichero {

// One row per supplier line of VORND_DECL_PROD_PROVEEDORES, in file order.
inline QStringList Proveedores() {
    return {"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "NU_REFERENCIA", "TX_CIFNIF",
            "TX_NOMBRE",          "CD_PROVINCIA",     "CD_MUNICIPIO", "TX_NVIAC",    "TX_TVIA",
            "TX_NUMER",           "TX_CNUMER",        "TX_KMT",     "TX_BLOQ",       "TX_PORT",
            "TX_ESCA",            "TX_PLAN",          "TX_PUER",    "NU_POSTAL",     "TX_TELEFONO",
            "CD_NATU_JURIDICA"};
}

} // namespace columnas_fichero
