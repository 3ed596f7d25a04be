/*
 * Inspects a shown window for layout faults a person would notice and returns each fault as one
 * Spanish line. Each check walks every descendant of one widget kind. It keeps only those that are
 * visible, belong to this very window and have a positive size (Visto), then compares the pixels a
 * text needs with the pixels its widget gives. The checks share no state, so each can run alone.
 * RevisarVentana joins their lists in a fixed order. The window must already be shown and laid
 * out, because every measure reads current sizes and visibility.
 */
#include "RevisionVentana.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace {

// Qt draws a mnemonic's "&" as an underline; "&&" is one "&".
QString Visible(QString texto) {
    // Each "&&" pair is first parked on a control character so that removing the lone "&" leaves
    // it, then restored as one "&". For example, "Save && &Quit" becomes "Save & Quit".
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

// Returns the lower-cased character after the first lone "&" and skips each "&&" pair. For
// example, "A&&B &Cancel" gives 'c'. No "&", or only a trailing one, gives a null QChar, which
// callers take as no mnemonic.
QChar Mnemonico(const QString& texto) {
    for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('&')) continue;
        if (texto[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return texto[i + 1].toLower();
    }
    return {};
}

// A multi-line text needs only the room of its longest line, so the result is the widest line. An
// empty text gives 0.
int AnchoTexto(const QFontMetrics& fm, const QString& texto) {
    int ancho = 0;
    for (const QString& linea : texto.split(QLatin1Char('\n'))) ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// Who a control is to the reader of a finding: its objectName, else its text.
QString Nombre(const QWidget* w, const QString& texto = {}) {
    // Names beginning with "qt_" belong to Qt's own internal widgets, so the class name is used
    // instead. A given text is quoted after the name.
    QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QStringLiteral("qt_"))) n = QString::fromLatin1(w->metaObject()->className());
    return texto.isEmpty() ? n : QStringLiteral("%1 \"%2\"").arg(n, texto);
}

// Only controls drawn in this window count. A hidden control, one inside another top-level window,
// or one with zero width or height cannot show a cut.
bool Visto(const QWidget* w, const QWidget* ventana) {
    return w->isVisible() && w->window() == ventana && w->width() > 0 && w->height() > 0;
}

// Wrapping labels reflow their text and pixmap labels show no text, so neither can be cut.
void RevisarEtiqueta(const QLabel* l, QStringList& r) {
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return;
    QString texto = l->text();
    int necesario;
    // Rich text is laid out in a QTextDocument with the label's font and no document margin, and
    // idealWidth gives its unwrapped width. AutoText follows Qt's own mightBeRichText guess.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto))) {
        QTextDocument d;
        d.setDefaultFont(l->font());
        d.setDocumentMargin(0);
        d.setHtml(texto);
        necesario = qCeil(d.idealWidth());
        // The plain text replaces the markup, so the finding quotes what the user reads.
        texto = d.toPlainText();
    } else {
        texto = Visible(texto);
        necesario = AnchoTexto(l->fontMetrics(), texto);
    }
    // The margin counts on both sides, plus the indent. A negative indent counts as none.
    const int margen = 2 * l->margin() + std::max(0, l->indent());
    // One pixel of slack is allowed. With 100 px of room, a 101 px text passes and a 102 px text
    // is reported.
    if (necesario > l->contentsRect().width() - margen + 1)
        r << QStringLiteral("texto cortado: %1 (%2 px de %3)")
                 .arg(Nombre(l, texto.simplified()))
                 .arg(necesario)
                 .arg(l->contentsRect().width() - margen);
}

// Push buttons, check boxes, radio buttons and tool buttons that show text beside an icon are
// measured. Every other button, including an icon-only tool button, returns without a finding.
void RevisarBoton(const QAbstractButton* b, QStringList& r) {
    if (b->text().isEmpty()) return;
    int necesario;
    if (qobject_cast<const QPushButton*>(b)) {
        // An icon adds its width plus 4 px. The text then gets 6 px of fixed padding below.
        const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        necesario = AnchoTexto(b->fontMetrics(), Visible(b->text())) + icono + 6;
    } else if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        // The size hint of a check box or radio button already includes its indicator and spacing.
        necesario = b->sizeHint().width();
    } else if (const auto* t = qobject_cast<const QToolButton*>(b);
               t && t->toolButtonStyle() != Qt::ToolButtonIconOnly && !b->icon().isNull()) {
        necesario = b->sizeHint().width();
    } else {
        return;
    }
    if (necesario > b->width())
        r << QStringLiteral("botón cortado: %1 (%2 px de %3)").arg(Nombre(b, Visible(b->text()))).arg(necesario).arg(b->width());
}

