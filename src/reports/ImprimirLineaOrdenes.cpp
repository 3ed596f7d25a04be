/*
 * Prints a form from the command line as PDF files instead of on screen. leerArgumentos turns the
 * arguments into a Peticion and rejects bad combinations before anything is opened.
 * EjecutarImprimir then resolves the destination paths and swaps in a message collector for the
 * whole run. It opens the database once and resolves the provincial office once, then hands each
 * entry number to EjecutarEntradasOrden with a callback. For each entry the callback builds the
 * document (wine forms directly, the others through a filled report), fails it if the form raised
 * any message, and exports it. Errors thrown before that loop end the run with code 1.
 */
#include "reports/ImprimirLineaOrdenes.h"

#include "app/clave/DatosLineaOrdenes.h"
#include "app/clave/LotesLineaOrdenes.h"
#include "app/clave/OpcionesOrden.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/report/Renderer.h"
#include "reports/FormularioImpreso.h"
#include "reports/report755_1A.h"
#include "reports/report755_1B.h"
#include "reports/report756.h"
#include "reports/report757.h"
#include "reports/vino/DocumentosVino.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>


namespace {

// Everything one run needs, read from the arguments; fecha stays today unless --fecha gives
// another day.
struct Peticion {
    QString tipo;
    EntradasOrden entradas;
    QString pdf, carpeta, baseDatos, delegacion, lugar;
    QDate fecha = QDate::currentDate();
    ClaveOrden clave;
};

const QString kSinNumeros = QStringLiteral("Indique el tipo de formulario y el número de la entrada.");

// Checks in order: date, presence of positionals, form type, entry numbers, then destination. So
// "declaracion 12 13 --pdf a.pdf" passes the first checks and stops on the batch-with-pdf rule.
Peticion leerArgumentos(const QStringList& args) {
    Peticion p;
    bool todas = false;
    QString fecha;
    const QStringList posicionales = OpcionesOrden()
                                         .valor(QStringLiteral("--pdf"), &p.pdf)
                                         .valor(QStringLiteral("--carpeta"), &p.carpeta)
                                         .baseDatos(&p.baseDatos, &p.clave)
                                         .valor(QStringLiteral("--delegacion"), &p.delegacion)
                                         .valor(QStringLiteral("--lugar"), &p.lugar)
                                         .valor(QStringLiteral("--fecha"), &fecha)
                                         .bandera(QLatin1String(kOpcionTodas), &todas)
                                         .leer(args);
    if (!fecha.isEmpty()) {
        // The "d/M/yyyy" format accepts both "5/3/2024" and "05/03/2024"; an impossible day such
        // as "31/2/2024" gives an invalid date and the error below.
        p.fecha = QDate::fromString(fecha, QStringLiteral("d/M/yyyy"));
        if (!p.fecha.isValid())
            throw ErrorArgumentosOrden{QStringLiteral("La fecha «%1» no es válida (dd/mm/aaaa).").arg(fecha)};
    }
    if (posicionales.isEmpty()) throw ErrorArgumentosOrden{kSinNumeros};
    static const QStringList kTipos = {QStringLiteral("solicitud"), QStringLiteral("declaracion"),
                                       QStringLiteral("comunicacion"), QStringLiteral("anual"),
                                       QStringLiteral("existencias"), QStringLiteral("produccion"),
                                       QStringLiteral("justificante")};
    // Lower-cased, so "Solicitud" is accepted, while the error message echoes the type exactly as
    // typed.
    p.tipo = posicionales[0].toLower();
    if (!kTipos.contains(p.tipo))
        throw ErrorArgumentosOrden{QStringLiteral("Tipo de formulario desconocido: «%1». Debe ser solicitud, declaracion, "
                                                  "comunicacion, anual, existencias, produccion o justificante.")
                                       .arg(posicionales[0])};
    // The remaining positionals are the entry numbers; with --todas none are needed, and
    // kSinNumeros is the message when neither is given.
    p.entradas = LeerEntradasOrden(posicionales.mid(1), todas, kSinNumeros);
    if (!p.pdf.isEmpty() && !p.carpeta.isEmpty())
        throw ErrorArgumentosOrden{QStringLiteral("Indique --pdf FICHERO o --carpeta CARPETA, no las dos.")};
    // A batch writes one file per entry, so a single --pdf target cannot hold it.
    if (p.entradas.esLote() && !p.pdf.isEmpty())
        throw ErrorArgumentosOrden{QStringLiteral("Con varias entradas o --todas cada impreso va en su fichero: "
                                                  "indique la carpeta de destino (--carpeta CARPETA) en lugar de --pdf.")};
    if (p.pdf.isEmpty() && p.carpeta.isEmpty())
        throw ErrorArgumentosOrden{p.entradas.esLote()
                                       ? QStringLiteral("Falta la carpeta de destino (--carpeta CARPETA).")
                                       : QStringLiteral("Falta el fichero PDF de destino (--pdf FICHERO).")};
    return p;
}

// Every run-time failure of this command is an ErrorPrograma with code 0 and the source
// "imprimir"; only its description is printed.
ErrorPrograma fallo(const QString& mensaje) {
    return ErrorPrograma(0, QStringLiteral("imprimir"), mensaje);
}

// What the forms would tell the user in a window is gathered here instead: the printing
// routines never ask questions, so any message is an error that stops the run.
class MensajesRecogidos : public ui::UserInteraction {
public:
    QStringList mensajes;

protected:
    // Every message is kept in order; the caller treats a non-empty list as the entry's failure.
    void doMessage(const QString& text, const QString&, ui::Icon) override { mensajes << text; }
    ui::Answer doQuestion(const QString& text, const QString&, ui::Buttons buttons, ui::Icon,
                          std::optional<ui::Answer>) override {
        mensajes << text;
        // Questions are recorded like messages and answered with the dismiss answer for the
        // buttons shown, so the form code carries on instead of waiting.
        return ui::dismissAnswer(buttons);
    }
    // File and folder choosers get an empty path, and nothing is opened or beeped, since the run
    // has no window.
    QString doChooseOpenFile(const ui::OpenFileRequest&) override { return {}; }
    QString doChooseSaveFile(const ui::SaveFileRequest&) override { return {}; }
    QString doChooseFolder(const ui::FolderRequest&) override { return {}; }
    void doBeep() override {}
    bool doOpenWithAssociatedProgram(const QString&) override { return false; }
    void doShowProgramMessage(const QString& text) override { mensajes << text; }
};

// The interaction service of one run, put back as it was afterwards.
class MensajesDeLaOrden {
public:
    // The collector's ownership passes to the interaction service; the raw pointer stays usable
    // while this object lives, because the collector is only replaced in the destructor.
    MensajesDeLaOrden() {
        auto propios = std::make_unique<MensajesRecogidos>();
        mensajes = propios.get();
        anterior_ = ui::setInteraction(std::move(propios));
    }
    // Runs on every exit from EjecutarImprimir, exceptions included, so the previous service is
    // always restored.
    ~MensajesDeLaOrden() { ui::setInteraction(std::move(anterior_)); }
    MensajesDeLaOrden(const MensajesDeLaOrden&) = delete;
    MensajesDeLaOrden& operator=(const MensajesDeLaOrden&) = delete;

