/*
 * Validates tax identifiers, formats numbers and texts, reads closed-list values through the
 * shared data service, and looks up entries in in-memory code tables. Every database look-up goes
 * through servicioComun, which throws error 91 while gDataComun is unset, so the database must be
 * open first. QuitarPuntos chains recortar, leerNumero and textoNumero to read a number the way
 * the classic Val and Str do. ComprobarNIFCIF routes by first character to the company,
 * foreign-resident or personal check, all of which end in letraDNICorrecta or DigitoControlCIF.
 */
#include "common/Funciones.h"

#include "data/cDataComun.h"
#include "platform/db/EngineErrors.h"

#include <QByteArray>

#include <cmath>

namespace {

// Indexed by the number mod 23; the letter at that index is the control letter.
const QString kLetrasDNI = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
// A first letter from this list makes the text a company code checked by comprobarCIF.
const QString kLetrasEmpresa = QStringLiteral("ABCDEFGHJNPQRSUVW");
// A first letter from this list sends the text to comprobarNIE.
const QString kLetrasNIE = QStringLiteral("KLMXYZ");

// Trims spaces only, as the classic Trim does; tabs and line breaks stay.
QString recortar(const QString& s) {
    qsizetype ini = 0, fin = s.size();
    while (ini < fin && s[ini] == QLatin1Char(' ')) ++ini;
    while (fin > ini && s[fin - 1] == QLatin1Char(' ')) --fin;
    return s.mid(ini, fin - ini);
}

bool esLetra(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

bool soloDigitos(QStringView s) {
    for (QChar c : s)
        if (!EsDigito(c)) return false;
    return true;
}

// Control letter of a personal number: position (number mod 23) + 1 of the letter list.
bool letraDNICorrecta(QStringView digitos, QChar letra) {
    if (digitos.isEmpty() || !soloDigitos(digitos)) return false;
    long long numero = 0;
    for (QChar c : digitos) numero = numero * 10 + (c.unicode() - '0'); // at most 9 digits
    // Example: 12345678 mod 23 is 14, the letter Z.
    return kLetrasDNI[static_cast<qsizetype>(numero % 23)] == letra;
}

bool comprobarCIF(const QString& t) {
    const QChar ultimo = t.back();
    // With a trailing letter, the control digit n becomes a letter: 0 gives J, 1 gives A, 2 gives
    // B, and so on.
    if (esLetra(ultimo)) {
        if (t.size() != 9) return false;
        const QString digitos = t.mid(1, 7);
        const QString c = DigitoControlCIF(digitos);
        if (c.isEmpty()) return false;
        const int n = c.toInt();
        const QChar esperada = n == 0 ? QLatin1Char('J') : QChar(QLatin1Char('A').unicode() + n - 1);
        return ultimo == esperada;
    }
    // With a trailing digit, all eight characters after the first must be digits and the ninth
    // must equal the control digit of the seven before it.
    if (t.size() != 9 || !soloDigitos(QStringView(t).mid(1))) return false;
    return DigitoControlCIF(t.mid(1, 7)) == t.mid(8, 1);
}

bool comprobarNIE(const QString& t) {
    if (t.size() < 2 || !esLetra(t.back())) return false;
    const QStringView medio = QStringView(t).mid(1, t.size() - 2);
    if (!soloDigitos(medio)) return false;
    QString numero;
    // Y prefixes 1, Z prefixes 2, and the other letters add nothing. "Y1234567X" becomes 11234567,
    // which is 10 mod 23, the letter X.
    if (t[0] == QLatin1Char('Y')) numero = QStringLiteral("1");
    else if (t[0] == QLatin1Char('Z')) numero = QStringLiteral("2");
    numero += medio;
    // After the prefix, only 7 or 8 digits are accepted.
    if (numero.size() != 7 && numero.size() != 8) return false;
    return letraDNICorrecta(numero, t.back());
}

cDataComun& servicioComun(const QString& rutina) {
    if (!gDataComun) throw ErrorPrograma(91, rutina, QStringLiteral("La base de datos no está abierta."));
    return *gDataComun;
}

// Reads the leading number of a text the way the classic Val does: blanks anywhere are skipped,
// an optional sign, digits, an optional decimal point and exponent; 0 when there is none.
double leerNumero(const QString& texto) {
    QByteArray n;
    bool punto = false, exponente = false, digitos = false;
    for (QChar c : texto) {
        // Blanks are skipped anywhere, so "1 2" reads as 12.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        const char a = c.toLatin1();
        if (EsDigito(c)) {
            n += a;
            digitos = true;
        } else if ((a == '+' || a == '-') && (n.isEmpty() || n.endsWith('E'))) {
            n += a;
        } else if (a == '.' && !punto && !exponente) {
            n += a;
            punto = true;
        } else if ((a == 'e' || a == 'E' || a == 'd' || a == 'D') && digitos && !exponente) {
            n += 'E';
            exponente = true;
        } else {
            break;
        }
    }
    while (!n.isEmpty() && !EsDigito(QLatin1Char(n.back())) && n.back() != '.') n.chop(1);
    // Texts without digits, such as "-" or ".", read as 0.
    if (n.isEmpty() || !digitos) return 0;
    bool ok = false;
    const double v = n.toDouble(&ok);
    // A result too large for a double, as from "1E400", is reported as an overflow error.
    if (!ok || !std::isfinite(v)) throw db::engineError(db::kOverflow, {}, QStringLiteral("QuitarPuntos"));
    return v;
}

// A number as the classic Str writes it, without its leading blank.
QString textoNumero(double v) {
    // Whole numbers below 1e15 are written without point or exponent (1234567.0 gives "1234567");
    // others use 15 significant digits with an uppercase exponent, as 1e20 gives "1E+20".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15).toUpper();
}

} // namespace

// --- Tax identifiers --------------------------------------------------------------------------

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString DigitoControlCIF(const QString& digitos) {
    // Only the first seven digits take part, but every character must be a digit.
    if (digitos.size() < 7 || !soloDigitos(digitos)) return {};
    int a = 0, b = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = digitos[i].unicode() - '0';
        // Digits at odd positions are added. Even positions are doubled, and a two-digit double is
        // reduced to the sum of its digits, as 7 gives 14 and then 5.
        if (i % 2 == 1) {
            a += d;
        } else {
            const int doble = 2 * d;
            b += doble >= 10 ? doble % 10 + 1 : doble;
        }
    }
    // Example "1234567": the doubles give 2+6+1+5=14 and the odd positions 2+4+6=12. The sum 26
    // gives 10-6=4, so "4".
    const int c = 10 - (a + b) % 10;
    return QString::number(c == 10 ? 0 : c);
}

