#include "common/FuncionesFormularios.h"

#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/SettingsStore.h"
#include "platform/ui/UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// Application names of the settings: windows are kept under the program's key, grids under the
// product name of the version information.
const QString kAplicacionVentanas = QStringLiteral("Tesmora");
const QString kAplicacionRejillas = QStringLiteral("Vorn");

// The stored measure, or `actual` when the key is absent or unreadable; `leida` tells which.
double leerMedida(const QString& seccion, const QString& clave, double actual, bool& leida) {
    const QString texto = ui::SettingsStore::value(kAplicacionVentanas, seccion, clave);
    double valor = 0;
    const bool ok = !texto.isEmpty() && parseNumber(texto, valor);
    leida = leida || ok;
    return ok ? valor : actual;
}

} // namespace

void RestaurarPosicionFormulario(QWidget* formulario) {
    if (!formulario) return;
    const QString seccion = formulario->objectName();
    bool posicion = false;
    bool tamano = false;
    const double izquierda = leerMedida(seccion, QStringLiteral("Left"), formulario->x(), posicion);
    const double arriba = leerMedida(seccion, QStringLiteral("Top"), formulario->y(), posicion);
    const double ancho = leerMedida(seccion, QStringLiteral("Width"), formulario->width(), tamano);
    const double alto = leerMedida(seccion, QStringLiteral("Height"), formulario->height(), tamano);
    // Absent keys leave the window as it is: not even "placed at its current spot", which would
    // keep a window never shown in the top-left corner at its unlaid-out size.
    if (posicion) formulario->move(qRound(izquierda), qRound(arriba));
    if (tamano) formulario->resize(qRound(ancho), qRound(alto));
}

