// Hostile text typed into every free-text field of the entry forms: each text is either stored and
// shown again exactly as the field keeps it, or refused with a message naming the field; nothing
// else in the file changes, and the submission files and printed forms written from such entries
// carry the text.

#include "TextoHostil.h"

#include "platform/db/ErrorPrograma.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QValidator>
#include <QXmlStreamReader>

#include <cstdio>

namespace hostil {

namespace {
// Running totals shared by the whole run; tests add their own Cuenta through Sumar, and Figura
// reports the totals at the end.
Cuenta gTotal;
}

// Built once on first call and then shared. Its 14 entries, in this fixed order, are the texts
// typed into each field, and its size is what Figura prints as the number of texts.
const std::vector<Texto>& Textos() {
    static const std::vector<Texto> t = {
        {"comillas", QStringLiteral("O'Neill \"el Viejo\" d'Alba")},
        {"comodines", QStringLiteral("100% _a_ *b* ?c? #1# [d]")},
        {"inyeccion", QStringLiteral("x'; DROP TABLE VORN_INDUSTRIAS; --")},
        {"inyeccion2", QStringLiteral("\"); DELETE FROM VORND_DECL_EXIST_BODEGAS; --")},
        {"marcas", QStringLiteral("<a href=\"x\">&amp; &lt;</a>")},
        {"largo", QString(5000, QLatin1Char('W'))},
        {"blancos", QStringLiteral("   Cortijo   ")},
        {"tabulador", QStringLiteral("a\tb")},
        {"control", QStringLiteral("a\x01") + QStringLiteral("b")},
        {"linea", QStringLiteral("a\nb")},
        {"griego", QStringLiteral("Ελληνικά")},
        {"chino", QStringLiteral("中文酒庄")},
        {"emoji", QStringLiteral("Vino 🍷")},
        {"latin1", QStringLiteral("Peñíscola Ñandú ÀÉÎÕÜ ç ß ÿ")},
    };
    return t;
}

// Puts the text into a line edit or plain-text box as a user would and returns what the widget
// then holds, which is the value the test expects to be stored. A line edit without a validator
// gets the whole text, and any widget that is not a line edit is taken as a QPlainTextEdit and
// gets the text unfiltered.
QString Tecleado(QWidget* campo, const QString& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(campo)) {
        l->setFocus();
        QString tecleado = texto;
        if (const QValidator* v = l->validator()) {
            // Key by key, the field's validator turns away what it does not take.
            tecleado.clear();
            for (qsizetype i = 0; i < texto.size(); ++i) {
                // A high surrogate and the unit after it form one key, so the glass in the emoji
                // text is offered as both UTF-16 units at once and the validator never sees half a
                // character.
                const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
                QString prueba = tecleado + texto.mid(i, n);
                int pos = int(prueba.size());
                // A key is kept only if the text stays within maxLength and the validator does not
                // call it Invalid; Intermediate counts as accepted. For example, the
                // 5000-character text in a field limited to 50 keeps its first 50 keys and drops
                // the rest.
                if (prueba.size() <= l->maxLength() && v->validate(prueba, pos) != QValidator::Invalid) tecleado = prueba;
                i += n - 1;
            }
        }
        l->setText(tecleado);
        // setText alone does not emit textEdited, and editingFinished normally comes on focus loss
        // or Return, so both are emitted by hand to run whatever the form does on typing.
        emit l->textEdited(l->text());
        emit l->editingFinished();
        return l->text();
    }
    auto* p = qobject_cast<QPlainTextEdit*>(campo);
    p->setPlainText(texto);
    return p->toPlainText();
}

QString TextoDe(const QWidget* campo) {
    if (auto* l = qobject_cast<const QLineEdit*>(campo)) return l->text();
    return qobject_cast<const QPlainTextEdit*>(campo)->toPlainText();
}

// The text the form should show after reading back a stored value: with Recortado, "   Cortijo   "
// becomes "Cortijo"; with Mayusculas, "a\tb" becomes "A\tB".
QString Esperado(const QString& guardado, Regla regla) {
    switch (regla) {
    case Regla::Exacto: return guardado;
    case Regla::Recortado: return guardado.trimmed();
    case Regla::Mayusculas: return guardado.toUpper();
    }
    // Reached only for a value outside the three named rules.
    return guardado;
}

