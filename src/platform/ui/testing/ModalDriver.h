#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace ui {

// Gets a test through dialogs that the code under test opens with exec(). A polling timer
// watches QApplication::activeModalWidget(); each modal dialog that appears takes the next
// scripted step: the driver records what it saw, runs the step's action and then finishes the
// dialog (accept, reject or close) unless the action already closed it.
//
// The driver never lets a test hang: a dialog that appears with no step left, a step whose
// dialog never appears before the deadline, and a dialog still open at the deadline are all
// failures, and any modal dialog still open at the deadline is rejected. Tests check failed().
class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* dialog)>;
    enum class Finish { Accept, Reject, Close, Leave };

    struct Seen {
        QString className;
        QString objectName;
        QString windowTitle;
        QStringList labels;  // non-empty QLabel texts, in child order
        QStringList buttons; // button texts, in child order
    };

    explicit ModalDriver(int timeoutMs = 10000, int intervalMs = 5, QObject* parent = nullptr);
    ~ModalDriver() override;

    // Queues the step for the next modal dialog. With Finish::Leave the action (or a dialog it
    // opens) must close it. Actions report a problem by throwing; the driver then records the
    // failure and rejects the dialog.
    ModalDriver& expect(Action action = {}, Finish finish = Finish::Accept);

    bool failed() const { return !failures_.isEmpty(); }
    const QStringList& failures() const { return failures_; }
    std::string failureText() const { return failures_.join(QLatin1Char('\n')).toStdString(); }
    const std::vector<Seen>& seen() const { return seen_; }
    int pendingSteps() const { return static_cast<int>(steps_.size()) - nextStep_; }

    // Ready-made actions. Each throws when it cannot find its target.
    // Clicks the button whose objectName or text (with its "&") is `nameOrText`.
    static Action click(const QString& nameOrText);
    // Sets the text of the QLineEdit, QComboBox or QPlainTextEdit named `objectName`.
    static Action setText(const QString& objectName, const QString& text);
    // Runs the actions one after the other.
    static Action sequence(std::vector<Action> actions);

    // Finds a child by objectName, or throws.
    template <typename T> static T* find(QWidget* dialog, const QString& objectName) {
        T* child = dialog->findChild<T*>(objectName);
        if (!child)
            throwNotFound(dialog, objectName);
        return child;
    }

private:
    struct Step {
        Action action;
        Finish finish;
    };

    void poll();
    void handle(QPointer<QWidget> dialog, int step);
    void finishDialog(QWidget* dialog, Finish finish);
    void fail(const QString& message);
    static Seen describe(QWidget* dialog);
    static QString name(const QWidget* dialog);
    [[noreturn]] static void throwNotFound(QWidget* dialog, const QString& objectName);

    QTimer timer_;
    QElapsedTimer clock_;
    int timeoutMs_;
    bool expired_ = false;
    std::vector<Step> steps_;
    int nextStep_ = 0;
    QPointer<QWidget> lastHandled_;
    std::vector<QPointer<QWidget>> inHandling_;
    std::vector<Seen> seen_;
    QStringList failures_;
};

} // namespace ui