bool ComprobarNIFCIF(const QString& texto, bool& esEmpresa, bool /*reservado*/, bool vacioPermitido) {
    esEmpresa = false;
    if (texto.isEmpty()) return vacioPermitido;
    // A leading space is rejected before trimming, while trailing spaces are trimmed away.
    if (texto.front() == QLatin1Char(' ')) return false;
    const QString t = recortar(texto).toUpper();
    // Spaces inside the identifier are rejected.
    if (t.contains(QLatin1Char(' '))) return false;
    const QChar primero = t.front();
    if (esLetra(primero)) {
        if (kLetrasEmpresa.contains(primero)) {
            esEmpresa = true;
            return comprobarCIF(t);
        }
        if (kLetrasNIE.contains(primero)) return comprobarNIE(t);
        return false;
    }
    // A personal number is eight characters and a letter; letraDNICorrecta checks that the eight
    // are digits.
    if (t.size() != 9 || !esLetra(t.back())) return false;
    return letraDNICorrecta(QStringView(t).left(8), t.back());
}

// --- Text and number formatting ---------------------------------------------------------------

QString RellenarCeros(const QString& texto, int longitud) {
    // Texts already as long as the target are returned whole, not cut.
    return texto.size() >= longitud ? texto : QString(longitud - texto.size(), QLatin1Char('0')) + texto;
}

QString RellenarCerosDerecha(const QString& texto, int longitud) {
    return texto.size() >= longitud ? texto : texto + QString(longitud - texto.size(), QLatin1Char('0'));
}

QString AjustarIzquierda(QString& texto, int ancho) {
    // A negative width behaves as zero and gives an empty text. The caller's variable keeps the
    // truncated text without the padding.
    ancho = std::max(ancho, 0);
    texto.truncate(ancho);
    return texto + QString(ancho - texto.size(), QLatin1Char(' '));
}

QString AjustarIzquierda(const QString& texto, int ancho) {
    QString copia = texto;
    return AjustarIzquierda(copia, ancho);
}

