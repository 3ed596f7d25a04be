#include "reports/ImprimirLineaOrdenes.h"

#include "app/clave/DatosLineaOrdenes.h"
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

#include <limits>

namespace {

struct Peticion {
    QString tipo;
    int32_t numero = 0;
    QString pdf, baseDatos, delegacion, lugar;
    QDate fecha = QDate::currentDate();
    ClaveOrden clave;
};

struct ErrorArgumentos {
    QString mensaje;
};

Peticion leerArgumentos(const QStringList& args) {
    Peticion p;
    QStringList posicionales;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (const auto rechazo = RechazoClaveEnArgumento(a)) throw ErrorArgumentos{*rechazo};
        if (a == QLatin1String(kOpcionClaveStdin)) {
            p.clave.desdeEntrada = true;
            continue;
        }
        QString* destino = nullptr;
        QString fecha;
        for (const auto& [opcion, campo] : {std::pair{QStringLiteral("--pdf"), &p.pdf},
                                            std::pair{QStringLiteral("--base-datos"), &p.baseDatos},
                                            std::pair{QStringLiteral("--delegacion"), &p.delegacion},
                                            std::pair{QStringLiteral("--lugar"), &p.lugar},
                                            std::pair{QStringLiteral("--fecha"), &fecha}}) {
            if (a != opcion && !a.startsWith(opcion + QLatin1Char('=')))
                continue;
            if (a != opcion)
                *campo = a.mid(opcion.size() + 1);
            else if (i + 1 < args.size() && !args[i + 1].isEmpty())
                *campo = args[++i];
            else
                throw ErrorArgumentos{QStringLiteral("Falta el valor de la opción %1.").arg(opcion)};
            destino = campo;
            break;
        }
        if (destino == &fecha) {
            p.fecha = QDate::fromString(fecha, QStringLiteral("d/M/yyyy"));
            if (!p.fecha.isValid())
                throw ErrorArgumentos{QStringLiteral("La fecha «%1» no es válida (dd/mm/aaaa).").arg(fecha)};
        } else if (!destino) {
            if (a.startsWith(QLatin1String("--")))
                throw ErrorArgumentos{QStringLiteral("Opción desconocida: «%1».").arg(a)};
            posicionales << a;
        }
    }
    if (posicionales.size() != 2)
        throw ErrorArgumentos{QStringLiteral("Indique el tipo de formulario y el número de la entrada.")};
    static const QStringList kTipos = {QStringLiteral("solicitud"), QStringLiteral("declaracion"),
                                       QStringLiteral("comunicacion"), QStringLiteral("anual"),
                                       QStringLiteral("existencias"), QStringLiteral("produccion"),
                                       QStringLiteral("justificante")};
    p.tipo = posicionales[0].toLower();
    if (!kTipos.contains(p.tipo))
        throw ErrorArgumentos{QStringLiteral("Tipo de formulario desconocido: «%1». Debe ser solicitud, declaracion, "
                                             "comunicacion, anual, existencias, produccion o justificante.")
                                  .arg(posicionales[0])};
    bool ok = false;
    const qlonglong n = posicionales[1].toLongLong(&ok);
    if (!ok || n <= 0 || n > std::numeric_limits<int32_t>::max())
        throw ErrorArgumentos{QStringLiteral("El número de entrada «%1» no es válido.").arg(posicionales[1])};
    p.numero = static_cast<int32_t>(n);
    if (p.pdf.isEmpty())
        throw ErrorArgumentos{QStringLiteral("Falta el fichero PDF de destino (--pdf FICHERO).")};
    return p;
}

ErrorPrograma fallo(const QString& mensaje) {
    return ErrorPrograma(0, QStringLiteral("imprimir"), mensaje);
}

