#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };

enum class Buttons { YesNo, YesNoCancel, OkCancel };

enum class Answer { Yes, No, Cancel, Ok };

// Whether a question with these buttons can be answered with `answer`.
bool offers(Buttons buttons, Answer answer);

// The answer a question gets when the user closes it without choosing (Escape, close box).
Answer dismissAnswer(Buttons buttons);

QString toString(Answer answer);
QString toString(Buttons buttons);

// Filters are Qt-style: "Archivos tipo XML (*.xml)". Every member has an initializer so callers
// can name only the ones they need with designated initializers.
struct OpenFileRequest {
    QString title{};
    QString startDir{};
    QStringList filters{};
    QString defaultExtension{}; // without the dot; added to a typed name that has none
};

struct SaveFileRequest {
    QString title{};
    QString startDir{};
    QString proposedName{};
    QStringList filters{};
    QString defaultExtension{};
    // An existing file is not confirmed here: callers that care ask their own question, in the
    // program's words, through this same service.
};

struct FolderRequest {
    QString title{};
    QString startDir{};
};

// Everything the program says to or asks of the user goes through here, so tests can
// record and script it. The public functions forward to the protected virtuals; they exist
// only to keep default arguments off virtual functions.
class UserInteraction {
public:
    virtual ~UserInteraction();

    void message(const QString& text, const QString& title = {}, Icon icon = Icon::None) {
        doMessage(text, title, icon);
    }

    // defaultButton is ignored when the buttons do not offer it; then the first button is the default.
    Answer question(const QString& text, const QString& title, Buttons buttons = Buttons::YesNo,
                    Icon icon = Icon::None, std::optional<Answer> defaultButton = std::nullopt) {
        return doQuestion(text, title, buttons, icon, defaultButton);
    }

    // Each returns the chosen absolute path, or an empty string when the user cancels.
    QString chooseOpenFile(const OpenFileRequest& request) { return doChooseOpenFile(request); }
    QString chooseSaveFile(const SaveFileRequest& request) { return doChooseSaveFile(request); }
    QString chooseFolder(const FolderRequest& request) { return doChooseFolder(request); }

    void beep() { doBeep(); }

    // Opens a document with the program the desktop associates with it. False when the file
    // does not exist or nothing could open it.
    bool openWithAssociatedProgram(const QString& path) { return doOpenWithAssociatedProgram(path); }

    // The program's own modal message window; returns when the user has closed it.
    void showProgramMessage(const QString& text) { doShowProgramMessage(text); }

protected:
    virtual void doMessage(const QString& text, const QString& title, Icon icon) = 0;
    virtual Answer doQuestion(const QString& text, const QString& title, Buttons buttons, Icon icon,
                              std::optional<Answer> defaultButton) = 0;
    virtual QString doChooseOpenFile(const OpenFileRequest& request) = 0;
    virtual QString doChooseSaveFile(const SaveFileRequest& request) = 0;
    virtual QString doChooseFolder(const FolderRequest& request) = 0;
    virtual void doBeep() = 0;
    virtual bool doOpenWithAssociatedProgram(const QString& path) = 0;
    virtual void doShowProgramMessage(const QString& text) = 0;
};

// The process-wide service. Calling interaction() before one is installed is a programming
// error and stops the process with a clear message instead of silently showing real dialogs.
UserInteraction& interaction();
bool hasInteraction();

// Installs `service` (the registry owns it) and hands back the one it replaces, so a caller
// can put the previous one back.
std::unique_ptr<UserInteraction> setInteraction(std::unique_ptr<UserInteraction> service);

} // namespace ui
