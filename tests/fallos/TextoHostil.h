#pragma once

// The table of hostile texts and the one loop that types each of them into each free-text field of
// a form showing a stored entry, saves, shows the entry again and judges the result.

#include "platform/db/Connection.h"
#include "platform/report/Page.h"
#include "platform/ui/testing/FakeUserInteraction.h"

#include <QAction>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace hostil {

struct Texto {
    const char* nombre;
    QString valor;
};
const std::vector<Texto>& Textos();

// How an entry shows a stored text again: as kept, without outer blanks, or in capitals.
enum class Regla { Exacto, Recortado, Mayusculas };

struct Campo {
    const char* nombre;
    Regla regla = Regla::Exacto;
    // The column's size, where the box takes more: a longer text must be refused.
    int columna = 0;
    // Checks what the entry writes or prints with the text the field kept; empty when right.
    std::function<QString(const QString& guardado)> salidas = {};
};

struct Cuenta {
    int campos = 0;
    int intentos = 0;
    int guardados = 0;
    int rechazados = 0;
    int malos = 0;
};
void Sumar(const Cuenta& c);

// Types as a user does: the field's text is set and the signals of typing follow. Returns what the
// field keeps (its maximum length applied).
QString Tecleado(QWidget* campo, const QString& texto);
QString TextoDe(const QWidget* campo);
QString Esperado(const QString& guardado, Regla regla);
// The row count of every table of the file, as one text.
QString Recuento(db::Connection& cx);
// A submission file: ISO-8859-1 by its declaration, well-formed, and holding every text as an
// element's content. Empty when right, else what is wrong.
QString ComprobarXml(const QByteArray& bytes, const QStringList& textos);
// The file `generar` writes into `carpeta`, checked as ComprobarXml does with the text.
QString Fichero(const std::function<QString(const QString&)>& generar, const QString& carpeta, const QString& texto);
// Whether a printed form shows the text: a field reads it whole, or it was cut to its box and the
// preview says so. Empty when it does.
QString Impreso(const report::Document& d, const QString& texto);

// A register printed form run with a signature's place and date: the page model to read.
template <typename Informe> report::Document Imprimir(Informe& informe, const QString& mes = QStringLiteral("05/03/2024")) {
    informe.dia = "5";
    informe.mes = mes;
    informe.agno = "2024";
    informe.ciudad = "Lucenilla";
    informe.provincia = "Córvega";
    return informe.run();
}

// The refusal a text must get: characters a stored entry cannot keep (a control character, and a
// line break in a single-line field); every other text is stored.
inline bool DebeRechazarse(const QString& texto, const QWidget* campo) {
    for (QChar c : texto) {
        if (c == QLatin1Char('\t')) continue;
        if (c == QLatin1Char('\n') && !qobject_cast<const QLineEdit*>(campo)) continue;
        if (c.unicode() < 0x20) return true;
    }
    return false;
}

