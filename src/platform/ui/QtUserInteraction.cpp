/*
 * Implements the user-interaction service with Qt widgets. Questions and messages come from
 * newMessageBox, which sets plain text and a parent from dialogParent. doQuestion adds buttons
 * from answersOf with Spanish texts and maps the clicked one back through qtButton. File and
 * folder dialogs come from newFileDialog, are set up from the request, and run through
 * runFileDialog. Each dialog is created on the heap, run with exec(), then deleted through a
 * QPointer, so a dialog already destroyed along with its parent is not deleted again. Program
 * messages go to the registered window, or else to a plain message box.
 */
#include "platform/ui/QtUserInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace ui {

namespace {

// Dialogs hang off whatever the user is looking at, so they stay on top of it.
QWidget* dialogParent() {
    // A modal dialog comes first, so a box opened from inside another dialog sits above it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // May be null, in which case the dialog is a top-level window.
    return QApplication::activeWindow();
}

QString windowTitle(const QString& title) {
    // An empty title falls back to the application's display name.
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::NoIcon;
}

// Used both to add buttons and to read back which one was clicked, so the mapping must stay
// one-to-one.
QMessageBox::StandardButton qtButton(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Ok:
        return QMessageBox::Ok;
    }
    return QMessageBox::NoButton;
}

// Order is the button order; doQuestion takes the first as the default when the requested one is
// not offered.
QList<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    }
    return {};
}

// The "&" marks the next letter as the button's keyboard accelerator.
QString spanishText(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QStringLiteral("&Sí");
    case Answer::No:
        return QStringLiteral("&No");
    case Answer::Cancel:
        return QStringLiteral("&Cancelar");
    case Answer::Ok:
        return QStringLiteral("&Aceptar");
    }
    return {};
}

// Message texts often carry names and descriptions read from the database; shown as plain text
// so a "<" in them is never taken for markup.
QMessageBox* newMessageBox(const QString& text, const QString& title, Icon icon) {
    auto* box =
        new QMessageBox(qtIcon(icon), windowTitle(title), text, QMessageBox::NoButton, dialogParent());
    box->setTextFormat(Qt::PlainText);
    return box;
}

QFileDialog* newFileDialog(const QString& title, const QString& startDir) {
    auto* dialog = new QFileDialog(dialogParent(), title, startDir);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

// Runs the dialog and returns the first chosen path, or "" on cancel. The dialog is on the heap
// behind a QPointer because its parent may go away while it runs.
QString runFileDialog(QFileDialog* raw) {
    QPointer<QFileDialog> dialog(raw);
    QString path;
    // The check after exec() covers a dialog destroyed while it ran.
    if (dialog->exec() == QDialog::Accepted && dialog) {
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty())
            path = QFileInfo(files.first()).absoluteFilePath();
    }
    // data() is null if the dialog was already destroyed, and deleting null does nothing.
    delete dialog.data();
    return path;
}

} // namespace

void QtUserInteraction::setProgramMessageWindow(ProgramMessageWindow window) {
    programMessageWindow_ = std::move(window);
}

void QtUserInteraction::doMessage(const QString& text, const QString& title, Icon icon) {
    QPointer<QMessageBox> box(newMessageBox(text, title, icon));
    // A message has a single Ok button, so it has no answer to return.
    box->addButton(QMessageBox::Ok)->setText(spanishText(Answer::Ok));
    box->exec();
    delete box.data();
}

Answer QtUserInteraction::doQuestion(const QString& text, const QString& title, Buttons buttons, Icon icon,
                                     std::optional<Answer> defaultButton) {
    QPointer<QMessageBox> box(newMessageBox(text, title, icon));
    const QList<Answer> answers = answersOf(buttons);
    for (Answer answer : answers)
        box->addButton(qtButton(answer))->setText(spanishText(answer));
    const Answer initial =
        defaultButton && offers(buttons, *defaultButton) ? *defaultButton : answers.first();
    box->setDefaultButton(qtButton(initial));
    // Escape and the close box give dismissAnswer(), the same answer the test double gives.
    box->setEscapeButton(qtButton(dismissAnswer(buttons)));

    box->exec();
    // Kept when the box is gone or the clicked button matches none of the answers.
    Answer result = dismissAnswer(buttons);
    if (box) {
        // With no clicked button, standardButton gives NoButton, which matches no answer.
        const QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
        for (Answer answer : answers)
            if (qtButton(answer) == clicked)
                result = answer;
    }
    delete box.data();
    return result;
}

QString QtUserInteraction::doChooseOpenFile(const OpenFileRequest& request) {
    QFileDialog* dialog = newFileDialog(request.title, request.startDir);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!request.filters.isEmpty())
        dialog->setNameFilters(request.filters);
    // An empty extension adds no suffix.
    dialog->setDefaultSuffix(request.defaultExtension);
    return runFileDialog(dialog);
}

QString QtUserInteraction::doChooseSaveFile(const SaveFileRequest& request) {
    QFileDialog* dialog = newFileDialog(request.title, request.startDir);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Overwrite is not confirmed here; callers ask their own question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.filters.isEmpty())
        dialog->setNameFilters(request.filters);
    dialog->setDefaultSuffix(request.defaultExtension);
    if (!request.proposedName.isEmpty())
        dialog->selectFile(request.proposedName);
    return runFileDialog(dialog);
}

QString QtUserInteraction::doChooseFolder(const FolderRequest& request) {
    QFileDialog* dialog = newFileDialog(request.title, request.startDir);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dialog);
}

void QtUserInteraction::doBeep() {
    QApplication::beep();
}

bool QtUserInteraction::doOpenWithAssociatedProgram(const QString& path) {
    const QFileInfo file(path);
    // An empty or missing path returns false without involving the desktop.
    if (path.isEmpty() || !file.exists())
        return false;
    // A file URL, never a command line: the path cannot be read as options or shell syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void QtUserInteraction::doShowProgramMessage(const QString& text) {
    // A registered window takes precedence over the message box.
    if (programMessageWindow_) {
        programMessageWindow_(text);
        return;
    }
    // No title, so the box uses the application's display name, with no icon.
    doMessage(text, {}, Icon::None);
}

} // namespace ui
