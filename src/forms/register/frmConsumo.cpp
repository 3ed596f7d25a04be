/*
 * A dialog that edits one row of its caller's raw-materials grid or products grid. The constructor
 * fills the description combo from gDataComun's materials list, and each change of description
 * looks up and shows its unit. Editar copies an existing row into the fields, and Aceptar checks
 * them and writes the row into the grid that RejillaDestino picks from the window caption. Each
 * slot body runs through Proteger under its own name.
 */
#include "forms/register/frmConsumo.h"

#include "ui_frmConsumo.h"

#include "common/Funciones.h"
#include "common/MostrarMensaje.h"
#include "data/cDataComun.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cRejillaEditable.h"

frmConsumo::frmConsumo(LlamadorDetalle& llamador, QWidget* parent)
    : cDialogoDetalle(llamador, parent), ui_(std::make_unique<Ui::frmConsumo>()) {
    ui_->setupUi(this);
    CampoCantidad(ui_->fpText1, QStringLiteral("Cantidad"));
    // The combo is filled once at construction and left with nothing selected, so the unit box
    // stays empty until a choice is made.
    Proteger(QStringLiteral("Form_Load"), [this] {
        db::Recordset rs = gDataComun->ObtenerMaterias();
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) ui_->Combo1->addItem(rs[0].str());
        ui_->Combo1->setCurrentIndex(-1);
    });
    // Fires on every text change, including the ones Editar makes in code, so the unit always
    // follows the shown description.
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this,
            [this] { Proteger(QStringLiteral("Combo1_Click"), [this] { Combo1_Click(); }); });
    connect(ui_->btnBuscarMateria, &QPushButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnBuscarMateria_Click"), [this] {
            // The shared lookup form is pointed at Combo1 and the named query before it is shown.
            frmLookUp& l = frmLookUp::Compartido();
            l.oControl2 = ui_->Combo1;
            l.sTabla = QStringLiteral("Consulta Materia");
            l.Mostrar();
        });
    });
    ConectarBotones(ui_->btnAceptar, ui_->btnSalir);
}

frmConsumo::~frmConsumo() = default;

// The caption alone decides. Any caption other than this exact text selects the products grid and
// the product messages.
bool frmConsumo::Materias() const { return windowTitle() == QLatin1String("Consumo Anual de Materias Primas"); }

cRejillaEditable* frmConsumo::RejillaDestino() {
    return llamador_.RejillaDetalle(Materias() ? QStringLiteral("VSFlexGrid1") : QStringLiteral("VSFlexGrid2"));
}

void frmConsumo::Combo1_Click() {
    // The unit is cleared first, so an empty choice or a description with no match leaves it
    // blank.
    ui_->fpText2->clear();
    const QString item = ui_->Combo1->currentText();
    if (item.isEmpty()) return;
    // Looks up U_MEDIDA in VORN_MATERIAS for the row whose D_MATERIA equals the chosen text. Only
    // the first match is used.
    db::Recordset rs = PorDescripcion(QStringLiteral("U_MEDIDA"), QStringLiteral("VORN_MATERIAS"),
                                      QStringLiteral("D_MATERIA"), item);
    if (!rs.isEOF()) ui_->fpText2->setText(UnidadVisible(rs[0]));
}

bool frmConsumo::Editar(int fila) {
    cRejillaEditable* r = RejillaDestino();
    // Refuses when there is no grid, the row is not a data row, or its first cell is empty.
    if (!r || !r->EsFilaDatos(fila) || r->TextMatrix(fila, 0).isEmpty()) return false;
    const QStringList f = r->Fila(fila);
    if (ui_->Combo1->findText(f[0]) < 0) ui_->Combo1->addItem(f[0]); // gone from the master list since
    ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(f[0]));
    // The grid cell holds the formatted quantity, so CantidadDeCelda converts it back before it
    // goes into the edit box.
    ui_->fpText1->setText(CantidadDeCelda(f.value(1)));
    ui_->fpText2->setText(f.value(2));
    return editado(fila);
}

void frmConsumo::Aceptar() {
    const QString item = ui_->Combo1->currentText();
    if (item.isEmpty())
        return MostrarMensaje(Materias() ? QStringLiteral("Debe seleccionar alguna materia prima")
                                         : QStringLiteral("Debe seleccionar algun producto obtenido"));
    QString cantidad;
    // When LeerCantidad fails, the dialog simply stays open without a message of its own here.
    if (!LeerCantidad(ui_->fpText1, cantidad)) return;
    if (cantidad.isEmpty()) return MostrarMensaje(QStringLiteral("Debe introducir alguna cantidad"));
    // Compares column 0 of the other rows with the chosen description. A match shows the message
    // and keeps the dialog open.
    if (Duplicado({0}, {item},
                  Materias() ? QStringLiteral("Existe ya una entrada para ese tipo de materia prima")
                             : QStringLiteral("Existe ya una entrada para ese tipo de producto")))
        return;
    // The quantity is stored as a cell formatted as Importe, next to the description and the unit
    // shown.
    Escribir({item, TextoCelda(Valor(cantidad.toDouble()), FormatoCelda::Importe), ui_->fpText2->text()});
    accept();
}