void ConfiguraJanusGridEx(ui::ListGrid* rejilla) {
    if (!rejilla) return;
    const QString seccion = rejilla->objectName();
    // Whole numbers convert as the classic CInt/CLng do; text that is not a number is error 13.
    const auto entero = [&seccion](const QString& clave, int porDefecto) {
        return Valor(ui::SettingsStore::value(kAplicacionRejillas, seccion, clave, QString::number(porDefecto)))
            .toInt32();
    };
    try {
        const int columnas = rejilla->columnCount();
        for (int n = 1; n <= columnas; ++n) {
            const int posicion = entero(QString::number(n) + QStringLiteral("ColPos"), n);
            const int ancho = entero(QString::number(n) + QStringLiteral("ColWidth"), rejilla->columnWidth(n - 1));
            rejilla->setColumnPosition(n - 1, posicion - 1);
            if (ancho < 0)
                throw ErrorPrograma(380, QStringLiteral("ConfiguraJanusGridEx"),
                                    QStringLiteral("El valor de la propiedad no es válido."));
            rejilla->setColumnWidth(n - 1, ancho);
        }
        rejilla->clearGroups();
        for (int n = 1; n <= 4; ++n) {
            const int g = entero(QString::number(n) + QStringLiteral("Grupo"), 0);
            if (g > 0) rejilla->addGroup(g - 1, QStringLiteral("(vacío)"));
        }
        rejilla->clearSortKeys();
        for (int n = 1; n <= 4; ++n) {
            const int s = entero(QString::number(n) + QStringLiteral("ColSort"), 0);
            const int o = entero(QString::number(n) + QStringLiteral("SortOrder"), 1);
            // Order 1 is ascending, -1 descending.
            if (s > 0) rejilla->addSortKey(s - 1, o < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
        rejilla->refetch();
    } catch (const ErrorPrograma& e) {
        RegistrarError(rejilla->window()->objectName(), QStringLiteral("ConfiguraJanusGridEx ") + seccion, e.descripcion);
    } catch (const std::exception& e) {
        RegistrarError(rejilla->window()->objectName(), QStringLiteral("ConfiguraJanusGridEx ") + seccion,
                       QString::fromLocal8Bit(e.what()));
    }
}

void CargarRejilla(ui::ListGrid* rejilla, db::Recordset& rs, int& filas, int& columnas, ui::ValueArray& valores) {
    if (rs.RecordCount() > 0) {
        const int campos = rs.fieldCount();
        filas = rs.RecordCount();
        columnas = campos;
        ui::ValueArray a(campos, filas);
        for (int f = 0; f < campos; ++f)
            for (int r = 0; r < filas; ++r) a.set(f, r, rs.at(r, f));
        valores = std::move(a);
    } else {
        valores = {};
        filas = 0;
        columnas = rejilla->columnCount();
    }
    rejilla->setValues(valores, filas);
    rejilla->refetch();
    rs = db::Recordset();
}

Valor ValorColumnaRejilla(const ui::ListGrid* rejilla, const QString& clave) {
    return rejilla->value(rejilla->currentRow(), clave);
}

bool DialogoGuardarXML(const QString& nombreFichero) {
    try {
        for (;;) {
            const QString ruta = ui::interaction().chooseSaveFile({
                .title = QStringLiteral("Ficheros de Declaración"),
                .startDir = QDir::currentPath(),
                .proposedName = nombreFichero,
                .filters = {QStringLiteral("Archivos tipo XML (*.xml)")},
            });
            if (ruta.isEmpty()) return false;
            const QFileInfo elegido(ruta);
            // The callers write the file by its bare name, so it lands in the chosen folder.
            if (!QDir::setCurrent(elegido.absolutePath()))
                throw ErrorPrograma(76, QStringLiteral("DialogoGuardarXML"), QStringLiteral("No se encontró la ruta de acceso"));
            if (elegido.fileName() != nombreFichero) {
                MostrarMensaje(QStringLiteral("No cambie el nombre del fichero"));
                return false;
            }
            if (!elegido.exists()) return true;
            const ui::Answer respuesta = ui::interaction().question(
                nombreFichero + QStringLiteral(" ya existe ¿Desea reemplazarlo?"), QStringLiteral("Tesmora"),
                ui::Buttons::YesNo, ui::Icon::Question);
            if (respuesta != ui::Answer::Yes) continue;
            // The old file stays untouched: the writer replaces it only once the new one is
            // complete, so a failed run never leaves the user without a file.
            if (!elegido.isFile())
                throw ErrorPrograma(75, QStringLiteral("DialogoGuardarXML"), QStringLiteral("Error de acceso a la ruta o el archivo"));
            return true;
        }
    } catch (const std::exception&) {
        MostrarMensaje(QStringLiteral("Ha ocurrido un error en la generación del fichero"));
        return false;
    }
}

bool ComprobarBaseDatosAbierta() {
    if (gDatos && gDatos->conexionCompartida()) return true;
    MostrarMensaje(QStringLiteral("No hay ninguna base de datos abierta. Cierre el programa y vuelva a abrirlo "
                                  "indicando la ubicación de la base de datos."));
    return false;
}

namespace {

QString Limpio(QString t) { return t.remove(QLatin1Char('&')).remove(QLatin1Char(':')).simplified(); }

// The label that names `w` in its parent's layouts: its buddy, its form row's label, the label to
// its left in a grid's row (past a combo of the same line, the road type before the road name), or
// the item before it in a box. Empty when none.
QString EtiquetaDe(const QWidget* w) {
    const QWidget* padre = w->parentWidget();
    if (!padre) return {};
    for (const QLabel* l : padre->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == w && !l->text().isEmpty()) return Limpio(l->text());
    if (auto* forma = qobject_cast<QFormLayout*>(padre->layout()))
        if (auto* l = qobject_cast<QLabel*>(forma->labelForField(const_cast<QWidget*>(w))))
            if (!l->text().isEmpty()) return Limpio(l->text());
    for (const QLayout* lo : padre->findChildren<QLayout*>()) {
        const int i = lo->indexOf(w);
        if (i < 0) continue;
        if (auto* g = qobject_cast<const QGridLayout*>(lo)) {
            int fila = 0, columna = 0, filas = 0, columnas = 0;
            g->getItemPosition(i, &fila, &columna, &filas, &columnas);
            for (int c = columna - 1; c >= 0; --c) {
                QLayoutItem* item = g->itemAtPosition(fila, c);
                if (!item || !item->widget()) continue;
                if (auto* l = qobject_cast<QLabel*>(item->widget()); l && !l->text().isEmpty()) return Limpio(l->text());
                if (!qobject_cast<QComboBox*>(item->widget())) break;
            }
        } else if (i > 0 && lo->itemAt(i - 1)->widget()) {
            if (auto* l = qobject_cast<QLabel*>(lo->itemAt(i - 1)->widget()); l && !l->text().isEmpty())
                return Limpio(l->text());
        }
    }
    return {};
}

// How a box is named in a message: its caption, its label, the label of the unlabelled block it
// sits in (an address block under "Domicilio"), its accessible name, or its object name.
QString NombreCampo(const QWidget* campo) {
    if (auto* f = qobject_cast<const ui::FormattedLineEdit*>(campo); f && !f->caption().isEmpty()) return f->caption();
    if (QString e = EtiquetaDe(campo); !e.isEmpty()) return e;
    if (!campo->accessibleName().isEmpty()) return campo->accessibleName();
    if (const QWidget* bloque = campo->parentWidget(); bloque && !bloque->isWindow() && bloque->objectName().isEmpty())
        if (QString e = EtiquetaDe(bloque); !e.isEmpty()) return e;
    return campo->objectName();
}

QString NombreCaracter(char32_t c) {
    switch (c) {
    case U'\t': return QStringLiteral("tabulador");
    case U'\n': return QStringLiteral("salto de línea");
    case U'\r': return QStringLiteral("retorno de carro");
    default:
        return QStringLiteral("código U+%1")
            .arg(QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
}

// The first character of the text that cannot be kept; 0 when none.
char32_t PrimerNoAdmitido(const QString& texto, bool variasLineas) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF) return u;
        if (u >= 0x20 || u == u'\t' || (u == u'\n' && variasLineas)) continue;
        return u;
    }
    return 0;
}

} // namespace

QString CaracterNoAdmitido(const QWidget* raiz, QWidget** campo) {
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (!w->isEnabled()) continue;
        char32_t c = 0;
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            // A combo's own line is a choice from a list, not a typed entry.
            if (l->isReadOnly() || qobject_cast<QComboBox*>(l->parentWidget())) continue;
            c = PrimerNoAdmitido(l->text(), false);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            if (p->isReadOnly()) continue;
            c = PrimerNoAdmitido(p->toPlainText(), true);
        }
        if (!c) continue;
        if (campo) *campo = w;
        return QStringLiteral("El campo \"%1\" contiene un carácter que no se puede guardar (%2). Quítelo y vuelva a "
                              "intentarlo.")
            .arg(NombreCampo(w), NombreCaracter(c));
    }
    if (campo) *campo = nullptr;
    return {};
}
