#pragma once

#include "platform/db/Valor.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

// How a grid cell shows a number and reads it back. Every format shows Null and Empty as the
// empty text and reads the empty text back as Null, so a missing value survives a load and save.
enum class FormatoCelda {
    Texto,        // as it stands
    Importe,      // "1.234,50": "." groups thousands, "," and at least two decimals
    Miles,        // "1.234,5": "." groups thousands, "," before the decimals as many as there are
    DecimalComa,  // "1234,5": the regional default, no grouping
    DosDecimales, // "1234,50": the explicit format "0.00"
    CodigoPuntos, // "00.12.34.56": a code in pairs of digits
};

// The text a cell of that format shows for the value.
QString TextoCelda(const Valor& valor, FormatoCelda formato);
// The value of a cell's text: Null for an empty text, a Double (a Long for codes) otherwise, the
// text itself for FormatoCelda::Texto. A "." is a thousands separator in Importe and Miles, and
// "," is the decimal separator in every format; a text that is no number in its format
// throws ErrorPrograma 13.
Valor ValorCelda(const QString& texto, FormatoCelda formato);

// A number typed by the user ("1234,5" or "1234.5", no grouping) as the text with "." before the
// decimals that the amount routines take; the empty text when it is no number.
QString NumeroConPunto(const QString& tecleado);

struct ColumnaRejilla {
    QString titulo{};
    FormatoCelda formato = FormatoCelda::Texto;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    int ancho = 100; // pixels
    bool oculta = false;
};

// An editable detail grid of the register forms, numbered as the forms and their dialogs count
// it: row 0 is the header row (the column titles), the data rows follow from row 1, and the last
// row is always one empty row that a new entry fills before a further empty row is added. The
// data rows are thus 1 to Rows() - 2.
//
// Cells hold the text the grid shows; Valor()/EscribirValor() convert through the column's format
// so that load, save and load again change nothing. A view shows the data rows and the empty row;
// its row r is the grid's row r + 1.
class cRejillaEditable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit cRejillaEditable(QObject* parent = nullptr);
    cRejillaEditable(const QList<ColumnaRejilla>& columnas, QObject* parent = nullptr);

    // Sets the columns and clears the grid.
    void setColumnas(const QList<ColumnaRejilla>& columnas);
    const QList<ColumnaRejilla>& Columnas() const { return columnas_; }

    int Cols() const { return static_cast<int>(columnas_.size()); }
    // Header row and empty row included.
    int Rows() const { return static_cast<int>(filas_.size()) + 1; }
    int FilasDatos() const { return Rows() - 2; }
    bool EsFilaDatos(int fila) const { return fila >= 1 && fila <= FilasDatos(); }

    // Header row and one empty row.
    void Limpiar();

    // Row 0 gives the column titles; outside the grid the empty text.
    QString TextMatrix(int fila, int col) const;
    // Writes a cell of rows 1 to Rows() - 1; a cell outside throws ErrorPrograma 381.
    void setTextMatrix(int fila, int col, const QString& texto);
    QStringList Fila(int fila) const;

    // The cell read through its column's format (see ValorCelda).
    Valor ValorCelda(int fila, int col) const;
    void EscribirValor(int fila, int col, const Valor& valor);

    // Writes the texts into the empty last row and adds a new empty row; returns the row written.
    int AgregarFila(const QStringList& textos);
    // Loading: the values through the columns' formats into the empty last row, then a new one.
    int AgregarValores(const QList<Valor>& valores);
    // Overwrites a data row (cells beyond the texts given are emptied). False, and nothing
    // changes, for the header row, the empty row or a row outside the grid.
    bool EscribirFila(int fila, const QStringList& textos);
    // Moves the rows below up by one, so the grid still ends with one empty row. False, and
    // nothing changes, for the header, the empty last row or a row outside the grid. With
    // `columnaNumero` every data row then takes its row number in that column (1 … n).
    bool EliminarFila(int fila, int columnaNumero = -1);

    // The sum of a column over the data rows, each cell read through the column's format (a
    // thousands "," is never a decimal comma); empty cells count as nothing.
    double Suma(int col) const;

    // The first data row other than `excepto` whose cells in `columnas` equal `claves`; 0 when none.
    int BuscarFila(const QList<int>& columnas, const QStringList& claves, int excepto = 0) const;

    // Qt model: the view's row r is the grid's row r + 1; the header row is the view's header.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Any row added, written or removed.
    void Modificada();

private:
    QStringList filaVacia() const;

    QList<ColumnaRejilla> columnas_;
    QList<QStringList> filas_; // rows 1 … Rows() - 1
};

// A view of an editable grid: whole rows selected, hidden columns and widths from the grid's
// columns, and the grid's row numbers in its own terms.
class RejillaDetalle : public QTableView {
    Q_OBJECT
public:
    explicit RejillaDetalle(QWidget* parent = nullptr);

    void setRejilla(cRejillaEditable* rejilla);
    cRejillaEditable* Rejilla() const { return rejilla_; }

    // The grid row under the cursor (1 … Rows() - 1); 0 when none.
    int FilaActual() const;
    void setFilaActual(int fila);

signals:
    // A double click on a data row whose first cell is not empty.
    void FilaElegida(int fila);

private:
    void aplicarColumnas();

    cRejillaEditable* rejilla_ = nullptr;
};
