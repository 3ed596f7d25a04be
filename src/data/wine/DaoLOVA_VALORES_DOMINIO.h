#pragma once

#include "platform/db/Recordset.h"

#include <QString>

// Closed-list values (the wine forms ask for "LOVA_TIPO_VIA").
class DaoLOVA_VALORES_DOMINIO {
public:
    // The values of a domain by number; every domain's values when the domain is empty.
    db::Recordset LeerLista(const QString& dominio);
};
