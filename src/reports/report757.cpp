/*
 * Builds the printed annual activity declaration. The constructor lays out two pages: the front
 * page in the detail section and the back page in the report footer. The front holds the heading,
 * the declarant and industry boxes, two addresses, the activity, two fixed tables (raw materials
 * and products) and the signature. The back holds the packer sub-report. When the report starts,
 * Rellenar copies the file number into the sub-report, clears the packer number and fills each
 * group of boxes in its own PasoInforme step. The footer's format handler reads the packer number
 * that Rellenar leaves to decide whether the back shows anything.
 */
#include "reports/report757.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "reports/FormularioImpreso.h"
#include "reports/subreportProdEnv.h"

using namespace impreso;

namespace {

// Both table layouts add up to 55 + 24 + 14 = 93 mm, the width of the two captions placed at x 0
// and x 97. They differ only in the key of the first column.
const QList<Columna> kMaterias = {{QStringLiteral("MATERIA"), 55, QStringLiteral("Materia")},
                                  {QStringLiteral("CANTIDAD"), 24, QStringLiteral("Cantidad"), Qt::AlignRight | Qt::AlignVCenter},
                                  {QStringLiteral("UD"), 14, QStringLiteral("Ud")}};
const QList<Columna> kProductos = {{QStringLiteral("PRODUCTOS"), 55, QStringLiteral("Producto")},
                                   {QStringLiteral("CANTIDAD"), 24, QStringLiteral("Cantidad"), Qt::AlignRight | Qt::AlignVCenter},
                                   {QStringLiteral("UD"), 14, QStringLiteral("Ud")}};
// Row count for both fixed tables. It is passed both when laying them out and when filling them,
// so the filled rows match the drawn ones.
constexpr int kPlazas = 11;

// One row per record of the given type: upper-cased description, the amount formatted by Importe,
// and the upper-cased unit, in the recordset's order. It is called with 1 for raw materials and 0
// for products.
std::vector<QStringList> materias(int32_t expediente, int tipo) {
    std::vector<QStringList> filas;
    for (db::Recordset r = gDataComun->ObtenerMateriasProducto(expediente, tipo); !r.isEOF(); r.MoveNext())
        filas.push_back({Mayus(r["Descripcion"]), Importe(r["Cantidad"]), Mayus(r["Medida"])});
    return filas;
}

} // namespace

