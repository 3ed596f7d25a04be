/*
 * A dialog that edits one row of a caller's detail grid in one of six modes, chosen by tipoGrid.
 * Cargar runs on the first show, or earlier when Editar calls it. It lays the dialog out for
 * tipoGrid and fills Combo1 from that mode's master list. Combo1_Click then looks up the chosen
 * item's code and unit, or in mode 5 its subproducts. Aceptar checks the quantity fields, refuses
 * duplicates through Duplicado and writes the row with Escribir. The window caption, read by
 * ModoPorTitulo, picks the target grid and the column layout, while tipoGrid picks the fields
 * shown.
 */
#include "forms/register/frmDetalle.h"

#include "ui_frmDetalle.h"

#include "common/Funciones.h"
#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cFormularioRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/db/Conversion.h"

namespace {

// Exact captions compared with windowTitle: they select modes 1, 2 and 4 in ModoPorTitulo and the
// empty-item message in Aceptar. Any other caption falls back to mode 3, or to mode 5 when
// tipoGrid is 5.
const QString kActividades = QStringLiteral("Actividades de la Industria");
const QString kMaterias = QStringLiteral("Consumo Anual de Materias Primas");
const QString kDepositos = QStringLiteral("Datos de los depósitos, cámaras, almacenes y silos");

// Grid, duplicate message and pick list of each mode (index = tipoGrid).
struct Modo {
    // Object name handed to RejillaDetalle to find the grid the row is read from and written to.
    const char* rejilla;
    const char* duplicado;
    // List name given to frmLookUp as sTabla when the search button is pressed.
    const char* consulta;
    // Captions put on Label1 and Label2 by Cargar.
    const char* etiqueta1;
    const char* etiqueta2;
};
// Rows 0 and 3 are equal, so a tipo that modo maps to 0 behaves exactly like the products mode.
const Modo kModos[] = {
    {"VSFlexGrid5", "Existe ya una entrada para ese tipo de producto", "Consulta Materia", "Materia", "Cantidad"},
    {"VSFlexGrid3", "Existe ya una entrada para esa actividad", "Consulta Actividades", "Actividad", "Cantidad"},
    {"VSFlexGrid4", "Existe ya una entrada para ese tipo de materia prima", "Consulta Materia", "Materia", "Cantidad"},
    {"VSFlexGrid5", "Existe ya una entrada para ese tipo de producto", "Consulta Materia", "Materia", "Cantidad"},
    {"VSFlexGrid6", "Existe ya una entrada para ese tipo de depósito", "Consulta Tipos Depositos", "Clase", "Capacidad"},
    {"grdProdEnv", "Existe ya una entrada para ese producto", "Consulta Productos Envasadores", "Producto", "Capacidad"},
};
// Any tipo outside 1..5, including 0 and negative values, reads row 0. For example, modo(7) and
// modo(0) both return the VSFlexGrid5 row.
const Modo& modo(int tipo) { return kModos[tipo >= 1 && tipo <= 5 ? tipo : 0]; }

} // namespace

frmDetalle::frmDetalle(LlamadorDetalle& llamador, QWidget* parent)
    : cDialogoDetalle(llamador, parent), ui_(std::make_unique<Ui::frmDetalle>()) {
    ui_->setupUi(this);
    CampoCantidad(ui_->fpText1, QStringLiteral("Cantidad"));
    CampoCantidad(ui_->txtProduccion, QStringLiteral("Producción"));
    // Both handlers run through Proteger, tagged with the routine name.
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this,
            [this] { Proteger(QStringLiteral("Combo1_Click"), [this] { Combo1_Click(); }); });
    connect(ui_->btnBuscarMateria, &QPushButton::clicked, this,
            [this] { Proteger(QStringLiteral("btnBuscarMateria_Click"), [this] { btnBuscarMateria_Click(); }); });
    ConectarBotones(ui_->btnAceptar, ui_->btnSalir);
}

