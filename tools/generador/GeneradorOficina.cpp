/*
 * Fills a copy of the installation database with generated office data and can later alter a
 * generated file in place. GenerarOficina copies the installation file to a temporary path and
 * opens it. Inside one transaction, Generador reads the master tables through LeerMaestros and
 * writes rows in a fixed order: owners, wineries, receipts, production and stock declarations,
 * then register requests, annual declarations and communications. The finished file is then
 * renamed over the destination. Every row goes through Insercion, an INSERT with bound values, and
 * a fixed seed makes equal sizes give equal rows. OficinaEnCache regenerates only when the
 * signature file beside the database no longer matches, and AplicarVariante rewrites one third of
 * the rows of each non-master table with nulls, dangling codes or edge values.
 */
#include "GeneradorOficina.h"

#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorPrograma.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Bump whenever the rows written change, so cached files are made again.
constexpr int kVersionGenerador = 5;

// Deterministic pseudo-random numbers: the same sizes always give the same file.
class Azar {
public:
    // Multiplies the seed by a fixed constant and adds one, so seed 0 starts from state 1. A zero
    // state would make every later xorshift step return zero.
    explicit Azar(uint64_t semilla) : s_(semilla * 0x9E3779B97F4A7C15ULL + 1) {}
    // Xorshift steps of 13, 7 and 17 on the 64-bit state. The result is bits 11 to 42 of the new
    // state: shifted right by 11, then cut to the low 32 bits. Each call advances the shared
    // state, so the order of calls across the whole generator decides every value written.
    uint32_t siguiente() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<uint32_t>(s_ >> 11);
    }
    // Both ends are included. entre(1, 12) takes the draw modulo 12 and adds 1, so it gives 1 to
    // 12. Callers must pass b not below a.
    int entre(int a, int b) { return a + static_cast<int>(siguiente() % static_cast<uint32_t>(b - a + 1)); }
    // Works in steps of 10 to the power decimales. decimal(1, 900, 2) uses f = 100, takes the draw
    // modulo 89 901 and divides by 100, giving 1.00 to 900.00 in hundredths. With decimales = 0 it
    // gives whole numbers.
    double decimal(double a, double b, int decimales = 2) {
        double f = 1;
        for (int i = 0; i < decimales; ++i) f *= 10;
        return (a * f + static_cast<double>(siguiente() % static_cast<uint32_t>((b - a) * f + 1))) / f;
    }
    // Picks an element by the draw modulo the size, so the vector must not be empty. Callers pass
    // either the fixed lists below or master lists that LeerMaestros or the campaign filter keep
    // non-empty.
    template <typename T> const T& de(const std::vector<T>& v) { return v[siguiente() % v.size()]; }

private:
    // One Azar lives in Generador, so every step draws from this single stream in call order.
    uint64_t s_;
};

// These word lists contain accented letters, ñ and apostrophes, and those characters reach the
// names, streets, brands and places written to the database.
const std::vector<QString> kNombres = {
    QStringLiteral("José María"), QStringLiteral("Begoña"),   QStringLiteral("Íñigo"),    QStringLiteral("Ángela"),
    QStringLiteral("Raúl"),       QStringLiteral("Nuria"),    QStringLiteral("Joaquín"),  QStringLiteral("Inés"),
    QStringLiteral("Martín"),     QStringLiteral("Lucía"),    QStringLiteral("Sebastián"), QStringLiteral("Mónica")};
const std::vector<QString> kApellidos = {
    QStringLiteral("Peñalver"),  QStringLiteral("Ibáñez"),  QStringLiteral("O'Donnell"), QStringLiteral("Muñoz"),
    QStringLiteral("Gutiérrez"), QStringLiteral("Núñez"),   QStringLiteral("D'Ocón"),    QStringLiteral("Sáenz"),
    QStringLiteral("Castaño"),   QStringLiteral("Rodríguez"), QStringLiteral("Cañete"),  QStringLiteral("Álvarez")};
// Each entry has a %1 that Empresa fills with a surname.
const std::vector<QString> kEmpresas = {
    QStringLiteral("Conservas %1"),          QStringLiteral("Bodegas %1"),  QStringLiteral("Quesería %1"),
    QStringLiteral("Almazara de la Viña %1"), QStringLiteral("Embutidos %1"), QStringLiteral("Cooperativa Nuestra Señora %1"),
    QStringLiteral("Panificadora %1"),        QStringLiteral("Destilerías %1")};
const std::vector<QString> kSufijos = {QStringLiteral("S.L."), QStringLiteral("S.A."), QStringLiteral("S. Coop."),
                                       QStringLiteral("e Hijos, S.L.")};
const std::vector<QString> kCalles = {
    QStringLiteral("Real"),          QStringLiteral("de la Peña"), QStringLiteral("Antonio Machado"),
    QStringLiteral("de l'Olivar"),   QStringLiteral("Mayor"),      QStringLiteral("Nuestra Señora del Águila"),
    QStringLiteral("de los Viñedos"), QStringLiteral("San Ginés"),  QStringLiteral("Ramón y Cajal")};
const std::vector<QString> kTiposVia = {QStringLiteral("CL"), QStringLiteral("AV"), QStringLiteral("PZ"),
                                        QStringLiteral("CR"), QStringLiteral("PG"), QStringLiteral("CM")};
const std::vector<QString> kCargos = {QStringLiteral("Gerente"), QStringLiteral("Administrador único"),
                                      QStringLiteral("Apoderada"), QStringLiteral("Presidente")};
const std::vector<QString> kMarcas = {QStringLiteral("Viña Añeja"), QStringLiteral("Señorío de l'Ermita"),
                                      QStringLiteral("Castañar"), QStringLiteral("Peñón Dorado")};
const std::vector<QString> kMaquinas = {QStringLiteral("Prensa neumática"), QStringLiteral("Despalilladora"),
                                        QStringLiteral("Embotelladora automática"), QStringLiteral("Cámara frigorífica"),
                                        QStringLiteral("Caldera de vapor")};

// Writes eight zero-padded digits, then the letter of kLetras at n mod 23. For example,
// Nif(30000001): 30000001 mod 23 is 20, which gives C, so the result is "30000001C". The callers
// use separate millions (30, 40, 50, 60, 70 and 80) for owners, industries, request
// representatives, authors, annual representatives and communication representatives. These ranges
// stay apart while each count is under ten million.
QString Nif(int n) {
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + QLatin1Char(kLetras[n % 23]);
}

// A first name and two surnames from three draws; the two surnames may be the same.
QString Persona(Azar& a) {
    return a.de(kNombres) + QLatin1Char(' ') + a.de(kApellidos) + QLatin1Char(' ') + a.de(kApellidos);
}

// Template, surname and suffix, giving names such as "Bodegas Muñoz S.L.".
QString Empresa(Azar& a) { return a.de(kEmpresas).arg(a.de(kApellidos)) + QLatin1Char(' ') + a.de(kSufijos); }