// What the forms would tell the user in a window is gathered here instead: the printing
// routines never ask questions, so any message is an error that stops the run.
class MensajesRecogidos : public ui::UserInteraction {
public:
    QStringList mensajes;

protected:
    void doMessage(const QString& text, const QString&, ui::Icon) override { mensajes << text; }
    ui::Answer doQuestion(const QString& text, const QString&, ui::Buttons buttons, ui::Icon,
                          std::optional<ui::Answer>) override {
        mensajes << text;
        return ui::dismissAnswer(buttons);
    }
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
    MensajesDeLaOrden() {
        auto propios = std::make_unique<MensajesRecogidos>();
        mensajes = propios.get();
        anterior_ = ui::setInteraction(std::move(propios));
    }
    ~MensajesDeLaOrden() { ui::setInteraction(std::move(anterior_)); }
    MensajesDeLaOrden(const MensajesDeLaOrden&) = delete;
    MensajesDeLaOrden& operator=(const MensajesDeLaOrden&) = delete;

    MensajesRecogidos* mensajes = nullptr;

private:
    std::unique_ptr<ui::UserInteraction> anterior_;
};

// The office as the office dialog lists it (the region's provinces), in its own spelling.
QString delegacion(const QString& pedida) {
    if (pedida.isEmpty())
        return {};
    QStringList nombres;
    for (db::Recordset r = gDataComun->ObtenerProvincia(0, {}, QStringLiteral("S")); !r.isEOF(); r.MoveNext()) {
        const QString nombre = impreso::Texto(r[QStringLiteral("Provincia")]);
        if (nombre.compare(pedida.trimmed(), Qt::CaseInsensitive) == 0)
            return nombre;
        nombres << nombre;
    }
    throw fallo(QStringLiteral("No hay ninguna delegación provincial «%1». Las delegaciones son: %2.")
                    .arg(pedida, nombres.join(QStringLiteral(", "))));
}

// The file of the given kind ("I" request, "D" declaration, "A" annual declaration), or the error
// that says it does not exist.
void comprobarExpediente(int32_t numero, const char* tipo, const QString& nombre) {
    db::Recordset r = gDatos->LeerLista(
        QStringLiteral("SELECT CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = %1 AND T_TIPO_DOCUMENTO = '%2'")
            .arg(numero)
            .arg(QLatin1String(tipo)));
    if (r.RecordCount() == 0)
        throw fallo(QStringLiteral("No existe %1 número %2.").arg(nombre).arg(numero));
}

template <typename Informe> void firmar(Informe& r, const Peticion& p, const QString& provincia) {
    r.dia = QString::number(p.fecha.day());
    r.mes = p.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    r.agno = QString::number(p.fecha.year());
    r.ciudad = p.lugar;
    r.provincia = provincia;
}

std::shared_ptr<report::Report> informe(const Peticion& p) {
    const QString provincia = delegacion(p.delegacion);
    if (p.tipo == QLatin1String("solicitud")) {
        comprobarExpediente(p.numero, "I", QStringLiteral("la solicitud"));
        auto r = std::make_shared<report755_1B>();
        r->ci_expediente = QString::number(p.numero);
        db::Recordset s = gDataDeclaracion->ObtenerSolicitud(p.numero);
        r->ci_registro = s.RecordCount() ? impreso::Numero(s[QStringLiteral("CI_REGISTRO")]) : 0;
        firmar(*r, p, provincia);
        return r;
    }
    if (p.tipo == QLatin1String("declaracion")) {
        comprobarExpediente(p.numero, "D", QStringLiteral("la declaración"));
        auto r = std::make_shared<report756>();
        r->ci_expediente = p.numero;
        firmar(*r, p, provincia);
        return r;
    }
    if (p.tipo == QLatin1String("anual")) {
        comprobarExpediente(p.numero, "A", QStringLiteral("la declaración anual"));
        auto r = std::make_shared<report757>();
        r->ci_expediente = p.numero;
        firmar(*r, p, provincia);
        return r;
    }
    if (gDataComunicaciones->ObtenerComunicacion(false, p.numero).RecordCount() == 0)
        throw fallo(QStringLiteral("No existe la comunicación número %1.").arg(p.numero));
    auto r = std::make_shared<report755_1A>();
    r->Id_Comunicacion = p.numero;
    firmar(*r, p, provincia);
    return r;
}

// The wine-sector forms print the place and date stored with their entry; production prints its
// three forms in one document.
report::Document documentoDe(const Peticion& p) {
    if (p.tipo == QLatin1String("existencias"))
        return DocumentoExistencias(p.numero);
    if (p.tipo == QLatin1String("produccion"))
        return DocumentoProduccion(p.numero);
    if (p.tipo == QLatin1String("justificante"))
        return DocumentoJustificante(p.numero);
    return informe(p)->run();
}

} // namespace

