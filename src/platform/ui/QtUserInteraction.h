#pragma once

#include "platform/ui/UserInteraction.h"

#include <functional>

namespace ui {

// The real service: Qt message boxes with Spanish button texts and Qt's own (non-native) file
// dialogs, which behave the same on every desktop and can be driven by tests.
class QtUserInteraction : public UserInteraction {
public:
    using ProgramMessageWindow = std::function<void(const QString& text)>;

    // The application registers its own message window here; without one, program messages
    // fall back to a plain message box.
    void setProgramMessageWindow(ProgramMessageWindow window);

protected:
    void doMessage(const QString& text, const QString& title, Icon icon) override;
    Answer doQuestion(const QString& text, const QString& title, Buttons buttons, Icon icon,
                      std::optional<Answer> defaultButton) override;
    QString doChooseOpenFile(const OpenFileRequest& request) override;
    QString doChooseSaveFile(const SaveFileRequest& request) override;
    QString doChooseFolder(const FolderRequest& request) override;
    void doBeep() override;
    bool doOpenWithAssociatedProgram(const QString& path) override;
    void doShowProgramMessage(const QString& text) override;

private:
    ProgramMessageWindow programMessageWindow_;
};

} // namespace ui
