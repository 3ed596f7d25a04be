// "Consumo/Producción anual": the raw materials and products grids, edited through frmDetalle.
#include "forms/register/frmComunicaciones.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmDetalle.h"
#include "platform/db/Connection.h"
#include "platform/db/Conversion.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These are the titles of the detail dialog, picked by the same `materias` flag that picks the
// grid.
const QString kMaterias = QStringLiteral("Consumo Anual de Materias Primas");
const QString kProductos = QStringLiteral("Productos Obtenidos en el Ejercicio");

// Both grids share these four columns; only the first caption differs. The positions matter:
// CargarConsumo fills them as description, code, quantity and unit, and GuardarConsumo reads text
// column 0, code column 1 and quantity column 2.
QList<ColumnaRejilla> Columnas(const QString& descripcion) {
    return {{descripcion, FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 360},
            {QStringLiteral("Código"), FormatoCelda::CodigoPuntos, Qt::AlignLeft | Qt::AlignVCenter, 110},
            {QStringLiteral("Cantidad"), FormatoCelda::Importe, Qt::AlignRight | Qt::AlignVCenter, 110},
            {QStringLiteral("Unidad de medida"), FormatoCelda::Texto, Qt::AlignLeft | Qt::AlignVCenter, 140}};
}

} // namespace

// Builds two blocks from one table, materials first and then products. Each block gets a caption,
// a RejillaDetalle view over its cRejillaEditable, and add and remove buttons. The `materias` flag
// travels into every handler and picks the grid, the view and the titles.
void frmComunicaciones::ConstruirConsumo(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    SSFrameConsumo = new QGroupBox(pagina);
    SSFrameConsumo->setObjectName(QStringLiteral("SSFrameConsumo"));
    auto* c = new QVBoxLayout(SSFrameConsumo);
    materias_ = new cRejillaEditable(Columnas(QStringLiteral("Materia")), this);
    productos_ = new cRejillaEditable(Columnas(QStringLiteral("Productos")), this);
    const struct {
        bool materias;
        const char* titulo;
        const char* rejilla;
        const char* sufijo;
    } bloques[] = {
        {true, "Consumo Anual de Materias Primas", "VSFlexGrid4", "Materias"},
        {false, "Productos a obtener anualmente", "VSFlexGrid5", "Productos"},
    };
    for (const auto& b : bloques) {
        c->addWidget(new QLabel(QString::fromUtf8(b.titulo), SSFrameConsumo));
        auto* vista = new ::RejillaDetalle(SSFrameConsumo);
        vista->setObjectName(QString::fromUtf8(b.rejilla));
        vista->setRejilla(b.materias ? materias_ : productos_);
        vista->setMinimumHeight(150);
        c->addWidget(vista);
        (b.materias ? VSFlexGrid4 : VSFlexGrid5) = vista;
        auto* botones = new QHBoxLayout;
        auto* anadir = new QPushButton(QStringLiteral("Añadir fila"), SSFrameConsumo);
        anadir->setObjectName(QStringLiteral("btnAnadir") + QString::fromUtf8(b.sufijo));
        auto* eliminar = new QPushButton(QStringLiteral("Eliminar fila"), SSFrameConsumo);
        eliminar->setObjectName(QStringLiteral("btnEliminar") + QString::fromUtf8(b.sufijo));
        botones->addStretch();
        botones->addWidget(anadir);
        botones->addWidget(eliminar);
        c->addLayout(botones);
        // The flag is copied so that the lambdas capture a bool by value, not `b`, which refers to
        // the local array `bloques` that is gone once the method returns.
        const bool m = b.materias;
        connect(anadir, &QPushButton::clicked, this,
                [this, m] { Proteger(QStringLiteral("btnAnadir_Click"), [&] { AnadirFila(m); }); });
        connect(eliminar, &QPushButton::clicked, this,
                [this, m] { Proteger(QStringLiteral("btnEliminar_Click"), [&] { EliminarFila(m); }); });
        connect(vista, &::RejillaDetalle::FilaElegida, this, [this, m](int fila) {
            Proteger(QStringLiteral("VSFlexGrid_DblClick"), [&] { EditarFila(m, fila); });
        });
    }
    // Every row written, edited or removed is a change to save.
    for (cRejillaEditable* r : {materias_, productos_})
        connect(r, &cRejillaEditable::Modificada, this, [this] {
            // Rows changed while Cargando() is true do not mark the form as modified.
            if (!Cargando()) MarcarModificado();
        });
    v->addWidget(SSFrameConsumo);
}