QString AjustarDerecha(QString& texto, int ancho) {
    ancho = std::max(ancho, 0);
    texto.truncate(ancho);
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

QString AjustarDerecha(const QString& texto, int ancho) {
    QString copia = texto;
    return AjustarDerecha(copia, ancho);
}

double PorPotenciaDiez(double numero, int exponente) { return numero * std::pow(10.0, exponente); }

QString FormatearCodigoPuntos(const QString& codigo) {
    // Codes longer than eight characters are still split in pairs; "123456789" gives
    // "12.34.56.78.9".
    const QString c = RellenarCeros(recortar(codigo), 8);
    QStringList pares;
    for (qsizetype i = 0; i < c.size(); i += 2) pares << c.mid(i, 2);
    return pares.join(QLatin1Char('.'));
}

int16_t ParteEntera(double numero) {
    const double t = std::trunc(numero);
    // The range is checked before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (!std::isfinite(t) || t < -32768.0 || t > 32767.0)
        throw db::engineError(db::kOverflow, {}, QStringLiteral("ParteEntera"));
    return static_cast<int16_t>(t);
}

QString SepararMiles(const QString& texto) {
    // A sign is not a digit: "-123" must not become "-,123".
    const qsizetype signo =
        !texto.isEmpty() && (texto.front() == QLatin1Char('-') || texto.front() == QLatin1Char('+')) ? 1 : 0;
    QString r = texto.left(signo);
    const qsizetype n = texto.size() - signo;
    r.reserve(texto.size() + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit whose remaining count is a multiple of three. For seven
        // digits that is before the second and the fifth.
        if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char(',');
        r += texto[signo + i];
    }
    return r;
}

QString QuitarComas(const QString& texto) {
    QString r = texto;
    return r.remove(QLatin1Char(','));
}

QString FormatearImporte(QString& importe) {
    importe = recortar(importe);
    if (importe.startsWith(QLatin1Char('.'))) importe.prepend(QLatin1Char('0'));
    const qsizetype punto = importe.indexOf(QLatin1Char('.'));
    // Without a point, ".00" is appended.
    if (punto < 0) return SepararMiles(importe) + QStringLiteral(".00");
    QString decimales = importe.mid(punto);
    while (decimales.size() < 3) decimales += QLatin1Char('0');
    return SepararMiles(importe.left(punto)) + decimales;
}

QString FormatearImporte(const QString& importe) {
    QString copia = importe;
    return FormatearImporte(copia);
}

QString QuitarPuntos(const QString& texto) {
    QString t = recortar(texto);
    // With points removed, "1.234,5" becomes "1234,5". The comma stops leerNumero, so the result
    // is "1234".
    t.remove(QLatin1Char('.'));
    return textoNumero(leerNumero(t));
}

QString QuitarAcentos(const QString& texto) {
    QString r = texto;
    static const struct {
        char16_t con, sin;
    } kCambios[] = {{u'Á', u'A'}, {u'É', u'E'}, {u'Í', u'I'}, {u'Ó', u'O'}, {u'Ú', u'U'}};
    // Only uppercase vowels with an acute accent are replaced.
    for (const auto& c : kCambios) r.replace(QChar(c.con), QChar(c.sin));
    return r;
}

bool EsBisiesto(const QString& agno) {
    bool ok = false;
    const long long a = recortar(agno).toLongLong(&ok);
    if (!ok) return false;
    // A non-numeric year gives false. Example: 1900 is not a leap year and 2000 is.
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

QString TextoSQL(QString& texto) {
    // The caller's own variable takes the "''".
    if (texto.isEmpty()) texto = QStringLiteral("''");
    return texto;
}

QString TextoSQL(const QString& texto) { return texto.isEmpty() ? QStringLiteral("''") : texto; }

// --- Codes of the submission files ------------------------------------------------------------

QString BooleanoSN(bool valor) { return valor ? QStringLiteral("S") : QStringLiteral("N"); }

QString BooleanoMP(bool valor) { return valor ? QStringLiteral("M") : QStringLiteral("P"); }

QString CodigoNacionalidad(const QString& texto) {
    return texto.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 ? QStringLiteral("N") : QStringLiteral("E");
}

QString CodigoProcedencia(const QString& texto) {
    return texto.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 ? QStringLiteral("N") : QStringLiteral("I");
}

QString CodigoNaturaleza(int naturaleza) {
    switch (naturaleza) {
    case 1: return QStringLiteral("IN");
    case 2: return QStringLiteral("SL");
    case 3: return QStringLiteral("SA");
    case 4: return QStringLiteral("CO");
    case 5: return QStringLiteral("OT");
    default: return {};
    }
}

bool EsProvinciaRegion(const QString& texto) {
    if (texto.isEmpty()) return false;
    db::Recordset r = servicioComun(QStringLiteral("EsProvinciaRegion"))
                          .ObtenerValoresDominio(QStringLiteral("VORN_PROVINCIAS_REGION"), -1, texto, {});
    // The engine compares codes without regard to case; the codes are exact.
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext())
        if (r[QStringLiteral("D_VALOR")].str() == texto) return true;
    return false;
}

// --- Closed-list values -----------------------------------------------------------------------

QString DescripcionDominio(const QString& dominio, int valor) {
    db::Recordset r = servicioComun(QStringLiteral("DescripcionDominio")).ObtenerValoresDominio(dominio, valor, {}, {});
    // -1 asks the service for any value; here it must match a row's number.
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
        const Valor& n = r[QStringLiteral("N_VALOR")];
        // Rows whose N_VALOR is not a number are skipped.
        if (n.isNumber() && n.toDouble() == valor) return r[QStringLiteral("D_DESC")].str();
    }
    return {};
}

