/*
 * Lays out and fills the printed communication form. The main report draws a header with type and
 * start/end marks, a detail section of boxes for the company, its address and its representative,
 * and a footer for the signature. Section 2 is the subreportDeclaracion, which in turn embeds one
 * list of raw materials and one of products. All layout is fixed in the constructors; data arrives
 * only at start. report755_1A's start handler runs Rellenar, which passes Id_Comunicacion down to
 * the declaration subreport. That subreport's own start handler passes the number to its two lists
 * and loads its single row, and its detail format handler fills that row.
 */
#include "reports/report755_1A.h"

#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "platform/db/Conversion.h"
#include "reports/FormularioImpreso.h"

using namespace impreso;

namespace {

// A round mark, filled when chosen, followed by its caption.
void Redondel(report::Section& s, const QString& nombre, double x, double y, const QString& titulo) {
    // The circle is 3 by 3 and sits half a unit lower than the caption, which starts 4 units to
    // its right.
    s.addEllipse(nombre, {x, y + 0.5, 3, 3});
    s.addLabel({}, {x + 4, y, 25, 4}, titulo).setFontSize(7.5);
}

void Marcar(report::Report& r, const QString& nombre, bool marcado) {
    // Circles carry no text, so choosing one is shown by a black fill and clearing it by no brush.
    r.item(nombre).setFill(marcado ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
}

// A whole number as stored, 0 when empty.
QString EnteroOCero(const Valor& v) {
    // For example, an empty stored value prints "0" instead of leaving the box blank.
    const QString n = Entero(v);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

} // namespace

subreportMateriasComunicacion::subreportMateriasComunicacion(bool materiasPrimas) : materiasPrimas_(materiasPrimas) {
    ProtegerSubinforme(*this);
    // The prefix keeps field names distinct when both lists appear in one form; for example,
    // "fldMatD_MATERIA" and "fldProdD_MATERIA".
    const QString p = materiasPrimas ? QStringLiteral("Mat") : QStringLiteral("Prod");
    report::Section& cab = reportHeader();
    cab.setHeight(5);
    report::Section& d = detail();
    d.setHeight(4.5);
    // The columns start at 0, 100, 135 and 170 with widths 100, 35, 35 and 20, filling the
    // 190-unit width exactly.
    const struct {
        QString titulo, campo;
        double x, w;
        Qt::Alignment a;
    } columnas[] = {
        {materiasPrimas ? QStringLiteral("MATERIAS PRIMAS: CONSUMO ANUAL ESTIMADO") : QStringLiteral("PRODUCTOS A OBTENER ANUALMENTE"),
         QStringLiteral("D_MATERIA"), 0, 100, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("CÓDIGO"), QStringLiteral("C_MATERIA"), 100, 35, Qt::AlignCenter},
        {QStringLiteral("CANTIDAD"), QStringLiteral("N_CANTIDAD"), 135, 35, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("UD"), QStringLiteral("U_MEDIDA"), 170, 20, Qt::AlignCenter},
    };
    for (const auto& c : columnas) {
        cab.addLabel({}, {c.x, 0, c.w, 5}, c.titulo).setFontSize(6).setBold(true).setAlignment(Qt::AlignCenter)
            .setFill(QColor(235, 235, 235)).setFit(report::TextFit::Shrink)
            .setBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
        // Each detail field's source is the column name, which is also the name given to the text
        // rows built at start.
        d.addField(QStringLiteral("fld") + p + c.campo, {c.x, 0, c.w, 4.5}, c.campo).setFontSize(7).setPadding(0.6)
            .setAlignment(c.a).setFit(report::TextFit::Fit).setCaption(c.titulo)
            .setBorders(Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
    }
    // Rows are read when the subreport starts, so Id_Comunicacion must already hold the parent's
    // number by then. Quantities are turned into text with two decimals ("#.00"), and the other
    // columns with Texto.
    onStart([this](report::Report&) {
        std::vector<QStringList> filas;
        for (db::Recordset r = gDataComunicaciones->ObtenerMateriasProductosComunicacion(materiasPrimas_, Id_Comunicacion);
             !r.isEOF(); r.MoveNext())
            filas.push_back({Texto(r["D_MATERIA"]), Texto(r["C_MATERIA"]),
                             db::formatValue(r["N_CANTIDAD"], QStringLiteral("#.00")), Texto(r["U_MEDIDA"])});
        setRowSource(FilasDeTexto({"D_MATERIA", "C_MATERIA", "N_CANTIDAD", "U_MEDIDA"}, std::move(filas)));
    });
}

subreportDeclaracion::subreportDeclaracion() {
    ProtegerSubinforme(*this);
    materias_ = std::make_shared<subreportMaterias>();
    productos_ = std::make_shared<subreportProductos>();
    report::Section& d = detail();
    // The opening sentence can grow past its 9 units when the activity wording is long.
    d.addField("fldConFecha", {0, 0, 190, 9}).setFontSize(7.5).setCanGrow(true).setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FilaCasillas(d, 9, {
        {"fldDivision", QStringLiteral("DIVISIÓN"), 95},
        {"fldSubdivision", QStringLiteral("SUBDIVISIÓN"), 95},
    });
    d.addLabel({}, {0, 19, 190, 4.5}, QStringLiteral("a los efectos de su inclusión en el Tesmora de Valdorien con los "
                                                     "siguientes datos:")).setFontSize(7.5);
    // Both lists are placed 5 units tall and may shrink, so an empty list takes little room.
    d.addSubReport("subreportMaterias", {0, 24, 190, 5}, materias_).setCanShrink(true);
    d.addSubReport("subreportProductos", {0, 31, 190, 5}, productos_).setCanShrink(true);
    d.addLabel({}, {0, 38, 30, 4}, QStringLiteral("PERSONAL: (Nº)")).setFontSize(7).setBold(true);
    d.addLabel({}, {30, 38, 10, 4}, QStringLiteral("Fijo")).setFontSize(7).setBold(true);
    d.addLabel({}, {40, 38, 20, 4}, QStringLiteral("Técnicos:")).setFontSize(7);
    d.addField("fldTecnicos", {60, 38, 15, 4}).setFontSize(7.5).setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit);
    d.addLabel({}, {78, 38, 25, 4}, QStringLiteral("Administrativos:")).setFontSize(7);
    d.addField("fldAdministrativos", {103, 38, 15, 4}).setFontSize(7.5).setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit);
    d.addLabel({}, {121, 38, 15, 4}, QStringLiteral("Obreros:")).setFontSize(7);
    d.addField("fldObreros", {136, 38, 15, 4}).setFontSize(7.5).setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit);
    d.addLabel({}, {30, 43, 15, 4}, QStringLiteral("Eventual")).setFontSize(7).setBold(true);
    d.addLabel({}, {45, 43, 20, 4}, QStringLiteral("Nº Jornales:")).setFontSize(7);
    d.addField("fldJornales", {65, 43, 20, 4}).setFontSize(7.5).setBorders(Qt::BottomEdge).setFit(report::TextFit::Fit);
    d.addLabel({}, {0, 49, 45, 4}, QStringLiteral("VOLUMEN DE FACTURACIÓN:")).setFontSize(7).setBold(true);
    Marca(d, "chkFacturacionMenor", 45, 49, QStringLiteral("<=120.000"), 20);
    Marca(d, "chkFacturacionMayor", 72, 49, QStringLiteral(">120.000"), 20);
    d.setHeight(55);
    // The lists get the number here, at the moment this subreport starts, not when it is built.
    onStart([this](report::Report&) {
        materias_->Id_Comunicacion = Id_Comunicacion;
        productos_->Id_Comunicacion = Id_Comunicacion;
        // 0 is no communication; the query without a key would list every one.
        setRowSource(Id_Comunicacion == 0 ? FilasDeTexto({}, {})
                                          : Filas(gDataComunicaciones->ObtenerComunicacionCompleta(Id_Comunicacion)));
    });
    d.onFormat([this](report::FormatContext& ctx) {
        const report::RowView& f = ctx.row();
        QString dia, mes, agno;
        QDateTime fecha;
        // If the stored date cannot be parsed, day, month and year stay empty, and the sentence
        // prints with blanks.
        if (parseDate(f.text("FH_COMUNICACION"), fecha)) {
            dia = QString::number(fecha.date().day());
            mes = NombreMes(f.text("FH_COMUNICACION"));
            agno = QString::number(fecha.date().year());
        }
        item("fldConFecha").setText(QStringLiteral("Con fecha de ") + dia + QStringLiteral(" de ") + mes +
                                    QStringLiteral(" de ") + agno +
                                    QStringLiteral(", la empresa / industria cuyos datos se recogen en el epígrafe "
                                                   "anterior ha iniciado / cesado su actividad en la siguiente "
                                                   "división y subdivisión:"));
        QString division, subdivision;
        // The division and subdivision are looked up from the activity code; an unknown code
        // leaves both boxes blank.
        db::Recordset s = gDataComun->ObtenerActividadesSubdivisiones(f.text("CD_ACTIVIDAD"));
        if (s.RecordCount() > 0) {
            division = Texto(s["D_DIVISION"]);
            subdivision = Texto(s["D_SUBDIVISION"]);
        }
        item("fldDivision").setText(division);
        item("fldSubdivision").setText(subdivision);
        item("fldTecnicos").setText(EnteroOCero(Valor(f.text("NU_TECNICO"))));
        item("fldAdministrativos").setText(EnteroOCero(Valor(f.text("NU_ADMINISTRATIVO"))));
        item("fldObreros").setText(EnteroOCero(Valor(f.text("NU_FIJOS"))));
        // Day wages may have decimals: printed as the form shows them, with the regional comma.
        QString jornales = f.text("NU_JORNALES_EVENTUALES").trimmed();
        jornales.replace(QLatin1Char('.'), QLatin1Char(','));
        // For example, a stored "12.5" prints "12,5", and an empty value prints "0".
        item("fldJornales").setText(jornales.isEmpty() ? QStringLiteral("0") : jornales);
        // Exactly one of the two turnover boxes is marked: "<=120.000" when the flag reads as 0,
        // the other for any other value.
        const bool menor = Numero(Valor(f.text("LG_FACTURACION"))) == 0;
        item("chkFacturacionMenor").setText(X(menor));
        item("chkFacturacionMayor").setText(X(!menor));
    });
}

