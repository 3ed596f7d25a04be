/*
 * Converts between the text a grid cell shows and its Valor through each column's FormatoCelda,
 * and keeps those texts in a Qt table model. Grid row 0 is the column titles, which only the
 * view's header shows. The model's rows are the grid's rows 1 onward, so view row r is grid row r
 * + 1. setColumnas and Limpiar leave a single empty row, and AgregarFila fills that last row and
 * then appends a fresh one. RejillaDetalle shows a grid, maps rows in both directions, and sets
 * column widths and hidden columns again whenever the model is reset.
 */
#include "forms/register/cRejillaEditable.h"

#include "common/Funciones.h"
#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"

#include <QHeaderView>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A number with "." before the decimals, never with an exponent: what the amount routines take.
QString textoConPunto(double d) {
    // Fifteen significant digits; 'g' switches to an exponent for very large or small values, for
    // example 1e-7 gives "1e-07".
    QString s = QString::number(d, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        // The fixed form with trailing zeros chopped turns 1e-7 into "0.0000001", and 1e20 into
        // "100000000000000000000" once the point is also chopped.
        s = QString::number(d, 'f', 15);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        // Drops a dangling point when every decimal was a zero.
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

// Reads "[-]digits[.digits]" with `decimal` as the only separator allowed.
bool leerDecimal(QString t, QChar decimal, double& out) {
    // Accepts forms such as "5", "-5.", "5.25" and ".5" once the separator has become ".".
    static const QRegularExpression kNumero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    t = t.trimmed();
    // With "," as the separator, any "." makes the text invalid ("1.5" fails), and "1,5" becomes
    // "1.5" before the pattern check.
    if (decimal != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.'))) return false;
        t.replace(decimal, QLatin1Char('.'));
    }
    if (!kNumero.match(t).hasMatch()) return false;
    bool ok = false;
    out = t.toDouble(&ok);
    // A long run of digits can overflow to infinity, and that counts as no number.
    return ok && std::isfinite(out);
}

// The shown form: "." groups the thousands of the whole part, "," before the decimals, which are
// kept as many as there are, at least `minimo` ("1234.5" gives "1.234,5").
QString agrupado(const QString& conPunto, int minimo) {
    const qsizetype punto = conPunto.indexOf(QLatin1Char('.'));
    // Decimals are counted in the text, so "1234.5" gives 1, and with a minimum of 2 it is shown
    // with 2; a value is never cut below the decimals it has.
    const int decimales = punto < 0 ? 0 : static_cast<int>(conPunto.size() - punto - 1);
    return db::displayNumber(conPunto.toDouble(), std::max(minimo, decimales));
}

// Every cell-parsing failure raises error 13 with the offending text.
[[noreturn]] void noEsNumero(const QString& texto) {
    throw ErrorPrograma(13, QStringLiteral("ValorCelda"),
                        QStringLiteral("La celda no contiene un número válido: \"%1\"").arg(texto));
}

} // namespace

QString TextoCelda(const Valor& valor, FormatoCelda formato) {
    // Null and Empty give the empty text for every format, including Texto.
    if (valor.isNullOrEmpty()) return {};
    if (formato == FormatoCelda::Texto) return valor.str();
    if (formato == FormatoCelda::CodigoPuntos) return FormatearCodigoPuntos(valor.str());
    if (formato == FormatoCelda::DosDecimales) return db::formatValue(valor, QStringLiteral("0.00"));
    double d = 0;
    // Non-text values convert directly; a text value must parse as a number, or error 13 is
    // thrown.
    if (!valor.isText()) d = valor.toDouble();
    else if (!parseNumber(valor.textRef(), d)) noEsNumero(valor.textRef());
    switch (formato) {
    // Importe keeps at least two decimals; Miles keeps only those the number has.
    case FormatoCelda::Importe: return agrupado(textoConPunto(d), 2);
    case FormatoCelda::Miles: return agrupado(textoConPunto(d), 0);
    // DecimalComa and any other format not handled above.
    default: return db::defaultNumberText(d);
    }
}

Valor ValorCelda(const QString& texto, FormatoCelda formato) {
    const QString t = texto.trimmed();
    // Texto returns the text as given, untrimmed, so an empty Texto cell is an empty text and not
    // Null.
    if (formato == FormatoCelda::Texto) return Valor(texto);
    if (t.isEmpty()) return Valor::nulo();
    double d = 0;
    switch (formato) {
    case FormatoCelda::Importe:
    case FormatoCelda::Miles: {
        // "." only groups thousands, never stands for decimals: "1.500" is 1500, "1.5" no number.
        static const QRegularExpression kAgrupado(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})*(,\\d*)?$"));
        if (t.contains(QLatin1Char('.')) && !kAgrupado.match(t).hasMatch()) noEsNumero(texto);
        // The grouping dots are removed and "," is read as the decimal separator: "1.234,5"
        // becomes "1234,5" and then 1234.5.
        if (!leerDecimal(QString(t).remove(QLatin1Char('.')), QLatin1Char(','), d)) noEsNumero(texto);
        return Valor(d);
    }
    case FormatoCelda::CodigoPuntos: {
        QString digitos = t;
        digitos.remove(QLatin1Char('.'));
        bool ok = false;
        const qlonglong n = digitos.toLongLong(&ok);
        // Values that are negative or above INT32_MAX are rejected before the narrowing cast.
        if (!ok || n < 0 || n > INT32_MAX) noEsNumero(texto);
        return Valor::largo(static_cast<int32_t>(n));
    }
    default:
        // Here a "." makes the text invalid, so "1234.5" throws error 13 while "1234,5" reads as
        // 1234.5.
        if (!leerDecimal(t, QLatin1Char(','), d)) noEsNumero(texto);
        return Valor(d);
    }
}

