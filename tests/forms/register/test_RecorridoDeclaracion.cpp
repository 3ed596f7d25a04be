// The whole road a firm walks through the windows: a request saved in the request form, its
// declaration filled and saved, the submission file written by the main window's command, and
// the declaration's printed form in the preview. The file must be the one `vorn generar` writes.

#include "DeclaracionTest.h"

#include "app/ComandosMenu.h"
#include "app/frmVistaPrevia.h"
#include "app/shell/ComandosPrograma.h"
#include "export/LineaOrdenes.h"
#include "platform/report/Page.h"
#include "../../support/VistaPreviaLeida.h"

#include <QComboBox>
#include <QDir>
#include <QTextStream>

namespace {

QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(DeclaracionTest, DeLaSolicitudAlFicheroYAlImpresoPorLasVentanas) {
    RegistrarComandosPrograma();
    const int pedida = solicitudDesdeFormulario();
    ASSERT_NE(pedida, 0);
    int n = 0;
    {
        frmDeclaracion f;
        f.show();
        nueva(f, pedida);
        completa(f, false);
        guardar(f);
        n = static_cast<int>(f.ci_expediente);
        ASSERT_NE(n, 0);
        ASSERT_FALSE(f.Herramienta("ID_Guardar")->isEnabled()) << fake->programMessages().join('\n').toStdString();
    }

    QString nombreFichero;
    // The file's fixed name, as the command line gives it.
    const auto generar = [&](const QString& carpeta) {
        QString out, err;
        QTextStream so(&out), se(&err);
        const int estado = EjecutarLineaOrdenes({"vorn", "generar", "declaracion", QString::number(n), "--carpeta", carpeta,
                                                 "--base-datos", dir.path()},
                                                dir.path(), so, se);
        EXPECT_EQ(estado, 0) << err.toStdString();
        // The command line is a process of its own and leaves no data objects behind: the
        // windows get theirs back.
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDatos->setDirectorio(dir.path());
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
        const QStringList escritos = QDir(carpeta).entryList(QDir::Files);
        return escritos.size() == 1 ? escritos[0] : QString();
    };
    QTemporaryDir previa;
    nombreFichero = generar(previa.path());
    ASSERT_FALSE(nombreFichero.isEmpty());

    // "Generar Fichero" → "Declaración": office, place and date, the window, the file, the preview.
    QTemporaryDir salida;
    VistaPreviaLeida vista;
    ModalDriver driver;
    oficinaLugarFecha(driver)
        .expect(
            [&](QWidget* w) {
                auto* combo = ModalDriver::find<QComboBox>(w, "Combo2");
                const int i = combo->findText(QString::number(n) + ".-.", Qt::MatchStartsWith);
                if (i < 0) throw std::runtime_error("the declaration is not listed");
                combo->setCurrentIndex(i);
                ModalDriver::click("SSCommand1")(w);
            },
            ModalDriver::Finish::Leave)
        .expect(vista.Leer({"fldNombre", "fldLugarFecha"}), ModalDriver::Finish::Reject);
    // The user keeps the proposed name, in a folder of their own.
    fake->expectSaveFile(QStringLiteral("Ficheros de Declaración"), QDir(salida.path()).filePath(nombreFichero));
    EXPECT_TRUE(ComandosMenu::Ejecutar(QStringLiteral("ID_FicheroDeclaracion")));
    ASSERT_FALSE(driver.failed()) << driver.failureText() << fake->texts(Kind::Message).join('\n').toStdString();
    const auto guardar = fake->recordsOf(Kind::SaveFile);
    ASSERT_EQ(guardar.size(), 1u) << fake->texts(Kind::Message).join('\n').toStdString()
                                  << fake->programMessages().join('\n').toStdString();
    EXPECT_EQ(guardar[0].proposedName, nombreFichero);
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join('\n').toStdString();

    EXPECT_EQ(vista.titulo, "Declaración de una inscripción en el Tesmora de Valdorien");
    EXPECT_EQ(vista.hojas, 5);
    EXPECT_EQ(vista["fldNombre"], QStringList{"CONSERVAS RIBERA S.L."});
    EXPECT_EQ(vista["fldLugarFecha"], QStringList{"En Córvega a 5 de marzo de 2024"});

    // The same declaration from the command line, after the window stored its place and date.
    QTemporaryDir linea;
    EXPECT_EQ(generar(linea.path()), nombreFichero);
    const QByteArray ventana = contenido(QDir(salida.path()).filePath(nombreFichero));
    EXPECT_GT(ventana.size(), 1000);
    EXPECT_EQ(ventana, contenido(QDir(linea.path()).filePath(nombreFichero)));
    EXPECT_TRUE(ventana.contains("CONSERVAS RIBERA") || ventana.contains("Conservas Ribera"));
}
