/*
 * A dialog that adds one statement of annex type "1A" to the caller's grid VSFlexGrid1. The list
 * is filled once, in the constructor, with nothing selected, and the chosen text is copied into
 * txtDetalle. Aceptar ignores an empty choice and refuses a statement already in column 0 through
 * Duplicado. Otherwise it writes a one-cell row and closes.
 */
#include "forms/register/frmDetalle2.h"

#include "ui_frmDetalle2.h"

#include "common/MostrarMensaje.h"
#include "data/cDataComun.h"
#include "forms/register/cRejillaEditable.h"

frmDetalle2::frmDetalle2(LlamadorDetalle& llamador, QWidget* parent)
    : cDialogoDetalle(llamador, parent), ui_(std::make_unique<Ui::frmDetalle2>()) {
    ui_->setupUi(this);
    Proteger(QStringLiteral("Form_Load"), [this] {
        db::Recordset rs = gDataComun->ObtenerDeclarativas(QStringLiteral("1A"), QString());
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) ui_->Combo1->addItem(rs[QStringLiteral("DS_DECLARATIVA")].str());
        ui_->Combo1->setCurrentIndex(-1);
    });
    connect(ui_->Combo1, &QComboBox::currentTextChanged, ui_->txtDetalle, &QPlainTextEdit::setPlainText);
    ConectarBotones(ui_->btnAceptar, ui_->btnSalir);
}

frmDetalle2::~frmDetalle2() = default;

cRejillaEditable* frmDetalle2::RejillaDestino() { return llamador_.RejillaDetalle(QStringLiteral("VSFlexGrid1")); }

void frmDetalle2::Aceptar() {
    const QString texto = ui_->Combo1->currentText();
    if (texto.isEmpty()) return;
    if (Duplicado({0}, {texto}, QStringLiteral("La declarativa seleccionada ya está asociada al registro de comunicación.")))
        return;
    Escribir({texto});
    accept();
}