QString NumeroConPunto(const QString& tecleado) {
    QString t = tecleado.trimmed();
    // Both separators are accepted: "1234,5" becomes "1234.5". Grouped input such as "1,234.5"
    // then has two dots and fails.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double d = 0;
    // Empty or invalid input gives the empty text instead of throwing.
    if (t.isEmpty() || !leerDecimal(t, QLatin1Char('.'), d)) return {};
    return textoConPunto(d);
}

// --- cRejillaEditable -------------------------------------------------------------------------

cRejillaEditable::cRejillaEditable(QObject* parent) : QAbstractTableModel(parent) { Limpiar(); }

cRejillaEditable::cRejillaEditable(const QList<ColumnaRejilla>& columnas, QObject* parent)
    : QAbstractTableModel(parent) {
    // This also resets the rows, as the default constructor does through Limpiar.
    setColumnas(columnas);
}

void cRejillaEditable::setColumnas(const QList<ColumnaRejilla>& columnas) {
    // A model reset makes attached views read everything again. Afterwards Rows() is 2 (header
    // plus the empty row) and FilasDatos() is 0.
    beginResetModel();
    columnas_ = columnas;
    filas_ = {filaVacia()};
    endResetModel();
}

QStringList cRejillaEditable::filaVacia() const {
    QStringList f;
    // One empty text per column; with no columns, an empty list.
    for (int c = 0; c < Cols(); ++c) f << QString();
    return f;
}

void cRejillaEditable::Limpiar() {
    beginResetModel();
    filas_ = {filaVacia()};
    endResetModel();
}

QString cRejillaEditable::TextMatrix(int fila, int col) const {
    if (col < 0 || col >= Cols()) return {};
    // Titles come from the columns; row 0 is not stored in filas_.
    if (fila == 0) return columnas_[col].titulo;
    if (fila < 1 || fila >= Rows()) return {};
    return filas_[fila - 1][col];
}

void cRejillaEditable::setTextMatrix(int fila, int col, const QString& texto) {
    // Unlike EscribirFila, this also lets the empty last row (Rows() - 1) be written.
    if (col < 0 || col >= Cols() || fila < 1 || fila >= Rows())
        throw ErrorPrograma(381, QStringLiteral("TextMatrix"), QStringLiteral("Fila o columna fuera de la rejilla"));
    filas_[fila - 1][col] = texto;
    // Grid row `fila` is model row fila - 1.
    const QModelIndex i = index(fila - 1, col);
    emit dataChanged(i, i);
    emit Modificada();
}

QStringList cRejillaEditable::Fila(int fila) const {
    // Outside rows 1 to Rows() - 1 this gives a row of empty texts of the grid's width.
    if (fila < 1 || fila >= Rows()) return filaVacia();
    return filas_[fila - 1];
}

Valor cRejillaEditable::ValorCelda(int fila, int col) const {
    if (col < 0 || col >= Cols()) return Valor::nulo();
    // The leading :: calls the free function rather than this member of the same name; an invalid
    // number throws error 13.
    return ::ValorCelda(TextMatrix(fila, col), columnas_[col].formato);
}

void cRejillaEditable::EscribirValor(int fila, int col, const Valor& valor) {
    // The column is checked here because its format is needed before setTextMatrix checks the row.
    if (col < 0 || col >= Cols())
        throw ErrorPrograma(381, QStringLiteral("TextMatrix"), QStringLiteral("Fila o columna fuera de la rejilla"));
    setTextMatrix(fila, col, TextoCelda(valor, columnas_[col].formato));
}

int cRejillaEditable::AgregarFila(const QStringList& textos) {
    // The empty last row. In an empty grid Rows() is 2, so this writes grid row 1, which is
    // filas_[0].
    const int fila = Rows() - 1;
    QStringList f = filaVacia();
    // Extra texts are ignored; missing ones leave their cells empty.
    for (int c = 0; c < Cols() && c < textos.size(); ++c) f[c] = textos[c];
    filas_[fila - 1] = f;
    emit dataChanged(index(fila - 1, 0), index(fila - 1, std::max(Cols() - 1, 0)));
    // Model row `fila` is just below the row written, at fila - 1, and becomes the new empty grid
    // row fila + 1.
    beginInsertRows({}, fila, fila);
    filas_.append(filaVacia());
    endInsertRows();
    emit Modificada();
    return fila;
}