// Returns one line of row counts for every table except SQLite's own, ordered by name, such as
// "A=3;B=0", so that two calls can be compared for tables that gained or lost rows. The first
// query lists the tables, and the second counts them all in a single SELECT.
QString Recuento(db::Connection& cx) {
    QStringList partes;
    for (db::Recordset rs = cx.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                    "substr(name, 1, 7) <> 'sqlite_' ORDER BY name"));
         !rs.isEOF(); rs.MoveNext())
        partes << QStringLiteral("'%1=' || (SELECT COUNT(*) FROM [%1])").arg(rs.value(0).str());
    return cx.query(QStringLiteral("SELECT ") + partes.join(QStringLiteral(" || ';' || "))).value(0).str();
}

void Sumar(const Cuenta& c) {
    gTotal.intentos += c.intentos;
    gTotal.guardados += c.guardados;
    gTotal.rechazados += c.rechazados;
    gTotal.malos += c.malos;
    gTotal.campos += c.campos;
}

// Returns an empty string when the bytes start with exactly this declaration, CRLF included, parse
// as XML, and hold each given text as one whole character token; otherwise it returns a message
// about the first problem found.
QString ComprobarXml(const QByteArray& bytes, const QStringList& textos) {
    if (!bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"))
        return QStringLiteral("another XML declaration");
    // Latin-1 bytes, as the declaration says; characters beyond it come as references.
    QXmlStreamReader r(QString::fromLatin1(bytes));
    QStringList leidos;
    // Each Characters token is kept as its own entry, and an expected text must equal one entry in
    // full.
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::Characters) leidos << r.text().toString();
    if (r.hasError()) return QStringLiteral("not well-formed: ") + r.errorString();
    for (const QString& t : textos) {
        if (leidos.contains(t)) continue;
        QString parecido;
        for (const QString& l : leidos)
            if (!t.isEmpty() && l.startsWith(t.left(8))) parecido = l;
        return QStringLiteral("the file lacks «%1» (%2 chars); it holds «%3» (%4 chars)")
            .arg(t.left(40))
            .arg(t.size())
            .arg(parecido.left(40))
            .arg(parecido.size());
    }
    return {};
}

// Runs the generator on the folder and checks the file at the path it returns; an ErrorPrograma
// from the generator becomes a message instead of ending the test. An empty texto checks only the
// declaration and well-formedness.
QString Fichero(const std::function<QString(const QString&)>& generar, const QString& carpeta, const QString& texto) {
    QString ruta;
    try {
        ruta = generar(carpeta);
    } catch (const ErrorPrograma& e) {
        return QStringLiteral("no file: ") + e.descripcion;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no file at ") + ruta;
    return ComprobarXml(f.readAll(), texto.isEmpty() ? QStringList{} : QStringList{texto});
}

QString Impreso(const report::Document& d, const QString& guardado) {
    // Outer blanks do not show on paper.
    const QString texto = guardado.trimmed();
    // After trimming, an empty or all-blank text has nothing to look for on paper, so it passes.
    if (texto.isEmpty()) return {};
    for (const report::Page& p : d.pages)
        for (const report::TextRun& t : p.texts) {
            if (t.text.contains(texto)) return {};
            // When the document has cut fields, a run of at least eight characters that begins the
            // text counts as showing it, so a long text cut short on the form passes; shorter runs
            // do not count.
            if (!d.cutFields.empty() && t.text.size() >= 8 && texto.startsWith(t.text.trimmed())) return {};
        }
    return QStringLiteral("the printed form does not show «%1»").arg(texto.left(40));
}

// Prints the figure of the whole run once every test is done.
class Figura : public ::testing::Environment {
public:
    // Runs once after all tests. The EXPECT fails the whole run if any test recorded a wrong
    // result, on top of the failures each test already added.
    void TearDown() override {
        std::printf("Hostile text: %d fields x %d texts = %d tried (%d stored, %d refused), wrong results (must be "
                    "0): %d\n",
                    gTotal.campos, static_cast<int>(Textos().size()), gTotal.intentos, gTotal.guardados,
                    gTotal.rechazados, gTotal.malos);
        EXPECT_EQ(gTotal.malos, 0);
    }
};

// Registration happens during static initialisation, before the tests run. The comma operator lets
// the call sit in a constant initialiser, and Google Test takes ownership of the Figura object.
[[maybe_unused]] const bool kRegistrada = (::testing::AddGlobalTestEnvironment(new Figura), true);

} // namespace hostil
