#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QGridLayout;
class QLineEdit;

// The address of a wine-sector entry as the owner and winery entities keep it.
struct DatosDomicilio {
    int32_t provincia = 0;
    int32_t municipio = 0;
    int32_t postal = 0;
    QString tvia, nviac, numer, cnumer, kmt, bloq, port, esca, plan, puer, telefono;

    // The entities share these column names but no base class.
    template <typename E> static DatosDomicilio De(const E& e) {
        return {e.fld_CD_PROVINCIA, e.fld_CD_MUNICIPIO, e.fld_NU_POSTAL, e.fld_TX_TVIA, e.fld_TX_NVIAC,
                e.fld_TX_NUMER,     e.fld_TX_CNUMER,    e.fld_TX_KMT,    e.fld_TX_BLOQ, e.fld_TX_PORT,
                e.fld_TX_ESCA,      e.fld_TX_PLAN,      e.fld_TX_PUER,   e.fld_TX_TELEFONO};
    }
    template <typename E> void Copiar(E& e) const {
        e.fld_CD_PROVINCIA = provincia;
        e.fld_CD_MUNICIPIO = municipio;
        e.fld_NU_POSTAL = postal;
        e.fld_TX_TVIA = tvia;
        e.fld_TX_NVIAC = nviac;
        e.fld_TX_NUMER = numer;
        e.fld_TX_CNUMER = cnumer;
        e.fld_TX_KMT = kmt;
        e.fld_TX_BLOQ = bloq;
        e.fld_TX_PORT = port;
        e.fld_TX_ESCA = esca;
        e.fld_TX_PLAN = plan;
        e.fld_TX_PUER = puer;
        e.fld_TX_TELEFONO = telefono;
    }
};

// The address block of the wine-sector forms: province and its municipalities, postal code,
// street type and the street fields, telephone. Combos hold their stored key as item data and
// are selected by it; filling them from code marks nothing dirty (the frame watches user edits).
class cDomicilioVino : public QWidget {
    Q_OBJECT
public:
    explicit cDomicilioVino(QWidget* parent = nullptr);

    // Provinces (all, or those of the region) after an empty item, and the street types.
    void CargarProvincias(bool soloRegion);
    void CargarTiposVia();
    // The municipalities of the chosen province, none chosen; empty without a province.
    void CargarMunicipios();

    void Mostrar(const DatosDomicilio& d);
    DatosDomicilio Leer() const;
    void Limpiar();
    int32_t Provincia() const;
    // Each street box takes as many characters as its column of `tabla` keeps.
    void LimitarAColumnas(const QString& tabla);

    // The text a failure to load the municipalities of a chosen province is wrapped in; the
    // wineries form words it without "de".
    QString textoErrorProvincia = QStringLiteral("Error en la carga de municipios. Procedimento: ");

    // The grid the fields sit in, so a form can put its own fields beside them.
    QGridLayout* Rejilla() const { return rejilla_; }

    QComboBox* CD_PROVINCIA;
    QComboBox* CD_MUNICIPIO;
    QLineEdit* NU_POSTAL;
    QComboBox* cboTipoVia;
    QLineEdit *TX_NVIAC, *TX_NUMER, *TX_CNUMER, *TX_KMT, *TX_BLOQ, *TX_PORT, *TX_ESCA, *TX_PLAN, *TX_PUER;
    QLineEdit* TX_TELEFONO;

signals:
    // The user chose a province; its municipalities are loaded.
    void provinciaElegida();

private:
    QGridLayout* rejilla_;
};

// Shared field rules of the wine forms.
namespace vinoCampos {
// Accepts only digits, at most `longitud` of them.
void SoloDigitos(QLineEdit* campo, int longitud);
// A whole number typed in a digits-only field; 0 when empty.
int32_t Numero(const QLineEdit* campo);
// The text left-padded with zeros, or empty when empty.
QString Ceros(const QString& texto, int longitud);
// Selects the combo's item whose data is `dato`; the empty item, or none, when absent.
void SeleccionarDato(QComboBox* combo, const QVariant& dato);
// Enter in the editable combo confirms its text and stops there: it never reaches the dialog,
// whose default button it would otherwise press.
void EnterSoloEnCombo(QComboBox* combo);
} // namespace vinoCampos