report755_1A::report755_1A() {
    setTitle(QStringLiteral("Comunicación de una inscripción en el Tesmora de Valdorien"));
    declaracion_ = std::make_shared<subreportDeclaracion>();

    report::Section& cab = reportHeader();
    DibujarCabecera(cab, {QStringLiteral("ANEXO 1-A"), QStringLiteral("ANVERSO"), QStringLiteral("000755/1"), {}});
    cab.addLabel("lblComunicacion", {40, 16, 110, 5}, QStringLiteral("COMUNICACIÓN")).setBold(true).setAlignment(Qt::AlignCenter);
    // The marks start just below the shared header height, in two rows 5 units apart, and the
    // section height leaves room for the second row.
    double y = kAltoCabecera + 1;
    Marca(cab, "chkAgroalimentaria", 0, y, QStringLiteral("INDUSTRIA AGROALIMENTARIA"), 50);
    Marca(cab, "chkServicios", 0, y + 5, QStringLiteral("EMPRESA DE SERVICIOS"), 50);
    Marca(cab, "chkInicio", 80, y, QStringLiteral("INICIO"), 20);
    Marca(cab, "chkCese", 80, y + 5, QStringLiteral("CESE"), 12);
    Redondel(cab, "shpTemporal", 100, y + 5, QStringLiteral("Temporal"));
    Redondel(cab, "shpDefinitivo", 130, y + 5, QStringLiteral("Definitivo"));
    cab.setHeight(y + 11);
    // Keeps the callable that fills the continuation-page header with the applicant's name and
    // identity number.
    solicitante_ = CabeceraContinuacion(*this, QStringLiteral("000755/1"));

    report::Section& d = detail();
    y = 0;
    Titulo(d, y, "1", QStringLiteral("DATOS DE LA INDUSTRIA / EMPRESA DECLARANTE Y DE SU REPRESENTACIÓN LEGAL"));
    y += 7;
    FilaCasillas(d, y, {
        {"fldNombre", QStringLiteral("APELLIDOS Y NOMBRE / RAZÓN SOCIAL"), 145},
        {"fldCIF", QStringLiteral("DNI / NIE / CIF"), 45},
    });
    y += 9.5;
    GrupoDireccion(d, "fldInd", y);
    y += 9.5;
    FilaLocalidad(d, y);
    y += 9.5;
    FilaCasillas(d, y, {
        {"fldEmail", QStringLiteral("CORREO ELECTRÓNICO"), 65},
        {"fldRotulo", QStringLiteral("RÓTULO DEL ESTABLECIMIENTO"), 65},
        {"fldEstablecimientos", QStringLiteral("Nº DE ESTABLECIMIENTOS QUE POSEE INCLUIDO ÉSTE"), 60},
    });
    y += 9.5;
    Casilla(d, "fldActividad", 0, y, 190, QStringLiteral("ACTIVIDAD PRINCIPAL"));
    y += 9.5;
    FilaCasillas(d, y, {
        {"fldNombreRep", QStringLiteral("APELLIDOS Y NOMBRE"), 100},
        {"fldCIFRep", QStringLiteral("DNI / NIE"), 35},
        {"fldCargoRep", QStringLiteral("CARGO QUE DESEMPEÑA"), 55},
    });
    y = BloqueNotificacion(d, y + 9.5) + 1.5;
    Titulo(d, y, "2", QStringLiteral("DECLARACIÓN DE ACTIVIDAD"));
    y += 7;
    // The subreport is placed 5 units tall; y then moves on by only 6, so the following sections
    // rely on it growing the detail.
    d.addSubReport("subreportDeclaracion", {0, y, 190, 5}, declaracion_).setCanShrink(true);
    y += 6;
    Titulo(d, y, "3", QStringLiteral("CONSENTIMIENTO EXPRESO DNI / NIE"));
    y += 7;
    Marca(d, "chkConsiente", 0, y, QStringLiteral("CONSIENTE la consulta de sus datos de identidad a través del Sistema "
                                                  "de Verificación de Datos de Identidad."), 185);
    y += 5;
    Marca(d, "chkNoConsiente", 0, y, QStringLiteral("NO CONSIENTE y aporta copia autenticada del documento de "
                                                    "identidad."), 185);
    d.setHeight(y + 6);

    report::Section& pie = reportFooter();
    Titulo(pie, 1, "4", QStringLiteral("DECLARACIÓN, LUGAR, FECHA Y FIRMA"));
    pie.addLabel({}, {0, 8, 190, 10},
                 QStringLiteral("La persona abajo firmante DECLARA que son ciertos los datos consignados en esta "
                                "comunicación, SE COMPROMETE a cumplir las normas que regulan la división y "
                                "subdivisión indicadas y SOLICITA la inscripción en el Tesmora de Valdorien."))
        .setFontSize(7.5).setCanGrow(true).setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BloqueFirma(pie, 20, QStringLiteral("EL/LA SOLICITANTE Y/O REPRESENTANTE LEGAL"));
    LineaDelegado(pie, 46);
    AvisoProteccionDatos(pie, 53);
    pie.setHeight(64);

    onStart([this](report::Report&) {
        try {
            Rellenar();
        } catch (const std::exception& e) {
            // A failure while filling is reported as a message and does not abort the report; the
            // form prints with whatever was already set.
            AvisarError(e, ui::Icon::Information);
        }
    });
}

