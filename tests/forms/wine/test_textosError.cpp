// What a wine-sector form says when a handler fails: the handler's own text and routine name,
// then what the failing routine said. Each case breaks one table the handler reads.
#include "BaseFormVino.h"
#include "../../support/Usuario.h"

#include "common/RegistroError.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"

#include <QTest>

#include <functional>
#include <memory>

using ui::Answer;

namespace {

class TextosErrorVinoTest : public FormVinoTest {
protected:
    void apartar(const QString& tabla) { sql(QStringLiteral("ALTER TABLE %1 RENAME TO aparte").arg(tabla)); }
};

struct Caso {
    const char* nombre;
    std::function<std::unique_ptr<cFormularioVino>()> abrir;
    const char* tablaAlAbrir;   // broken before the form opens, or null
    const char* tablaDespues;   // broken once it is open, or null
    std::function<void(cFormularioVino&)> accion;
    QString mensaje;            // how the first message begins
    const char* rutina;         // the routine the error record names
};

// A new owner or winery on the detail tab, a province chosen.
void elegirProvincia(cFormularioVino& f, cDomicilioVino* d) {
    f.findChild<QAction*>("ID_InsertarNuevo")->trigger();
    // Past the empty item to the first province, as the arrow keys choose.
    QTest::keyClick(d->CD_PROVINCIA, Qt::Key_Down);
    QTest::keyClick(d->CD_PROVINCIA, Qt::Key_Down);
}

TEST_F(TextosErrorVinoTest, EachHandlerWrapsItsFailureInItsOwnText) {
    const auto propietario = [] { return std::make_unique<frmPropietario>(2); };
    const auto bodega = [] { return std::make_unique<frmBodega>(); };
    const auto justificantes = [] { return std::make_unique<frmJustificantes>(); };
    const std::vector<Caso> casos = {
        {"owners: loading", propietario, "VORND_DECL_EXIST_PROPIETARIOS", nullptr, {},
         "Error en la carga del formulario. Procedimento: Form_load\n"
         "Error en la carga de propietarios. Procedimento: cargaJgrPropietario\n",
         "Form_load"},
        {"owners: province chosen", propietario, nullptr, "LOVA_MUNICIPIOS",
         [](cFormularioVino& f) { elegirProvincia(f, static_cast<frmPropietario&>(f).domicilio); },
         "Error en la carga de municipios. Procedimento: CD_PROVINCIA_Validate\n", "CD_PROVINCIA_Validate"},
        {"wineries: loading", bodega, "VORND_DECL_EXIST_BODEGAS", nullptr, {},
         "Error en la carga del formulario. Procedimento: Form_load\n"
         "Error en la carga de Bodegas. Procedimento: cargaJgrBodegas\n",
         "Form_load"},
        {"wineries: province chosen", bodega, nullptr, "LOVA_MUNICIPIOS",
         [](cFormularioVino& f) { elegirProvincia(f, static_cast<frmBodega&>(f).domicilio); },
         "Error en la carga municipios. Procedimento: CD_PROVINCIA_Validate\n", "CD_PROVINCIA_Validate"},
        {"wineries: another row", bodega, nullptr, "LOVA_MUNICIPIOS",
         [](cFormularioVino& f) {
             ui::ListGrid* g = f.ListaEntradas();
             usuario::PulsarFila(g, g->rowCount() - 1); // a click on the last row
         },
         // A row that cannot be shown leaves no entry on screen and names it before the failure.
         "No se ha podido leer la entrada Código 1 (38/00012, Bodega Ribera). No se muestra ninguna entrada.\n"
         "Error al actualizar registros. Procedimento: ActualizaCampos\n",
         "ActualizaCampos"},
        {"wineries: a tool", bodega, nullptr, "VORND_DECL_EXIST_BODEGAS",
         [](cFormularioVino& f) { f.findChild<QAction*>("ID_InsertarNuevo")->trigger(); },
         "Error en las funciones del toolbar. Procedimento: SSActiveToolBars1_ToolClick\n", "SSActiveToolBars1_ToolClick"},
        {"receipts: loading", justificantes, "VORND_DECL_PROD_3B", nullptr, {},
         "Error en la carga del formulario. Procedimento: Form_load\n"
         "Error en la carga de justificantes. Procedimento: cargaJgrJustificante\n",
         "Form_load"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.tablaAlAbrir) apartar(QString::fromLatin1(c.tablaAlAbrir));
        fake->clearRecords();
        gRegistroError = {};
        {
            std::unique_ptr<cFormularioVino> f = c.abrir();
            f->show();
            if (c.tablaDespues) apartar(QString::fromLatin1(c.tablaDespues));
            if (c.accion) c.accion(*f);
            const QStringList vistos = mensajes();
            ASSERT_FALSE(vistos.isEmpty());
            EXPECT_TRUE(vistos[0].startsWith(c.mensaje)) << vistos[0].toStdString();
            EXPECT_EQ(gRegistroError.rutina, c.rutina);
            EXPECT_TRUE(vistos.back().endsWith(gRegistroError.descripcion)) << vistos.back().toStdString();
        }
        sql(QStringLiteral("ALTER TABLE aparte RENAME TO %1")
                .arg(QString::fromLatin1(c.tablaAlAbrir ? c.tablaAlAbrir : c.tablaDespues)));
    }
}

} // namespace