    MensajesRecogidos* mensajes = nullptr;

private:
    std::unique_ptr<ui::UserInteraction> anterior_;
};

// The office as the office dialog lists it (the region's provinces), in its own spelling.
QString delegacion(const QString& pedida) {
    // No --delegacion leaves the office blank on the form rather than failing.
    if (pedida.isEmpty())
        return {};
    QStringList nombres;
    for (db::Recordset r = gDataComun->ObtenerProvincia(0, {}, QStringLiteral("S")); !r.isEOF(); r.MoveNext()) {
        const QString nombre = impreso::Texto(r[QStringLiteral("Provincia")]);
        // Matching ignores case and surrounding spaces, and the database spelling is returned; for
        // example, "  norte " matches "Norte" and prints "Norte".
        if (nombre.compare(pedida.trimmed(), Qt::CaseInsensitive) == 0)
            return nombre;
        nombres << nombre;
    }
    // The error lists every province read, so the user sees the valid names.
    throw fallo(QStringLiteral("No hay ninguna delegación provincial «%1». Las delegaciones son: %2.")
                    .arg(pedida, nombres.join(QStringLiteral(", "))));
}

// The file of the given kind ("I" request, "D" declaration, "A" annual declaration), or the error
// that says it does not exist.
void comprobarExpediente(int32_t numero, const char* tipo, const QString& nombre) {
    // The number is an integer, and the type is one of the fixed letters passed by informe.
    db::Recordset r = gDatos->LeerLista(
        QStringLiteral("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1 AND T_TIPO_DOCUMENTO = '%2'")
            .arg(numero)
            .arg(QLatin1String(tipo)));
    if (r.RecordCount() == 0)
        throw fallo(QStringLiteral("No existe %1 número %2.").arg(nombre).arg(numero));
}

// Copies the signing date, place and office into the report's fields; for 5 March 2024 the day is
// "5" and the year is "2024".
template <typename Informe> void firmar(Informe& r, const Peticion& p, const QString& provincia) {
    r.dia = QString::number(p.fecha.day());
    r.mes = p.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    r.agno = QString::number(p.fecha.year());
    r.ciudad = p.lugar;
    r.provincia = provincia;
}

// Each type first checks that its entry exists, so a missing number fails with a clear message
// instead of printing an empty form. Only "comunicacion" reaches the last branch, because
// documentoDe handles the wine types itself.
std::shared_ptr<report::Report> informe(const Peticion& p, int32_t numero, const QString& provincia) {
    if (p.tipo == QLatin1String("solicitud")) {
        comprobarExpediente(numero, "I", QStringLiteral("la solicitud"));
        auto r = std::make_shared<report755_1B>();
        r->ci_expediente = QString::number(numero);
        db::Recordset s = gDataDeclaracion->ObtenerSolicitud(numero);
        // A request without a row from ObtenerSolicitud prints registry number 0.
        r->ci_registro = s.RecordCount() ? impreso::Numero(s[QStringLiteral("CI_REGISTRO")]) : 0;
        firmar(*r, p, provincia);
        return r;
    }
    if (p.tipo == QLatin1String("declaracion")) {
        comprobarExpediente(numero, "D", QStringLiteral("la declaración"));
        auto r = std::make_shared<report756>();
        r->ci_expediente = numero;
        firmar(*r, p, provincia);
        return r;
    }
    if (p.tipo == QLatin1String("anual")) {
        comprobarExpediente(numero, "A", QStringLiteral("la declaración anual"));
        auto r = std::make_shared<report757>();
        r->ci_expediente = numero;
        firmar(*r, p, provincia);
        return r;
    }
    if (gDataComunicaciones->ObtenerComunicacion(false, numero).RecordCount() == 0)
        throw fallo(QStringLiteral("No existe la comunicación número %1.").arg(numero));
    auto r = std::make_shared<report755_1A>();
    r->Id_Comunicacion = numero;
    firmar(*r, p, provincia);
    return r;
}

// These three forms take their place and date from the stored entry, so they never need the
// office.
bool esDelVino(const QString& tipo) {
    return tipo == QLatin1String("existencias") || tipo == QLatin1String("produccion") ||
           tipo == QLatin1String("justificante");
}

// The wine-sector forms print the place and date stored with their entry; production prints its
// three forms in one document.
report::Document documentoDe(const Peticion& p, int32_t numero, const QString& provincia) {
    if (p.tipo == QLatin1String("existencias"))
        return DocumentoExistencias(numero);
    if (p.tipo == QLatin1String("produccion"))
        return DocumentoProduccion(numero);
    if (p.tipo == QLatin1String("justificante"))
        return DocumentoJustificante(numero);
    // run() lays out the report and fills it; any message it raises lands in the collector checked
    // by the caller.
    return informe(p, numero, provincia)->run();
}

} // namespace