int cRejillaEditable::AgregarValores(const QList<Valor>& valores) {
    QStringList textos;
    // Each value is shown through its own column's format; values beyond the columns are dropped.
    for (int c = 0; c < Cols() && c < valores.size(); ++c) textos << TextoCelda(valores[c], columnas_[c].formato);
    return AgregarFila(textos);
}

bool cRejillaEditable::EscribirFila(int fila, const QStringList& textos) {
    // Only data rows qualify; the empty last row is refused here.
    if (!EsFilaDatos(fila)) return false;
    QStringList f = filaVacia();
    for (int c = 0; c < Cols() && c < textos.size(); ++c) f[c] = textos[c];
    filas_[fila - 1] = f;
    emit dataChanged(index(fila - 1, 0), index(fila - 1, std::max(Cols() - 1, 0)));
    emit Modificada();
    return true;
}

bool cRejillaEditable::EliminarFila(int fila, int columnaNumero) {
    if (!EsFilaDatos(fila)) return false;
    beginRemoveRows({}, fila - 1, fila - 1);
    filas_.removeAt(fila - 1);
    endRemoveRows();
    if (columnaNumero >= 0 && columnaNumero < Cols()) {
        // Renumbering after removing row 2 of 4 leaves "1", "2", "3"; the empty last row is left
        // alone.
        for (int r = 1; r <= FilasDatos(); ++r) filas_[r - 1][columnaNumero] = QString::number(r);
        if (FilasDatos() > 0)
            emit dataChanged(index(0, columnaNumero), index(FilasDatos() - 1, columnaNumero));
    }
    emit Modificada();
    return true;
}

double cRejillaEditable::Suma(int col) const {
    double total = 0;
    for (int r = 1; r <= FilasDatos(); ++r) {
        // Each cell is read through its format, so a cell that is no number throws error 13; Null
        // cells are skipped.
        const Valor v = ValorCelda(r, col);
        if (!v.isNullOrEmpty()) total += v.toDouble();
    }
    return total;
}

int cRejillaEditable::BuscarFila(const QList<int>& columnas, const QStringList& claves, int excepto) const {
    for (int r = 1; r <= FilasDatos(); ++r) {
        // Passing the row being edited finds only other rows with the same keys; 0 skips no row,
        // since data rows start at 1.
        if (r == excepto) continue;
        bool igual = true;
        for (int i = 0; i < columnas.size() && igual; ++i)
            igual = TextMatrix(r, columnas[i]) == claves.value(i);
        if (igual) return r;
    }
    return 0;
}

int cRejillaEditable::rowCount(const QModelIndex& parent) const {
    // Data rows plus the empty last row; the header row is not a model row.
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int cRejillaEditable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Cols(); }

QVariant cRejillaEditable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= filas_.size() || index.column() >= Cols()) return {};
    if (role == Qt::DisplayRole) return filas_[index.row()][index.column()];
    // The column's alignment applies to every cell, the empty row included.
    if (role == Qt::TextAlignmentRole) return static_cast<int>(columnas_[index.column()].alineacion);
    return {};
}

QVariant cRejillaEditable::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers have text; the vertical header is hidden by RejillaDetalle.
    if (orientation != Qt::Horizontal || section < 0 || section >= Cols()) return {};
    if (role == Qt::DisplayRole) return columnas_[section].titulo;
    return {};
}

// --- RejillaDetalle ---------------------------------------------------------------------------

RejillaDetalle::RejillaDetalle(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view edits nothing itself; changes go through the grid's methods.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // Model row to grid row. The empty last row and rows whose first cell is empty never emit.
        const int fila = i.row() + 1;
        if (rejilla_ && rejilla_->EsFilaDatos(fila) && !rejilla_->TextMatrix(fila, 0).isEmpty()) emit FilaElegida(fila);
    });
}

void RejillaDetalle::setRejilla(cRejillaEditable* rejilla) {
    rejilla_ = rejilla;
    // The model is set first, because widths and hidden flags apply to the columns it gives.
    setModel(rejilla);
    aplicarColumnas();
    // setColumnas and Limpiar reset the model, so widths and hidden columns are applied again
    // after each reset.
    if (rejilla) connect(rejilla, &QAbstractItemModel::modelReset, this, &RejillaDetalle::aplicarColumnas);
}

void RejillaDetalle::aplicarColumnas() {
    if (!rejilla_) return;
    for (int c = 0; c < rejilla_->Cols(); ++c) {
        setColumnHidden(c, rejilla_->Columnas()[c].oculta);
        setColumnWidth(c, rejilla_->Columnas()[c].ancho);
    }
}

int RejillaDetalle::FilaActual() const {
    const QModelIndex i = currentIndex();
    // The empty last row can be current, so this may return Rows() - 1.
    return i.isValid() ? i.row() + 1 : 0;
}

void RejillaDetalle::setFilaActual(int fila) {
    // Rows 1 to Rows() - 1 can be chosen; row 0 is the header, and other values are ignored.
    if (!rejilla_ || fila < 1 || fila >= rejilla_->Rows()) return;
    setCurrentIndex(rejilla_->index(fila - 1, 0));
}