// y tracks the front page's vertical position in millimetres. It moves by 7 after a section title
// and by 10 after a row of boxes. The helpers that return a y continue from where they end.
report757::report757() {
    setTitle(QStringLiteral("Declaración Anual en el Tesmora de Valdorien"));
    // The one sub-report object is shared with the footer's sub-report item. Rellenar therefore
    // sets fields on the very object that gets printed.
    prodEnv_ = std::make_shared<subreportProdEnv>();

    report::Section& d = detail();
    DibujarCabecera(d, {QStringLiteral("ANEXO 3"), {}, {}, {}});
    d.addLabel("lblDeclaracionAnual", {20, 16, 150, 5},
               QStringLiteral("DECLARACIÓN ANUAL DE ACTIVIDAD. DATOS GLOBALES DE PRODUCCIÓN"))
        .setBold(true).setFontSize(9).setAlignment(Qt::AlignCenter);
    // Puts the exercise line just under the heading drawn by DibujarCabecera, which is
    // kAltoCabecera high.
    double y = kAltoCabecera + 1;
    d.addLabel({}, {130, y, 25, 5}, QStringLiteral("EJERCICIO:")).setBold(true).setFontSize(8)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d.addField("fldEjercicio", {156, y, 34, 5}).setFontSize(9).setBold(true).setBorders(Qt::BottomEdge)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("EJERCICIO"));
    y += 7;
    Titulo(d, y, "1", QStringLiteral("DATOS DEL DECLARANTE"));
    y += 7;
    FilaCasillas(d, y, {
        {"fldNombreRep", QStringLiteral("APELLIDOS Y NOMBRE "), 100},
        {"fldCIFRep", QStringLiteral("DNI / NIE"), 35},
        {"fldCargoRep", QStringLiteral("EN CALIDAD DE"), 55},
    });
    y += 10;
    Titulo(d, y, "2", QStringLiteral("DATOS DE LA INDUSTRIA"));
    y += 7;
    FilaCasillas(d, y, {
        {"fldNombre", QStringLiteral("APELLIDOS Y NOMBRE / RAZÓN SOCIAL"), 120},
        {"fldCIF", QStringLiteral("DNI / NIE / CIF"), 40},
        {"fldKEV", QStringLiteral("Nº KEV"), 30},
    });
    y += 10;
    // BloqueDomicilio returns the y below its address lines, so the locality row that follows
    // starts there with no extra step.
    y = BloqueDomicilio(d, y, QStringLiteral("DOMICILIO DE LA INSTALACIÓN"), QStringLiteral("fldInd"));
    FilaCasillas(d, y, {
        {"fldLocalidad", QStringLiteral("LOCALIDAD"), 60},
        {"fldProvincia", QStringLiteral("PROVINCIA"), 40},
        {"fldCP", QStringLiteral("C. POSTAL"), 20},
        {"fldTelefono", QStringLiteral("TELÉFONO"), 22},
        {"fldFax", QStringLiteral("FAX"), 22},
        {"fldEmail", QStringLiteral("CORREO ELECTRÓNICO"), 26},
    });
    y += 10;
    y = BloqueDomicilio(d, y, QStringLiteral("DOMICILIO A EFECTOS DE NOTIFICACIÓN"), QStringLiteral("fldNot"));
    FilaCasillas(d, y, {
        {"fldLocalidadNot", QStringLiteral("LOCALIDAD"), 70},
        {"fldProvinciaNot", QStringLiteral("PROVINCIA"), 50},
        {"fldCPNot", QStringLiteral("C. POSTAL"), 20},
        {"fldTelefonoNot", QStringLiteral("TELÉFONO"), 25},
        {"fldFaxNot", QStringLiteral("FAX"), 25},
    });
    y += 10;
    Casilla(d, "fldActividad", 0, y, 190, QStringLiteral("ACTIVIDAD PRINCIPAL"));
    y += 10;
    FilaCasillas(d, y, {
        {"fldRotulo", QStringLiteral("RÓTULO DEL ESTABLECIMIENTO"), 120},
        {"fldEstablecimientos", QStringLiteral("Nº ESTABLECIMIENTOS INDUSTRIALES QUE POSEE INCLUIDO ÉSTE"), 70},
    });
    // The office is kept with the form but not printed.
    d.addField("fldDelegacion", {0, y, 10, 4}).setVisible(false);
    y += 11;
    Titulo(d, y, "3", QStringLiteral("DATOS GLOBALES DE PRODUCCIÓN"));
    y += 7;
    d.addLabel({}, {0, y, 93, 4}, QStringLiteral("CONSUMO ANUAL DE MATERIAS PRIMAS")).setFontSize(7).setBold(true);
    d.addLabel({}, {97, y, 93, 4}, QStringLiteral("PRODUCTOS OBTENIDOS EN EL EJERCICIO")).setFontSize(7).setBold(true);
    y += 4.5;
    // Both tables start at the same y. Only the right-hand one's returned bottom is kept, plus a 4
    // mm gap, because both get the same row count.
    TablaFija(d, "fldMat", 0, y, kMaterias, kPlazas);
    y = TablaFija(d, "fldProd", 97, y, kProductos, kPlazas) + 4;
    BloqueFirma(d, y, QStringLiteral("EL/LA DECLARANTE"));
    // Leaves 26 mm below y for the signature block when sizing the front page.
    d.setHeight(y + 26);

    // The back: the packer's products.
    report::Section& reverso = reportFooter();
    // Starts the back on a new sheet after the front page.
    reverso.setNewPage(report::NewPage::Before);
    DibujarCabecera(reverso, {QStringLiteral("ANEXO 3"), QStringLiteral("REVERSO"), {}, QStringLiteral("Reverso")});
    reverso.addLabel("lblRelacionEnvasado", {0, kAltoCabecera + 2, 190, 5.5},
                     QStringLiteral("RELACIÓN DE PRODUCTOS, PRESENTACIONES Y MARCAS ENVASADAS"))
        .setBold(true).setFontSize(8.5).setFill(QColor(225, 225, 225)).setPadding(0.8).setCanShrink(true);
    reverso.addField("fldEnvasadora", {0, kAltoCabecera + 9, 190, 5}).setFontSize(8).setCanShrink(true)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("Nº de Envasadora"));
    // The sub-report sits 16 mm below the heading and may shrink. The section height of
    // kAltoCabecera + 22 ends just past it.
    reverso.addSubReport("subreportProdEnv", {0, kAltoCabecera + 16, 190, 5}, prodEnv_).setCanShrink(true);
    reverso.setHeight(kAltoCabecera + 22);
    // Hides the caption, the packer line and the sub-report when envasadora_ is empty, so a
    // non-packer's back shows only its heading.
    reverso.onFormat([this](report::FormatContext&) {
        const bool envasador = !envasadora_.isEmpty();
        for (const char* nombre : {"lblRelacionEnvasado", "fldEnvasadora", "subreportProdEnv"})
            item(QString::fromLatin1(nombre)).setVisible(envasador);
    });

    // Filling runs on every start, so it uses whatever file number, place and date the caller set
    // before running. A failure that escapes Rellenar is shown with the information icon, and the
    // report still prints what was filled.
    onStart([this](report::Report&) {
        try {
            Rellenar();
        } catch (const std::exception& e) {
            AvisarError(e, ui::Icon::Information);
        }
    });
}