QString UsoImprimir() {
    return QStringLiteral("Uso: vorn imprimir TIPO NUMERO --pdf FICHERO [--base-datos CARPETA_BD]\n"
                          "                   [--delegacion PROVINCIA] [--lugar LUGAR] [--fecha dd/mm/aaaa]\n"
                          "                   [--clave-stdin]\n"
                          "     vorn imprimir TIPO NUMERO... --carpeta CARPETA [...]\n"
                          "     vorn imprimir TIPO --todas --carpeta CARPETA [...]\n"
                          "\n"
                          "Guarda en un fichero PDF el impreso oficial de una entrada, sin abrir ninguna\n"
                          "ventana, e imprime la ruta del fichero. Con --carpeta guarda el de cada entrada\n"
                          "en CARPETA como TIPO-NUMERO.pdf, una ruta por línea; las entradas que fallan se\n"
                          "dicen en la salida de errores, una por línea tras «TIPO NUMERO:» si son varias,\n"
                          "y las demás se guardan igualmente.\n"
                          "\n"
                          "TIPO    solicitud, declaracion, comunicacion, anual, existencias, produccion o\n"
                          "        justificante.\n"
                          "NUMERO  Número de la entrada: expediente de la solicitud, de la declaración o de\n"
                          "        la declaración anual, número de la comunicación, de la declaración de\n"
                          "        existencias o de producción, o número interno del justificante.\n"
                          "        Los impresos del vino llevan el lugar y la fecha guardados. Con\n"
                          "        --carpeta puede haber varios.\n"
                          "\n"
                          "Opciones:\n"
                          "  --pdf FICHERO            Fichero PDF que se escribe (una sola entrada).\n"
                          "  --carpeta CARPETA        Carpeta donde se escribe el PDF de cada entrada.\n"
                          "  --todas                  Todas las entradas de ese tipo, en lugar de NUMERO.\n"
                          "  --base-datos CARPETA_BD  Carpeta de Vorn.mdb; si falta, la de la aplicación.\n"
                          "  --delegacion PROVINCIA   Delegación provincial que figura en el impreso.\n"
                          "  --lugar LUGAR            Lugar de la firma.\n"
                          "  --fecha dd/mm/aaaa       Fecha de la firma.\n") +
           AyudaOpcionesClave() + QStringLiteral("  -h, --help               Muestra esta ayuda y termina.\n");
}