frmDetalle::~frmDetalle() = default;

void frmDetalle::showEvent(QShowEvent* e) {
    // Cargar runs before the base show, so labels, visibility and the item list are in place when
    // the dialog appears. On later shows it returns at once.
    Proteger(QStringLiteral("Form_Load"), [this] { Cargar(); });
    cDialogoDetalle::showEvent(e);
}

void frmDetalle::Cargar() {
    // Editar calls Cargar before the dialog is shown and then selects the row's item. Without this
    // guard, the showEvent call would refill Combo1 and lose that selection.
    if (cargado_) return;
    cargado_ = true;
    const Modo& m = modo(tipoGrid);
    ui_->Label1->setText(QString::fromUtf8(m.etiqueta1));
    ui_->Label2->setText(QString::fromUtf8(m.etiqueta2));

    // Only mode 5 shows the subproduct, brand, packaging and production fields and lets fpText2 be
    // typed into. Other modes keep fpText2 read-only, holding the unit that Combo1_Click fills in.
    const bool envases = tipoGrid == 5;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblSubproducto, ui_->Combo2, ui_->lblMarca, ui_->fpText3,
                                                      ui_->lblEnvase, ui_->fpText4, ui_->lblProduccion,
                                                      ui_->txtProduccion})
        w->setVisible(envases);
    ui_->fpText2->setReadOnly(!envases);
    if (envases) {
        ui_->fpText2->setMaxLength(50);
        cFormularioRegistro::PintarFondo(ui_->fpText2, cFormularioRegistro::kColorObligatorio);
        ui_->fpText1->setMaxLength(8);
        ui_->Combo2->setEnabled(false);
    }

    // Modes 2 and 3, and any other value, list materials.
    db::Recordset rs;
    switch (tipoGrid) {
    case 1: rs = gDataComun->ObtenerActividades(); break;
    case 4: rs = gDataComun->ObtenerTiposCamara(); break;
    case 5: rs = gDataComun->ObtenerProductosEnv(); break;
    default: rs = gDataComun->ObtenerMaterias(); break;
    }
    // The current text is kept and selected again after the refill. With signals blocked,
    // Combo1_Click does not fire for each added item; it is called once below instead.
    const QString elegido = ui_->Combo1->currentText();
    {
        const QSignalBlocker bloqueo(ui_->Combo1);
        ui_->Combo1->clear();
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) ui_->Combo1->addItem(rs[0].str());
        // findText gives -1 when the old text is not in the new list, which leaves no item
        // selected.
        ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(elegido));
    }
    // Called by hand because the selection above was made with signals blocked.
    Combo1_Click();
    adjustSize();
}

// The grid follows the caption, not tipoGrid. For example, tipoGrid 5 with the kMaterias caption
// reads and writes VSFlexGrid4.
cRejillaEditable* frmDetalle::RejillaDestino() {
    return llamador_.RejillaDetalle(QString::fromUtf8(modo(ModoPorTitulo()).rejilla));
}

// Tests in order: kMaterias gives 2, kDepositos gives 4, kActividades gives 1. Any other caption
// gives 5 when tipoGrid is 5, and 3 otherwise.
int frmDetalle::ModoPorTitulo() const {
    const QString t = windowTitle();
    if (t == kMaterias) return 2;
    if (t == kDepositos) return 4;
    if (t == kActividades) return 1;
    return tipoGrid == 5 ? 5 : 3;
}