// Only a visible horizontal header of a view that has a model is checked. The header margin counts
// on both sides of each section.
void RevisarCabecera(const QAbstractItemView* v, const QHeaderView* h, QStringList& r) {
    if (!h || !h->isVisible() || h->orientation() != Qt::Horizontal || !v->model()) return;
    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    QFont fuente = h->font();
    const QFontMetrics fm(fuente);
    for (int c = 0; c < h->count(); ++c) {
        // Hidden or zero-width sections show nothing and are skipped, as are sections with no
        // header text.
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
        const QString texto = v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (texto.isEmpty()) continue;
        int necesario = AnchoTexto(fm, texto) + margen;
        // The sort arrow takes room only in the section that shows it.
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == c)
            necesario += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
        if (necesario > h->sectionSize(c))
            r << QStringLiteral("cabecera cortada: %1 \"%2\" (%3 px de %4)")
                     .arg(Nombre(v), texto.simplified())
                     .arg(necesario)
                     .arg(h->sectionSize(c));
    }
}

// The cells in view: what they show must fit their column (a list whose names end in "…"
// cannot tell two entries apart).
void RevisarCeldas(const QAbstractItemView* v, const QHeaderView* h, QStringList& r) {
    // This check has no visibility test of its own. The caller passes only a horizontal header of
    // a shown view.
    if (!h || !v->model()) return;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
        // sizeHintForColumn measures the cells the view holds for that column. One pixel of slack
        // is allowed, as for labels.
        const int necesario = v->sizeHintForColumn(c);
        if (necesario > h->sectionSize(c) + 1)
            r << QStringLiteral("columna cortada: %1 \"%2\" (%3 px de %4)")
                     .arg(Nombre(v), v->model()->headerData(c, Qt::Horizontal).toString().simplified())
                     .arg(necesario)
                     .arg(h->sectionSize(c));
    }
}

// Empty boxes, boxes that hide their text (any echo mode but Normal) and boxes allowed more than
// 50 characters are not checked.
void RevisarCaja(const QLineEdit* e, QStringList& r) {
    if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal || e->maxLength() > 50) return;
    const int marco = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    const QMargins m = e->textMargins();
    // The room for text is the width minus both frame sides, both text margins and 4 px more.
    const int libre = e->width() - marco - m.left() - m.right() - 4;
    const int necesario = e->fontMetrics().horizontalAdvance(e->text());
    if (necesario > libre)
        r << QStringLiteral("casilla cortada: %1 muestra \"%2\" en %3 px de %4")
                 .arg(Nombre(e), e->text())
                 .arg(libre)
                 .arg(necesario);
}

} // namespace

