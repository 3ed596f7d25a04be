#pragma once

// Filling an Anexo III line dialog as a user does; shared by the tests that add lines.

#include "forms/wine/frmDetalleCuadroB.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

// Fills the open line dialog as a cooperative member's line (designation 2, vineyard type 921)
// and accepts it.
inline ui::ModalDriver::Action lineaDeSocio(const QString& tinto, const QString& rosado, const QString& blanco,
                                            const QString& rendimiento, const QString& nif = "B12345674") {
    return [=](QWidget* w) {
        auto* d = qobject_cast<frmDetalleCuadroB*>(w);
        if (!d) throw std::runtime_error("not the line dialog");
        d->cboDenomComuni->setCurrentIndex(d->cboDenomComuni->findData(2));
        d->cboTipoVinedo->setCurrentIndex(d->cboTipoVinedo->findData(921));
        emit d->cboTipoVinedo->activated(d->cboTipoVinedo->currentIndex());
        d->opSocioProveedor->click();
        d->NU_HLTINTO->setText(tinto);
        d->NU_HLROSADO->setText(rosado);
        d->NU_HLBLANCO->setText(blanco);
        d->NU_RENDIMIENTO->setText(rendimiento);
        d->TX_CIFNIF->setText(nif);
        emit d->TX_CIFNIF->editingFinished();
        if (d->TX_PROVEEDOR->text().isEmpty()) d->TX_PROVEEDOR->setText("Socio " + nif);
        if (d->cboProvincia->currentIndex() <= 0) d->cboProvincia->setCurrentIndex(d->cboProvincia->findData(6));
        d->btnAceptar->click();
    };
}
