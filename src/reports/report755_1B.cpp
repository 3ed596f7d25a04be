/*
 * Lays out and fills the printed registration request, annex 1-B, with two subreports: one lists
 * the declaratives under their affected sections, the other lists the documents and ends with a
 * statement on documents already submitted. Each subreport reads its own rows when it starts,
 * using the ci_expediente, and for documents the three statement values, that
 * report755_1B::Rellenar writes into it beforehand. Rellenar runs from the main report's start
 * handler, reads the industry, register, request, activity and project types, and writes the
 * results into boxes by name. The item names given in the constructor are the names Rellenar
 * fills, so the two must change together.
 */
#include "reports/report755_1B.h"

#include "reports/FormularioImpreso.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/Conversion.h"
#include "platform/ui/UserInteraction.h"


using namespace impreso;

namespace {

// Formats a number with no decimals for use inside query text, rounding to the nearest unit: 1234
// gives "1234" and 12.6 gives "13".
QString num(double n) { return QString::number(n, 'f', 0); }

} // namespace

// One detail row per declarative; the heading and box of its affected section are shown only on
// the first row of each section.
subreportDeclarativas1B::subreportDeclarativas1B() {
    report::Section& d = detail();
    d.setHeight(12);
    // The section box is a small bordered square on the left; the section text starts 5 units in
    // and the declarative 5 units further, under it.
    d.addField("chkSeccion", {0, 0.5, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("txtSeccion", {5, 0.5, 185, 4.5}).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("chkDeclarativa", {5, 6, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8);
    d.addField("txtDeclarativa", {10, 6, 180, 5}).setFontSize(7.5).setCanGrow(true);
    // Holds the previous row's section. It is a shared pointer so that both lambdas below work on
    // one value: the start handler resets it and the format handler compares and updates it.
    auto anterior = std::make_shared<QString>();
    ProtegerSubinforme(*this);
    onStart([this, anterior](report::Report&) {
        *anterior = QString();
        // The rows come from the common data, not from the request; whether each is marked is
        // decided per row below.
        setRowSource(Filas(gDataComun->obtenerSeccionesAfectadasDeclarativas()));
    });
    d.onFormat([this, anterior](report::FormatContext& ctx) {
        const QString seccion = ctx.row().text("T_DESCRIPCION");
        const QString codigo = ctx.row().text("D_VALOR");
        // Rows of one section must arrive together: for rows in sections A, A, B the heading shows
        // on the first and third rows only, and a section that came back later would print its
        // heading again.
        const bool nueva = seccion != *anterior;
        *anterior = seccion;
        item("chkSeccion").setVisible(nueva);
        item("txtSeccion").setVisible(nueva);
        if (nueva) {
            item("txtSeccion").setText(seccion);
            // The section box is marked when the file has at least one project type whose
            // affected-section code equals this row's D_VALOR, quoted as text in the filter.
            item("chkSeccion").setText(X(gDataDeclaracion->ObtenerTiposProyecto(
                ci_expediente, QStringLiteral(" CD_SECCION_AFECTADA = ") + db::quoteText(codigo)).RecordCount() > 0));
        }
        const QString id = ctx.row().text("ID_DECLARATIVA");
        // An ID_DECLARATIVA that doesn't parse as a number leaves the box unmarked; the && stops
        // before the query is run.
        bool ok = false;
        const double idn = id.toDouble(&ok);
        item("chkDeclarativa").setText(X(ok && gDataDeclaracion->ObtenerDeclarativasSolicitud(
            ci_expediente, QStringLiteral(" VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA = ") + num(idn)).RecordCount() > 0));
        item("txtDeclarativa").setText(ctx.row().text("DS_DECLARATIVA"));
    });
}

// One detail row per catalogue document; rows with a negative N_ORDEN print as bold headings with
// no box.
subreportDocumentos1B::subreportDocumentos1B() {
    report::Section& d = detail();
    d.setHeight(6);
    // The heading field and the document box and text share the same line; the format handler
    // shows one or the other, never both.
    d.addField("txtEncabezado", {0, 0.5, 190, 4.5}).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("chkDocumento", {0, 0.5, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("txtDocumento", {5, 0.5, 185, 4.5}).setFontSize(7.5).setCanGrow(true).setCanShrink(true);
    // Starts with no height and is only shown, and grown to its text, when a specification exists.
    d.addField("txtEspecificar", {10, 5.5, 180, 0}).setFontSize(7.5).setCanGrow(true).setCanShrink(true)
        .setTextColor(QColor(40, 40, 120));
    // The footer holds the statement about documents already held by the Administration, built
    // from letras, fecha_letras and procedimiento, which report755_1B::Rellenar copies in before
    // this subreport starts.
    report::Section& pie = reportFooter();
    pie.setHeight(14);
    pie.addField("chkLetras", {0, 1, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8);
    pie.addField("txtLetras", {5, 1, 185, 8}).setFontSize(7.5).setCanGrow(true)
        .setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProtegerSubinforme(*this);
    onStart([this](report::Report&) {
        setRowSource(Filas(gDataComun->ObtenerDocumentos()));
        // Marked when any of the three values is present; the sentence itself is written in full
        // even when all three are empty.
        const bool alguno = !letras.isEmpty() || !fecha_letras.isEmpty() || !procedimiento.isEmpty();
        item("chkLetras").setText(X(alguno));
        item("txtLetras").setText(QStringLiteral("Los documentos relacionados en el artículo 7.2. letras ") + letras +
                                  QStringLiteral(" ya obran en poder de la Administración los cuales fueron "
                                                 "presentados con fecha ") +
                                  fecha_letras + QStringLiteral(" para el procedimento ") + procedimiento);
    });
    d.onFormat([this](report::FormatContext& ctx) {
        // An empty or non-numeric N_ORDEN reads as 0 and is therefore treated as a document, not a
        // heading.
        const bool encabezado = ctx.row().text("N_ORDEN").toDouble() < 0;
        const QString desc = ctx.row().text("D_DOCUMENTO");
        item("txtEncabezado").setVisible(encabezado).setText(encabezado ? desc : QString());
        item("chkDocumento").setVisible(!encabezado);
        item("txtDocumento").setVisible(!encabezado).setText(encabezado ? QString() : desc);
        // Hidden and cleared on every row so that a specification from the previous row is never
        // carried over to this one.
        item("txtEspecificar").setVisible(false).setText(QString());
        if (encabezado) return;
        bool ok = false;
        const int doc = ctx.row().text("C_DOCUMENTO").toInt(&ok);
        // An unparseable C_DOCUMENTO gives an empty recordset, so the box stays unmarked and no
        // specification is shown.
        db::Recordset r = ok ? gDataDeclaracion->ObtenerDocumentosSolicitudDesc(ci_expediente, doc) : db::Recordset();
        item("chkDocumento").setText(X(r.RecordCount() > 0));
        // The specification is shown only when the request has the document and the catalogue row
        // asks for it with L_ESPECIFICAR equal to "S".
        if (r.RecordCount() > 0 && ctx.row().text("L_ESPECIFICAR") == QLatin1String("S")) {
            item("txtEspecificar").setVisible(true).setText(Texto(r["TX_ESPECIFICAR"]));
        }
    });
}

// Builds the header, the detail holding sections 1 to 3 and the footer holding sections 4 and 5;
// the data is filled only when the report starts, through Rellenar.
report755_1B::report755_1B() {
    setTitle(QStringLiteral("Inscripción en el Tesmora de Valdorien"));
    declarativas_ = std::make_shared<subreportDeclarativas1B>();
    documentos_ = std::make_shared<subreportDocumentos1B>();

    report::Section& cab = reportHeader();
    cab.setHeight(kAltoCabecera);
    // The header helper receives the annex, the face, the form code and an empty fourth value.
    DibujarCabecera(cab, {QStringLiteral("ANEXO 1-B"), QStringLiteral("ANVERSO"), QStringLiteral("000755/1"), {}});
    cab.addLabel("lblSolicitud", {40, 16, 54, 5}, QStringLiteral("SOLICITUD")).setBold(true).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab.addLabel({}, {94, 16, 6, 5}, QStringLiteral("-")).setBold(true).setAlignment(Qt::AlignCenter);
    cab.addLabel("lblInscripcion", {100, 16, 50, 5}, QStringLiteral("INSCRIPCIÓN")).setBold(true).setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The returned callable is kept and later called by Rellenar with the applicant's name and
    // CIF, or with two empty strings to clear them.
    solicitante_ = CabeceraContinuacion(*this, QStringLiteral("000755/1"));

    report::Section& d = detail();
    d.setHeight(150);
    // y is the running top of the next line in the detail: a row of boxes takes 9 units, a section
    // title 7, and each step adds its own height before the next row.
    double y = 0;
    Marca(d, "chkAgroalimentaria", 0, y, QStringLiteral("INDUSTRIA AGROALIMENTARIA"));
    Marca(d, "chkServicios", 70, y, QStringLiteral("EMPRESA DE SERVICIOS"));
    y += 6;
    Titulo(d, y, "1", QStringLiteral("DATOS DE LA INDUSTRIA Y DE SU REPRESENTACIÓN LEGAL"));
    y += 7;
    Casilla(d, "fldNombre", 0, y, 145, QStringLiteral("RAZÓN SOCIAL DE LA INDUSTRIA"));
    Casilla(d, "fldCIF", 145, y, 45, QStringLiteral("DNI / NIE / CIF"));
    y += 9;
    // The industry address group is named with the "fldInd" prefix; Rellenar fills it with
    // RellenarDireccion under the same prefix.
    GrupoDireccion(d, "fldInd", y);
    y += 9;
    Casilla(d, "fldLocalidad", 0, y, 70, QStringLiteral("LOCALIDAD"));
    Casilla(d, "fldProvincia", 70, y, 50, QStringLiteral("PROVINCIA"));
    Casilla(d, "fldCP", 120, y, 20, QStringLiteral("C. POSTAL"));
    Casilla(d, "fldTelefono", 140, y, 25, QStringLiteral("TELÉFONO"));
    Casilla(d, "fldFax", 165, y, 25, QStringLiteral("FAX"));
    y += 9;
    Casilla(d, "fldEmail", 0, y, 65, QStringLiteral("CORREO ELECTRÓNICO"));
    Casilla(d, "fldRotulo", 65, y, 65, QStringLiteral("RÓTULO DEL ESTABLECIMIENTO"));
    Casilla(d, "fldEstablecimientos", 130, y, 60, QStringLiteral("Nº DE ESTABLECIMIENTOS QUE POSEE INCLUIDO ÉSTE"));
    y += 9;
    Casilla(d, "fldActividad", 0, y, 190, QStringLiteral("ACTIVIDAD PRINCIPAL"));
    y += 9;
    Casilla(d, "fldDivision", 0, y, 95, QStringLiteral("DIVISION DE INSCRIPCION"));
    Casilla(d, "fldSubdivision", 95, y, 95, QStringLiteral("SUBDIVISION"));
    y += 9;
    Casilla(d, "fldNombreRep", 0, y, 100, QStringLiteral("APELLIDOS Y NOMBRE DEL REPRESENTANTE"));
    Casilla(d, "fldCIFRep", 100, y, 35, QStringLiteral("DNI / NIE"));
    Casilla(d, "fldCargoRep", 135, y, 55, QStringLiteral("CARGO QUE DESEMPEÑA"));
    y += 9;
    // The notification address repeats the address group under the "fldNot" prefix, filled from
    // the industry columns ending in "_NOT".
    d.addLabel({}, {0, y, 190, 4}, QStringLiteral("DOMICILIO A EFECTOS DE NOTIFICACIÓN")).setFontSize(6.5).setBold(true);
    y += 4;
    GrupoDireccion(d, "fldNot", y);
    y += 9;
    Casilla(d, "fldLocalidadNot", 0, y, 50, QStringLiteral("LOCALIDAD"));
    Casilla(d, "fldProvinciaNot", 50, y, 38, QStringLiteral("PROVINCIA"));
    Casilla(d, "fldCPNot", 88, y, 18, QStringLiteral("C. POSTAL"));
    Casilla(d, "fldTelefonoNot", 106, y, 22, QStringLiteral("TELÉFONO"));
    Casilla(d, "fldFaxNot", 128, y, 22, QStringLiteral("FAX"));
    Casilla(d, "fldEmailNot", 150, y, 40, QStringLiteral("CORREO ELECTRÓNICO"));
    y += 10;
    d.addLabel({}, {0, y, 128, 5}, QStringLiteral("Esta solicitud se corresponde con la comunicación de inicio/cese de "
                                                  "actividad remitida en fecha")).setFontSize(7);
    // The date and number of the earlier communication sit on the same line as the sentence,
    // filled from the request row.
    d.addField("fldFhComunicacion", {128, y, 20, 5}).setFontSize(7.5).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setFit(report::TextFit::Fit).setCaption(QStringLiteral("Fecha de la comunicación"));
    d.addLabel({}, {149, y, 9, 5}, QStringLiteral(" y nº")).setFontSize(7);
    d.addField("fldTxComunicacion", {158, y, 32, 5}).setFontSize(7.5).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setFit(report::TextFit::Fit).setCaption(QStringLiteral("Nº de la comunicación"));
    y += 7;
    Titulo(d, y, "2", QStringLiteral("TIPO DE PROYECTO / ACTIVIDAD"));
    y += 7;
    // Installation, modification and regularisation marks; Rellenar sets them from the request's
    // project types.
    Marca(d, "chkInstalacion", 0, y, QStringLiteral("Instalacion"), 30);
    Marca(d, "chkModificado", 35, y, QStringLiteral("Modificado por:"), 30);
    Marca(d, "chkRegularizacion", 150, y, QStringLiteral("Regularización "), 40);
    y += 5;
    const QStringList mods = {"Ampliación", "Reducción", "Perfeccionamiento", "Sustitución", "Cambio actividad",
                              "Traslado", "Cese funcionamiento", "Cambio titularidad", "Arrendamiento"};
    // The nine modification types are laid out three per row, 36 apart: i = 5, "Traslado", goes to
    // x 112 on the second row and is named chkTipo26, the box Rellenar marks for project type 26.
    for (int i = 0; i < mods.size(); ++i)
        Marca(d, QStringLiteral("chkTipo%1").arg(21 + i), 40 + (i % 3) * 36, y + (i / 3) * 5, mods[i], 31);
    // Three rows of 5 units each.
    y += 15;
    // The KEV number on one line under "Modificado por:", in boxes wide enough for its digits.
    d.addLabel({}, {35, y, 17, 4}, QStringLiteral("(Nº de KEV:")).setFontSize(7).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The two KEV boxes are filled from the industry row and cleared again when the request has
    // project type 10.
    d.addField("fldKEVProv", {53, y, 8, 4}).setFontSize(7).setAlignment(Qt::AlignCenter).setBorders(Qt::BottomEdge)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("Nº de KEV (provincia)"));
    d.addLabel({}, {61, y, 3, 4}, QStringLiteral("/")).setFontSize(7).setAlignment(Qt::AlignCenter);
    d.addField("fldKEVNum", {64, y, 14, 4}).setFontSize(7).setAlignment(Qt::AlignCenter).setBorders(Qt::BottomEdge)
        .setFit(report::TextFit::Fit).setCaption(QStringLiteral("Nº de KEV"));
    d.addLabel({}, {78, y, 3, 4}, QStringLiteral(")")).setFontSize(7);
    y += 6;
    d.addLabel({}, {0, y, 90, 4}, QStringLiteral("2.2.- Envasadoras de vinos y bebidas alcohólicas")).setFontSize(7).setBold(true);
    d.addLabel({}, {95, y, 90, 4}, QStringLiteral("2.3.- Empresas de Servicio. Actividad")).setFontSize(7).setBold(true);
    y += 5;
    d.addLabel({}, {0, y, 30, 4}, QStringLiteral("Productos y/o marcas ")).setFontSize(7);
    // Inclusion and removal of products or brands, marked for project types 100 and 110.
    Marca(d, "chkInclusion", 30, y, QStringLiteral("Inclusión"), 20);
    Marca(d, "chkBaja", 58, y, QStringLiteral("Baja"), 20);
    Marca(d, "chkServIngenieria", 95, y, QStringLiteral("Servicios de ingenieria, diseño y consultoria"), 90);
    y += 5;
    Marca(d, "chkServAsistencia", 95, y, QStringLiteral("Asistencia Técnica"), 90);
    y += 6;
    // Marked either when the request names an author or when it has project type 50.
    Marca(d, "chkTecnico", 0, y, QStringLiteral("Técnico que firma el proyecto/memoria"), 80);
    y += 5;
    Casilla(d, "fldAutor", 0, y, 70, QStringLiteral("NOMBRE Y APELLIDOS"));
    Casilla(d, "fldCIFAutor", 70, y, 30, QStringLiteral("CIF/NIF"));
    Casilla(d, "fldTitulacion", 100, y, 45, QStringLiteral("TITULACIÓN"));
    Casilla(d, "fldEspecialidad", 145, y, 45, QStringLiteral("ESPECIALIDAD"));
    y += 10;
    Titulo(d, y, "3", QStringLiteral("CONSENTIMIENTO EXPRESO DNI / NIE"));
    y += 7;
    // The declaratives subreport starts with a 5 unit slot and is allowed to shrink to its rows.
    d.addSubReport("subreportDeclarativas1B", {0, y, 190, 5}, declarativas_).setCanShrink(true);
    // The height is set to the laid-out content, replacing the 150 set above.
    d.setHeight(y + 6);

    report::Section& pie = reportFooter();
    // The footer is placed at fixed offsets: documents from 8, section 5 at 15, the final sentence
    // at 22, the signature block at 34, the delegate line at 60 and the data protection notice at
    // 67, within a height of 78.
    Titulo(pie, 1, "4", QStringLiteral("DOCUMENTACIÓN QUE SE ADJUNTA"));
    pie.addSubReport("subreportDocumentos1B", {0, 8, 190, 5}, documentos_).setCanShrink(true);
    Titulo(pie, 15, "5", QStringLiteral("SOLICITUD, DECLARACIÓN, LUGAR, FECHA Y FIRMA"));
    pie.addField("fldTextoFinal", {0, 22, 190, 10}).setFontSize(7.5).setCanGrow(true);
    BloqueFirma(pie, 34, QStringLiteral("EL/LA SOLICITANTE Y/O REPRESENTANTE LEGAL"));
    LineaDelegado(pie, 60);
    AvisoProteccionDatos(pie, 67);
    pie.setHeight(78);

    // A failure while filling is reported with an information icon and does not stop the report;
    // boxes filled before the failure keep their text.
    onStart([this](report::Report&) {
        try {
            Rellenar();
        } catch (const std::exception& e) {
            AvisarError(e, ui::Icon::Information);
        }
    });
}

void report755_1B::Rellenar() {
    // ci_expediente is text; it is converted once and handed to both subreports, which query with
    // it in their own start handlers.
    const int32_t n = NumeroEntrada(ci_expediente);
    declarativas_->ci_expediente = n;
    documentos_->ci_expediente = n;
    // Cleared first, so that without an industry row the continuation heading stays empty.
    solicitante_({}, {});
    // Sets an item's text by name; each name must match one laid out in the constructor.
    auto set = [this](const char* campo, const QString& t) { item(QString::fromUtf8(campo)).setText(t); };

    db::Recordset ind = gDataDeclaracion->ObtenerIndustrias(n);
    // Without an industry row the industry, type, KEV and notification boxes are all left empty.
    if (ind.RecordCount() > 0) {
        set("fldNombre", Texto(ind["T_NOMBRE"]));
        set("fldCIF", Texto(ind["T_CIFNIF"]));
        RellenarDireccion(*this, ind, {}, QStringLiteral("fldInd"));
        set("fldProvincia", NombreProvincia(Numero(ind["C_PROVINCIA_IND"])));
        set("fldLocalidad", NombreMunicipio(Numero(ind["C_PROVINCIA_IND"]), Numero(ind["C_MUNICIPIO_IND"])));
        set("fldCP", CodigoPostal(ind["N_POSTAL"]));
        set("fldFax", Texto(ind["T_FAX"]));
        set("fldEstablecimientos", Texto(ind["N_ESTABLECIMIENTO"]));
        // The continuation heading takes the same name and CIF printed in section 1.
        solicitante_(Texto(ind["T_NOMBRE"]), Texto(ind["T_CIFNIF"]));
        // The industry type is not among the columns of the industry query.
        db::Recordset t = gDatos->LeerLista(QStringLiteral("SELECT C_TIPO_INDUSTRIA FROM VORN_INDUSTRIAS WHERE "
                                                           "CI_EXPEDIENTE = ") + num(n));
        // No row, or any type other than 1 and 2, marks neither box: 1 marks the agri-food
        // industry and 2 the service company.
        const double tipo = t.RecordCount() > 0 ? Numero(t["C_TIPO_INDUSTRIA"]) : 0;
        set("chkAgroalimentaria", X(tipo == 1));
        set("chkServicios", X(tipo == 2));
        set("fldKEVProv", Texto(ind["C_PROV_KEV"]));
        set("fldKEVNum", Texto(ind["C_NUM_KEV"]));
        // The same address group filled from the columns with the "_NOT" suffix into the fldNot
        // boxes.
        RellenarDireccion(*this, ind, QStringLiteral("_NOT"), QStringLiteral("fldNot"));
        set("fldCPNot", CodigoPostal(ind["N_POSTAL_NOTIF"]));
        set("fldTelefonoNot", Texto(ind["T_TELEFONO_NOTIF"]));
        set("fldFaxNot", Texto(ind["T_FAX_NOTIF"]));
        set("fldProvinciaNot", NombreProvincia(Numero(ind["C_PROVINCIA_NOTIF"])));
        set("fldLocalidadNot", NombreMunicipio(Numero(ind["C_PROVINCIA_NOTIF"]), Numero(ind["C_MUNICIPIO_NOTIF"])));
    }
    // The register query leaves out the contact columns; the row is read directly.
    db::Recordset reg = gDatos->LeerLista(QStringLiteral("SELECT T_TELEFONO, E_MAIL, T_ROTULO FROM VORN_REGISTROS "
                                                         "WHERE CI_REGISTRO = ") + num(ci_registro));
    // Phone, e-mail and sign come from the register row keyed by ci_registro, not from the
    // industry.
    if (reg.RecordCount() > 0) {
        set("fldTelefono", Texto(reg["T_TELEFONO"]));
        set("fldEmail", Texto(reg["E_MAIL"]));
        set("fldRotulo", Texto(reg["T_ROTULO"]));
    }
    QString firmante;
    // Reads the request row of the file; its columns are then read one by one through campo on the
    // same table.
    if (gDatos->LeerFila(QStringLiteral("VORN_SOLICITUDES"), QStringLiteral("CI_EXPEDIENTE = ") + num(n))) {
        auto c = [](const char* col) { return gDatos->campo(QStringLiteral("VORN_SOLICITUDES"), QString::fromUtf8(col)); };
        // Kept apart because the representative's name is also the signer passed to RellenarFirma
        // at the end.
        firmante = Texto(c("T_NOMBRE_REP"));
        set("fldNombreRep", firmante);
        set("fldCIFRep", Texto(c("T_CIFNIF_REP")));
        set("fldCargoRep", Texto(c("T_CARGO_REP")));
        set("fldEmailNot", Texto(c("E_MAIL_REP")));
        // Stored on the report, then copied to the documents subreport below.
        letras = Texto(c("TX_LETRAS"));
        fecha_letras = FechaCorta(c("FH_LETRAS"));
        procedimiento = Texto(c("TX_PROCEDIMIENTO"));
        // The author decides chkTecnico here; project type 50 in the loop below can still mark it
        // without one.
        const QString autor = Texto(c("T_AUTOR"));
        set("chkTecnico", X(!autor.isEmpty()));
        set("fldAutor", autor);
        set("fldCIFAutor", Texto(c("TX_CIFNIF_AUTOR")));
        set("fldTitulacion", Texto(c("T_TITULACION")));
        set("fldEspecialidad", Texto(c("TX_ESPECIALIDAD")));
        set("fldFhComunicacion", FechaCorta(c("FH_COMUNICACION")));
        set("fldTxComunicacion", Texto(c("TX_COMUNICACION")));
    }
    // Must be set before the documents subreport starts, since its start handler builds the footer
    // statement from these values.
    documentos_->letras = letras;
    documentos_->fecha_letras = fecha_letras;
    documentos_->procedimiento = procedimiento;

    QString actividad, division, subdivision;
    db::Recordset act = gDataDeclaracion->ObtenerActividadesIndustria(n);
    // Only the first activity of the industry is looked up; with no activity or no matching
    // subdivision all three stay empty and the final sentence prints them blank.
    if (act.RecordCount() > 0) {
        db::Recordset s = gDataComun->ObtenerActividadesSubdivisiones(Texto(act["Actividad"]));
        if (s.RecordCount() > 0) {
            actividad = Texto(s["D_ACTIVIDAD"]);
            subdivision = Texto(s["D_SUBDIVISION"]);
            division = Texto(s["D_DIVISION"]);
        }
    }
    set("fldActividad", actividad);
    set("fldDivision", division);
    set("fldSubdivision", subdivision);

    // Each project type of the request marks its boxes; codes not listed here mark nothing.
    for (db::Recordset t = gDataDeclaracion->ObtenerSolicitudesTipos(n); !t.isEOF(); t.MoveNext()) {
        const int tipo = static_cast<int>(Numero(t["C_TIPO_PROYECTO"]));
        // Type 10 also clears the KEV boxes filled from the industry above, so this loop has to
        // stay after that step.
        if (tipo == 10) {
            set("chkInstalacion", "X");
            set("fldKEVProv", {});
            set("fldKEVNum", {});
        } else if (tipo >= 21 && tipo <= 29) {
            set("chkModificado", "X");
            // The box name is built from the code itself, so type 26 marks chkTipo26, laid out in
            // the constructor as "Traslado".
            item(QStringLiteral("chkTipo%1").arg(tipo)).setText("X");
        } else if (tipo == 30 || tipo == 60) {
            set("chkRegularizacion", "X");
        } else if (tipo == 40) {
            set("chkServIngenieria", "X");
        } else if (tipo == 41) {
            set("chkServAsistencia", "X");
        } else if (tipo == 50) {
            set("chkTecnico", "X");
        } else if (tipo == 100) {
            set("chkInclusion", "X");
        } else if (tipo == 110) {
            set("chkBaja", "X");
        }
    }
    set("fldTextoFinal", QStringLiteral("Declara que son ciertos los datos consignados y solicita la inscripción en el "
                                        "Tesmora de Valdorien del proyecto/actividad de ") +
                             actividad + QStringLiteral(" en la división y subdivisión ") + division +
                             QStringLiteral(", ") + subdivision + QStringLiteral("."));
    // The signer is the request's representative, empty when there is no request row.
    RellenarFirma(*this, ciudad, dia, mes, agno, QStringLiteral("Fdo.:"), firmante);
    RellenarDelegado(*this, provincia);
}