void report755_1A::Rellenar() {
    // Passed down before the early return below, so the declaration subreport gets the number even
    // when the communication has no row.
    declaracion_->Id_Comunicacion = Id_Comunicacion;
    // Blank first, so the continuation header and the signature are set even when the early return
    // below skips the rest.
    solicitante_({}, {});
    RellenarFirma(*this, ciudad, dia, mes, agno, QStringLiteral("Fdo.:"), QString());
    RellenarDelegado(*this, provincia);
    auto set = [this](const char* campo, const QString& t) { item(QString::fromLatin1(campo)).setText(t); };
    db::Recordset c = gDataComunicaciones->ObtenerComunicacionCompleta(Id_Comunicacion);
    // Without a row, or with number 0, only the continuation header, signature and office fields
    // above are filled.
    if (c.RecordCount() == 0 || Id_Comunicacion == 0)
        return;
    // Type 1 marks the agri-food industry and 2 marks services; any other value leaves both boxes
    // unmarked.
    const double tipo = Numero(c["CD_TIPO_INDUSTRIA"]);
    set("chkAgroalimentaria", X(tipo == 1));
    set("chkServicios", X(tipo == 2));
    set("chkInicio", X(Numero(c["LG_INICIO"]) != 0));
    // Ending codes: 1 is temporary and 2 is definitive, and both also mark CESE. For example, 2
    // marks CESE and fills only the "Definitivo" circle.
    const double cese = Numero(c["LG_CESE"]);
    set("chkCese", X(cese == 1 || cese == 2));
    Marcar(*this, "shpTemporal", cese == 1);
    Marcar(*this, "shpDefinitivo", cese == 2);
    set("fldNombre", Texto(c["TX_NOMBRE"]));
    set("fldCIF", Texto(c["TX_CIFNIF"]));
    solicitante_(Texto(c["TX_NOMBRE"]), Texto(c["TX_CIFNIF"]));
    // The same address helper serves both blocks: no suffix with the "fldInd" fields here, and
    // "_NOT" with the "fldNot" fields for the notification address.
    RellenarDireccion(*this, c, {}, QStringLiteral("fldInd"));
    set("fldProvincia", NombreProvincia(Numero(c["CD_PROVINCIA"])));
    set("fldLocalidad", NombreMunicipio(Numero(c["CD_PROVINCIA"]), Numero(c["CD_MUNICIPIO"])));
    set("fldCP", CodigoPostal(c["NU_POSTAL"]));
    set("fldTelefono", Texto(c["TX_TELEFONO"]));
    set("fldFax", Texto(c["TX_FAX"]));
    set("fldEmail", Texto(c["TX_MAIL"]));
    db::Recordset a = gDataComun->ObtenerActividadesSubdivisiones(Texto(c["CD_ACTIVIDAD"]));
    set("fldActividad", a.RecordCount() > 0 ? Texto(a["D_ACTIVIDAD"]) : QString());
    set("fldRotulo", Texto(c["TX_ROTULO"]));
    set("fldEstablecimientos", EnteroOCero(c["NU_ESTABLECIMIENTO"]));
    set("fldNombreRep", Texto(c["TX_NOMBRE_REP"]));
    set("fldCIFRep", Texto(c["TX_CIFNIF_REP"]));
    set("fldCargoRep", Texto(c["TX_CARGO_REP"]));
    RellenarDireccion(*this, c, QStringLiteral("_NOT"), QStringLiteral("fldNot"));
    set("fldProvinciaNot", NombreProvincia(Numero(c["CD_PROVINCIA_NOT"])));
    set("fldLocalidadNot", NombreMunicipio(Numero(c["CD_PROVINCIA_NOT"]), Numero(c["CD_MUNICIPIO_NOT"])));
    set("fldCPNot", CodigoPostal(c["NU_POSTAL_NOT"]));
    set("fldTelefonoNot", Texto(c["TX_TELEFONO_NOT"]));
    set("fldFaxNot", Texto(c["TX_FAX_NOT"]));
    set("fldEmailNot", Texto(c["TX_EMAIL_NOT"]));
    // Repeated now with the representative's name, replacing the blank signature set at the top.
    RellenarFirma(*this, ciudad, dia, mes, agno, QStringLiteral("Fdo.:"), Texto(c["TX_NOMBRE_REP"]));
    set("chkConsiente", {});
    set("chkNoConsiente", {});
    // Both consent boxes are cleared first and then marked from the declaration rows: 10 means
    // consent and 20 means no consent. Other ids are ignored, and if both ids appear, both boxes
    // are marked.
    for (db::Recordset dcl = gDataComunicaciones->ObtenerDeclarativas(Id_Comunicacion); !dcl.isEOF(); dcl.MoveNext()) {
        const double id = Numero(dcl["ID_DECLARATIVA"]);
        if (id == 10)
            set("chkConsiente", QStringLiteral("X"));
        else if (id == 20)
            set("chkNoConsiente", QStringLiteral("X"));
    }
}
