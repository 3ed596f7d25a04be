/*
 * Gives non-editable combo boxes an application-wide type-ahead through one event filter on the
 * application. The filter collects printable keys into a prefix while they arrive within the
 * platform's keyboard input interval. It then makes current the first item that starts with that
 * prefix and emits the activation signals a user's choice would. A separate function reorders the
 * items after a fixed head with a Spanish collator, keeping each item's data and the current
 * selection.
 */
#include "platform/ui/ComboTypeAhead.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

class TypeAhead : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* combo = qobject_cast<QComboBox*>(o);
        if (!combo || combo->isEditable()) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        // Keys with no printable text, or held with Ctrl, Alt or Meta, end the prefix and reach
        // the combo as usual, so shortcuts and arrows still work; Shift and keypad keys still
        // count.
        if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
            typed_.clear();
            return false;
        }
        // A pause longer than the input interval, or a key in a different combo, starts a new
        // prefix.
        if (combo_ != combo || clock_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
        combo_ = combo;
        clock_.start();
        // A leading space passes through to the combo and opens the list; only spaces after other
        // characters join the prefix, as in "Alto V".
        if (typed_.isEmpty() && text == QLatin1String(" ")) return false;
        typed_ += text;
        // The key is consumed below whether or not an item matches, so the combo's own one-letter
        // search never runs on it.
        for (int i = 0; i < combo->count(); ++i) {
            if (!combo->itemText(i).startsWith(typed_, Qt::CaseInsensitive)) continue;
            if (i != combo->currentIndex()) {
                combo->setCurrentIndex(i);
                emit combo->activated(i);
                emit combo->textActivated(combo->itemText(i));
            }
            break;
        }
        // Nothing starts so: the item stays, as the combo's own search leaves it.
        return true;
    }

private:
    QPointer<QComboBox> combo_;
    QElapsedTimer clock_;
    QString typed_;
};

} // namespace

void installComboTypeAhead() {
    // One filter serves the whole application and is owned by qApp; later calls, and calls before
    // the application exists, do nothing.
    static TypeAhead* filter = nullptr;
    if (filter || !qApp) return;
    filter = new TypeAhead(qApp);
    qApp->installEventFilter(filter);
}

void sortComboSpanish(QComboBox* combo, int keep) {
    std::vector<std::pair<QString, QVariant>> items;
    for (int i = keep; i < combo->count(); ++i) items.emplace_back(combo->itemText(i), combo->itemData(i));
    QCollator spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    // The stable sort keeps items the collator rates equal in their previous order.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return spanish.compare(a.first, b.first) < 0; });
    const int current = combo->currentIndex();
    const QVariant currentData = current >= 0 ? combo->itemData(current) : QVariant();
    // Signals are blocked so that removing and re-adding items reports no selection change, and
    // the earlier blocked state is put back after.
    const bool blocked = combo->blockSignals(true);
    while (combo->count() > keep) combo->removeItem(keep);
    for (const auto& [text, data] : items) combo->addItem(text, data);
    // A current item past the head is found again by its data, so if two items share data the
    // first of them becomes current.
    combo->setCurrentIndex(current < keep ? current : combo->findData(currentData));
    combo->blockSignals(blocked);
}

} // namespace ui