// The date at midnight as text: 7 March 2023 becomes "2023-03-07 00:00:00".
QString Fecha(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

// One row of the municipality master: province and municipality codes, postal code and name.
struct Municipio {
    int provincia, municipio, postal;
    QString nombre;
};

// Master data the entries point to, read from the copied installation database.
struct Maestros {
    // Only municipalities of provinces flagged in the province master.
    std::vector<Municipio> municipios;
    std::vector<QString> actividades, documentos;
    // campanas holds only the campaigns that have both Anexo 3A and 3B product types, in ascending
    // order.
    std::vector<int> materias, camaras, sectores, codProd, campanas;
    // Product types per campaign, taken from the flag columns of the product master.
    std::map<int, std::vector<int>> cuadroE, productos3A, productos3B; // by campaign
    struct Concepto {
        int tipo;
        QString padre;
        bool editable;
    };
    std::map<int, std::vector<Concepto>> existencias; // by campaign, in NU_ORDEN order
    std::vector<QString> naturalezas;
    std::map<int, std::vector<std::pair<int, int>>> subproductos; // packed product -> (product, sub)
    // Product and subproduct pairs that Envases picks from for packed products.
    std::vector<std::pair<int, int>> envases;
};

// Runs the query and calls f on each row until the end of the recordset. The recordset lives only
// for the loop.
template <typename F> void Cada(db::Connection& cx, const std::string& sql, F f) {
    for (db::Recordset r = cx.queryNative(sql); !r.isEOF(); r.MoveNext()) f(r);
}

// Every query has an ORDER BY, so the same installation file always gives the same lists, and
// therefore the same picks. Lists that some step indexes without checking are tested at the end.
// documentos and cuadroE may stay empty, because their callers loop over them.
Maestros LeerMaestros(db::Connection& cx) {
    Maestros m;
    Cada(cx,
         "SELECT M.C_PROVINCIA, M.C_MUNICIPIO, M.C_POSTAL, M.D_MUNICIPIO FROM LOVA_MUNICIPIOS M INNER JOIN "
         "LOVA_PROVINCIAS P ON P.C_PROVINCIA = M.C_PROVINCIA WHERE P.L_PERT_VALDORIEN = 'S' ORDER BY 1, 2",
         [&](db::Recordset& r) {
             m.municipios.push_back({r.value(0).toInt32(), r.value(1).toInt32(), r.value(2).toInt32(), r.value(3).str()});
         });
    Cada(cx, "SELECT C_ACTIVIDAD FROM LOVA_ACTIVIDADES ORDER BY 1",
         [&](db::Recordset& r) { m.actividades.push_back(r.value(0).str()); });
    // Only documents of request type 12 with an order above zero, in that order.
    Cada(cx, "SELECT C_DOCUMENTO FROM LOVA_DOCUMENTOS_TIPO_SOLICITUD WHERE C_TIPO_SOLICITUD = 12 AND N_ORDEN > 0 "
             "ORDER BY N_ORDEN",
         [&](db::Recordset& r) { m.documentos.push_back(r.value(0).str()); });
    Cada(cx, "SELECT C_MATERIA FROM VORN_MATERIAS ORDER BY 1", [&](db::Recordset& r) { m.materias.push_back(r.value(0).toInt32()); });
    Cada(cx, "SELECT C_CAMARA FROM VORN_TIPOS_CAMARA ORDER BY 1", [&](db::Recordset& r) { m.camaras.push_back(r.value(0).toInt32()); });
    Cada(cx, "SELECT C_SECTOR FROM LOVA_SECTORES ORDER BY 1", [&](db::Recordset& r) { m.sectores.push_back(r.value(0).toInt32()); });
    Cada(cx, "SELECT ID_CODPROD FROM VORNP_DENOMCOM_PROD ORDER BY 1", [&](db::Recordset& r) { m.codProd.push_back(r.value(0).toInt32()); });
    Cada(cx, "SELECT ID_TIPOJURIDICO FROM VORNP_NATU_JURIDICA ORDER BY 1",
         [&](db::Recordset& r) { m.naturalezas.push_back(r.value(0).str()); });
    Cada(cx, "SELECT ID_TIPO_PRODUCTO, NU_CAMP, LG_3A, LG_3B, LG_3_CUADROE FROM VORNP_DECL_PROD_PRODUCTOS ORDER BY 1",
         [&](db::Recordset& r) {
             // One product row can join several lists: each flag column above zero adds its type
             // to the list of its campaign.
             const int tipo = r.value(0).toInt32(), camp = r.value(1).toInt32();
             if (r.value(2).toInt32() > 0) m.productos3A[camp].push_back(tipo);
             if (r.value(3).toInt32() > 0) m.productos3B[camp].push_back(tipo);
             if (r.value(4).toInt32() > 0) m.cuadroE[camp].push_back(tipo);
         });
    // A campaign is kept only when both its 3A and 3B lists are non-empty. Produccion indexes the
    // 3A list by modulo and draws from the 3B list, so both rely on this. Using operator[] on
    // productos3B adds an empty entry for campaigns that appear only in 3A.
    for (const auto& [camp, tipos] : m.productos3A)
        if (!tipos.empty() && !m.productos3B[camp].empty()) m.campanas.push_back(camp);
    Cada(cx, "SELECT ID_TIPO_PRODUCTO, NU_CAMP, LG_EDITABLE, NU_CONCEPTO_PADRE FROM VORNP_DECL_EXIST_PRODUCTOS "
             "ORDER BY NU_CAMP, NU_ORDEN",
         [&](db::Recordset& r) {
             // A null or empty parent becomes an empty QString, which Existencias reads as "no
             // parent".
             m.existencias[r.value(1).toInt32()].push_back(
                 {r.value(0).toInt32(), r.value(3).isNullOrEmpty() ? QString() : r.value(3).str(), r.value(2).toBool()});
         });
    Cada(cx, "SELECT ID_PRODUCTO, ID_SUBPRODUCTO FROM VORND_SUBPRODUCTOS_ENV ORDER BY 1, 2",
         [&](db::Recordset& r) { m.envases.emplace_back(r.value(0).toInt32(), r.value(1).toInt32()); });
    // Throws before any row is written when a list the generator indexes is empty, because picks
    // and modulo steps need at least one element.
    if (m.municipios.empty() || m.actividades.empty() || m.materias.empty() || m.camaras.empty() ||
        m.campanas.empty() || m.codProd.empty() || m.sectores.empty() || m.envases.empty() || m.existencias.empty() ||
        m.naturalezas.empty())
        throw std::runtime_error("La base de datos de instalación no tiene los datos maestros necesarios para "
                                 "generar la oficina.");
    return m;
}

// One INSERT of fixed text per table, run with bound values only.
class Insercion {
public:
    // For table T and columns {"A", "B"} this builds "INSERT INTO T (A, B) VALUES (?, ?)". Table
    // and column names come only from literals in this file; row values reach the database only
    // through the placeholders.
    Insercion(db::Connection& cx, const char* tabla, std::initializer_list<const char*> columnas) : cx_(cx) {
        std::string cols, marcas;
        for (const char* c : columnas) {
            if (!cols.empty()) {
                cols += ", ";
                marcas += ", ";
            }
            cols += c;
            marcas += '?';
        }
        n_ = columnas.size();
        sql_ = std::string("INSERT INTO ") + tabla + " (" + cols + ") VALUES (" + marcas + ")";
    }
    // Only the number of values is checked: a value in the wrong position still goes into the
    // wrong column without error. A wrong count throws logic_error naming the statement.
    void operator()(const std::vector<Valor>& valores) {
        if (valores.size() != n_) throw std::logic_error("column count mismatch in " + sql_);
        cx_.executeNative(sql_, valores);
    }

private:
    // Held by reference, so an Insercion must not outlive the connection it was built with.
    db::Connection& cx_;
    std::string sql_;
    size_t n_ = 0;
};

const char* const kCalle[] = {"TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT",
                              "TX_BLOQ", "TX_PORT",  "TX_ESCA",  "TX_PLAN",   "TX_PUER"};

// The ten street values of an address: type, street, number and a few optional parts.
std::vector<Valor> Calle(Azar& a) {
    // One address in three gets a floor and a door.
    const bool piso = a.entre(0, 2) == 0;
    // The ten values follow the order of the ten TX_ street columns in every column list. The
    // number is text from 1 to 180, "bis" appears in about one case in six, and kilometre, block,
    // portal and staircase stay empty.
    return {Valor(a.de(kTiposVia)), Valor(a.de(kCalles)), Valor(QString::number(a.entre(1, 180))),
            Valor(a.entre(0, 5) == 0 ? QStringLiteral("bis") : QString()), Valor(QString()), Valor(QString()),
            Valor(QString()), Valor(QString()), Valor(piso ? QString::number(a.entre(1, 6)) : QString()),
            Valor(piso ? QStringLiteral("%1ª").arg(a.entre(1, 4)) : QString())};
}

// Appends `extra` to `v`.
void Mas(std::vector<Valor>& v, const std::vector<Valor>& extra) { v.insert(v.end(), extra.begin(), extra.end()); }

// Keeps the random stream, the master lists and the maps that tie later tables to earlier ones.
// Each private step inserts one group of tables.
class Generador {
public:
    // A fixed seed means the same sizes and master data give the same rows. The master lists are
    // read here, so construction already queries the copied database.
    Generador(db::Connection& cx, const TamanoOficina& t) : cx_(cx), t_(t), a_(20240101), m_(LeerMaestros(cx)) {}

    // The order is required. Propietarios fills productores_, proveedores_, nombres_ and
    // provincia_, which Justificantes, Produccion and Existencias read. Justificantes fills
    // libres_ before Produccion uses it. Solicitudes takes expedientes 1 to twice solicitudes, and
    // Anuales numbers from there. Reordering the steps also changes the draws, and so every value.
    void Todo() {
        Propietarios();
        Bodegas();
        Justificantes();
        Produccion();
        Existencias();
        Solicitudes();
        Anuales();
        Comunicaciones();
    }

private:
    // The row identifier the generic table access would give: seconds since 1999 and a counter.
    Valor Id() {
        // One counter serves all tables, so the ids are unique and rise in call order. id_ 0 gives
        // 78 891 840 000 000; id_ 1001 gives s = 788 918 401 and 78 891 840 100 100.
        const double s = 788918400.0 + static_cast<double>(id_ / 1000);
        return Valor((s * 1000.0 + static_cast<double>(id_++ % 1000)) * 100.0);
    }
    // Returns a reference into m_.municipios. The reference stays valid because the list never
    // changes after construction.
    const Municipio& Lugar() { return a_.de(m_.municipios); }
    // A nine-digit number: 9 followed by eight digits.
    QString Telefono() { return QStringLiteral("9%1").arg(a_.entre(10000000, 99999999)); }
    QString Correo(const QString& base) {
        QString s;
        for (QChar c : base.normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber() && c.unicode() < 128) s += c.toLower();
        return s.left(20) + QStringLiteral("@correo.es");
    }
    // The day is capped at 28, so any month, February included, gives a valid date.
    QDate Dia(int anio) { return QDate(anio, a_.entre(1, 12), a_.entre(1, 28)); }

    // --- Wine sector ---------------------------------------------------------------------------

    void Propietarios() {
        // Insercion checks only the count, so the values below must follow this column order
        // exactly.
        Insercion ins(cx_, "VORND_DECL_EXIST_PROPIETARIOS",
                      {"TX_CIFNIF", "TX_NOMBRE_RS", "TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ",
                       "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER", "CD_PROVINCIA", "CD_MUNICIPIO", "NU_POSTAL",
                       "TX_TELEFONO", "ID_TIPOJURIDICO", "LG_PRODUCTOR", "LG_ALMACENISTA", "LG_PROVEEDOR"});
        for (int i = 1; i <= t_.propietarios; ++i) {
            // Every third owner supplies grapes, the others produce (a few also store).
            const bool proveedor = i % 3 == 0;
            const QString nif = Nif(30000000 + i);
            (proveedor ? proveedores_ : productores_).push_back(nif);
            const Municipio& l = Lugar();
            // Odd i gives a company name, even i a person's name.
            const QString nombre = i % 2 ? Empresa(a_) : Persona(a_);
            // nombres_ and provincia_ let Justificantes and Produccion find a supplier's name and
            // province from its NIF alone.
            nombres_[nif] = nombre;
            std::vector<Valor> v = {Valor(nif), Valor(nombre)};
            Mas(v, Calle(a_));
            Mas(v, {Valor(l.provincia), Valor(l.municipio), Valor(l.postal), Valor(Telefono()),
                    Valor(a_.de(m_.naturalezas)), Valor(!proveedor), Valor(!proveedor && i % 5 == 0), Valor(proveedor)});
            provincia_[nif] = l.provincia;
            ins(v);
        }
        // With no owners, a NIF that has no owner row, name or province keeps productores_
        // non-empty for the modulo indexing that follows. With one or two owners none is a
        // supplier, so the producers stand in as suppliers.
        if (productores_.empty()) productores_.push_back(Nif(30000000));
        if (proveedores_.empty()) proveedores_ = productores_;
    }

    void Bodegas() {
        Insercion ins(cx_, "VORND_DECL_EXIST_BODEGAS",
                      {"ID_NIDPB", "CD_PROVINCIA", "CD_NUMERO_KEV", "TX_NOMBRE_RS", "TX_ROTULO", "TX_TVIA", "TX_NVIAC",
                       "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER",
                       "CD_MUNICIPIO", "NU_POSTAL", "TX_TELEFONO", "LG_BODEGA", "NU_INDUSTRIAS"});
        for (int i = 1; i <= t_.bodegas; ++i) {
            const Municipio& l = Lugar();
            // ID_NIDPB is i and the KEV number is 1000 + i. Produccion and Existencias refer to
            // wineries 1 to bodegas by these ids.
            std::vector<Valor> v = {Valor(i), Valor(l.provincia), Valor(1000 + i),
                                    Valor(QStringLiteral("Bodegas %1 de %2").arg(a_.de(kApellidos), l.nombre)),
                                    Valor(QStringLiteral("Viña %1").arg(a_.de(kApellidos)))};
            Mas(v, Calle(a_));
            Mas(v, {Valor(l.municipio), Valor(l.postal), Valor(Telefono()), Valor(true), Valor(a_.entre(1, 3))});
            ins(v);
        }
    }

    void Justificantes() {
        Insercion ins(cx_, "VORND_DECL_PROD_3B",
                      {"ID_SECREFERENCIA", "NU_CAMP", "NU_REFERENCIA", "TX_CIFNIF", "ID_CODPROD", "NU_CANTIDAD",
                       "CD_PROVINCIA", "ID_TIPO_PRODUCTO", "NU_RENDIMIENTO", "FH_FIRMA", "TX_LUGAR", "NU_DOCUMENTO"});
        for (int i = 1; i <= t_.justificantes; ++i) {
            // Campaign and supplier go round by i. Produccion later finds receipt i's supplier
            // again as proveedores_[i % size] rather than storing it.
            const int camp = m_.campanas[static_cast<size_t>(i) % m_.campanas.size()];
            const QString& nif = proveedores_[static_cast<size_t>(i) % proveedores_.size()];
            const Municipio& l = Lugar();
            // The quantity is text with a comma decimal: 123.4 becomes "123.40" and then "123,40".
            // NU_REFERENCIA is 100000 + i and NU_DOCUMENTO is i.
            ins({Valor(i), Valor(camp), Valor(100000 + i), Valor(nif), Valor(a_.de(m_.codProd)),
                 Valor(QString::number(a_.decimal(1, 900, 2), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))),
                 Valor(provincia_[nif]), Valor(a_.de(m_.productos3B[camp])), Valor(a_.decimal(50, 95, 1)),
                 Valor(Fecha(Dia(camp))), Valor(l.nombre), Valor(i)});
            // Receipt ids per campaign, in ascending order. Each can back one production line.
            libres_[camp].push_back(i);
        }
    }

    void Produccion() {
        Insercion cab(cx_, "VORND_DECL_PRODUCCION",
                      {"ID_SECPRODUCCION", "ID_NIDPB", "TX_CIFNIF", "NU_CAMP", "FH_FIRMA", "TX_LUGAR", "TX_DENOMORIGEN",
                       "TX_REGISTRO"});
        Insercion cuadroE(cx_, "VORNR_DECL_PROD_PRODUCTOS",
                          {"ROWID", "ID_SECPRODUCCION", "ID_TIPO_PRODUCTO", "NU_MHLTINTO", "NU_MHLROSADO", "NU_MHLBLANCO",
                           "NU_VHLTINTO", "NU_VHLROSADO", "NU_VHLBLANCO"});
        Insercion maestro(cx_, "VORND_DECL_PROD_3A", {"ROWID", "ID_SECPRODUCCION", "ID_TIPO_PRODUCTO"});
        Insercion linea(cx_, "VORND_DECL_PROD_3A_DETALLE",
                        {"ROWID", "ID_SECPRODUCCION", "ID_TIPO_PRODUCTO", "NU_SECUENCIAL", "ID_CODPROD", "NU_HLTINTO",
                         "NU_HLROSADO", "NU_HLBLANCO", "NU_RENDIMIENTO", "NU_SUPERFICIE", "ID_TIPO_PRODUCTO_B",
                         "TX_PROVEEDOR", "TX_CIFNIF", "ID_SECREFERENCIA", "CD_PROVINCIA"});
        // The winery is chosen as d modulo bodegas, so production without wineries would divide by
        // zero.
        if (t_.bodegas <= 0 && t_.produccion > 0)
            throw std::runtime_error("No se pueden generar declaraciones de producción sin bodegas.");
        // These counters run across all declarations, so ROWID stays unique in each detail table.
        int filaE = 0, fila3A = 0, filaLinea = 0;
        std::map<int, size_t> usados; // next free receipt by campaign
        for (int d = 1; d <= t_.produccion; ++d) {
            // One declaration per winery, producer and campaign, as the form allows.
            const int bodega = (d - 1) % t_.bodegas + 1;
            const int vuelta = (d - 1) / t_.bodegas;
            const QString& nif = productores_[static_cast<size_t>(vuelta) % productores_.size()];
            const int camp = m_.campanas[static_cast<size_t>(d - 1) % m_.campanas.size()];
            const Municipio& l = Lugar();
            cab({Valor(d), Valor(bodega), Valor(nif), Valor(camp), Valor(Fecha(Dia(camp))), Valor(l.nombre),
                 Valor(QStringLiteral("D.O. Campiña de %1").arg(l.nombre)), Valor(QStringLiteral("RE-%1").arg(d))});
            // The Cuadro E list of a campaign may be empty; the declaration then gets no such
            // rows.
            for (int tipo : m_.cuadroE[camp])
                cuadroE({Valor(++filaE), Valor(d), Valor(tipo), Valor(a_.decimal(0, 500)), Valor(a_.decimal(0, 100)),
                         Valor(a_.decimal(0, 300)), Valor(a_.decimal(0, 500)), Valor(a_.decimal(0, 100)),
                         Valor(a_.decimal(0, 300))});
            const std::vector<int>& tipos = m_.productos3A[camp];
            for (int tipo : tipos) maestro({Valor(++fila3A), Valor(d), Valor(tipo)});
            // Lines spread evenly over the declarations.
            const int lineas = t_.lineas3A / t_.produccion + (d <= t_.lineas3A % t_.produccion ? 1 : 0);
            for (int k = 0; k < lineas; ++k) {
                ++filaLinea;
                // Every tenth line is backed by a free receipt of the campaign.
                std::vector<int>& libres = libres_[camp];
                size_t& siguiente = usados[camp];
                // filaLinea counts across declarations, so every tenth line of the whole run
                // qualifies. usados moves past each receipt once it is used, and once a campaign's
                // receipts run out its lines get none.
                const bool conRecibo = filaLinea % 10 == 0 && siguiente < libres.size();
                const int recibo = conRecibo ? libres[siguiente++] : 0;
                // The supplier found from the receipt id is the NIF Justificantes wrote on that
                // receipt. Without a receipt, the declarant is its own supplier, labelled
                // "DECLARANTE", and ID_SECREFERENCIA is null.
                const QString prov = conRecibo ? proveedores_[static_cast<size_t>(recibo) % proveedores_.size()] : nif;
                const double tinto = a_.decimal(0, 80), blanco = a_.decimal(0, 60);
                // The product type cycles through the campaign's 3A types, which the campaign
                // filter keeps non-empty. NU_SECUENCIAL repeats the ROWID, rosé is always zero,
                // and the province is written as text.
                linea({Valor(filaLinea), Valor(d), Valor(tipos[static_cast<size_t>(k) % tipos.size()]),
                       Valor(filaLinea), Valor(a_.de(m_.codProd)), Valor(tinto), Valor(0.0), Valor(blanco),
                       Valor(a_.decimal(50, 95, 1)), Valor(a_.decimal(0.1, 12, 2)), Valor(a_.de(m_.productos3B[camp])),
                       Valor(conRecibo ? nombres_[prov] : QStringLiteral("DECLARANTE")), Valor(prov),
                       conRecibo ? Valor(recibo) : Valor::nulo(), Valor(QString::number(provincia_[prov]))});
            }
        }
    }

    void Existencias() {
        Insercion cab(cx_, "VORND_DECL_EXISTENCIAS",
                      {"ID_SECEXISTENCIAS", "ID_NIDPB", "TX_CIFNIF", "NU_CAMP", "FH_FIRMA", "TX_LUGAR"});
        Insercion fila(cx_, "VORNR_DECL_EXIST_PRODUCTOS",
                       {"ID_PRODS", "ID_SECEXISTENCIAS", "ID_TIPO_PRODUCTO", "NU_HLTINTO", "NU_HLROSADO", "NU_HLBLANCO",
                        "TX_OBSERVACIONES"});
        int id = 0;
        for (int e = 1; e <= t_.bodegas; ++e) {
            // The highest campaign key of the stock concepts, the same for every winery.
            // LeerMaestros guarantees the map is not empty.
            const int camp = m_.existencias.rbegin()->first;
            const QString& nif = productores_[static_cast<size_t>(e - 1) % productores_.size()];
            // One stock declaration per winery. ID_SECEXISTENCIAS and ID_NIDPB are both e, and it
            // is signed on 31 July of the campaign year.
            cab({Valor(e), Valor(e), Valor(nif), Valor(camp), Valor(Fecha(QDate(camp, 7, 31))), Valor(Lugar().nombre)});
            // Totals are the sums of their concepts, as the form computes them.
            std::map<QString, std::array<double, 3>> sumas;
            std::vector<std::pair<int, std::array<double, 3>>> filas;
            for (const auto& c : m_.existencias[camp]) {
                std::array<double, 3> v{};
                // An editable concept gets random volumes. A non-editable one takes what earlier
                // concepts added under its own type, so only children placed before it in NU_ORDEN
                // count. For example, children 11 and 12 with parent "10" and red 5.00 and 7.00
                // give total 10 red 12.00. That total then passes 12.00 on to its own parent, if
                // it has one.
                if (c.editable)
                    v = {a_.decimal(0, 400), a_.decimal(0, 50), a_.decimal(0, 300)};
                else
                    v = sumas[QString::number(c.tipo)];
                if (!c.padre.isEmpty())
                    for (int k = 0; k < 3; ++k) sumas[c.padre][static_cast<size_t>(k)] += v[static_cast<size_t>(k)];
                filas.emplace_back(c.tipo, v);
            }
            // Rows are written only after all sums are known. Types that are multiples of 7 get a
            // remark.
            for (const auto& [tipo, v] : filas)
                fila({Valor(++id), Valor(e), Valor(tipo), Valor(v[0]), Valor(v[1]), Valor(v[2]),
                      Valor(tipo % 7 == 0 ? QStringLiteral("Depósito nº %1, añada anterior").arg(e) : QString())});
        }
    }

    // --- Register -------------------------------------------------------------------------------

    struct Industria {
        QString nombre, nif, rotulo;
        Municipio lugar;
        std::vector<Valor> calle;
        // tamano ranges from 1 to 4; 4 writes C_TIPO_INDUSTRIA 2 and the rest write 1.
        int sector = 0, tamano = 1;
        // A registroEnv of zero is written as null.
        int provKev = 0, numKev = 0, registroEnv = 0;
    };

    // NIF, KEV number and sector come from n alone, while name, place, street and size come from
    // the stream. So Anuales and Comunicaciones, which reuse n, share NIF and sector with the
    // request's industry but not its name or address.
    Industria NuevaIndustria(int n) {
        Industria i;
        i.nombre = Empresa(a_);
        i.nif = Nif(40000000 + n);
        // The first two space-separated words: "Bodegas Muñoz S.L." gives "Bodegas Muñoz".
        i.rotulo = i.nombre.section(QLatin1Char(' '), 0, 1);
        i.lugar = Lugar();
        i.calle = Calle(a_);
        // Sectors go round by n over the sector master.
        i.sector = m_.sectores[static_cast<size_t>(n) % m_.sectores.size()];
        i.tamano = a_.entre(1, 4);
        i.provKev = i.lugar.provincia;
        i.numKev = n;
        // Only sector code 10 gets a number, n mod 10000; for example, n = 12345 gives 2345.
        i.registroEnv = i.sector == 10 ? n % 10000 : 0;
        return i;
    }

    // Solicitudes and Anuales each build their own from here. Each holds the same SQL and the same
    // connection.
    Insercion Industrias() {
        return Insercion(
            cx_, "VORN_INDUSTRIAS",
            {"CI_EXPEDIENTE", "T_TIPO_DOCUMENTO", "COD_EXP_DECLA", "T_CIFNIF", "T_NOMBRE", "T_ROTULO",
             "N_ESTABLECIMIENTO", "L_EXPLOTACION", "TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ",
             "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER", "N_POSTAL", "C_PROVINCIA_IND", "C_MUNICIPIO_IND", "T_TELEFONO",
             "T_FAX", "E_MAIL", "TX_TVIA_NOT", "TX_NVIAC_NOT", "TX_NUMER_NOT", "TX_CNUMER_NOT", "TX_KMT_NOT",
             "TX_BLOQ_NOT", "TX_PORT_NOT", "TX_ESCA_NOT", "TX_PLAN_NOT", "TX_PUER_NOT", "N_POSTAL_NOTIF",
             "C_PROVINCIA_NOTIF", "C_MUNICIPIO_NOTIF", "T_TELEFONO_NOTIF", "T_FAX_NOTIF", "M2_SUPERFICIE_TOTAL",
             "M2_SUPERFICIE_CUBIERTA", "N_TECNICO", "N_ADMINISTRATIVO", "N_FIJOS", "N_OTROS", "N_JORNALES_EVENTUALES",
             "N_HORAS_SEMANA", "N_DIAS_AGNO", "LG_FACTURACION", "NU_VOLUMEN_FACTURACION", "T_OBSERVACIONES",
             "C_SECTOR", "C_TIPO_INDUSTRIA", "C_PROV_KEV", "C_NUM_KEV", "NU_REGISTRO_ENV", "T_EJERCICIO", "LUGAR",
             "FECHA", "Id"});
    }

    // A row of VORN_INDUSTRIAS; `declaracion` fills what only the declaration form asks for.
    void FilaIndustria(Insercion& ins, int expediente, const char* tipo, int enlace, const Industria& i,
                       bool declaracion, int ejercicio) {
        // L_EXPLOTACION is "P" for a declaration and "0" otherwise. N_ESTABLECIMIENTO is drawn
        // from 1 to 3.
        std::vector<Valor> v = {Valor(expediente), Valor(tipo), Valor(enlace), Valor(i.nif), Valor(i.nombre),
                                Valor(i.rotulo), Valor(a_.entre(1, 3)), Valor(declaracion ? QStringLiteral("P")
                                                                                            : QStringLiteral("0"))};
        Mas(v, i.calle);
        Mas(v, {Valor(i.lugar.postal), Valor(i.lugar.provincia), Valor(i.lugar.municipio), Valor(Telefono()),
                Valor(Telefono()), Valor(Correo(i.nombre))});
        // Notices go to the industry's own address.
        Mas(v, i.calle);
        Mas(v, {Valor(i.lugar.postal), Valor(i.lugar.provincia), Valor(i.lugar.municipio), Valor(Telefono()),
                Valor(QString())});
        // Both branches add twelve values, so the column count stays the same. The covered area is
        // 60 % of the total, rounded to cents: 1234.56 gives 740.74.
        if (declaracion) {
            const double total = a_.decimal(200, 20000, 2);
            Mas(v, {Valor(total), Valor(std::round(total * 60) / 100), Valor(a_.entre(0, 5)), Valor(a_.entre(0, 8)),
                    Valor(a_.entre(1, 60)), Valor(a_.entre(0, 10)), Valor(a_.entre(0, 400)), Valor(a_.entre(6, 12)),
                    Valor(a_.entre(200, 330)), Valor(1), Valor(QString::number(a_.entre(50000, 9000000))),
                    Valor(QStringLiteral("Ampliación de la nave de l'almazara; revisión en otoño"))});
        } else {
            // Outside a declaration both areas are zero and the other ten figures are null.
            Mas(v, {Valor(0), Valor(0), Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor::nulo(),
                    Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor::nulo()});
        }
        // Registration number and T_EJERCICIO are null when zero, LUGAR and FECHA are always null,
        // and Id comes last like its column.
        Mas(v, {Valor(i.sector), Valor(i.tamano > 3 ? 2 : 1), Valor(i.provKev), Valor(i.numKev),
                i.registroEnv ? Valor(i.registroEnv) : Valor::nulo(), ejercicio ? Valor(ejercicio) : Valor::nulo(),
                Valor::nulo(), Valor::nulo(), Id()});
        ins(v);
    }

    void Solicitudes() {
        Insercion ind = Industrias();
        Insercion sol(cx_, "VORN_SOLICITUDES",
                      {"CI_EXPEDIENTE", "CI_REGISTRO", "C_PROVINCIA", "C_PROVINCIA_IND", "C_SECTOR", "C_NIVEL",
                       "F_ENTRADA", "L_SITUACION_INICIAL", "L_SITUACION_ACTUAL", "T_CIFNIF_REP", "T_NOMBRE_REP",
                       "T_CARGO_REP", "TX_TVIA_REP", "TX_NVIAC_REP", "TX_NUMER_REP", "TX_CNUMER_REP", "TX_KMT_REP",
                       "TX_BLOQ_REP", "TX_PORT_REP", "TX_ESCA_REP", "TX_PLAN_REP", "TX_PUER_REP", "N_POSTAL_REP",
                       "C_PROVINCIA_REP", "C_MUNICIPIO_REP", "T_TELEFONO_REP", "T_FAX_REP", "E_MAIL_REP", "T_AUTOR",
                       "T_TITULACION", "TX_CIFNIF_AUTOR", "TX_ESPECIALIDAD", "TX_LETRAS", "FH_LETRAS",
                       "TX_PROCEDIMIENTO", "Id"});
        Insercion reg(cx_, "VORN_REGISTROS",
                      {"CI_REGISTRO", "C_NIVEL", "C_PROVINCIA", "C_SECTOR", "N_REGISTRO", "C_SANITARIO", "F_ENMARCHA",
                       "L_INVALIDO", "T_OBSERVACIONES", "C_X", "C_Y", "CD_SIST_REFERENCIA", "CD_HUSO",
                       "LG_TIPO_INDUSTRIA", "T_NOMBRE", "T_CIFNIF", "T_ROTULO", "TX_TVIA", "TX_NVIAC", "TX_NUMER",
                       "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER", "N_POSTAL",
                       "C_MUNICIPIO_IND", "T_TELEFONO", "E_MAIL", "Id"});
        Insercion tipo(cx_, "VORN_SOLICITUDES_TIPO", {"CI_EXPEDIENTE", "C_TIPO_PROYECTO", "Id"});
        Insercion act(cx_, "VORN_ACTIVIDADES_INDUSTRIA", {"CI_EXPEDIENTE", "C_ACTIVIDAD", "N_CANTIDAD", "Id"});
        Insercion docs(cx_, "VORN_DOCUMENTOS_SOLICITUD",
                       {"CI_EXPEDIENTE", "C_APLICACION", "C_DOCUMENTO", "L_NECESARIO", "F_SOLICITUD", "F_PRESENTACION",
                        "TX_ESPECIFICAR", "Id"});
        Insercion tit(cx_, "VORN_TITULARES",
                      {"CI_EXPEDIENTE", "T_CIFNIF_TIT", "T_NOMBRE_TIT", "TX_TVIA_TIT", "TX_NVIAC_TIT", "TX_NUMER_TIT",
                       "TX_CNUMER_TIT", "TX_KMT_TIT", "TX_BLOQ_TIT", "TX_PORT_TIT", "TX_ESCA_TIT", "TX_PLAN_TIT",
                       "TX_PUER_TIT", "N_POSTAL_TIT", "C_PROVINCIA_TIT", "C_MUNICIPIO_TIT", "T_TELEFONO_TIT",
                       "T_FAX_TIT", "E_MAIL_TIT", "IE_CAPITAL_SOCIAL", "P_EXTRANJERO", "T_PROCEDENCIA", "C_NATURALEZA",
                       "Id"});
        Insercion pot(cx_, "VORN_POTENCIAS",
                      {"CI_EXPEDIENTE", "KW_MOTOR", "KW_TERMICO", "KVA_TRANSFORMADOR", "KW_GEN_ELECTRICO",
                       "M2_GEN_VAPOR", "KW_OTRAS", "Id"});
        Insercion con(cx_, "VORN_CONSUMOS_ANUALES",
                      {"CI_EXPEDIENTE", "KW_ELECTRICA", "TM_GASOIL", "TM_CARBON", "M3_NATURAL", "TM_FUELOIL",
                       "TM_GASOLINA", "TM_PROPANO", "M3_CIUDAD", "TM_OTROS", "Id"});
        Insercion agua(cx_, "VORN_INSTALACIONES_AGUA",
                       {"CI_EXPEDIENTE", "M3H_CONSUMO", "M3_CAPACIDAD", "L_INSTALACION", "L_POZO", "L_RIO", "L_EMBALSE",
                        "L_RED", "L_PREVIA", "P_DEPURA_PREVIA", "L_DESMINERALIZACION", "LH_DESMINERALIZA",
                        "L_RECIRCULACION", "P_RECIRCULACION", "Id"});
        Insercion ver(cx_, "VORN_VERTIDOS_RESIDUALES",
                      {"CI_EXPEDIENTE", "L_DEPURACION", "L_CAUCE_PUBLICO", "L_RED", "L_FOSA_SEPTICA", "L_POZO_NEGRO",
                       "L_CAMPO", "L_ACEQUIA", "Id"});
        Insercion bal(cx_, "VORND_BALSAS_VERTIDOS",
                      {"CI_EXPEDIENTE", "ID_BALSA", "CD_SIST_REFERENCIA", "CD_HUSO", "NU_C_X", "NU_C_Y", "CD_OBJETO",
                       "CD_DIMENSION", "CD_RIESGO", "NU_VOLUMEN_MAX", "Id"});
        Insercion inst(cx_, "VORN_DATOS_INSTALACIONES",
                       {"CI_EXPEDIENTE", "ORDEN", "C_INSTALACION", "T_INSTALACION", "N_AGNO_FABRICACION", "NI",
                        "N_MOTORES", "CV_POTENCIA", "C_RENDIMIENTO", "PROCEDENCIA", "Id"});
        Insercion cam(cx_, "VORN_CAMARAS_SILO", {"CI_EXPEDIENTE", "C_CAMARA", "N_CAPACIDAD", "Id"});

        for (int r = 1; r <= t_.solicitudes; ++r) {
            // Each request r has a declaration d = solicitudes + r; with 50 requests, r = 7 gives
            // 57. The two industry rows point at each other through COD_EXP_DECLA, and Anuales
            // then starts at 101.
            const int d = t_.solicitudes + r;
            const Industria i = NuevaIndustria(r);
            // The entry year runs from 2015 to 2025. The start date is written compact as
            // yyyyMMdd, unlike the other dates.
            const QDate entrada = Dia(a_.entre(2015, 2025));
            const QString alta = entrada.toString(QStringLiteral("yyyyMMdd"));
            const QString rep = Persona(a_);
            const QString autor = Persona(a_);

            // The request.
            FilaIndustria(ind, r, "I", d, i, false, 0);
            // CI_REGISTRO equals the expediente. Province and sector are null, and the
            // representative and the author take NIFs from 50 and 60 million.
            std::vector<Valor> s = {Valor(r),      Valor(r),     Valor::nulo(), Valor(i.lugar.provincia),
                                    Valor::nulo(), Valor("0"),   Valor(Fecha(entrada)), Valor(false),
                                    Valor(false),  Valor(Nif(50000000 + r)), Valor(rep), Valor(a_.de(kCargos))};
            Mas(s, Calle(a_));
            Mas(s, {Valor(i.lugar.postal), Valor(i.lugar.provincia), Valor(i.lugar.municipio), Valor(Telefono()),
                    Valor(QString()), Valor(Correo(rep)), Valor(autor), Valor(QStringLiteral("Ingeniero agrónomo")),
                    Valor(Nif(60000000 + r)), Valor(QStringLiteral("Industrias agrarias")), Valor(QString()),
                    Valor::nulo(), Valor(QString()), Id()});
            sol(s);
            // N_REGISTRO is 0, the sanitary code is empty, and the coordinates are null in the
            // request's register row.
            std::vector<Valor> g = {Valor(r), Valor("XXXX"), Valor(i.lugar.provincia), Valor(i.sector), Valor(0),
                                    Valor(QString()), Valor(alta), Valor("N"), Valor(QString()), Valor::nulo(),
                                    Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor(i.tamano), Valor(i.nombre),
                                    Valor(i.nif), Valor(i.rotulo)};
            Mas(g, i.calle);
            Mas(g, {Valor(i.lugar.postal), Valor(i.lugar.municipio), Valor(Telefono()), Valor(Correo(i.nombre)), Id()});
            reg(g);
            // Type 10 when r is a multiple of 4, otherwise 21 + r mod 9: r = 5 gives 26, r = 8
            // gives 10.
            tipo({Valor(r), Valor(r % 4 == 0 ? 10 : 21 + r % 9), Id()});
            const QString actividad = a_.de(m_.actividades);
            act({Valor(r), Valor(actividad), Valor(0), Id()});
            // One statement per request, not tied to a communication.
            Declarativa(r, 0, 10);
            // Up to two documents, starting at index r mod size. The first is marked necessary and
            // is handed in three days after entry. With no document master rows the loop does not
            // run.
            for (size_t k = 0; k < std::min<size_t>(2, m_.documentos.size()); ++k)
                docs({Valor(r), Valor("VORN"), Valor(m_.documentos[(static_cast<size_t>(r) + k) % m_.documentos.size()]),
                      Valor(k == 0), Valor(Fecha(entrada)), Valor(Fecha(entrada.addDays(3))),
                      Valor(k == 0 ? QStringLiteral("Memoria técnica firmada por D.ª %1").arg(autor) : QString()),
                      Id()});

            // Its declaration.
            FilaIndustria(ind, d, "D", r, i, true, 0);
            // The declaration enters 30 days after the request and leaves representative, address
            // and author empty.
            std::vector<Valor> sd = {Valor(d),     Valor(d),     Valor(i.lugar.provincia), Valor::nulo(),
                                     Valor(0),     Valor("XXXX"), Valor(Fecha(entrada.addDays(30))), Valor::nulo(),
                                     Valor::nulo(), Valor(QString()), Valor(QString()), Valor(QString())};
            for (int k = 0; k < 10; ++k) sd.push_back(Valor(QString()));
            Mas(sd, {Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor(QString()), Valor(QString()), Valor(QString()),
                     Valor(QString()), Valor(QString()), Valor(QString()), Valor(QString()), Valor(QString()),
                     Valor::nulo(), Valor(QString()), Id()});
            sol(sd);
            // The same zone value goes into the register row and, where there is one, the pond
            // row.
            const int huso = 29 + r % 3;
            // The sanitary code looks like "23.000007/VD": a drawn number, r padded to six digits,
            // then VD.
            std::vector<Valor> gd = {Valor(d), Valor("XXXX"), Valor(i.lugar.provincia), Valor(i.sector), Valor(0),
                                     Valor(QStringLiteral("%1.%2/%3").arg(a_.entre(10, 40)).arg(r, 6, 10, QLatin1Char('0'))
                                               .arg(QStringLiteral("VD"))),
                                     Valor(alta), Valor::nulo(), Valor::nulo(), Valor(a_.decimal(200000, 800000, 4)),
                                     Valor(a_.decimal(4000000, 4700000, 4)), Valor(QString::number(1 + r % 3)),
                                     Valor(QString::number(huso)), Valor(i.tamano)};
            // Thirteen nulls cover name, NIF, sign and the ten street values; the next four cover
            // postal code, municipality, phone and email.
            for (int k = 0; k < 3 + 10; ++k) gd.push_back(Valor::nulo());
            Mas(gd, {Valor::nulo(), Valor::nulo(), Valor::nulo(), Valor::nulo(), Id()});
            reg(gd);
            std::vector<Valor> ti = {Valor(d), Valor(i.nif), Valor(i.nombre)};
            Mas(ti, i.calle);
            Mas(ti, {Valor(i.lugar.postal), Valor(i.lugar.provincia), Valor(i.lugar.municipio), Valor(Telefono()),
                     Valor(QString()), Valor(Correo(i.nombre)), Valor(a_.decimal(3000, 2000000, 2)),
                     Valor(a_.entre(0, 3) == 0 ? 25.0 : 0.0), Valor(QString()), Valor(a_.entre(1, 3)), Id()});
            tit(ti);
            pot({Valor(d), Valor(a_.decimal(5, 400)), Valor(a_.decimal(0, 200)), Valor(a_.decimal(0, 630)),
                 Valor(0.0), Valor(0.0), Valor(0.0), Id()});
            con({Valor(d), Valor(a_.decimal(1000, 900000)), Valor(a_.decimal(0, 40)), Valor(0.0),
                 Valor(a_.decimal(0, 5000)), Valor(0.0), Valor(0.0), Valor(a_.decimal(0, 10)), Valor(0.0), Valor(0.0),
                 Id()});
            // Each request uses either a well or the network: a well when r is a multiple of 3,
            // the network otherwise. Even r adds a pre-treatment with a percentage; odd r leaves
            // that percentage null.
            const bool previa = r % 2 == 0;
            agua({Valor(d), Valor(a_.decimal(0.5, 30)), Valor(a_.decimal(5, 500)), Valor(true), Valor(r % 3 == 0),
                  Valor(false), Valor(false), Valor(r % 3 != 0), Valor(previa), previa ? Valor(a_.decimal(5, 90)) : Valor::nulo(),
                  Valor(false), Valor::nulo(), Valor(false), Valor::nulo(), Id()});
            ver({Valor(d), Valor(true), Valor(false), Valor(true), Valor(false), Valor(false), Valor(false),
                 Valor(false), Id()});
            // Only every fourth request gets a pond, using the zone drawn above.
            if (r % 4 == 0)
                bal({Valor(d), Valor(1), Valor(1 + r % 3), Valor(huso), Valor(a_.decimal(200000, 800000, 2)),
                     Valor(a_.decimal(4000000, 4700000, 2)), Valor(a_.entre(1, 5)), Valor(a_.entre(1, 3)),
                     Valor(a_.entre(1, 3)), Valor(a_.decimal(100, 9000)), Id()});
            // The declaration repeats the request's activity with a drawn quantity, where the
            // request had 0.
            act({Valor(d), Valor(actividad), Valor(a_.decimal(10, 5000)), Id()});
            Materias(d);
            // Two installations with order "1" and "2"; the second is marked "I" and "E" where the
            // first has "N".
            for (int k = 1; k <= 2; ++k)
                inst({Valor(d), Valor(QString::number(k)), Valor(k), Valor(a_.de(kMaquinas)), Valor(a_.entre(1995, 2024)),
                      Valor(k == 1 ? "N" : "I"), Valor(a_.entre(1, 4)), Valor(a_.decimal(1, 120, 1)),
                      Valor(QStringLiteral("%1 kg/h").arg(a_.entre(100, 5000))), Valor(k == 1 ? "N" : "E"), Id()});
            cam({Valor(d), Valor(a_.de(m_.camaras)), Valor(a_.decimal(10, 2000)), Id()});
            // Packed products belong to packers only: the declaration form keeps no others.
            if (i.sector == 10) Envases(d);
        }
    }

    // The insert is built on the first call and then shared by Solicitudes and Anuales.
    void Materias(int expediente) {
        if (!materias_)
            materias_ = std::make_unique<Insercion>(
                cx_, "VORN_MATERIAS_PRODUCTO", std::initializer_list<const char*>{"CI_EXPEDIENTE", "C_MATERIA",
                                                                                   "L_CONSUMO", "N_CANTIDAD", "Id"});
        // k runs from 0 to size − 2, so k + 1 stays in range. Two neighbouring materials are
        // written: the first with L_CONSUMO true, the next with false.
        const size_t k = static_cast<size_t>(a_.entre(0, static_cast<int>(m_.materias.size()) - 2));
        (*materias_)({Valor(expediente), Valor(m_.materias[k]), Valor(true), Valor(a_.decimal(1, 5000)), Id()});
        (*materias_)({Valor(expediente), Valor(m_.materias[k + 1]), Valor(false), Valor(a_.decimal(1, 5000)), Id()});
    }

    // Built on first use and shared by Solicitudes and Anuales. Each call adds one packed product
    // drawn from the master pairs.
    void Envases(int expediente) {
        if (!envases_)
            envases_ = std::make_unique<Insercion>(
                cx_, "VORND_PROD_MARCA_ENV",
                std::initializer_list<const char*>{"CI_EXPEDIENTE", "ID_PRODUCTO", "ID_SUBPRODUCTO", "TX_MARCA",
                                                   "TX_ENVASE", "TX_MEDIDA", "NU_CAPACIDAD", "NU_CANTIDAD", "Id"});
        const auto& [producto, sub] = a_.de(m_.envases);
        (*envases_)({Valor(expediente), Valor(producto), Valor(sub), Valor(a_.de(kMarcas)),
                     Valor(QStringLiteral("Botella de vidrio")), Valor(QStringLiteral("litros")), Valor(0.75),
                     Valor(a_.decimal(1000, 500000, 0)), Id()});
    }

    // Requests pass their expediente with communication 0, and communications pass 0 with their
    // id.
    void Declarativa(double expediente, double comunicacion, int declarativa) {
        if (!declarativas_)
            declarativas_ = std::make_unique<Insercion>(
                cx_, "VORNR_DECLARATIVAS_ANEXO",
                std::initializer_list<const char*>{"ID_DECLARATIVA_ANEXO", "ID_DECLARATIVA", "ID_EXPEDIENTE",
                                                   "ID_COMUNICACION", "Id"});
        // The key is a 16-bit column: an office past 32,767 statements could not save another.
        if (++declarativa_ > 32767)
            throw std::runtime_error("Demasiadas declaraciones responsables para una sola base de datos "
                                     "(el máximo es 32.767).");
        (*declarativas_)({Valor(declarativa_), Valor(declarativa), Valor(expediente), Valor(comunicacion), Id()});
    }

    void Anuales() {
        Insercion ind = Industrias();
        Insercion sol(cx_, "VORN_SOLICITUDES",
                      {"CI_EXPEDIENTE", "CI_REGISTRO", "C_PROVINCIA_IND", "C_NIVEL", "N_AGNO", "L_SITUACION_INICIAL",
                       "L_SITUACION_ACTUAL", "F_ENTRADA", "T_NOMBRE_REP", "T_CIFNIF_REP", "T_CARGO_REP", "Id"});
        Insercion act(cx_, "VORN_ACTIVIDADES_INDUSTRIA", {"CI_EXPEDIENTE", "C_ACTIVIDAD", "N_CANTIDAD", "Id"});
        for (int n = 1; n <= t_.anuales; ++n) {
            // Expedientes follow those of Solicitudes: with 50 requests, n = 1 gives 101.
            const int e = 2 * t_.solicitudes + n;
            // Annual declarations of the office's own industries where there are some.
            Industria i = NuevaIndustria(t_.solicitudes > 0 ? (n - 1) % t_.solicitudes + 1 : n);
            // The year runs from 2019 to 2025. The entry falls in February of the following year.
            const int ejercicio = 2019 + n % 7;
            FilaIndustria(ind, e, "A", 0, i, false, ejercicio);
            // No register (CI_REGISTRO 0) and no linked declaration. The representative's NIF
            // comes from the 70 million range.
            sol({Valor(e), Valor(0), Valor(i.lugar.provincia), Valor("XXXX"), Valor(ejercicio), Valor(false),
                 Valor(false), Valor(Fecha(QDate(ejercicio + 1, 2, a_.entre(1, 28)))), Valor(Persona(a_)),
                 Valor(Nif(70000000 + n)), Valor(a_.de(kCargos)), Id()});
            act({Valor(e), Valor(a_.de(m_.actividades)), Valor(0), Id()});
            Materias(e);
            if (i.sector == 10) Envases(e);
        }
    }

    // Each communication reuses an office industry's NIF and sector, in the same way as Anuales.
    void Comunicaciones() {
        Insercion com(cx_, "VORND_COMUNICACIONES",
                      {"ID_COMUNICACION", "FH_ENTRADA", "FH_COMUNICACION", "LG_INICIO", "LG_CESE", "CD_TIPO_INDUSTRIA",
                       "TX_CIFNIF", "TX_NOMBRE", "TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ",
                       "TX_PORT", "TX_ESCA", "TX_PLAN", "TX_PUER", "CD_PROVINCIA", "CD_MUNICIPIO", "NU_POSTAL",
                       "TX_TELEFONO", "TX_FAX", "TX_MAIL", "TX_ROTULO", "NU_ESTABLECIMIENTO", "TX_NOMBRE_REP",
                       "TX_CIFNIF_REP", "TX_CARGO_REP", "TX_TVIA_NOT", "TX_NVIAC_NOT", "TX_NUMER_NOT", "TX_CNUMER_NOT",
                       "TX_KMT_NOT", "TX_BLOQ_NOT", "TX_PORT_NOT", "TX_ESCA_NOT", "TX_PLAN_NOT", "TX_PUER_NOT",
                       "CD_PROVINCIA_NOT", "CD_MUNICIPIO_NOT", "NU_POSTAL_NOT", "TX_TELEFONO_NOT", "TX_FAX_NOT",
                       "TX_EMAIL_NOT", "CD_ACTIVIDAD", "NU_TECNICO", "NU_ADMINISTRATIVO", "NU_FIJOS",
                       "NU_JORNALES_EVENTUALES", "LG_FACTURACION", "Id"});
        Insercion mat(cx_, "VORND_MAT_PROD_COMUNICADO", {"ID_COMUNICACION", "C_MATERIA", "L_CONSUMO", "N_CANTIDAD", "Id"});
        for (int c = 1; c <= t_.comunicaciones; ++c) {
            const Industria i = NuevaIndustria(t_.solicitudes > 0 ? (c - 1) % t_.solicitudes + 1 : c);
            const QDate dia = Dia(a_.entre(2018, 2025));
            // Two in three communications are starts and every third is a cessation; LG_INICIO and
            // LG_CESE are never both 1.
            const bool inicio = c % 3 != 0;
            const QString rep = Persona(a_);
            // Entry is two days after the communication date.
            std::vector<Valor> v = {Valor(c),
                                    Valor(Fecha(dia.addDays(2))),
                                    Valor(Fecha(dia)),
                                    Valor(inicio ? 1 : 0),
                                    Valor(inicio ? 0 : 1),
                                    Valor(i.tamano > 3 ? 2 : 1),
                                    Valor(i.nif),
                                    Valor(i.nombre)};
            Mas(v, i.calle);
            // Here the postal code and staff figures are written as text.
            Mas(v, {Valor(i.lugar.provincia), Valor(i.lugar.municipio), Valor(QString::number(i.lugar.postal)),
                    Valor(Telefono()), Valor(QString()), Valor(Correo(i.nombre)), Valor(i.rotulo),
                    Valor(QString::number(a_.entre(1, 3))), Valor(rep), Valor(Nif(80000000 + c)),
                    Valor(a_.de(kCargos))});
            Mas(v, i.calle);
            Mas(v, {Valor(i.lugar.provincia), Valor(i.lugar.municipio), Valor(QString::number(i.lugar.postal)),
                    Valor(Telefono()), Valor(QString()), Valor(Correo(rep)), Valor(a_.de(m_.actividades)),
                    Valor(QString::number(a_.entre(0, 4))), Valor(QString::number(a_.entre(0, 6))),
                    Valor(QString::number(a_.entre(1, 40))), Valor(QString::number(a_.entre(0, 300))), Valor(1), Id()});
            com(v);
            // Two neighbouring materials, consumed then produced, in the communication's own
            // material table, as Materias does for expedientes.
            const size_t k = static_cast<size_t>(a_.entre(0, static_cast<int>(m_.materias.size()) - 2));
            mat({Valor(c), Valor(m_.materias[k]), Valor(true), Valor(a_.decimal(1, 3000)), Id()});
            mat({Valor(c), Valor(m_.materias[k + 1]), Valor(false), Valor(a_.decimal(1, 3000)), Id()});
            // Statement type 101 or 102, alternating by c.
            Declarativa(0, c, 101 + c % 2);
        }
    }

    db::Connection& cx_;
    // A copy of the sizes, kept for the whole run.
    TamanoOficina t_;
    Azar a_;
    Maestros m_;
    // Feeds Id(); shared by every table, never reset.
    int64_t id_ = 0;
    // Counts the statements written so far, which Declarativa checks against its limit.
    int declarativa_ = 0;
    // Filled by Propietarios and never empty afterwards. Later steps pick from them by modulo.
    std::vector<QString> productores_, proveedores_;
    // Keyed by NIF, filled only for the rows Propietarios writes.
    std::map<QString, QString> nombres_;
    std::map<QString, int> provincia_;
    // Receipt ids per campaign, from Justificantes, that Produccion can attach to lines.
    std::map<int, std::vector<int>> libres_;
    // Built on first use so that one insert serves more than one step.
    std::unique_ptr<Insercion> materias_, envases_, declarativas_;
};

