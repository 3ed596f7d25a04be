/*
 * Drives modal dialogs for tests from a polling timer. poll runs every interval and inspects the
 * active modal widget. A new dialog that is not already being handled gets the next Step through a
 * queued call to handle. When no step is left, the dialog is recorded, reported and rejected.
 * handle snapshots the dialog into seen_ and runs the action while the dialog is listed in
 * inHandling_. It then finishes the dialog as the step says, or rejects it when the action threw.
 * Failures are only collected in failures_ and never raised to gtest. The static helpers build
 * actions that throw std::runtime_error, which handle turns into failures.
 */
#include "platform/ui/testing/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <stdexcept>

namespace ui {

// The deadline counts from construction, so steps queued later still share the same timeoutMs
// window.
ModalDriver::ModalDriver(int timeoutMs, int intervalMs, QObject* parent)
    : QObject(parent), timeoutMs_(timeoutMs) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
    clock_.start();
    timer_.start();
}

ModalDriver::~ModalDriver() {
    timer_.stop();
}

// Steps may be added while an earlier action is running, for dialogs that action opens.
ModalDriver& ModalDriver::expect(Action action, Finish finish) {
    steps_.push_back({std::move(action), finish});
    return *this;
}

void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // When an action's nested dialog closes, the outer dialog becomes the active modal again while
    // lastHandled_ still names the inner one; busy stops the outer dialog from being taken as new.
    const bool busy = modal && std::any_of(inHandling_.begin(), inHandling_.end(),
                                           [modal](const QPointer<QWidget>& w) { return w == modal; });

    // Comparing with lastHandled_ keeps one dialog from taking several steps while its queued
    // handle call is still pending.
    if (modal && modal != lastHandled_ && !busy) {
        lastHandled_ = modal;
        if (nextStep_ < static_cast<int>(steps_.size())) {
            // Handled from a queued call, not inside this timer slot: an action that opens a
            // further dialog with exec() would otherwise stop the timer from firing again.
            const int step = nextStep_++;
            QPointer<QWidget> target(modal);
            QMetaObject::invokeMethod(
                this, [this, target, step] { handle(target, step); }, Qt::QueuedConnection);
        } else {
            // Unexpected dialogs are also recorded in seen_, so a test can see what appeared.
            seen_.push_back(describe(modal));
            fail(QStringLiteral("Unexpected modal dialog %1").arg(name(modal)));
            finishDialog(modal, Finish::Reject);
        }
        return;
    }

    // expired_ makes the timeout messages appear once, while the closing below repeats on every
    // tick.
    if (!expired_ && clock_.elapsed() > timeoutMs_) {
        expired_ = true;
        if (pendingSteps() > 0)
            fail(QStringLiteral("Timed out after %1 ms: %2 scripted dialog(s) never appeared")
                     .arg(timeoutMs_)
                     .arg(pendingSteps()));
        if (modal)
            fail(QStringLiteral("Timed out after %1 ms with %2 still open").arg(timeoutMs_).arg(name(modal)));
    }
    // Past the deadline, anything modal is closed so exec() returns and the test can finish.
    if (expired_ && modal)
        finishDialog(modal, Finish::Reject);
}

// The dialog may have closed or been deleted between the poll and this queued call; the QPointer
// then reads null.
void ModalDriver::handle(QPointer<QWidget> dialog, int step) {
    if (!dialog || !dialog->isVisible()) {
        fail(QStringLiteral("Step %1: its dialog closed before the step could run").arg(step + 1));
        return;
    }
    seen_.push_back(describe(dialog));
    const QString className = seen_.back().className;
    const Step current = steps_[static_cast<size_t>(step)]; // the script may grow while the action runs

    inHandling_.push_back(dialog);
    bool ok = true;
    try {
        if (current.action)
            current.action(dialog);
    } catch (const std::exception& e) {
        ok = false;
        fail(QStringLiteral("Step %1 on %2: %3").arg(step + 1).arg(className, QString::fromUtf8(e.what())));
    } catch (...) {
        ok = false;
        fail(QStringLiteral("Step %1 on %2: unknown exception").arg(step + 1).arg(className));
    }
    // Also drops entries whose dialogs were deleted meanwhile.
    std::erase_if(inHandling_, [&dialog](const QPointer<QWidget>& w) { return w.isNull() || w == dialog; });

    // Skipped when the action already closed the dialog; a thrown action always ends in a reject.
    if (dialog && dialog->isVisible())
        finishDialog(dialog, ok ? current.finish : Finish::Reject);
}

