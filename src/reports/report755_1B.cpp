#include "reports/report755_1B.h"

#include "common/Funciones.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/Conversion.h"
#include "platform/ui/UserInteraction.h"

#include <QDate>
#include <QLocale>

using report::Item;

namespace {

QString num(double n) { return QString::number(n, 'f', 0); }
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }
double numero(const Valor& v) { return v.isNullOrEmpty() ? 0 : v.toDouble(); }
QString X(bool marcado) { return marcado ? QStringLiteral("X") : QString(); }

// A caption with its value box below, the classic layout of the official form.
void casilla(report::Section& s, const QString& nombre, double x, double y, double w, const QString& titulo) {
    s.addLabel({}, {x, y, w, 3.5}, titulo).setFontSize(6);
    s.addField(nombre, {x, y + 3.5, w, 5}).setFontSize(8.5).setBorders(Qt::BottomEdge | Qt::LeftEdge).setPadding(0.8);
}

// A small box that holds an "X" when marked, followed by its caption.
void marca(report::Section& s, const QString& nombre, double x, double y, const QString& titulo, double ancho = 60) {
    s.addField(nombre, {x, y, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setFontSize(8).setBold(true);
    s.addLabel({}, {x + 5, y, ancho, 4}, titulo).setFontSize(7.5);
}

void titulo(report::Section& s, double y, const QString& numero, const QString& t) {
    s.addLabel({}, {0, y, 190, 5.5}, numero + QStringLiteral(".  ") + t)
        .setBold(true).setFontSize(8.5).setFill(QColor(225, 225, 225)).setPadding(0.8);
}

QString nombreProvincia(double codigo) {
    if (codigo <= 0) return {};
    db::Recordset r = gDataComun->ObtenerProvincia(static_cast<int>(codigo), {}, {});
    return r.RecordCount() ? texto(r["Provincia"]) : QString();
}

QString nombreMunicipio(double provincia, double municipio) {
    if (provincia <= 0 || municipio <= 0) return {};
    db::Recordset r = gDataComun->ObtenerMunicipios(static_cast<int>(provincia), static_cast<int>(municipio), {});
    return r.RecordCount() ? texto(r["Municipio"]) : QString();
}

// Street type, street, number group, stair, floor and door of one address group.
void direccion(report::Report& r, const db::Recordset& f, const QString& suf, const QString& prefijo) {
    auto c = [&](const QString& col) { return texto(f[col + suf]); };
    r.item(prefijo + "TipoVia").setText(DescripcionDominioTexto(QStringLiteral("LOVA_TIPO_VIA"), c("TX_TVIA")));
    QString via = c("TX_NVIAC");
    if (!c("TX_KMT").isEmpty()) via += QStringLiteral(" Km. ") + c("TX_KMT");
    r.item(prefijo + "Domicilio").setText(via);
    QString n = c("TX_NUMER");
    if (!c("TX_CNUMER").isEmpty()) n += QStringLiteral(" ") + c("TX_CNUMER");
    if (!c("TX_BLOQ").isEmpty()) n += QStringLiteral(" Blq. ") + c("TX_BLOQ");
    if (!c("TX_PORT").isEmpty()) n += QStringLiteral(" Port. ") + c("TX_PORT");
    r.item(prefijo + "Numero").setText(n);
    r.item(prefijo + "Esc").setText(c("TX_ESCA"));
    r.item(prefijo + "Piso").setText(c("TX_PLAN"));
    r.item(prefijo + "Puerta").setText(c("TX_PUER"));
}

void grupoDireccion(report::Section& s, const QString& p, double y) {
    casilla(s, p + "TipoVia", 0, y, 25, QStringLiteral("TIPO DE VÍA"));
    casilla(s, p + "Domicilio", 25, y, 85, QStringLiteral("DOMICILIO"));
    casilla(s, p + "Numero", 110, y, 35, QStringLiteral("Nº."));
    casilla(s, p + "Esc", 145, y, 15, QStringLiteral("Esc."));
    casilla(s, p + "Piso", 160, y, 15, QStringLiteral("Piso"));
    casilla(s, p + "Puerta", 175, y, 15, QStringLiteral("Puerta"));
}

// Rows of a recordset as a report's row source.
std::shared_ptr<report::FunctionRowSource> filas(const db::Recordset& rs) {
    QStringList nombres;
    for (int i = 0; i < rs.fieldCount(); ++i) nombres << rs.field(i).name;
    return std::make_shared<report::FunctionRowSource>(nombres, rs.RecordCount(), [rs](int f, int c) {
        return QVariant(texto(rs.at(f, c)));
    });
}

} // namespace

subreportDeclarativas1B::subreportDeclarativas1B() {
    report::Section& d = detail();
    d.setHeight(12);
    d.addField("chkSeccion", {0, 0.5, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("txtSeccion", {5, 0.5, 185, 4.5}).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("chkDeclarativa", {5, 6, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8);
    d.addField("txtDeclarativa", {10, 6, 180, 5}).setFontSize(7.5).setCanGrow(true);
    auto anterior = std::make_shared<QString>();
    onStart([this, anterior](report::Report&) {
        *anterior = QString();
        setRowSource(filas(gDataComun->obtenerSeccionesAfectadasDeclarativas()));
    });
    d.onFormat([this, anterior](report::FormatContext& ctx) {
        const QString seccion = ctx.row().text("T_DESCRIPCION");
        const QString codigo = ctx.row().text("D_VALOR");
        const bool nueva = seccion != *anterior;
        *anterior = seccion;
        item("chkSeccion").setVisible(nueva);
        item("txtSeccion").setVisible(nueva);
        if (nueva) {
            item("txtSeccion").setText(seccion);
            item("chkSeccion").setText(X(gDataDeclaracion->ObtenerTiposProyecto(
                ci_expediente, QStringLiteral(" CD_SECCION_AFECTADA = ") + db::quoteText(codigo)).RecordCount() > 0));
        }
        const QString id = ctx.row().text("ID_DECLARATIVA");
        bool ok = false;
        const double idn = id.toDouble(&ok);
        item("chkDeclarativa").setText(X(ok && gDataDeclaracion->ObtenerDeclarativasSolicitud(
            ci_expediente, QStringLiteral(" VORNR_DECLARATIVAS_ANEXO.ID_DECLARATIVA = ") + num(idn)).RecordCount() > 0));
        item("txtDeclarativa").setText(ctx.row().text("DS_DECLARATIVA"));
    });
}

subreportDocumentos1B::subreportDocumentos1B() {
    report::Section& d = detail();
    d.setHeight(6);
    d.addField("txtEncabezado", {0, 0.5, 190, 4.5}).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("chkDocumento", {0, 0.5, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8).setCanShrink(true);
    d.addField("txtDocumento", {5, 0.5, 185, 4.5}).setFontSize(7.5).setCanGrow(true).setCanShrink(true);
    d.addField("txtEspecificar", {10, 5.5, 180, 0}).setFontSize(7.5).setCanGrow(true).setCanShrink(true)
        .setTextColor(QColor(40, 40, 120));
    report::Section& pie = reportFooter();
    pie.setHeight(14);
    pie.addField("chkLetras", {0, 1, 4, 4}).setBorders(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter).setBold(true).setFontSize(8);
    pie.addField("txtLetras", {5, 1, 185, 8}).setFontSize(7.5).setCanGrow(true)
        .setAlignment(Qt::AlignLeft | Qt::AlignTop);
    onStart([this](report::Report&) {
        setRowSource(filas(gDataComun->ObtenerDocumentos()));
        const bool alguno = !letras.isEmpty() || !fecha_letras.isEmpty() || !procedimiento.isEmpty();
        item("chkLetras").setText(X(alguno));
        item("txtLetras").setText(QStringLiteral("Los documentos relacionados en el artículo 7.2. letras ") + letras +
                                  QStringLiteral(" ya obran en poder de la Administración los cuales fueron "
                                                 "presentados con fecha ") +
                                  fecha_letras + QStringLiteral(" para el procedimento ") + procedimiento);
    });
    d.onFormat([this](report::FormatContext& ctx) {
        const bool encabezado = ctx.row().text("N_ORDEN").toDouble() < 0;
        const QString desc = ctx.row().text("D_DOCUMENTO");
        item("txtEncabezado").setVisible(encabezado).setText(encabezado ? desc : QString());
        item("chkDocumento").setVisible(!encabezado);
        item("txtDocumento").setVisible(!encabezado).setText(encabezado ? QString() : desc);
        item("txtEspecificar").setVisible(false).setText(QString());
        if (encabezado) return;
        bool ok = false;
        const int doc = ctx.row().text("C_DOCUMENTO").toInt(&ok);
        db::Recordset r = ok ? gDataDeclaracion->ObtenerDocumentosSolicitudDesc(ci_expediente, doc) : db::Recordset();
        item("chkDocumento").setText(X(r.RecordCount() > 0));
        if (r.RecordCount() > 0 && ctx.row().text("L_ESPECIFICAR") == QLatin1String("S")) {
            item("txtEspecificar").setVisible(true).setText(texto(r["TX_ESPECIFICAR"]));
        }
    });
}

report755_1B::report755_1B() {
    setTitle(QStringLiteral("Inscripción en el Tesmora de Valdorien"));
    declarativas_ = std::make_shared<subreportDeclarativas1B>();
    documentos_ = std::make_shared<subreportDocumentos1B>();

    report::Section& cab = reportHeader();
    cab.setHeight(24);
    cab.addLabel({}, {0, 0, 100, 5}, QStringLiteral("CONSEJERÍA DE AGRICULTURA Y ALIMENTACIÓN")).setFontSize(6.5).setBold(true);
    cab.addLabel({}, {0, 5, 100, 5}, QStringLiteral("Dirección General de Industrias Agroalimentarias")).setFontSize(6);
    cab.addLabel("lblAnexo", {150, 0, 40, 5}, QStringLiteral("ANEXO 1-B")).setBold(true).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab.addLabel("lblAnverso", {150, 5, 40, 4}, QStringLiteral("ANVERSO")).setFontSize(7).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab.addLabel("lblTitulo", {40, 10, 110, 6}, QStringLiteral("TESMORA DE VALDORIEN")).setBold(true).setFontSize(12).setAlignment(Qt::AlignCenter);
    cab.addLabel("lblSolicitud", {40, 16, 54, 5}, QStringLiteral("SOLICITUD")).setBold(true).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab.addLabel({}, {94, 16, 6, 5}, QStringLiteral("-")).setBold(true).setAlignment(Qt::AlignCenter);
    cab.addLabel("lblInscripcion", {100, 16, 50, 5}, QStringLiteral("INSCRIPCIÓN")).setBold(true).setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cab.addLabel("lblCodigo", {150, 16, 40, 5}, QStringLiteral("000755/1")).setFontSize(7).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cab.addLine({}, {0, 23}, {190, 23});

    report::Section& d = detail();
    d.setHeight(150);
    double y = 0;
    marca(d, "chkAgroalimentaria", 0, y, QStringLiteral("INDUSTRIA AGROALIMENTARIA"));
    marca(d, "chkServicios", 70, y, QStringLiteral("EMPRESA DE SERIVCIOS"));
    y += 6;
    titulo(d, y, "1", QStringLiteral("DATOS DE LA INDUSTRIA Y DE SU REPRESENTACIÓN LEGAL"));
    y += 7;
    casilla(d, "fldNombre", 0, y, 145, QStringLiteral("RAZÓN SOCIAL DE LA INDUSTRIA"));
    casilla(d, "fldCIF", 145, y, 45, QStringLiteral("DNI / NIE / CIF"));
    y += 9;
    grupoDireccion(d, "fldInd", y);
    y += 9;
    casilla(d, "fldLocalidad", 0, y, 70, QStringLiteral("LOCALIDAD"));
    casilla(d, "fldProvincia", 70, y, 50, QStringLiteral("PROVINCIA"));
    casilla(d, "fldCP", 120, y, 20, QStringLiteral("C. POSTAL"));
    casilla(d, "fldTelefono", 140, y, 25, QStringLiteral("TELÉFONO"));
    casilla(d, "fldFax", 165, y, 25, QStringLiteral("FAX"));
    y += 9;
    casilla(d, "fldEmail", 0, y, 65, QStringLiteral("CORREO ELECTRÓNICO"));
    casilla(d, "fldRotulo", 65, y, 65, QStringLiteral("RÓTULO DEL ESTABLECIMIENTO"));
    casilla(d, "fldEstablecimientos", 130, y, 60, QStringLiteral("Nº DE ESTABLECIMIENTOS QUE POSEE INCLUIDO ÉSTE"));
    y += 9;
    casilla(d, "fldActividad", 0, y, 190, QStringLiteral("ACTIVIDAD PRINCIPAL"));
    y += 9;
    casilla(d, "fldDivision", 0, y, 95, QStringLiteral("DIVISION DE INSCRIPCION"));
    casilla(d, "fldSubdivision", 95, y, 95, QStringLiteral("SUBDIVISION"));
    y += 9;
    casilla(d, "fldNombreRep", 0, y, 100, QStringLiteral("APELLIDOS Y NOMBRE DEL REPRESENTANTE"));
    casilla(d, "fldCIFRep", 100, y, 35, QStringLiteral("DNI / NIE"));
    casilla(d, "fldCargoRep", 135, y, 55, QStringLiteral("CARGO QUE DESEMPEÑA"));
    y += 9;
    d.addLabel({}, {0, y, 190, 4}, QStringLiteral("DOMICILIO A EFECTOS DE NOTIFICACIÓN")).setFontSize(6.5).setBold(true);
    y += 4;
    grupoDireccion(d, "fldNot", y);
    y += 9;
    casilla(d, "fldLocalidadNot", 0, y, 50, QStringLiteral("LOCALIDAD"));
    casilla(d, "fldProvinciaNot", 50, y, 38, QStringLiteral("PROVINCIA"));
    casilla(d, "fldCPNot", 88, y, 18, QStringLiteral("C. POSTAL"));
    casilla(d, "fldTelefonoNot", 106, y, 22, QStringLiteral("TELÉFONO"));
    casilla(d, "fldFaxNot", 128, y, 22, QStringLiteral("FAX"));
    casilla(d, "fldEmailNot", 150, y, 40, QStringLiteral("CORREO ELECTRÓNICO"));
    y += 10;
    d.addLabel({}, {0, y, 128, 5}, QStringLiteral("Esta solicitud se corresponde con la comunicación de inicio/cese de "
                                                  "actividad remitida en fecha")).setFontSize(7);
    d.addField("fldFhComunicacion", {128, y, 20, 5}).setFontSize(7.5).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter);
    d.addLabel({}, {149, y, 9, 5}, QStringLiteral(" y nº")).setFontSize(7);
    d.addField("fldTxComunicacion", {158, y, 32, 5}).setFontSize(7.5).setBorders(Qt::BottomEdge)
        .setAlignment(Qt::AlignCenter);
    y += 7;
    titulo(d, y, "2", QStringLiteral("TIPO DE PROYECTO / ACTIVIDAD"));
    y += 7;
    marca(d, "chkInstalacion", 0, y, QStringLiteral("Instalacion"), 30);
    marca(d, "chkModificado", 35, y, QStringLiteral("Modificado por:"), 30);
    marca(d, "chkRegularizacion", 150, y, QStringLiteral("Regularización "), 40);
    y += 5;
    const QStringList mods = {"Ampliación", "Reducción", "Perfeccionamiento", "Sustitución", "Cambio actividad",
                              "Traslado", "Cese funcionamiento", "Cambio titularidad", "Arrendamiento"};
    for (int i = 0; i < mods.size(); ++i)
        marca(d, QStringLiteral("chkTipo%1").arg(21 + i), 40 + (i % 3) * 36, y + (i / 3) * 5, mods[i], 31);
    d.addLabel({}, {0, y, 35, 4}, QStringLiteral("(Nº de KEV: ")).setFontSize(7);
    d.addField("fldKEVProv", {0, y + 4, 8, 4}).setFontSize(7);
    d.addLabel({}, {8, y + 4, 3, 4}, QStringLiteral("/")).setFontSize(7);
    d.addField("fldKEVNum", {11, y + 4, 14, 4}).setFontSize(7);
    d.addLabel({}, {25, y + 4, 3, 4}, QStringLiteral(")")).setFontSize(7);
    y += 16;
    d.addLabel({}, {0, y, 90, 4}, QStringLiteral("2.2.- Envasadoras de vinos y bebidas alcohólicas")).setFontSize(7).setBold(true);
    d.addLabel({}, {95, y, 90, 4}, QStringLiteral("2.3.- Empresas de Servicio. Actividad")).setFontSize(7).setBold(true);
    y += 5;
    d.addLabel({}, {0, y, 30, 4}, QStringLiteral("Productos y/o marcas ")).setFontSize(7);
    marca(d, "chkInclusion", 30, y, QStringLiteral("Inclusión"), 20);
    marca(d, "chkBaja", 58, y, QStringLiteral("Baja"), 20);
    marca(d, "chkServIngenieria", 95, y, QStringLiteral("Servicios de ingenieria, diseño y consultoria"), 90);
    y += 5;
    marca(d, "chkServAsistencia", 95, y, QStringLiteral("Asistencia Técnica"), 90);
    y += 6;
    marca(d, "chkTecnico", 0, y, QStringLiteral("Técnico que firma el proyecto/memoria"), 80);
    y += 5;
    casilla(d, "fldAutor", 0, y, 70, QStringLiteral("NOMBRE Y APELLIDOS"));
    casilla(d, "fldCIFAutor", 70, y, 30, QStringLiteral("CIF/NIF"));
    casilla(d, "fldTitulacion", 100, y, 45, QStringLiteral("TITULACIÓN"));
    casilla(d, "fldEspecialidad", 145, y, 45, QStringLiteral("ESPECIALIDAD"));
    y += 10;
    titulo(d, y, "3", QStringLiteral("CONSENTIMIENTO EXPRESO DNI / NIE"));
    y += 7;
    d.addSubReport("subreportDeclarativas1B", {0, y, 190, 5}, declarativas_).setCanShrink(true);
    d.setHeight(y + 6);

    report::Section& pie = reportFooter();
    pie.setHeight(75);
    titulo(pie, 1, "4", QStringLiteral("DOCUMENTACIÓN QUE SE ADJUNTA"));
    pie.addSubReport("subreportDocumentos1B", {0, 8, 190, 5}, documentos_).setCanShrink(true);
    titulo(pie, 15, "5", QStringLiteral("SOLICITUD, DECLARACIÓN, LUGAR, FECHA Y FIRMA"));
    pie.addField("fldTextoFinal", {0, 22, 190, 10}).setFontSize(7.5).setCanGrow(true);
    pie.addField("fldLugarFecha", {60, 34, 130, 5}).setAlignment(Qt::AlignCenter).setFontSize(8);
    pie.addLabel({}, {60, 39, 130, 4}, QStringLiteral("EL/LA SOLICITANTE Y/O REPRESENTANTE LEGAL")).setAlignment(Qt::AlignCenter).setFontSize(7);
    pie.addField("fldFirma", {60, 52, 130, 5}).setAlignment(Qt::AlignCenter).setFontSize(8);
    pie.addField("fldDelegado", {0, 60, 190, 5}).setBold(true).setFontSize(8);
    pie.addLabel({}, {0, 66, 190, 8},
                 QStringLiteral("Los datos personales recogidos serán tratados por la Consejería de Agricultura y "
                                "Alimentación, responsable del Tesmora de Valdorien, con la finalidad de gestionar "
                                "este procedimiento."))
        .setFontSize(6.5).setCanGrow(true);

    onStart([this](report::Report&) {
        try {
            Rellenar();
        } catch (const ErrorPrograma& e) {
            ui::interaction().message(QStringLiteral("Error: ") + e.descripcion, QStringLiteral("Tesmora"),
                                      ui::Icon::Information);
        }
    });
}

void report755_1B::Rellenar() {
    bool ok = false;
    const double n = ci_expediente.trimmed().toDouble(&ok);
    declarativas_->ci_expediente = ok ? n : 0;
    documentos_->ci_expediente = ok ? n : 0;
    auto set = [this](const char* campo, const QString& t) { item(QString::fromUtf8(campo)).setText(t); };

    db::Recordset ind = gDataDeclaracion->ObtenerIndustrias(n);
    if (ind.RecordCount() > 0) {
        set("fldNombre", texto(ind["T_NOMBRE"]));
        set("fldCIF", texto(ind["T_CIFNIF"]));
        direccion(*this, ind, {}, QStringLiteral("fldInd"));
        set("fldProvincia", nombreProvincia(numero(ind["C_PROVINCIA_IND"])));
        set("fldLocalidad", nombreMunicipio(numero(ind["C_PROVINCIA_IND"]), numero(ind["C_MUNICIPIO_IND"])));
        set("fldCP", ind["N_POSTAL"].isNullOrEmpty() ? QString() : RellenarCeros(num(numero(ind["N_POSTAL"])), 5));
        set("fldFax", texto(ind["T_FAX"]));
        set("fldEstablecimientos", SepararMiles(num(numero(ind["N_ESTABLECIMIENTO"]))));
        // The industry type is not among the columns of the industry query.
        db::Recordset t = gDatos->LeerLista(QStringLiteral("SELECT C_TIPO_INDUSTRIA FROM VORN_INDUSTRIAS WHERE "
                                                           "CI_EXPEDIENTE = ") + num(n));
        const double tipo = t.RecordCount() > 0 ? numero(t["C_TIPO_INDUSTRIA"]) : 0;
        set("chkAgroalimentaria", X(tipo == 1));
        set("chkServicios", X(tipo == 2));
        set("fldKEVProv", texto(ind["C_PROV_KEV"]));
        set("fldKEVNum", texto(ind["C_NUM_KEV"]));
        direccion(*this, ind, QStringLiteral("_NOT"), QStringLiteral("fldNot"));
        set("fldCPNot", ind["N_POSTAL_NOTIF"].isNullOrEmpty() ? QString()
                                                              : RellenarCeros(num(numero(ind["N_POSTAL_NOTIF"])), 5));
        set("fldTelefonoNot", texto(ind["T_TELEFONO_NOTIF"]));
        set("fldFaxNot", texto(ind["T_FAX_NOTIF"]));
        set("fldProvinciaNot", nombreProvincia(numero(ind["C_PROVINCIA_NOTIF"])));
        set("fldLocalidadNot", nombreMunicipio(numero(ind["C_PROVINCIA_NOTIF"]), numero(ind["C_MUNICIPIO_NOTIF"])));
    }
    // The register query leaves out the contact columns; the row is read directly.
    db::Recordset reg = gDatos->LeerLista(QStringLiteral("SELECT T_TELEFONO, E_MAIL, T_ROTULO FROM VORN_REGISTROS "
                                                         "WHERE CI_REGISTRO = ") + num(ci_registro));
    if (reg.RecordCount() > 0) {
        set("fldTelefono", texto(reg["T_TELEFONO"]));
        set("fldEmail", texto(reg["E_MAIL"]));
        set("fldRotulo", texto(reg["T_ROTULO"]));
    }
    QString firmante;
    if (gDatos->LeerFila(QStringLiteral("VORN_SOLICITUDES"), QStringLiteral("CI_EXPEDIENTE = ") + num(n))) {
        auto c = [](const char* col) { return gDatos->campo(QStringLiteral("VORN_SOLICITUDES"), QString::fromUtf8(col)); };
        firmante = texto(c("T_NOMBRE_REP"));
        set("fldNombreRep", firmante);
        set("fldCIFRep", texto(c("T_CIFNIF_REP")));
        set("fldCargoRep", texto(c("T_CARGO_REP")));
        set("fldEmailNot", texto(c("E_MAIL_REP")));
        letras = texto(c("TX_LETRAS"));
        fecha_letras = c("FH_LETRAS").isNullOrEmpty() ? QString() : c("FH_LETRAS").toDate().toString(QStringLiteral("dd/MM/yyyy"));
        procedimiento = texto(c("TX_PROCEDIMIENTO"));
        const QString autor = texto(c("T_AUTOR"));
        set("chkTecnico", X(!autor.isEmpty()));
        set("fldAutor", autor);
        set("fldCIFAutor", texto(c("TX_CIFNIF_AUTOR")));
        set("fldTitulacion", texto(c("T_TITULACION")));
        set("fldEspecialidad", texto(c("TX_ESPECIALIDAD")));
        set("fldFhComunicacion",
            c("FH_COMUNICACION").isNullOrEmpty() ? QString() : c("FH_COMUNICACION").toDate().toString(QStringLiteral("dd/MM/yyyy")));
        set("fldTxComunicacion", texto(c("TX_COMUNICACION")));
    }
    documentos_->letras = letras;
    documentos_->fecha_letras = fecha_letras;
    documentos_->procedimiento = procedimiento;

    QString actividad, division, subdivision;
    db::Recordset act = gDataDeclaracion->ObtenerActividadesIndustria(n);
    if (act.RecordCount() > 0) {
        db::Recordset s = gDataComun->ObtenerActividadesSubdivisiones(texto(act["Actividad"]));
        if (s.RecordCount() > 0) {
            actividad = texto(s["D_ACTIVIDAD"]);
            subdivision = texto(s["D_SUBDIVISION"]);
            division = texto(s["D_DIVISION"]);
        }
    }
    set("fldActividad", actividad);
    set("fldDivision", division);
    set("fldSubdivision", subdivision);

    for (db::Recordset t = gDataDeclaracion->ObtenerSolicitudesTipos(n); !t.isEOF(); t.MoveNext()) {
        const int tipo = static_cast<int>(numero(t["C_TIPO_PROYECTO"]));
        if (tipo == 10) {
            set("chkInstalacion", "X");
            set("fldKEVProv", {});
            set("fldKEVNum", {});
        } else if (tipo >= 21 && tipo <= 29) {
            set("chkModificado", "X");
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
    const QDate fecha = QDate::fromString(mes, QStringLiteral("dd/MM/yyyy"));
    const QString nombreMes = fecha.isValid() ? QLocale(QLocale::Spanish, QLocale::Spain).monthName(fecha.month()) : QString();
    set("fldLugarFecha", QStringLiteral("En ") + ciudad + QStringLiteral(" a ") + dia + QStringLiteral(" de ") + nombreMes +
                             QStringLiteral(" de ") + agno);
    set("fldFirma", QStringLiteral("Fdo.: ") + firmante);
    set("fldDelegado", QStringLiteral("ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN ") + provincia.toUpper());
}