// Every widget kind is gathered over all descendants, so a control nested in any layout, group or
// tab page is found. The findings are appended in the order of these loops.
QStringList RevisarTextosCortados(QWidget* ventana) {
    QStringList r;
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (Visto(l, ventana)) RevisarEtiqueta(l, r);
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
        if (Visto(b, ventana)) RevisarBoton(b, r);
    for (QGroupBox* g : ventana->findChildren<QGroupBox*>()) {
        if (!Visto(g, ventana) || g->title().isEmpty()) continue;
        // A title needs its visible text width plus 12 px, or 24 px when the group box has a check
        // box.
        const int necesario = g->fontMetrics().horizontalAdvance(Visible(g->title())) + (g->isCheckable() ? 24 : 12);
        if (necesario > g->width())
            r << QStringLiteral("título cortado: %1 (%2 px de %3)").arg(Nombre(g, Visible(g->title()))).arg(necesario).arg(g->width());
    }
    for (QTabBar* t : ventana->findChildren<QTabBar*>())
        if (Visto(t, ventana) && t->sizeHint().width() > t->width()) {
            QStringList titulos;
            for (int i = 0; i < t->count(); ++i) titulos << Visible(t->tabText(i));
            r << QStringLiteral("pestañas que no caben (%1 px de %2): %3")
                     .arg(t->sizeHint().width())
                     .arg(t->width())
                     .arg(titulos.join(QStringLiteral(", ")));
        }
    for (QToolBar* b : ventana->findChildren<QToolBar*>()) {
        if (!Visto(b, ventana)) continue;
        // Qt shows this extension button only when the toolbar's actions do not fit, so its
        // visibility is the finding.
        const auto* extension = b->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        if (extension && extension->isVisible()) r << QStringLiteral("barra de herramientas cortada: %1").arg(Nombre(b));
    }
    for (QAbstractItemView* v : ventana->findChildren<QAbstractItemView*>()) {
        // The list that drops down from a combo box is a view of its own and is skipped.
        if (!Visto(v, ventana) || qobject_cast<QComboBox*>(v->parentWidget())) continue;
        // The header used is a horizontal one owned directly by the view. If there is none, any
        // first header found remains, and the orientation test below drops it.
        const QHeaderView* h = v->findChild<QHeaderView*>();
        for (QHeaderView* cab : v->findChildren<QHeaderView*>())
            if (cab->orientation() == Qt::Horizontal && cab->parentWidget() == v) h = cab;
        if (!h || h->orientation() != Qt::Horizontal) continue;
        RevisarCabecera(v, h, r);
        RevisarCeldas(v, h, r);
    }
    // The line edit inside an editable combo box is left out.
    for (QLineEdit* e : ventana->findChildren<QLineEdit*>())
        if (Visto(e, ventana) && !qobject_cast<QComboBox*>(e->parentWidget())) RevisarCaja(e, r);
    // A visible horizontal scroll bar means the area's content is wider than the area.
    for (QScrollArea* a : ventana->findChildren<QScrollArea*>())
        if (Visto(a, ventana) && a->horizontalScrollBar()->isVisible())
            r << QStringLiteral("barra de desplazamiento horizontal: %1").arg(Nombre(a));
    return r;
}

// Gathers every mnemonic letter with the controls that use it. It then reports each letter claimed
// more than once. QMap keeps the letters sorted, so the findings come in letter order.
QStringList RevisarMnemonicos(QWidget* ventana) {
    QMap<QChar, QStringList> letras;
    QSet<const QAction*> acciones;
    const auto anotar = [&](const QString& texto, const QString& quien) {
        const QChar c = Mnemonico(texto);
        if (!c.isNull()) letras[c] << quien;
    };
    for (QMenuBar* m : ventana->findChildren<QMenuBar*>()) {
        if (!Visto(m, ventana)) continue;
        // Only the menu bar's top-level titles are gathered, not the items inside its menus.
        for (QAction* a : m->actions())
            if (a->isVisible()) anotar(a->text(), QStringLiteral("menú \"%1\"").arg(Visible(a->text())));
    }
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        if (!Visto(b, ventana)) continue;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) {
            // A tool shown twice (button and menu) is one command.
            if (acciones.contains(t->defaultAction())) continue;
            // The first button found for an action records it, and later buttons with the same
            // default action are skipped.
            acciones.insert(t->defaultAction());
        }
        anotar(b->text(), QStringLiteral("botón \"%1\"").arg(Visible(b->text())));
    }
    // A label's mnemonic acts only through its buddy, so labels without a buddy are skipped.
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (Visto(l, ventana) && l->buddy()) anotar(l->text(), QStringLiteral("etiqueta \"%1\"").arg(Visible(l->text())));
    for (QGroupBox* g : ventana->findChildren<QGroupBox*>())
        if (Visto(g, ventana)) anotar(g->title(), QStringLiteral("marco \"%1\"").arg(Visible(g->title())));
    for (QTabBar* t : ventana->findChildren<QTabBar*>()) {
        if (!Visto(t, ventana)) continue;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) anotar(t->tabText(i), QStringLiteral("pestaña \"%1\"").arg(Visible(t->tabText(i))));
    }
    QStringList r;
    for (auto it = letras.cbegin(); it != letras.cend(); ++it)
        if (it.value().size() > 1)
            r << QStringLiteral("Alt+%1 repetido: %2").arg(it.key().toUpper(), it.value().join(QStringLiteral(", ")));
    return r;
}

