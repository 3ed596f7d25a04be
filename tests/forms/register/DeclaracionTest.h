/*
 * Extends the request fixture, with its database copy in a temporary folder and its data objects,
 * with helpers for the declaration form. A request to declare comes either from solicitud, which
 * inserts the rows directly, or from solicitudDesdeFormulario, which saves one through the request
 * form. nueva then opens a new declaration on that request through the request list. obligatorios
 * and completa fill the form and guardar saves it. estado and volcadoDeclaracion capture what is
 * on screen and what is stored, so a test can compare both across a save or a reload.
 */
#pragma once

// The declaration form over a fresh installation database holding stored requests, with the
// helpers that create, fill and compare declarations; shared by the declaration test files.

#include "InscripcionTest.h"
#include "../../support/Teclado.h"

#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmDeclaracion.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>

class DeclaracionTest : public InscripcionTest {
protected:
    // A stored request n as the request form leaves it: industry, request and register rows.
    void solicitud(int n, const QString& nombre, int sector = 3) {
        cx->execute(QStringLiteral("INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_SECTOR, LG_TIPO_INDUSTRIA) VALUES (%1, %2, 1)")
                        .arg(n * 1000)
                        .arg(sector));
        cx->execute(QStringLiteral("INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (%1, %2)").arg(n).arg(n * 1000));
        // The placeholders are bound in order from the Valor list: file number, name, street,
        // mail, sector and n*10.
        cx->execute(QStringLiteral("INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_NOMBRE, "
                                   "T_CIFNIF, TX_TVIA, TX_NVIAC, TX_NUMER, N_POSTAL, C_PROVINCIA_IND, C_MUNICIPIO_IND, "
                                   "T_TELEFONO, T_FAX, E_MAIL, C_SECTOR, N_ESTABLECIMIENTO, NU_REGISTRO_ENV, C_PROV_KEV, "
                                   "C_NUM_KEV, T_ROTULO) VALUES (?, 'I', 0, ?, '12345678Z', 'CL', ?, '5', 17001, 17, 1, "
                                   "'957000000', '957000001', ?, ?, 2, ?, 17, 123, 'Rótulo')"),
                    {Valor(n), Valor(nombre), Valor(QStringLiteral("Real %1").arg(n)), Valor(QStringLiteral("correo%1@ribera.es").arg(n)),
                     Valor(sector), Valor(n * 10)});
    }

    // A request saved through the request form, as a user leaves it; its file number (0 on failure).
    int solicitudDesdeFormulario() {
        frmInscripcion s;
        s.show();
        // EXPECT_TRUE lets the test go on after a failed save, so the caller gets 0 and has to
        // check for it.
        EXPECT_TRUE(guardarNueva(s));
        return static_cast<int>(s.ci_expediente);
    }

    // "Insertar Nuevo" on request n, chosen in the request list.
    static void nueva(frmDeclaracion& f, int n, const char* herramienta = "ID_InsertarNuevo") {
        // The driver has to expect the request list before the tool is triggered, since the list
        // opens modally inside the trigger.
        ModalDriver d;
        d.expect(elegirSolicitud(n), ModalDriver::Finish::Leave);
        f.Herramienta(herramienta)->trigger();
        EXPECT_FALSE(d.failed()) << d.failureText();
    }
    static ModalDriver::Action elegirSolicitud(int n) {
        return [n](QWidget* w) {
            auto* c = ModalDriver::find<QComboBox>(w, "cboInscripcionesDiponibles");
            // The item data is looked up as a double. When n is not listed, findData gives -1 and
            // the combo is left with no selection before the button is clicked.
            c->setCurrentIndex(c->findData(double(n)));
            ModalDriver::find<QPushButton>(w, "btnSeleccionar")->click();
        };
    }