QString UsoImprimir() {
    return QStringLiteral("Uso: vorn imprimir TIPO NUMERO --pdf FICHERO [--base-datos CARPETA_BD]\n"
                          "                   [--delegacion PROVINCIA] [--lugar LUGAR] [--fecha dd/mm/aaaa]\n"
                          "                   [--clave-stdin]\n"
                          "\n"
                          "Guarda en un fichero PDF el impreso oficial de una entrada, sin abrir ninguna\n"
                          "ventana, e imprime la ruta del fichero.\n"
                          "\n"
                          "TIPO    solicitud, declaracion, comunicacion, anual, existencias, produccion o\n"
                          "        justificante.\n"
                          "NUMERO  Número de la entrada: expediente de la solicitud, de la declaración o de\n"
                          "        la declaración anual, número de la comunicación, de la declaración de\n"
                          "        existencias o de producción, o número interno del justificante.\n"
                          "        Los impresos del vino llevan el lugar y la fecha guardados.\n"
                          "\n"
                          "Opciones:\n"
                          "  --pdf FICHERO            Fichero PDF que se escribe.\n"
                          "  --base-datos CARPETA_BD  Carpeta de Vorn.mdb; si falta, la de la aplicación.\n"
                          "  --delegacion PROVINCIA   Delegación provincial que figura en el impreso.\n"
                          "  --lugar LUGAR            Lugar de la firma.\n"
                          "  --fecha dd/mm/aaaa       Fecha de la firma.\n") +
           AyudaOpcionesClave() + QStringLiteral("  -h, --help               Muestra esta ayuda y termina.\n");
}

bool EsOrdenImprimir(const QStringList& argumentos) {
    return argumentos.size() > 1 && argumentos[1] == QLatin1String("imprimir");
}

int EjecutarImprimir(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                     QTextStream& errores) {
    Peticion p;
    try {
        p = leerArgumentos(argumentos);
    } catch (const ErrorArgumentos& e) {
        errores << e.mensaje << Qt::endl << UsoImprimir() << Qt::flush;
        return 2;
    }
    try {
        const QString pdf = QFileInfo(p.pdf).absoluteFilePath();
        if (!QFileInfo(QFileInfo(pdf).absolutePath()).isDir())
            throw fallo(QStringLiteral("La carpeta del fichero «%1» no existe.").arg(QDir::toNativeSeparators(pdf)));
        MensajesDeLaOrden recogidos;
        MensajesRecogidos* mensajes = recogidos.mensajes;
        DatosLineaOrdenes datos(p.baseDatos.isEmpty() ? carpetaAplicacion : p.baseDatos, p.clave);
        const report::Document documento = documentoDe(p);
        if (!mensajes->mensajes.isEmpty())
            throw fallo(mensajes->mensajes.join(QLatin1Char('\n')));
        QString error;
        if (!report::exportPdf(documento, pdf, &error))
            throw fallo(error);
        for (const QString& aviso : documento.notices)
            errores << QStringLiteral("Aviso: ") << aviso << Qt::endl;
        for (const QString& cortado : documento.cutFieldsDescribed())
            errores << QStringLiteral("Aviso: no cabe en su casilla y se imprime cortado: ") << cortado << Qt::endl;
        salida << QDir::toNativeSeparators(pdf) << Qt::endl;
        return 0;
    } catch (const ErrorPrograma& e) {
        errores << e.descripcion << Qt::endl;
    } catch (const std::exception& e) {
        errores << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    return 1;
}

int MainImprimir(int argc, char** argv) {
    // Painting text needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vorn"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tesmora"));
    QString carpeta = qEnvironmentVariable("VORN_CARPETA_APLICACION");
    if (carpeta.isEmpty())
        carpeta = QCoreApplication::applicationDirPath();
    QTextStream salida(stdout), errores(stderr);
    return EjecutarImprimir(QCoreApplication::arguments(), carpeta, salida, errores);
}