int ValorDominio(const QString& dominio, const QString& descripcion) {
    if (descripcion.isEmpty()) return 0; // no row's description is the empty text
    db::Recordset r =
        servicioComun(QStringLiteral("ValorDominio")).ObtenerValoresDominio(dominio, -1, {}, descripcion);
    // Only the first row counts; no row gives 0.
    return r.RecordCount() > 0 ? r.at(0, r.fieldIndex(QStringLiteral("N_VALOR"))).toInt32() : 0;
}

QString DescripcionDominioTexto(const QString& dominio, QString& codigo) {
    TextoSQL(codigo);
    db::Recordset r =
        servicioComun(QStringLiteral("DescripcionDominioTexto")).ObtenerValoresDominio(dominio, -1, codigo, {});
    return r.RecordCount() > 0 ? r.at(0, r.fieldIndex(QStringLiteral("D_DESC"))).str() : QString();
}

QString DescripcionDominioTexto(const QString& dominio, const QString& codigo) {
    QString copia = codigo;
    return DescripcionDominioTexto(dominio, copia);
}

QString FormatearDireccion(const QString& tipoVia, const QString& nombreVia, const QString& numero,
                           const QString& calificador, const QString& kilometro, const QString& bloque,
                           const QString& portal, const QString& escalera, const QString& planta,
                           const QString& puerta) {
    QString d;
    const QString tipo = recortar(tipoVia);
    if (!tipo.isEmpty()) {
        // The type code is replaced by its description, and an unknown code adds nothing.
        const QString desc = recortar(DescripcionDominioTexto(QStringLiteral("LOVA_TIPO_VIA"), tipo));
        if (!desc.isEmpty()) d += desc + QLatin1Char(' ');
    }
    d += recortar(nombreVia);

    const auto parte = [&d](const QString& prefijo, const QString& valor) {
        const QString v = recortar(valor);
        if (!v.isEmpty()) d += prefijo + v;
    };
    // "Nº" appears when either the number or its qualifier is given. With only a kilometre,
    // "N-340" and "12" give "N-340 Km. 12".
    if (!recortar(numero).isEmpty() || !recortar(calificador).isEmpty()) {
        d += QStringLiteral(", Nº");
        parte(QStringLiteral(" "), numero);
        parte(QStringLiteral(" "), calificador);
    }
    parte(QStringLiteral(" Km. "), kilometro);
    parte(QStringLiteral(" Bloq. "), bloque);
    parte(QStringLiteral(" Port. "), portal);
    parte(QStringLiteral(" Esc. "), escalera);
    // The comma before floor and door appears only when one of them is given.
    if (!recortar(planta).isEmpty() || !recortar(puerta).isEmpty()) {
        d += QLatin1Char(',');
        parte(QStringLiteral(" Plan. "), planta);
        parte(QStringLiteral(" "), puerta);
    }
    return d;
}

// --- Code tables ------------------------------------------------------------------------------

QString TextoDeCodigo(const TablaCodigos& tabla, int numero) {
    QString r;
    for (const EntradaCodigo& e : tabla.entradas)
        if (e.numero == numero) r = e.codigo;
    return r;
}

int IndiceDeTexto(const TablaCodigos& tabla, const QString& texto) {
    int r = -1;
    for (size_t i = 0; i < tabla.entradas.size(); ++i)
        if (tabla.entradas[i].codigo == texto) r = tabla.inicio + static_cast<int>(i);
    return r;
}

QString Columna2DeTexto(const TablaCodigos& tabla, const QString& texto) {
    QString r;
    for (const EntradaCodigo& e : tabla.entradas)
        if (e.codigo == texto) r = e.texto2;
    return r;
}

QString Columna1DeColumna2(const TablaCodigos& tabla, const QString& texto) {
    QString r;
    for (const EntradaCodigo& e : tabla.entradas)
        if (e.texto2 == texto) r = e.codigo;
    return r;
}