bool EsOrdenImprimir(const QStringList& argumentos) {
    // Index 0 is the program name, so the command word is the second argument.
    return argumentos.size() > 1 && argumentos[1] == QLatin1String("imprimir");
}

int EjecutarImprimir(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                     QTextStream& errores) {
    Peticion p;
    try {
        p = leerArgumentos(argumentos);
    } catch (const ErrorArgumentosOrden& e) {
        // Unreadable arguments print the reason and the usage text, write nothing, and return 2.
        errores << e.mensaje << Qt::endl << UsoImprimir() << Qt::flush;
        return 2;
    }
    try {
        // Made absolute now, so relative paths resolve against the working directory at start-up.
        // The returned and printed paths are then complete.
        const QString pdf = p.pdf.isEmpty() ? QString() : QFileInfo(p.pdf).absoluteFilePath();
        const QString carpeta = p.carpeta.isEmpty() ? QString() : QFileInfo(p.carpeta).absoluteFilePath();
        // For --pdf, only the parent folder has to exist; the file itself is created by the
        // export.
        if (!pdf.isEmpty() && !QFileInfo(QFileInfo(pdf).absolutePath()).isDir())
            throw fallo(QStringLiteral("La carpeta del fichero «%1» no existe.").arg(QDir::toNativeSeparators(pdf)));
        if (!carpeta.isEmpty() && !QFileInfo(carpeta).isDir())
            throw fallo(QStringLiteral("La carpeta «%1» no existe.").arg(QDir::toNativeSeparators(carpeta)));
        MensajesDeLaOrden recogidos;
        MensajesRecogidos* mensajes = recogidos.mensajes;
        // Without --base-datos the database is looked for in the application folder.
        DatosLineaOrdenes datos(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos, p.clave);
        // The office is the same for every form of the run: a wrong one is said once.
        const QString provincia = esDelVino(p.tipo) ? QString() : delegacion(p.delegacion);
        // With --todas the numbers come from NumerosEntradas for the type; otherwise they are the
        // ones typed.
        const std::vector<int32_t> numeros = p.entradas.todas ? NumerosEntradas(p.tipo) : p.entradas.numeros;
        return EjecutarEntradasOrden(
            p.tipo, numeros, p.entradas.esLote(), salida, errores, [&](int32_t numero, QStringList& avisos) {
                // In folder mode each entry gets its own name; for example, type "anual" and
                // number 42 gives CARPETA/anual-42.pdf.
                const QString destino =
                    pdf.isEmpty() ? QDir(carpeta).filePath(QStringLiteral("%1-%2.pdf").arg(p.tipo).arg(numero)) : pdf;
                // Cleared per entry, so the messages of one entry do not fail the next.
                mensajes->mensajes.clear();
                const report::Document documento = documentoDe(p, numero, provincia);
                // Checked before exporting, so an entry whose form complained leaves no PDF
                // behind.
                if (!mensajes->mensajes.isEmpty())
                    throw fallo(mensajes->mensajes.join(QLatin1Char('\n')));
                QString error;
                if (!report::exportPdf(documento, destino, &error))
                    throw fallo(error);
                // Notices and fields too long for their boxes do not fail the entry; they go back
                // as warnings after the file is written.
                for (const QString& aviso : documento.notices)
                    avisos << QStringLiteral("Aviso: ") + aviso;
                for (const QString& cortado : documento.cutFieldsDescribed())
                    avisos << QStringLiteral("Aviso: no cabe en su casilla y se imprime cortado: ") + cortado;
                return QDir::toNativeSeparators(destino);
            });
    } catch (const ErrorPrograma& e) {
        errores << e.descripcion << Qt::endl;
    } catch (const std::exception& e) {
        errores << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    // Reached only when setup threw before or while starting the entries; the message has already
    // been written to errores.
    return 1;
}

int MainImprimir(int argc, char** argv) {
    // Painting text needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vorn"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tesmora"));
    // The environment variable, when set, overrides the executable's folder as the place to look
    // for the database.
    QString carpeta = qEnvironmentVariable("VORN_CARPETA_APLICACION");
    if (carpeta.isEmpty())
        carpeta = QCoreApplication::applicationDirPath();
    QTextStream salida(stdout), errores(stderr);
    // The full argument list is passed, program name included, which EsOrdenImprimir and the
    // argument reader work from.
    return EjecutarImprimir(QCoreApplication::arguments(), carpeta, salida, errores);
}