// codigo_ is emptied first, so an item with no master row is never written with the previous
// item's code.
void frmDetalle::Combo1_Click() {
    const QString item = ui_->Combo1->currentText();
    codigo_.clear();
    // In mode 5 the unit field keeps what the user typed; only the subproduct list is refreshed.
    if (tipoGrid == 5) {
        CargarDatosSubproductosEnv(item);
        return;
    }
    ui_->fpText2->clear();
    if (item.isEmpty()) return;
    db::Recordset rs;
    // Each query asks for a code and a unit by description. Storage types have no code, so column
    // 0 is selected as NULL.
    if (tipoGrid == 1)
        rs = PorDescripcion(QStringLiteral("C_ACTIVIDAD, U_MEDIDA"), QStringLiteral("LOVA_ACTIVIDADES"),
                            QStringLiteral("D_ACTIVIDAD"), item);
    else if (tipoGrid == 4)
        rs = PorDescripcion(QStringLiteral("NULL, U_MEDIDA"), QStringLiteral("VORN_TIPOS_CAMARA"),
                            QStringLiteral("D_CAMARA"), item);
    else
        rs = PorDescripcion(QStringLiteral("C_MATERIA, U_MEDIDA"), QStringLiteral("VORN_MATERIAS"),
                            QStringLiteral("D_MATERIA"), item);
    // No master row: codigo_ and the unit stay empty.
    if (rs.isEOF()) return;
    codigo_ = rs[0].str();
    ui_->fpText2->setText(UnidadVisible(rs[1]));
}

// Refills Combo2 from the packed product's id. An empty name, an unknown product or an empty id
// leave Combo2 empty.
void frmDetalle::CargarDatosSubproductosEnv(const QString& producto) {
    ui_->Combo2->clear();
    if (!producto.isEmpty()) {
        db::Recordset p = PorDescripcion(QStringLiteral("ID_PRODUCTO"), QStringLiteral("VORND_PRODUCTOS_ENV"),
                                         QStringLiteral("TX_PRODUCTO"), producto);
        if (!p.isEOF() && !p[0].isNullOrEmpty()) {
            db::Recordset rs = gDataComun->ObtenerSubproductosEnv(p[0].toInt32());
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) ui_->Combo2->addItem(rs[0].str());
        }
    }
    // No subproduct is preselected, and Combo2 is enabled only when it has entries.
    ui_->Combo2->setCurrentIndex(-1);
    ui_->Combo2->setEnabled(ui_->Combo2->count() > 0);
}

// The shared look-up form gets Combo1 as oControl2, plus the list name of the mode chosen by
// tipoGrid.
void frmDetalle::btnBuscarMateria_Click() {
    frmLookUp& l = frmLookUp::Compartido();
    l.oControl2 = ui_->Combo1;
    l.sTabla = QString::fromUtf8(modo(tipoGrid).consulta);
    l.Mostrar();
}

bool frmDetalle::Editar(int fila) {
    Cargar();
    cRejillaEditable* r = RejillaDestino();
    // Refuses, without copying anything, when there is no target grid, the row is not a data row,
    // or its first cell is empty.
    if (!r || !r->EsFilaDatos(fila) || r->TextMatrix(fila, 0).isEmpty()) return false;
    const QStringList f = r->Fila(fila);
    if (ui_->Combo1->findText(f[0]) < 0) ui_->Combo1->addItem(f[0]); // gone from the master list since
    ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(f[0]));
    // The column layout follows the caption mode. Storage rows are item, quantity, unit. Mode 5
    // rows are item, subproduct, brand, packaging, capacity, unit, production. Other rows hold the
    // code in column 1 and the quantity in column 2. f.value returns an empty string for a missing
    // column.
    switch (ModoPorTitulo()) {
    case 4: ui_->fpText1->setText(CantidadDeCelda(f.value(1))); break;
    case 5:
        ui_->Combo2->setCurrentIndex(ui_->Combo2->findText(f.value(1)));
        ui_->fpText3->setText(f.value(2));
        ui_->fpText4->setText(f.value(3));
        ui_->fpText1->setText(f.value(4));
        ui_->fpText2->setText(f.value(5));
        ui_->txtProduccion->setText(f.value(6));
        break;
    default: ui_->fpText1->setText(CantidadDeCelda(f.value(2))); break;
    }
    return editado(fila);
}

