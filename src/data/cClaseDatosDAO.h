#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Valor.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

// Answer to the lock-conflict question "… ¿Reintentar?".
enum class RespuestaReintento { Si, No, Cancelar };

// What the data layer needs from the layers above it, wired by the application at start-up and
// by tests. The data layer links no window system, so it asks through these.
struct GanchosDatos {
    // Shows a message to the user (the program's message window).
    std::function<void(const QString&)> mensaje;
    // Yes/No/Cancel question titled "Sucesos".
    std::function<RespuestaReintento(const QString&)> preguntarReintento;
    // Whether the registration request form is loaded, and if so whether its notification
    // province list is empty.
    std::function<bool()> inscripcionCargada;
    std::function<bool()> inscripcionSinProvinciaNotif;
    // The one-second pause between lock retries (replaced in tests so none sleeps).
    std::function<void()> esperar;
    // The clock new identifiers are made from.
    std::function<QDateTime()> ahora;
};

// The generic gateway to single rows, lists and statements of the application database, with a
// field buffer per table and a retry loop for locks held by other users of the shared file.
class cClaseDatosDAO {
public:
    cClaseDatosDAO();

    void setConexion(std::shared_ptr<db::Connection> conexion);
    db::Connection& Conexion() const;
    std::shared_ptr<db::Connection> conexionCompartida() const { return conexion_; }

    const QString& Directorio() const { return directorio_; }
    void setDirectorio(const QString& d) { directorio_ = d; }

    // Field buffer; keys compare without regard to case. Reading a missing entry raises 9005.
    Valor campo(const QString& tabla, const QString& columna) const;
    void campo(const QString& tabla, const QString& columna, const Valor& valor);
    bool tieneCampo(const QString& tabla, const QString& columna) const;

    bool LeerFila(const QString& tabla, const QString& condicion);
    db::Recordset LeerLista(const QString& sql);
    bool Nuevo(const QString& tabla, bool transaccion);
    bool ActualizarRegistro(const QString& tabla, const QString& condicion, bool transaccion);
    bool Borrar(const QString& tabla, const QString& columnaClave, bool transaccion);
    bool Ejecutar(const QString& sql, bool transaccion);

    // A value as an SQL literal of the Jet dialect (numbers, #dates#, 'text', NULL, True/False).
    static QString fmtSQL(const Valor& v);

    // The next row identifier: the last nine digits of the seconds since 01/01/1999 followed by the
    // last three digits of the sequence, times 100.
    double NuevoId();

    // A transaction of the shared connection for a save that spans several tables. Beginning and
    // committing wait for a file another copy holds locked and retry, as every statement does,
    // asking the user when the lock lasts; one left unfinished rolls back when it goes out of scope.
    class Transaccion {
    public:
        explicit Transaccion(cClaseDatosDAO& datos);
        ~Transaccion();
        void commit();
        Transaccion(const Transaccion&) = delete;
        Transaccion& operator=(const Transaccion&) = delete;

    private:
        cClaseDatosDAO& datos_;
        bool abierta_ = false;
    };

    GanchosDatos& ganchos() { return ganchos_; }
    // Process-wide hooks every new instance starts from (set once by the application).
    static GanchosDatos& ganchosPorDefecto();

private:
    struct Columna {
        QString nombre;
        Valor valor;
    };
    // Keys compare without regard to case, without making lower-case copies.
    struct HashSinCaso {
        size_t operator()(const QString& s) const noexcept;
    };
    struct IgualSinCaso {
        bool operator()(const QString& a, const QString& b) const noexcept {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };
    template <typename V> using MapaSinCaso = std::unordered_map<QString, V, HashSinCaso, IgualSinCaso>;
    using Fila = MapaSinCaso<Columna>;

    // Column names of a table as the insert needs them, and the INSERT text per set of columns.
    struct FormaTabla {
        const std::vector<db::ColumnInfo>* columnas = nullptr;
        QString tablaCitada;
        std::vector<QString> claves, citadas;
        std::unordered_map<std::vector<bool>, std::string> inserciones;
    };
    const FormaTabla& forma(const QString& tabla);

    template <typename F> auto conReintento(F&& paso);
    template <typename F> auto enTransaccion(bool transaccion, const QString& origen, F&& cuerpo);
    const Fila* fila(const QString& tabla) const;

    std::shared_ptr<db::Connection> conexion_;
    QString directorio_;
    MapaSinCaso<Fila> buffer_;
    GanchosDatos ganchos_;
    long secuencia_ = 0;
    std::unordered_set<double> usados_;
    MapaSinCaso<FormaTabla> formas_;
    qint64 segundoUsados_ = -1;
    QDate fechaId_;
};

// The shared instance, created with the database.
inline std::unique_ptr<cClaseDatosDAO> gDatos;