    // The check is non-fatal. For a missing name the failure is recorded and null is returned, and
    // the helpers below use the result as it comes.
    template <typename T> static T* hijo(QWidget& f, const char* nombre) {
        T* h = f.findChild<T*>(QString::fromUtf8(nombre));
        EXPECT_NE(h, nullptr) << nombre;
        return h;
    }
    // setText alone emits no textEdited, so only handlers tied to changes of the text itself see
    // the value.
    static void texto(QWidget& f, const char* nombre, const QString& t) { hijo<QLineEdit>(f, nombre)->setText(t); }
    // click toggles a checkable control, so marking the same name twice leaves it unticked.
    static void marcar(QWidget& f, const char* nombre) { hijo<QAbstractButton>(f, nombre)->click(); }
    static void elegirTexto(QWidget& f, const char* nombre, const QString& t) { elegir(hijo<QComboBox>(f, nombre), t); }
    static cRejillaEditable& rejilla(frmDeclaracion& f, const char* nombre) { return *f.RejillaDetalle(QString::fromUtf8(nombre)); }

    // What the checks ask for, and nothing more.
    static void obligatorios(frmDeclaracion& f) {
        // Amounts are written with a decimal comma, while the coordinates in fpText51 and fpText52
        // are written with a point.
        texto(f, "fpText7", "1200");
        texto(f, "fpText8", "800,5");
        texto(f, "NU_VOLUMEN_FACTURACION", "150000,5");
        texto(f, "fpText36", "12000");
        texto(f, "fpText53", "3,5");
        elegirTexto(f, "cboHuso", "Huso 30");
        elegirTexto(f, "cboSistReferencia", "ETRS 89");
        texto(f, "fpText51", "352184.5000");
        texto(f, "fpText52", "4123456.2500");
    }

    // Every tab and grid filled with values shown as they are stored.
    static void completa(frmDeclaracion& f, bool envasador) {
        obligatorios(f);
        marcar(f, "SSOption3");
        texto(f, "txtCapitalSocial", "1500,5");
        texto(f, "fpText24", "12,5");
        texto(f, "fpText25", "Portugal");
        texto(f, "fpText59", "IND-0001");
        marcar(f, "SSOption7");
        texto(f, "fpText28", "8,5");
        texto(f, "fpText29", "220");
        const char* personal[] = {"fpText9", "fpText26", "fpText27", "fpText58", "txtJornalesEventuales"};
        for (int i = 0; i < 5; ++i) texto(f, personal[i], QString::number(i + 1));
        // Fills fpText30 to fpText44 with the number followed by ",5", for example "31,5".
        // fpText36 is skipped because obligatorios already set it to 12000.
        for (int i = 30; i <= 44; ++i)
            if (i != 36) texto(f, QStringLiteral("fpText%1").arg(i).toUtf8().constData(), QStringLiteral("%1,5").arg(i));
        marcar(f, "SSOption9");
        marcar(f, "SSCheck1");
        marcar(f, "SSCheck4");
        texto(f, "fpText56", "40");
        marcar(f, "SSOption10");
        texto(f, "fpText45", "50");
        marcar(f, "SSOption13");
        texto(f, "fpText46", "12,5");
        marcar(f, "chkVertidosSi");
        marcar(f, "SSOption17");
        marcar(f, "SSCheck9");
        texto(f, "fpText60", "12");
        texto(f, "fpText50", "345");
        texto(f, "fpNumRegSanitarioProv", "CO");
        hijo<QPlainTextEdit>(f, "Text1")->setPlainText("Sin observaciones");
        rejilla(f, "VSFlexGrid3").AgregarFila({"Sacrificio de ganado y despiece de carnes", "010101", "1.234,50", "Tm/año"});
        rejilla(f, "VSFlexGrid6").AgregarFila({"Cámara frigorífica de refrigeración", "500,00", "m3"});
        // The material codes go through TextoCelda with the dotted code format, as the grid shows
        // them.
        rejilla(f, "VSFlexGrid4").AgregarFila({"Ganado bovino (peso vivo)", TextoCelda(Valor(1010100), FormatoCelda::CodigoPuntos), "20,00", "Tm"});
        rejilla(f, "VSFlexGrid5").AgregarFila({"Ganado porcino (peso vivo)", TextoCelda(Valor(1010200), FormatoCelda::CodigoPuntos), "7,25", "Tm"});
        cRejillaEditable& inst = rejilla(f, "VSFlexGrid1");
        inst.AgregarFila({"Caldera", "N", "2015", "1.200", "35,5", "10,5", "N", "1"});
        inst.AgregarFila({"Prensa", "I", "2019", "2", "1.000", "", "E", "2"});
        marcar(f, "chkBalsasSi");
        rejilla(f, "grdBalsas").AgregarFila({"1", "ETRS 89", "Huso 30", "352184,5", "4123456,25", "Almacenamiento", "Mediana", "Bajo", "1500,00", "3"});
        if (envasador) rejilla(f, "grdProdEnv").AgregarFila({"Vino", "", "Ribera", "Botella", "0,75", "l", "120,5"});
        // Recomputes the totals after every value is in place, so they reflect the filled fields
        // and grids.
        f.refrescaTotales();
    }