void report757::Rellenar() {
    // numLineas 0 makes the sub-report print only its data rows, with no blank padding rows.
    prodEnv_->ci_expediente = ci_expediente;
    prodEnv_->numLineas = 0;
    // Cleared on each run so a packer number from an earlier file cannot show the back for a file
    // that has none.
    envasadora_.clear();
    auto set = [this](const char* campo, const QString& t) { item(QString::fromLatin1(campo)).setText(t); };
    set("fldDelegacion", provincia);
    // Fills the signature first with an empty name, so place and date still print if the declarant
    // read below fails. The declarant step then refills it with the name.
    RellenarFirma(*this, ciudad, dia, mes, agno, QStringLiteral("Fdo.:"), QString());

    // Each part is read on its own: a missing row or a failing read leaves only its own boxes
    // empty and the rest is filled.
    PasoInforme([&] {
        // Loads the file's row into gDatos, and the helper c then reads its columns by name. When
        // no row is found, these boxes and the signer's name stay empty.
        if (gDatos->LeerFila(QStringLiteral("VORN_SOLICITUDES"), QStringLiteral("CI_EXPEDIENTE = %1").arg(ci_expediente))) {
            auto c = [](const char* col) { return gDatos->campo(QStringLiteral("VORN_SOLICITUDES"), QString::fromLatin1(col)); };
            set("fldNombreRep", Mayus(c("T_NOMBRE_REP")));
            set("fldCIFRep", Mayus(c("T_CIFNIF_REP")));
            set("fldCargoRep", Mayus(c("T_CARGO_REP")));
            RellenarFirma(*this, ciudad, dia, mes, agno, QStringLiteral("Fdo.:"), Mayus(c("T_NOMBRE_REP")));
        }
    });
    PasoInforme([&] {
        // Only the recordset's current record is read, so if a file has several industries, the
        // first row returned fills the form.
        db::Recordset ind = gDatos->LeerLista(QStringLiteral("SELECT * FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1").arg(ci_expediente));
        if (ind.RecordCount() > 0) {
            set("fldEjercicio", Mayus(ind["T_EJERCICIO"]));
            set("fldNombre", Mayus(ind["T_NOMBRE"]));
            set("fldCIF", Mayus(ind["T_CIFNIF"]));
            // Example: provKev "7" and numKev "123" print as "07/00123". If either part is empty,
            // the box stays empty instead of showing half a number.
            const QString provKev = Entero(ind["C_PROV_KEV"]), numKev = Entero(ind["C_NUM_KEV"]);
            set("fldKEV", provKev.isEmpty() || numKev.isEmpty()
                              ? QString()
                              : RellenarCeros(provKev, 2) + QStringLiteral("/") + RellenarCeros(numKev, 5));
            // The installation's province code feeds the municipality lookup, the province name
            // and, further down, the packer line.
            const double provincia = Numero(ind["C_PROVINCIA_IND"]);
            set("fldLocalidad", NombreMunicipio(provincia, Numero(ind["C_MUNICIPIO_IND"])).toUpper());
            set("fldProvincia", NombreProvincia(provincia).toUpper());
            set("fldCP", CodigoPostal(ind["N_POSTAL"]));
            set("fldTelefono", Mayus(ind["T_TELEFONO"]));
            set("fldFax", Mayus(ind["T_FAX"]));
            set("fldEmail", Texto(ind["E_MAIL"]));
            const double provinciaNot = Numero(ind["C_PROVINCIA_NOTIF"]);
            set("fldLocalidadNot", NombreMunicipio(provinciaNot, Numero(ind["C_MUNICIPIO_NOTIF"])).toUpper());
            set("fldProvinciaNot", NombreProvincia(provinciaNot).toUpper());
            set("fldCPNot", CodigoPostal(ind["N_POSTAL_NOTIF"]));
            set("fldTelefonoNot", Mayus(ind["T_TELEFONO_NOTIF"]));
            set("fldFaxNot", Mayus(ind["T_FAX_NOTIF"]));
            set("fldRotulo", Mayus(ind["T_ROTULO"]));
            set("fldEstablecimientos", Miles(ind["N_ESTABLECIMIENTO"]));
            // Fills the two address blocks named by their prefixes; the "_NOT" suffix selects the
            // notification columns.
            RellenarDireccion(*this, ind, {}, QStringLiteral("fldInd"), true);
            RellenarDireccion(*this, ind, QStringLiteral("_NOT"), QStringLiteral("fldNot"), true);
            // Example: "12" becomes envasadora_ "0012" and prints as "Nº de Envasadora        0012
            // /  " followed by the first two letters of the installation's province name,
            // upper-cased, then "   - RE".
            const QString envasadora = Entero(ind["NU_REGISTRO_ENV"]);
            if (!envasadora.isEmpty()) {
                envasadora_ = RellenarCeros(envasadora, 4);
                // The letters of the packer's register number, as the annual form keeps them: no accents.
                set("fldEnvasadora", QStringLiteral("Nº de Envasadora        ") + envasadora_ + QStringLiteral("  /  ") +
                                         QuitarAcentos(NombreProvincia(provincia).left(2).toUpper()) +
                                         QStringLiteral("   - RE"));
            }
        }
    });
    PasoInforme([&] {
        // Only the first activity's description is printed; with no activity the box is emptied.
        db::Recordset act = gDataDeclaracion->ObtenerActividadesIndustria(ci_expediente);
        set("fldActividad", act.RecordCount() > 0 ? Mayus(act["Descripcion"]) : QString());
    });
    PasoInforme([&] {
        // Type 1 gives the raw materials and type 0 (below) the products. The columns and row
        // count are the same ones TablaFija used to lay out each table.
        RellenarTablaFija(*this, "fldMat", kMaterias, kPlazas, materias(ci_expediente, 1), QStringLiteral("materias primas"));
    });
    PasoInforme([&] {
        RellenarTablaFija(*this, "fldProd", kProductos, kPlazas, materias(ci_expediente, 0), QStringLiteral("productos"));
    });
}
