#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// Where a purchase-sale receipt chosen from the receipts list goes: the Anexo III line dialog,
// seen only through what the chooser calls on it.
class cDestinoJustificante {
public:
    virtual ~cDestinoJustificante() = default;

    // Empties receipt number, NIF and name; yield "0", receipt key 0, no province.
    virtual void limpiarDatosJustificante() = 0;
    // Whether the (trimmed) NIF is the declaring producer's.
    virtual bool esDeclarante(const QString& nif) const = 0;
    virtual void setPropietarios(const QString& nif, const QString& nombre) = 0;
    // The receipt's key (ID_SECREFERENCIA) and number (NU_REFERENCIA).
    virtual void setJustificante(int32_t idSecReferencia, int32_t nuReferencia) = 0;
    virtual void setProvincia(int32_t codigo, const QString& nombre) = 0;
    virtual void setRendimiento(double rendimiento) = 0;
    // The product nature (ID_CODPROD of VORNP_DENOMCOM_PROD).
    virtual void setDenominacionComunitaria(int32_t codigo) = 0;
    // Locks the designation when a receipt is attached and recomputes the area.
    virtual void actualizarDatosCuadroB() = 0;
};

// Opens the available receipts of `campana` for choosing, modally, leaving out those whose
// ID_SECREFERENCIA is in `excluidos` (already used on the open declaration, saved or not).
// A double click hands the receipt to `destino` and closes the list; closing it chooses nothing.
using ElegirJustificante = std::function<void(cDestinoJustificante& destino, int32_t campana,
                                              const std::vector<int32_t>& excluidos, QWidget* padre)>;