    // Every named control of the data tabs and every grid cell, as "name=value" lines.
    static QStringList estado(frmDeclaracion& f) {
        QStringList r;
        auto* tabs = f.findChild<QTabWidget*>("vsIndexTab1");
        // Starts at tab 1, so the controls of the first tab are left out.
        for (int i = 1; i < tabs->count(); ++i) {
            for (QWidget* w : tabs->widget(i)->findChildren<QWidget*>()) {
                const QString n = w->objectName();
                // Unnamed widgets and Qt's internal qt_ children are skipped.
                if (n.isEmpty() || n.startsWith("qt_")) continue;
                // A line edit whose parent is a combo is skipped, so an editable combo gives one
                // line, with its current text.
                if (auto* l = qobject_cast<QLineEdit*>(w); l && !qobject_cast<QComboBox*>(l->parent())) r << n + "=" + l->text();
                else if (auto* c = qobject_cast<QComboBox*>(w)) r << n + "=" + c->currentText();
                else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) r << n + "=" + (b->isChecked() ? "1" : "0");
                else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) r << n + "=" + p->toPlainText();
            }
        }
        for (const char* g : {"VSFlexGrid1", "VSFlexGrid3", "VSFlexGrid4", "VSFlexGrid5", "VSFlexGrid6", "grdBalsas", "grdProdEnv"}) {
            const cRejillaEditable& rj = rejilla(f, g);
            // Grid rows are read from 1, so row 0 is left out. Each row's cells are joined with
            // '|'.
            for (int fila = 1; fila < rj.Rows(); ++fila) r << QString::fromUtf8(g) + "=" + rj.Fila(fila).join('|');
        }
        return r;
    }

    // Every stored row of a declaration (Id columns left out), to compare before and after.
    QString volcadoDeclaracion(int n) {
        QString r;
        for (const char* t : {"VORN_INDUSTRIAS", "VORN_SOLICITUDES", "VORN_TITULARES", "VORN_POTENCIAS", "VORN_CONSUMOS_ANUALES",
                              "VORN_INSTALACIONES_AGUA", "VORN_VERTIDOS_RESIDUALES", "VORN_ACTIVIDADES_INDUSTRIA",
                              "VORN_MATERIAS_PRODUCTO", "VORN_CAMARAS_SILO", "VORN_DATOS_INSTALACIONES", "VORND_PROD_MARCA_ENV",
                              "VORND_BALSAS_VERTIDOS"}) {
            // Rows are selected by file number. The Id column is dropped because a save gives each
            // row it rewrites a new Id. Each row is prefixed with its table's name.
            db::Recordset rs = cx->query(QStringLiteral("SELECT * FROM %1 WHERE CI_EXPEDIENTE = %2").arg(t).arg(n));
            for (; !rs.isEOF(); rs.MoveNext()) {
                r += QString::fromUtf8(t) + ":";
                for (int i = 0; i < rs.fieldCount(); ++i)
                    if (rs.field(i).name.compare("Id", Qt::CaseInsensitive) != 0) r += rs.value(i).str() + "|";
                r += "\n";
            }
        }
        return r;
    }

    // Saves the declaration on screen, answering the no-products question when there are none.
    void guardar(frmDeclaracion& f, bool sinProductos = true) {
        // The answer is queued before the save asks the question. With sinProductos false no
        // answer is queued.
        if (sinProductos) fake->expectQuestion("no tiene productos", Answer::Yes);
        f.Herramienta("ID_Guardar")->trigger();
    }
};
