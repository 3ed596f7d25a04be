#include "common/FuncionesFormularios.h"

#include "common/MostrarMensaje.h"
#include "common/RegistroError.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/ui/SettingsStore.h"
#include "platform/ui/UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

// Application names of the settings: windows are kept under the program's key, grids under the
// product name of the version information.
const QString kAplicacionVentanas = QStringLiteral("Tesmora");
const QString kAplicacionRejillas = QStringLiteral("Vorn");

double leerMedida(const QString& seccion, const QString& clave, double actual) {
    const QString texto = ui::SettingsStore::value(kAplicacionVentanas, seccion, clave);
    double valor = 0;
    return !texto.isEmpty() && parseNumber(texto, valor) ? valor : actual;
}

} // namespace

void RestaurarPosicionFormulario(QWidget* formulario) {
    if (!formulario) return;
    const QString seccion = formulario->objectName();
    const double izquierda = leerMedida(seccion, QStringLiteral("Left"), formulario->x());
    const double arriba = leerMedida(seccion, QStringLiteral("Top"), formulario->y());
    const double ancho = leerMedida(seccion, QStringLiteral("Width"), formulario->width());
    const double alto = leerMedida(seccion, QStringLiteral("Height"), formulario->height());
    formulario->move(qRound(izquierda), qRound(arriba));
    formulario->resize(qRound(ancho), qRound(alto));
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