void frmDetalle::Aceptar() {
    const QString item = ui_->Combo1->currentText();
    // An empty item gets a message chosen by caption; any unmatched caption gets the product
    // message.
    if (item.isEmpty()) {
        const QString t = windowTitle();
        MostrarMensaje(t == kMaterias     ? QStringLiteral("Debe seleccionar alguna materia prima")
                       : t == kDepositos  ? QStringLiteral("Debe seleccionar algún tipo de deposito")
                       : t == kActividades ? QStringLiteral("Debe seleccionar alguna actividad")
                                           : QStringLiteral("Debe seleccionar algún producto obtenido"));
        return;
    }
    QString cantidad;
    // A false result stops the accept. An empty result is allowed here and is handled per mode
    // below.
    if (!LeerCantidad(ui_->fpText1, cantidad)) return;
    double capacidad = 0;
    if (tipoGrid == 5) {
        if (ui_->fpText3->text().trimmed().isEmpty()) return MostrarMensaje(QStringLiteral("Debe introducir la marca"));
        if (ui_->fpText4->text().trimmed().isEmpty()) return MostrarMensaje(QStringLiteral("Debe introducir el envase"));
        // In mode 5 an empty capacity counts as 0. The 1000 limit is tested on the value after
        // Redondear2.
        capacidad = Redondear2(cantidad.isEmpty() ? 0 : cantidad.toDouble());
        if (capacidad >= 1000) return MostrarMensaje(QStringLiteral("La capacidad debe ser menor de 1000"));
        QString hectolitros;
        if (!LeerCantidad(ui_->txtProduccion, hectolitros)) return;
        if (hectolitros.isEmpty())
            return MostrarMensaje(QStringLiteral("Debe introducir la producción en hectolitros"));
    } else if (cantidad.isEmpty()) {
        return MostrarMensaje(QStringLiteral("Debe introducir alguna cantidad"));
    }

    // Duplicates and the row layout follow the caption mode, while the field checks above followed
    // tipoGrid.
    const int m = ModoPorTitulo();
    const QString mensaje = QString::fromUtf8(modo(m).duplicado);
    const QString importe = TextoCelda(Valor(cantidad.toDouble()), FormatoCelda::Importe);
    const QString unidad = ui_->fpText2->text();
    switch (m) {
    case 5: {
        // Packed-product rows are unique on product, subproduct, brand and packaging together, so
        // the same product with another brand is accepted.
        const QStringList claves = {item, ui_->Combo2->currentText(), ui_->fpText3->text(), ui_->fpText4->text()};
        if (Duplicado({0, 1, 2, 3}, claves, mensaje)) return;
        QString hectolitros;
        // Read again only to get the value; the field already passed LeerCantidad above.
        LeerCantidad(ui_->txtProduccion, hectolitros);
        const Valor produccion(hectolitros.toDouble());
        // An empty capacity field writes an empty cell instead of 0.
        Escribir(claves + QStringList{ui_->fpText1->text().trimmed().isEmpty()
                                          ? QString()
                                          : TextoCelda(Valor(capacidad), FormatoCelda::DecimalComa),
                                      unidad, TextoCelda(produccion, FormatoCelda::DecimalComa)});
        break;
    }
    case 4:
        if (Duplicado({0}, {item}, mensaje)) return;
        Escribir({item, importe, unidad});
        break;
    case 1:
        if (Duplicado({0}, {item}, mensaje)) return;
        Escribir({item, codigo_, importe, unidad});
        break;
    default:
        if (Duplicado({0}, {item}, mensaje)) return;
        // Material codes are written through FormatearCodigoPuntos. An item with no code gets an
        // empty cell.
        Escribir({item, codigo_.isEmpty() ? QString() : FormatearCodigoPuntos(codigo_), importe, unidad});
        break;
    }
    // Reached only after Escribir. Every refusal above returns with the dialog still open.
    accept();
}
