#include "common/LimiteColumna.h"

#include "common/MostrarMensaje.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/ErrorPrograma.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString kNombre = QStringLiteral("avisoPegado");

// Watches the box for a paste (keys or its context menu) and, when the box's limit kept only
// part of the pasted text, says so once the text is in.
class AvisoPegado : public QObject {
public:
    AvisoPegado(QLineEdit* campo, const QString& nombre) : QObject(campo), campo_(campo), nombre_(nombre) {
        setObjectName(kNombre);
        campo->installEventFilter(this);
        connect(campo, &QLineEdit::textEdited, this, [this] { Comprobar(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            pendiente_ = static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste);
            if (pendiente_) Anotar();
            break;
        case QEvent::ContextMenu:
            // The menu runs inside the event: a "Pegar" chosen in it edits the text before it returns.
            pendiente_ = true;
            Anotar();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut: pendiente_ = false; break;
        default: break;
        }
        return false;
    }

private:
    void Anotar() {
        pegado_ = QGuiApplication::clipboard()->text();
        cabe_ = campo_->maxLength() - int(campo_->text().size()) + int(campo_->selectedText().size());
    }

    void Comprobar() {
        if (!pendiente_) return;
        pendiente_ = false;
        // Only a paste that filled the box can have lost characters.
        if (int(pegado_.size()) <= cabe_ || campo_->text().size() != campo_->maxLength()) return;
        MostrarMensaje(QStringLiteral("El texto pegado no cabe en el campo ") + nombre_ + QStringLiteral(": admite ") +
                       QString::number(campo_->maxLength()) +
                       QStringLiteral(" caracteres y se ha cortado. Revise el campo antes de guardar."));
    }

    QLineEdit* campo_;
    QString nombre_;
    QString pegado_;
    int cabe_ = 0;
    bool pendiente_ = false;
};

} // namespace

int AnchoColumna(const QString& tabla, const QString& columna) {
    if (!gDatos) return 0;
    try {
        for (const db::ColumnInfo& c : gDatos->Conexion().tableSchema(tabla))
            if (c.name.compare(columna, Qt::CaseInsensitive) == 0) return c.size;
    } catch (const ErrorPrograma&) {
        // No open database or no such table: the box keeps the limit it has.
    }
    return 0;
}

void LimitarAColumna(QLineEdit* campo, const QString& tabla, const QString& columna, const QString& nombre) {
    if (!campo) return;
    const int ancho = AnchoColumna(tabla, columna);
    if (ancho > 0) campo->setMaxLength(ancho);
    AvisarPegadoCortado(campo, nombre);
}

void AvisarPegadoCortado(QLineEdit* campo, const QString& nombre) {
    if (campo && !campo->findChild<QObject*>(kNombre, Qt::FindDirectChildrenOnly)) new AvisoPegado(campo, nombre);
}
