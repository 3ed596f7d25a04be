#pragma once

#include "platform/ui/UserInteraction.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// Test double: records every message, answers questions and file choices from a script the
// test queues, and never shows or blocks. A question or file choice the script did not expect,
// one that does not match the next scripted step, an answer the buttons do not offer, and a
// scripted step still pending when the fake is destroyed are all reported as gtest failures.
class FakeUserInteraction : public UserInteraction {
public:
    enum class Kind { Message, ProgramMessage, Question, OpenFile, SaveFile, Folder, Beep, OpenWithProgram };

    struct Record {
        Kind kind = Kind::Message;
        QString text;  // message or question text
        QString title; // window title
        Icon icon = Icon::None;
        Buttons buttons = Buttons::YesNo;    // questions
        std::optional<Answer> defaultButton; // questions
        Answer answer = Answer::Ok;          // questions: what the fake answered
        QString startDir;                    // file choices
        QString proposedName;                // save choices
        QStringList filters;                 // file choices
        QString path;                        // file choices: the path returned; OpenWithProgram: the document
    };

    FakeUserInteraction() = default;
    FakeUserInteraction(const FakeUserInteraction&) = delete;
    FakeUserInteraction& operator=(const FakeUserInteraction&) = delete;
    ~FakeUserInteraction() override;

    // The script is consumed in order. An empty `contains` matches anything; it is matched
    // against the question's text, or against the title of a file choice. An empty path
    // answers a file choice as if the user cancelled.
    void expectQuestion(const QString& textContains, Answer answer);
    void expectOpenFile(const QString& titleContains, const QString& path);
    void expectSaveFile(const QString& titleContains, const QString& path);
    void expectFolder(const QString& titleContains, const QString& path);

    // What openWithAssociatedProgram answers (true unless set).
    void setOpenWithProgramResult(bool result) { openWithProgramResult_ = result; }

    const std::vector<Record>& records() const { return records_; }
    std::vector<Record> recordsOf(Kind kind) const;
    QStringList texts(Kind kind) const;
    QStringList programMessages() const { return texts(Kind::ProgramMessage); }
    int count(Kind kind) const;

    QStringList pendingExpectations() const;
    const QStringList& failures() const { return failures_; }

    // Forgets what was recorded; the script and the failures stay.
    void clearRecords() { records_.clear(); }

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
    struct Expectation {
        Kind kind;
        QString contains;
        Answer answer = Answer::Ok;
        QString path;
    };

    // Takes the next scripted step when it is of this kind and matches; otherwise reports.
    std::optional<Expectation> take(Kind kind, const QString& matched, const QString& description);
    QString chooseFile(Kind kind, Record record);
    void fail(const QString& message);

    std::deque<Expectation> script_;
    std::vector<Record> records_;
    QStringList failures_;
    bool openWithProgramResult_ = true;
};

QString toString(FakeUserInteraction::Kind kind);

// Installs a fresh fake as the process-wide service for one scope and puts the previous
// service back afterwards; the fake then reports any scripted step left unused.
class ScopedFakeInteraction {
public:
    ScopedFakeInteraction();
    ~ScopedFakeInteraction();
    ScopedFakeInteraction(const ScopedFakeInteraction&) = delete;
    ScopedFakeInteraction& operator=(const ScopedFakeInteraction&) = delete;

    FakeUserInteraction& fake() { return *fake_; }
    FakeUserInteraction* operator->() { return fake_; }

private:
    FakeUserInteraction* fake_ = nullptr; // owned by the registry while installed
    std::unique_ptr<UserInteraction> previous_;
};

} // namespace ui
