#pragma once

// The two dialogs every register printed form asks first, answered the same way in every test:
// the office Malvera, then Córvega on 5 March 2024.

#include "platform/ui/testing/ModalDriver.h"

#include <QDate>
#include <QDateEdit>

inline ui::ModalDriver& oficinaLugarFecha(ui::ModalDriver& driver) {
    using ui::ModalDriver;
    return driver
        .expect(ModalDriver::sequence({ModalDriver::setText("Combo2", "Malvera"), ModalDriver::click("btnLugarYFecha"),
                                       ModalDriver::click("SSCommand1")}),
                ModalDriver::Finish::Leave)
        .expect(
            [](QWidget* d) {
                ModalDriver::setText("cboProvincias", "Córvega")(d);
                ModalDriver::find<QDateEdit>(d, "fpHora")->setDate(QDate(2024, 3, 5));
                ModalDriver::click("btnAceptar")(d);
            },
            ModalDriver::Finish::Leave);
}