// Follows the focus chain from the window and keeps the widgets a Tab press can land on. These are
// shown, enabled, accept Tab focus and pass focus to no proxy. The walk ends on returning to the
// window, or on meeting a widget already kept, so a chain that loops short of the window still
// ends.
QStringList RevisarOrdenTabulacion(QWidget* ventana) {
    QList<QWidget*> cadena;
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain()) {
        if (!Visto(w, ventana) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        // A tab strip heads its pages: coming back to it after a page's last field is the cycle.
        if (qobject_cast<QTabBar*>(w)) continue;
        if (cadena.contains(w)) break;
        cadena << w;
    }
    QStringList r;
    for (int i = 1; i < cadena.size(); ++i) {
        // Both rectangles are mapped into window coordinates, so widgets in different containers
        // compare on one grid.
        const QRect antes(cadena[i - 1]->mapTo(ventana, QPoint()), cadena[i - 1]->size());
        const QRect ahora(cadena[i]->mapTo(ventana, QPoint()), cadena[i]->size());
        // Up means above the previous row; left means wholly before it on the same row.
        const bool mismaFila = ahora.top() < antes.bottom() && antes.top() < ahora.bottom();
        // Moving up into a column on the right starts that column: groups side by side read one
        // after the other.
        const bool arriba = ahora.bottom() < antes.top() && ahora.left() <= antes.right();
        // Example: the previous widget spans x 200–300 and the next spans x 10–100 on the same
        // row. Since 100 < 200, the move is reported as a jump to the left.
        const bool izquierda = mismaFila && ahora.right() < antes.left();
        // A move down, or right along a row, is never reported. Neither is a move up into a column
        // lying wholly to the right.
        if (arriba || izquierda)
            r << QStringLiteral("el tabulador salta hacia %1: de %2 a %3")
                     .arg(arriba ? QStringLiteral("arriba") : QStringLiteral("la izquierda"), Nombre(cadena[i - 1]),
                          Nombre(cadena[i]));
    }
    return r;
}

// The window's frame must lie inside the free area, and its inner size must reach its size hint.
// That hint is capped to what the area can hold.
QStringList RevisarGeometria(QWidget* ventana, const QRect& zonaLibre) {
    QStringList r;
    const QRect marco = ventana->frameGeometry();
    // A window meant to cover the screen (the print preview) opens maximised over everything.
    if (ventana->windowState() & Qt::WindowMaximized) return r;
    if (!zonaLibre.contains(marco))
        r << QStringLiteral("la ventana (%1,%2 %3×%4) sale de la zona libre (%5,%6 %7×%8)")
                 .arg(marco.x())
                 .arg(marco.y())
                 .arg(marco.width())
                 .arg(marco.height())
                 .arg(zonaLibre.x())
                 .arg(zonaLibre.y())
                 .arg(zonaLibre.width())
                 .arg(zonaLibre.height());
    // The frame thickness on each side is the gap between frameGeometry and geometry. This covers
    // the title bar at the top.
    const QMargins borde(ventana->geometry().left() - marco.left(), ventana->geometry().top() - marco.top(),
                         marco.right() - ventana->geometry().right(), marco.bottom() - ventana->geometry().bottom());
    // Example: a hint of 900×700 in an 800×600 area with borders of 2, 30, 2 and 2 gives a minimum
    // of 796×568. A window that fills the area is therefore not reported as too small.
    const QSize minimo = ventana->sizeHint().boundedTo(zonaLibre.marginsRemoved(borde).size());
    if (ventana->width() < minimo.width() || ventana->height() < minimo.height())
        r << QStringLiteral("la ventana mide %1×%2, menos que su diseño (%3×%4)")
                 .arg(ventana->width())
                 .arg(ventana->height())
                 .arg(minimo.width())
                 .arg(minimo.height());
    return r;
}

// The findings come in this order: geometry, cut texts, mnemonics and tab order.
QStringList RevisarVentana(QWidget* ventana, const QRect& zonaLibre) {
    return RevisarGeometria(ventana, zonaLibre) + RevisarTextosCortados(ventana) + RevisarMnemonicos(ventana) +
           RevisarOrdenTabulacion(ventana);
}