// The generator version and all eight sizes in a fixed order. Each .arg fills the lowest
// placeholder left, so with version 5 and sizes 10 5 3 20 4 8 40 30 the text is "generador 5: 10 5
// 3 20 4 8 40 30" and a newline.
QString Firma(const TamanoOficina& t) {
    return QStringLiteral("generador %1: %2 %3 %4 %5 %6 %7 %8 %9\n")
        .arg(kVersionGenerador)
        .arg(t.solicitudes)
        .arg(t.comunicaciones)
        .arg(t.anuales)
        .arg(t.propietarios)
        .arg(t.bodegas)
        .arg(t.produccion)
        .arg(t.lineas3A)
        .arg(t.justificantes);
}

// "oficina.db" gives "oficina.db.generador".
QString RutaFirma(const QString& destino) { return destino + QStringLiteral(".generador"); }

} // namespace

void GenerarOficina(const QString& instalacion, const QString& destino, const TamanoOficina& t) {
    // Negative sizes are rejected before any file is touched.
    for (int n : {t.solicitudes, t.comunicaciones, t.anuales, t.propietarios, t.bodegas, t.produccion, t.lineas3A,
                  t.justificantes})
        if (n < 0) throw std::runtime_error("Los tamaños de la oficina no pueden ser negativos.");
    // Lines are spread by dividing by the number of production declarations, so they need at least
    // one.
    if (t.lineas3A > 0 && t.produccion == 0)
        throw std::runtime_error("No se pueden generar líneas del Anexo III sin declaraciones de producción.");
    if (!QFileInfo(instalacion).isFile())
        throw std::runtime_error(
            QStringLiteral("No se encuentra la base de datos de instalación «%1».").arg(instalacion).toStdString());
    // Built beside the destination and moved into place whole: a failure leaves no half file.
    const QString temporal = destino + QStringLiteral(".tmp");
    // A leftover temporary file from an earlier run is removed first, because QFile::copy does not
    // overwrite.
    QFile::remove(temporal);
    if (!QFile::copy(instalacion, temporal))
        throw std::runtime_error(
            QStringLiteral("No se puede copiar la base de datos de instalación a «%1».").arg(temporal).toStdString());
    // The owner gets read and write on the copy before it is opened for writing.
    QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner);
    try {
        auto cx = db::Connection::open(temporal, ClavePorDefecto());
        // A negative SQLite cache size is in KiB, here 64 MiB, for the bulk inserts.
        cx->executeNative("PRAGMA cache_size = -65536");
        // Master reads and all inserts run in one transaction that commits only after every step
        // succeeds.
        db::Transaction tr(*cx);
        Generador(*cx, t).Todo();
        tr.commit();
    } catch (const ErrorPrograma& e) {
        // On failure the temporary file is deleted, and the program's error becomes a
        // runtime_error with its description.
        QFile::remove(temporal);
        throw std::runtime_error(
            QStringLiteral("No se ha podido generar la base de datos de la oficina: %1").arg(e.descripcion).toStdString());
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    // The signature goes first: if the steps after it fail, no signature vouches for the file, and
    // the next OficinaEnCache call regenerates it.
    QFile::remove(RutaFirma(destino));
    QFile::remove(destino);
    // QFile::rename does not replace an existing file, hence the removal above.
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        throw std::runtime_error(QStringLiteral("No se puede escribir «%1».").arg(destino).toStdString());
    }
}