// A modal widget that is not a QDialog has no accept or reject, so both fall back to close();
// Leave touches nothing.
void ModalDriver::finishDialog(QWidget* dialog, Finish finish) {
    auto* qdialog = qobject_cast<QDialog*>(dialog);
    switch (finish) {
    case Finish::Accept:
        if (qdialog)
            qdialog->accept();
        else
            dialog->close();
        break;
    case Finish::Reject:
        if (qdialog)
            qdialog->reject();
        else
            dialog->close();
        break;
    case Finish::Close:
        dialog->close();
        break;
    case Finish::Leave:
        break;
    }
}

// Not sent to gtest: tests read failed() or failureText().
void ModalDriver::fail(const QString& message) {
    failures_ << message;
}

// findChildren searches all descendants, so labels and buttons of nested widgets are included, and
// empty texts are skipped.
ModalDriver::Seen ModalDriver::describe(QWidget* dialog) {
    Seen seen;
    seen.className = QString::fromLatin1(dialog->metaObject()->className());
    seen.objectName = dialog->objectName();
    seen.windowTitle = dialog->windowTitle();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            seen.labels << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            seen.buttons << button->text();
    return seen;
}

QString ModalDriver::name(const QWidget* dialog) {
    return QStringLiteral("%1 \"%2\" (title \"%3\")")
        .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->objectName(),
             dialog->windowTitle());
}

void ModalDriver::throwNotFound(QWidget* dialog, const QString& objectName) {
    throw std::runtime_error(
        QStringLiteral("no control \"%1\" in %2").arg(objectName, name(dialog)).toStdString());
}

// Takes the first button, in findChildren order, whose objectName or text matches exactly,
// mnemonic included, e.g. "&Save".
ModalDriver::Action ModalDriver::click(const QString& nameOrText) {
    return [nameOrText](QWidget* dialog) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->objectName() != nameOrText && button->text() != nameOrText)
                continue;
            if (!button->isEnabled())
                throw std::runtime_error(
                    QStringLiteral("button \"%1\" is disabled").arg(nameOrText).toStdString());
            button->click();
            return;
        }
        throwNotFound(dialog, nameOrText);
    };
}

ModalDriver::Action ModalDriver::setText(const QString& objectName, const QString& text) {
    return [objectName, text](QWidget* dialog) {
        QWidget* target = find<QWidget>(dialog, objectName);
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(target)) {
            // A non-editable combo must already contain the item, while an editable one accepts
            // any text.
            if (!combo->isEditable() && combo->findText(text) < 0)
                throw std::runtime_error(
                    QStringLiteral("\"%1\" has no item \"%2\"").arg(objectName, text).toStdString());
            combo->setCurrentText(text);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
            plain->setPlainText(text);
        else
            throw std::runtime_error(
                QStringLiteral("\"%1\" is a %2, which takes no text")
                    .arg(objectName, QString::fromLatin1(target->metaObject()->className()))
                    .toStdString());
    };
}

ModalDriver::Action ModalDriver::sequence(std::vector<Action> actions) {
    return [actions = std::move(actions)](QWidget* dialog) {
        // An earlier action may delete the dialog, for example by closing one that deletes itself
        // on close, so each action first checks the guard.
        QPointer<QWidget> guard(dialog);
        for (const Action& action : actions) {
            if (!guard)
                throw std::runtime_error("the dialog was deleted before the sequence ended");
            action(guard);
        }
    };
}

} // namespace ui