// The dialog is given this form, tipoGrid 2 for materials or 3 for products, and comunicacion set
// before Mostrar.
void frmComunicaciones::AnadirFila(bool materias) {
    frmDetalle d(*this, this);
    d.tipoGrid = materias ? 2 : 3;
    d.comunicacion = true;
    d.setWindowTitle(materias ? kMaterias : kProductos);
    d.Mostrar();
}

// Same setup as AnadirFila, but the dialog is shown only when Editar accepts the row.
void frmComunicaciones::EditarFila(bool materias, int fila) {
    frmDetalle d(*this, this);
    d.tipoGrid = materias ? 2 : 3;
    d.comunicacion = true;
    d.setWindowTitle(materias ? kMaterias : kProductos);
    if (d.Editar(fila)) d.Mostrar();
}

// Removes whichever row the block's view reports as current from the grid behind that view.
void frmComunicaciones::EliminarFila(bool materias) {
    ::RejillaDetalle* vista = materias ? VSFlexGrid4 : VSFlexGrid5;
    (materias ? materias_ : productos_)->EliminarFila(vista->FilaActual());
}

// Each grid is emptied before it is refilled, so no rows stay from the communication shown before.
// There is one query per grid, and the flag tells which one.
void frmComunicaciones::CargarConsumo(double n) {
    for (const bool m : {true, false}) {
        cRejillaEditable* r = m ? materias_ : productos_;
        r->Limpiar();
        for (db::Recordset rs = gDataComunicaciones->ObtenerConsumoAnual(m, n); !rs.isEOF(); rs.MoveNext())
            r->AgregarValores({rs["Descripcion"], rs["Materia"], rs["Cantidad"], rs["Medida"]});
    }
}

void frmComunicaciones::LimpiarConsumo() {
    materias_->Limpiar();
    productos_->Limpiar();
}

namespace {
// Reads the row's code column with its blanks trimmed; an empty code becomes null.
Valor CodigoGuardado(const cRejillaEditable& r, int fila) {
    const QString codigo = r.TextMatrix(fila, 1).trimmed();
    return codigo.isEmpty() ? Valor::nulo() : Valor(codigo);
}
} // namespace

// Replaces the rows instead of updating them: all stored rows of n are removed first, then every
// data row of both grids (numbered from 1) is inserted anew, with L_CONSUMO true for materials and
// false for products.
void frmComunicaciones::GuardarConsumo(double n) {
    const QString t = QStringLiteral("VORND_MAT_PROD_COMUNICADO");
    gDataComun->EliminarMateriasProducto(n, true);
    for (const bool m : {true, false}) {
        const cRejillaEditable* r = m ? materias_ : productos_;
        for (int fila = 1; fila <= r->FilasDatos(); ++fila) {
            // Looks up the material's code by the row's description, quoted with db::quoteText.
            db::Recordset materia = gDatos->LeerLista(
                QStringLiteral("SELECT C_MATERIA FROM VORN_MATERIAS WHERE D_MATERIA = ") + db::quoteText(r->TextMatrix(fila, 0)));
            const Valor cantidad = r->ValorCelda(fila, 2);
            // The condition `1 = 0` is false for every row, so no stored row is read before the
            // fields below are set for Nuevo.
            gDatos->LeerFila(t, QStringLiteral("1 = 0"));
            gDatos->campo(t, QStringLiteral("ID_COMUNICACION"), Valor(n));
            // A material the master does not know keeps the code it was stored with.
            gDatos->campo(t, QStringLiteral("C_MATERIA"), materia.RecordCount() > 0 ? materia["C_MATERIA"] : CodigoGuardado(*r, fila));
            gDatos->campo(t, QStringLiteral("L_CONSUMO"), Valor(m));
            // For example, a quantity of 3.456 is stored as 3.46; an empty cell is stored as null.
            gDatos->campo(t, QStringLiteral("N_CANTIDAD"),
                          cantidad.isNullOrEmpty() ? Valor::nulo() : Valor(std::round(cantidad.toDouble() * 100) / 100));
            gDatos->Nuevo(t, false);
        }
    }
}