// The database is reused only when it exists and its signature file holds exactly the current
// signature. A change of any size or of kVersionGenerador makes a new one.
QString OficinaEnCache(const QString& instalacion, const QString& destino, const TamanoOficina& t) {
    const QString firma = Firma(t);
    QFile leida(RutaFirma(destino));
    if (QFileInfo(destino).isFile() && leida.open(QIODevice::ReadOnly) && QString::fromUtf8(leida.readAll()) == firma)
        return destino;
    leida.close();
    // The signature is written only after the database is in place, through QSaveFile. A failure
    // between the two leaves no signature, so the next call builds the file again.
    GenerarOficina(instalacion, destino, t);
    QSaveFile f(RutaFirma(destino));
    if (!f.open(QIODevice::WriteOnly) || f.write(firma.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("No se puede escribir «%1».").arg(RutaFirma(destino)).toStdString());
    return destino;
}

namespace {

// The tables of master data the installation brings: never touched by a variant.
bool EsMaestra(const QString& t) {
    // Master tables, matched by prefix or exact name, are left untouched by both variants.
    for (const char* p : {"LOVA_", "VORNP_", "VORN_TIPOS_", "SYS_", "sqlite_"})
        if (t.startsWith(QLatin1String(p))) return true;
    for (const char* m : {"VORN_MATERIAS", "VORND_DECLARATIVAS", "VORND_PRODUCTOS_ENV", "VORND_SUBPRODUCTOS_ENV",
                          "VORN_VERSIONES", "VERSIONES"})
        if (t == QLatin1String(m)) return true;
    return false;
}

// Columns that tie a row to its entry, or name the entry: a Null there would orphan the row
// rather than leave a gap in it.
bool EsEnlace(const QString& c) {
    // Matched case-insensitively and exactly. These columns never get NULL in the Huecos variant,
    // so every row stays tied to its entry.
    for (const char* e : {"CI_EXPEDIENTE", "CI_REGISTRO", "ID_COMUNICACION", "ID_NIDPB", "TX_CIFNIF", "ID_SECEXISTENCIAS",
                          "ID_SECPRODUCCION", "ID_SECREFERENCIA", "ID_TIPO_PRODUCTO", "NU_CAMP", "T_TIPO_DOCUMENTO",
                          "COD_EXP_DECLA", "ID_EXPEDIENTE", "ROWID", "Id", "NU_REFERENCIA", "NU_SECUENCIAL"})
        if (c.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Codes that point at a master row, and a value no master row has.
const std::map<QString, QString> kCodigosHuerfanos = {
    {QStringLiteral("C_MATERIA"), QStringLiteral("9999999")},  {QStringLiteral("C_ACTIVIDAD"), QStringLiteral("'ZZ999'")},
    {QStringLiteral("CD_ACTIVIDAD"), QStringLiteral("'ZZ999'")}, {QStringLiteral("C_CAMARA"), QStringLiteral("77")},
    {QStringLiteral("CD_MUNICIPIO"), QStringLiteral("999")},   {QStringLiteral("C_MUNICIPIO_IND"), QStringLiteral("999")},
    {QStringLiteral("ID_CODPROD"), QStringLiteral("9999")},    {QStringLiteral("ID_PRODUCTO"), QStringLiteral("999")},
    {QStringLiteral("ID_TIPO_PRODUCTO_B"), QStringLiteral("9999")}};

// Free text a user types: names, signs, streets, places, remarks.
bool EsTextoLibre(const QString& c) {
    // Matched as a case-insensitive prefix, so "TX_NOMBRE_RS" and "T_NOMBRE_TIT" count as free
    // text.
    for (const char* p : {"TX_NOMBRE", "T_NOMBRE", "TX_ROTULO", "T_ROTULO", "TX_NVIAC", "TX_LUGAR", "TX_PROVEEDOR",
                          "T_OBSERVACIONES", "TX_OBSERVACIONES", "TX_CARGO", "T_CARGO", "T_PROCEDENCIA", "T_INSTALACION"})
        if (c.startsWith(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

// Wraps an identifier in double quotes for the UPDATE text.
QString Citado(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

// Text of exactly `ancho` characters, accents and ñ included.
QString TextoAncho(int ancho) {
    // Repeats the sample and cuts it to ancho − 1 characters, then adds ñ, so the last character
    // is non-ASCII. For example, ancho 5 gives "Peñíñ". Callers pass a width above zero.
    static const QString kMuestra = QStringLiteral("Peñíscola Añón Úbeda Güéjar ");
    QString t;
    while (t.size() < ancho) t += kMuestra;
    return t.left(ancho - 1) + QStringLiteral("ñ");
}

} // namespace

// Alters in place a file made by GenerarOficina, in one transaction. Only the program's own errors
// are converted into runtime_error.
void AplicarVariante(const QString& fichero, VarianteOficina variante) {
    try {
        auto cx = db::Connection::open(fichero, ClavePorDefecto());
        db::Transaction tr(*cx);
        std::vector<QString> tablas;
        Cada(*cx, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
             [&](db::Recordset& r) { tablas.push_back(r.value(0).str()); });
        for (const QString& t : tablas) {
            // Master tables keep their installation contents.
            if (EsMaestra(t)) continue;
            QStringList huecos, huerfanos, bordes;
            for (const db::ColumnInfo& c : cx->tableSchema(t)) {
                // Primary-key and NOT NULL columns are skipped, so no update can break those
                // constraints.
                if (c.primaryKey || c.notNull) continue;
                // Huecos: code columns get a dangling code, and every column that is not a link
                // gets NULL. The two changes go to different rows.
                if (variante == VarianteOficina::Huecos) {
                    if (kCodigosHuerfanos.count(c.name)) huerfanos << Citado(c.name) + QStringLiteral(" = ") + kCodigosHuerfanos.at(c.name);
                    if (!EsEnlace(c.name)) huecos << Citado(c.name) + QStringLiteral(" = NULL");
                } else if (c.type == db::dbText && c.size > 0 && EsTextoLibre(c.name)) {
                    bordes << Citado(c.name) + QStringLiteral(" = '") + TextoAncho(c.size) + QLatin1Char('\'');
                } else if (c.type == db::dbDouble && c.name.startsWith(QLatin1String("NU_"))) {
                    bordes << Citado(c.name) + QStringLiteral(" = ") + Citado(c.name) + QStringLiteral(" + 0.125");
                } else if (c.type == db::dbDate) {
                    bordes << Citado(c.name) + QStringLiteral(" = '2024-02-29 00:00:00'");
                } else if (c.name == QLatin1String("NU_CANTIDAD") && c.type == db::dbText) {
                    bordes << Citado(c.name) + QStringLiteral(" = CASE WHEN rowid % 2 = 0 THEN '1.500' ELSE '12,345' END");
                }
            }
            // Each kind of change goes to a different third of the rows by rowid mod 3. Rows with
            // remainder 2 stay as generated.
            const auto actualizar = [&](const QStringList& sets, int resto) {
                if (!sets.isEmpty())
                    cx->executeNative((QStringLiteral("UPDATE ") + Citado(t) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE rowid % 3 = ") + QString::number(resto))
                                          .toStdString());
            };
            // Nulls go to rowid mod 3 = 0. Dangling codes and edge values both go to remainder 1;
            // within one variant only one of those two lists is ever filled.
            actualizar(huecos, 0);
            actualizar(huerfanos, 1);
            actualizar(bordes, 1);
        }
        tr.commit();
    } catch (const ErrorPrograma& e) {
        throw std::runtime_error(
            QStringLiteral("No se ha podido preparar la variante de la oficina: %1").arg(e.descripcion).toStdString());
    }
}
