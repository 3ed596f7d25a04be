#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class frmTrabajando;

// Brings the working database "VORN.MDB" of the application folder up to the installed design
// ("VORN_NEW.MDB") when the marker "VERSION.TXT" says an upgrade is pending, carrying the user's
// data over when the user wishes. The working database is only ever replaced whole.
class cMigracion {
public:
    explicit cMigracion(QString directorioAplicacion);
    ~cMigracion();

    // True when start-up may go on; false when it must end (the user has been told why).
    bool EjecutarMigracion();
    // Whether the upgrade marker asks for an upgrade (or is missing): the working file may then
    // be replaced, so nothing may keep it open meanwhile.
    bool ActualizacionPendiente() const;

    const QString& tablaEnCarga() const { return tablaEnCarga_; }

    // Version text of a database: "3.5", "v3.5", "4" → major and minor numbers, and the number
    // they compare by (3.4 → 34, 3.10 → 310).
    struct Version {
        int mayor = 0;
        int menor = 0;
        int comparacion() const;
    };
    static Version LeerVersion(const QString& texto);

    // Observers for tests and the progress window.
    std::function<void(int)> alAvanzar;

private:
    QString ruta(const QString& nombre) const;
    void copiarFichero(const QString& origen, const QString& destino) const;
    void reemplazarBaseDatos(const QString& nueva) const;
    void tomarClaveUsuario(const QString& copia) const;
    void vaciarMarca() const;
    void avanzar(int valor);
    void copiarDatos();
    void copiarTabla(db::Connection& cx, const QString& tabla, const QString& transformada = {});

    QString dir_;
    QString tablaEnCarga_;
    QString errorPreparado_;
    Version vieja_, nueva_;
    std::unique_ptr<frmTrabajando> progreso_;
};
