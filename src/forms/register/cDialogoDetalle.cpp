/*
 * Base for the detail dialogs that write one entry into a grid of the calling form, found through
 * LlamadorDetalle by the subclass's RejillaDestino. Calling editado before showing switches to
 * overwriting a row, and done always switches back to a new entry. Aceptar runs inside Proteger
 * after the character check, so an ErrorPrograma such as Destino's, or a std::exception, is
 * recorded and shown.
 */
#include "forms/register/cDialogoDetalle.h"

#include "common/FuncionesFormularios.h"
#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/db/ErrorPrograma.h"

#include "data/cClaseDatosDAO.h"
#include "platform/db/Conversion.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QAbstractButton>
#include <QRegularExpressionValidator>

cDialogoDetalle::cDialogoDetalle(LlamadorDetalle& llamador, QWidget* parent) : QDialog(parent), llamador_(llamador) {}

bool cDialogoDetalle::editado(int iFila) {
    cRejillaEditable* r = RejillaDestino();
    // False also when the caller has no target grid.
    editando_ = r && r->EsFilaDatos(iFila);
    fila_ = editando_ ? iFila : 0;
    return editando_;
}

void cDialogoDetalle::done(int resultado) {
    editando_ = false;
    fila_ = 0;
    QDialog::done(resultado);
}

cRejillaEditable& cDialogoDetalle::Destino() {
    cRejillaEditable* r = RejillaDestino();
    if (!r)
        throw ErrorPrograma(91, QStringLiteral("Destino"),
                            QStringLiteral("El formulario que abrió la ventana no tiene la rejilla de destino."));
    return *r;
}

bool cDialogoDetalle::Duplicado(const QList<int>& columnas, const QStringList& claves, const QString& mensaje) {
    // The edited row is passed along with the keys. A result of 0 means no other row has these
    // keys.
    if (Destino().BuscarFila(columnas, claves, fila_) == 0) return false;
    MostrarMensaje(mensaje);
    return true;
}

void cDialogoDetalle::Escribir(const QStringList& textos) {
    cRejillaEditable& r = Destino();
    if (editando_) r.EscribirFila(fila_, textos);
    else r.AgregarFila(textos);
}

void cDialogoDetalle::ConectarBotones(QAbstractButton* aceptar, QAbstractButton* salir) {
    connect(aceptar, &QAbstractButton::clicked, this, [this] {
        Proteger(QStringLiteral("btnAceptar_Click"), [this] {
            // A character the entry cannot keep is refused before the dialog's own checks.
            QWidget* campo = nullptr;
            // campo receives the box holding the character; Aceptar is skipped and focus moves
            // there.
            const QString mensaje = CaracterNoAdmitido(this, &campo);
            if (!mensaje.isEmpty()) {
                MostrarMensaje(mensaje);
                campo->setFocus(Qt::OtherFocusReason);
                return;
            }
            Aceptar();
        });
    });
    connect(salir, &QAbstractButton::clicked, this, &QDialog::reject);
}

void cDialogoDetalle::Proteger(const QString& rutina, const std::function<void()>& cuerpo) {
    QString descripcion;
    try {
        cuerpo();
        return;
    } catch (const ErrorPrograma& e) {
        descripcion = e.descripcion;
    } catch (const std::exception& e) {
        descripcion = QString::fromUtf8(e.what());
    }
    RegistrarError(objectName(), rutina, descripcion);
    MostrarMensaje(descripcion);
}

db::Recordset cDialogoDetalle::PorDescripcion(const QString& columnas, const QString& tabla, const QString& columna,
                                              const QString& texto) {
    // Only the text is quoted; the column list, table and column are pasted in as given.
    return gDatos->LeerLista(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                 .arg(columnas, tabla, columna, db::quoteText(texto)));
}

QString cDialogoDetalle::UnidadVisible(const Valor& unidad) {
    const QString u = unidad.str();
    return u == QLatin1String("DESCONOCIDA") || u == QLatin1String("DESCONOCIDO") ? QString() : u;
}

QValidator* cDialogoDetalle::ValidadorCantidad(QObject* padre, int decimales) {
    // Up to nine digits, then optionally "," or "." and up to `decimales` digits. With 2 decimals
    // "123,45" passes, and "1.250,5" fails on its second separator.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,9}([.,]\\d{0,%1})?$").arg(decimales)), padre);
}

void cDialogoDetalle::CampoCantidad(ui::FormattedLineEdit* campo, const QString& titulo) {
    campo->setDecimal(9, 2);
    campo->setCaption(titulo);
}

bool cDialogoDetalle::LeerCantidad(const ui::FormattedLineEdit* campo, QString& conPunto) {
    conPunto.clear();
    // An empty box is valid and gives an empty string.
    if (campo->text().trimmed().isEmpty()) return true;
    const std::optional<double> n = ui::FormattedLineEdit::number(campo->format(), campo->text());
    if (!n) {
        MostrarMensaje(campo->unreadableMessage());
        return false;
    }
    conPunto = NumeroConPunto(db::defaultNumberText(*n));
    return true;
}

QString cDialogoDetalle::CantidadDeCelda(const QString& celda, FormatoCelda formato) {
    // A blank cell gives an empty string instead of a zero.
    if (celda.trimmed().isEmpty()) return {};
    return db::defaultNumberText(ValorCelda(celda, formato).toDouble());
}

// Rounds to cents, half to even: 0.125 gives 0.12 and 0.375 gives 0.38, both exact in binary.
double cDialogoDetalle::Redondear2(double d) { return roundHalfEven(d * 100) / 100; }