// Runs every text through every field of the form. `mostrarEntrada` puts the stored entry on the
// data tab, read from the file again; the form saves with its ID_Guardar tool, after
// `antesDeGuardar` (the answers to the questions a save asks). A text the fields take is typed into
// all of them at once and saved once; a text that must be refused is tried field by field, and so
// is every text with VORN_FALLOS_LARGO set.
inline Cuenta Recorrer(const char* formulario, QWidget* form, const std::vector<Campo>& campos, db::Connection& cx,
                       ui::FakeUserInteraction& fake, const std::function<void()>& mostrarEntrada,
                       const std::function<void()>& antesDeGuardar = {}) {
    Cuenta c;
    QAction* accion = form->findChild<QAction*>(QStringLiteral("ID_Guardar"));
    auto guardar = [&] {
        fake.clearRecords();
        if (antesDeGuardar) antesDeGuardar();
        accion->trigger();
        return fake.texts(ui::FakeUserInteraction::Kind::Message) + fake.programMessages();
    };
    auto fallo = [&](const char* campo, const Texto& texto, const QString& que) {
        ++c.malos;
        ADD_FAILURE() << formulario << "." << campo << " [" << texto.nombre << "]: " << que.toStdString();
    };
    auto campo = [&](const Campo& k) { return form->findChild<QWidget*>(QString::fromLatin1(k.nombre)); };
    auto textos = [&] {
        QStringList r;
        for (const Campo& k : campos) r << TextoDe(campo(k));
        return r;
    };

    mostrarEntrada();
    for (const Campo& k : campos) {
        auto* l = qobject_cast<QLineEdit*>(campo(k));
        if (campo(k) && campo(k)->isEnabled() && !(l && l->isReadOnly())) continue;
        ++c.malos;
        ADD_FAILURE() << formulario << "." << k.nombre << ": no such editable field";
        return c;
    }
    c.campos = static_cast<int>(campos.size());
    const QStringList originales = textos();
    // Editing one entry never adds or removes a row anywhere.
    QString filas = Recuento(cx);
    const bool porCampo = qEnvironmentVariableIsSet("VORN_FALLOS_LARGO");

    // Types `texto` into the fields `indices` (the others keep their stored text), saves and judges.
    auto probar = [&](const Texto& texto, const std::vector<size_t>& indices) {
        mostrarEntrada();
        const QStringList antes = textos();
        std::vector<QString> guardados(campos.size());
        bool rechazable = false;
        for (size_t i : indices) {
            guardados[i] = Tecleado(campo(campos[i]), texto.valor);
            rechazable = rechazable || DebeRechazarse(guardados[i], campo(campos[i])) ||
                         (campos[i].columna > 0 && guardados[i].size() > campos[i].columna);
        }
        const char* nombre = indices.size() == 1 ? campos[indices[0]].nombre : "*";
        const QStringList vistos = guardar();
        if (!vistos.isEmpty()) {
            c.rechazados += static_cast<int>(indices.size());
            if (!rechazable) fallo(nombre, texto, "refused: " + vistos.join(" / "));
            else if (vistos.size() != 1 || !vistos[0].startsWith(QStringLiteral("El campo \"")) ||
                     vistos[0].contains(QLatin1String(nombre)))
                // The box is named as the user sees it, never by its internal name.
                fallo(nombre, texto, "unclear refusal: " + vistos.join(" / "));
            else if (!accion->isEnabled()) fallo(nombre, texto, "refused, but the form is no longer dirty");
            else if (Recuento(cx) != filas) fallo(nombre, texto, "a refused save changed the file");
            // The user takes the character out and saves.
            for (size_t i : indices) Tecleado(campo(campos[i]), antes[static_cast<qsizetype>(i)]);
            if (const QStringList m = guardar(); !m.isEmpty())
                fallo(nombre, texto, "the stored text no longer saves: " + m.join(" / "));
            return;
        }
        c.guardados += static_cast<int>(indices.size());
        if (rechazable) fallo(nombre, texto, "stored without a word");
        if (accion->isEnabled()) fallo(nombre, texto, "no message, yet the form is still dirty");
        if (const QString ahora = Recuento(cx); ahora != filas) {
            QStringList distintas;
            const QStringList a = filas.split(QLatin1Char(';')), b = ahora.split(QLatin1Char(';'));
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i] != b[i]) distintas << a[i] + " -> " + b[i];
            fallo(nombre, texto, "the save changed row counts: " + distintas.join(", "));
        }
        mostrarEntrada();
        const QStringList despues = textos();
        for (size_t i = 0; i < campos.size(); ++i) {
            const QString& ahora = despues[static_cast<qsizetype>(i)];
            const bool tecleado = std::find(indices.begin(), indices.end(), i) != indices.end();
            if (!tecleado) {
                if (ahora != antes[static_cast<qsizetype>(i)]) fallo(campos[i].nombre, texto, "changed, though not typed into");
                continue;
            }
            const QString esperado = Esperado(guardados[i], campos[i].regla);
            if (ahora != esperado)
                fallo(campos[i].nombre, texto,
                      QStringLiteral("shown again as «%1» (%2 chars), typed «%3» (%4 chars)")
                          .arg(ahora.left(60))
                          .arg(ahora.size())
                          .arg(guardados[i].left(60))
                          .arg(guardados[i].size()));
            if (campos[i].salidas)
                if (const QString mal = campos[i].salidas(guardados[i]); !mal.isEmpty()) fallo(campos[i].nombre, texto, mal);
        }
        // Writing a file may fill work tables.
        filas = Recuento(cx);
    };

    for (const Texto& texto : Textos()) {
        c.intentos += static_cast<int>(campos.size());
        bool todos = !porCampo;
        for (const Campo& k : campos)
            todos = todos && !DebeRechazarse(texto.valor, campo(k)) && !(k.columna > 0 && texto.valor.size() > k.columna);
        if (todos) {
            std::vector<size_t> indices(campos.size());
            for (size_t i = 0; i < campos.size(); ++i) indices[i] = i;
            probar(texto, indices);
        } else {
            for (size_t i = 0; i < campos.size(); ++i) probar(texto, {i});
        }
    }
    // The entry as it was.
    mostrarEntrada();
    for (size_t i = 0; i < campos.size(); ++i) Tecleado(campo(campos[i]), originales[static_cast<qsizetype>(i)]);
    if (const QStringList m = guardar(); !m.isEmpty())
        ADD_FAILURE() << formulario << ": " << m.join(" / ").toStdString();
    Sumar(c);
    return c;
}

} // namespace hostil
