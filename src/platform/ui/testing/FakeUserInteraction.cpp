/*
 * Implements the scripted test double. Each do* override builds a Record and appends it to
 * records_. Questions and file choices first try to consume the front of script_ through take, and
 * every mismatch goes through fail, which keeps the message in failures_ and raises a non-fatal
 * gtest failure. An unscripted or mismatched question gets the dismiss answer, and an unmatched
 * file choice returns an empty path. ScopedFakeInteraction swaps a fresh fake into the
 * process-wide service and restores the previous one, and the fake's destructor then reports steps
 * never consumed.
 */
#include "platform/ui/testing/FakeUserInteraction.h"

#include <gtest/gtest.h>

namespace ui {

// Readable names used in failure and pending-step messages; a value outside the enum yields an
// empty string.
QString toString(FakeUserInteraction::Kind kind) {
    using Kind = FakeUserInteraction::Kind;
    switch (kind) {
    case Kind::Message:
        return QStringLiteral("message");
    case Kind::ProgramMessage:
        return QStringLiteral("program message");
    case Kind::Question:
        return QStringLiteral("question");
    case Kind::OpenFile:
        return QStringLiteral("open-file choice");
    case Kind::SaveFile:
        return QStringLiteral("save-file choice");
    case Kind::Folder:
        return QStringLiteral("folder choice");
    case Kind::Beep:
        return QStringLiteral("beep");
    case Kind::OpenWithProgram:
        return QStringLiteral("open with associated program");
    }
    return {};
}

// Runs when ScopedFakeInteraction restores the previous service, so leftover steps fail the test
// that queued them.
FakeUserInteraction::~FakeUserInteraction() {
    const QStringList pending = pendingExpectations();
    if (!pending.isEmpty())
        fail(QStringLiteral("Scripted steps never reached: ") + pending.join(QStringLiteral("; ")));
}

// The answer is only checked against the question's buttons when the step is consumed, not when it
// is queued.
void FakeUserInteraction::expectQuestion(const QString& textContains, Answer answer) {
    script_.push_back({Kind::Question, textContains, answer, {}});
}

// The answer field is unused for file choices; only the path is returned.
void FakeUserInteraction::expectOpenFile(const QString& titleContains, const QString& path) {
    script_.push_back({Kind::OpenFile, titleContains, Answer::Ok, path});
}

void FakeUserInteraction::expectSaveFile(const QString& titleContains, const QString& path) {
    script_.push_back({Kind::SaveFile, titleContains, Answer::Ok, path});
}

void FakeUserInteraction::expectFolder(const QString& titleContains, const QString& path) {
    script_.push_back({Kind::Folder, titleContains, Answer::Ok, path});
}

// Copies the matching records in the order they were made.
std::vector<FakeUserInteraction::Record> FakeUserInteraction::recordsOf(Kind kind) const {
    std::vector<Record> result;
    for (const Record& record : records_)
        if (record.kind == kind)
            result.push_back(record);
    return result;
}

QStringList FakeUserInteraction::texts(Kind kind) const {
    QStringList result;
    for (const Record& record : records_)
        if (record.kind == kind)
            result << record.text;
    return result;
}

int FakeUserInteraction::count(Kind kind) const {
    int n = 0;
    for (const Record& record : records_)
        n += record.kind == kind ? 1 : 0;
    return n;
}

// Each unconsumed step in script order, e.g. a question step with text "Save" gives question
// containing "Save".
QStringList FakeUserInteraction::pendingExpectations() const {
    QStringList result;
    for (const Expectation& step : script_)
        result << QStringLiteral("%1 containing \"%2\"").arg(toString(step.kind), step.contains);
    return result;
}

// ADD_FAILURE does not stop the test, so the fake keeps answering after a mismatch.
void FakeUserInteraction::fail(const QString& message) {
    failures_ << message;
    ADD_FAILURE() << message.toStdString();
}

// Only the front step can match. A mismatch leaves it queued, so it is reported again as pending
// when the fake is destroyed. Matching uses QString::contains, which is case-sensitive and true
// for an empty needle.
std::optional<FakeUserInteraction::Expectation> FakeUserInteraction::take(Kind kind, const QString& matched,
                                                                          const QString& description) {
    if (script_.empty()) {
        fail(QStringLiteral("Unexpected %1: %2").arg(toString(kind), description));
        return std::nullopt;
    }
    const Expectation& next = script_.front();
    if (next.kind != kind || !matched.contains(next.contains)) {
        fail(QStringLiteral("Unexpected %1: %2; the script expected a %3 containing \"%4\"")
                 .arg(toString(kind), description, toString(next.kind), next.contains));
        return std::nullopt;
    }
    // Copied before pop_front, because next refers to the element being removed.
    Expectation step = next;
    script_.pop_front();
    return step;
}

void FakeUserInteraction::doMessage(const QString& text, const QString& title, Icon icon) {
    Record record;
    record.kind = Kind::Message;
    record.text = text;
    record.title = title;
    record.icon = icon;
    records_.push_back(record);
}

Answer FakeUserInteraction::doQuestion(const QString& text, const QString& title, Buttons buttons, Icon icon,
                                       std::optional<Answer> defaultButton) {
    Record record;
    record.kind = Kind::Question;
    record.text = text;
    record.title = title;
    record.icon = icon;
    record.buttons = buttons;
    record.defaultButton = defaultButton;
    // Unscripted questions get the answer a user closing the box would give.
    record.answer = dismissAnswer(buttons);

    const QString description =
        QStringLiteral("\"%1\" (title \"%2\", %3)").arg(text, title, ui::toString(buttons));
    if (const auto step = take(Kind::Question, text, description)) {
        // A step whose answer the buttons do not offer is still consumed but reported, and the
        // dismiss answer stands.
        if (offers(buttons, step->answer))
            record.answer = step->answer;
        else
            fail(QStringLiteral("Scripted answer %1 is not offered by question %2")
                     .arg(ui::toString(step->answer), description));
    }
    records_.push_back(record);
    return record.answer;
}

// The record arrives with the request fields already filled in; its path stays empty when no step
// matches, which callers see as a cancelled choice.
QString FakeUserInteraction::chooseFile(Kind kind, Record record) {
    record.kind = kind;
    const QString description = QStringLiteral("title \"%1\"").arg(record.title);
    if (const auto step = take(kind, record.title, description))
        record.path = step->path;
    records_.push_back(record);
    return record.path;
}

QString FakeUserInteraction::doChooseOpenFile(const OpenFileRequest& request) {
    Record record;
    record.title = request.title;
    record.startDir = request.startDir;
    record.filters = request.filters;
    return chooseFile(Kind::OpenFile, record);
}

QString FakeUserInteraction::doChooseSaveFile(const SaveFileRequest& request) {
    Record record;
    record.title = request.title;
    record.startDir = request.startDir;
    record.proposedName = request.proposedName;
    record.filters = request.filters;
    return chooseFile(Kind::SaveFile, record);
}

QString FakeUserInteraction::doChooseFolder(const FolderRequest& request) {
    Record record;
    record.title = request.title;
    record.startDir = request.startDir;
    return chooseFile(Kind::Folder, record);
}

void FakeUserInteraction::doBeep() {
    Record record;
    record.kind = Kind::Beep;
    records_.push_back(record);
}

// Opens nothing; the result is whatever setOpenWithProgramResult last set, true by default.
bool FakeUserInteraction::doOpenWithAssociatedProgram(const QString& path) {
    Record record;
    record.kind = Kind::OpenWithProgram;
    record.path = path;
    records_.push_back(record);
    return openWithProgramResult_;
}

void FakeUserInteraction::doShowProgramMessage(const QString& text) {
    Record record;
    record.kind = Kind::ProgramMessage;
    record.text = text;
    records_.push_back(record);
}

// The raw pointer is taken before ownership moves to the registry; previous_ holds the service
// that was installed before.
ScopedFakeInteraction::ScopedFakeInteraction() {
    auto fake = std::make_unique<FakeUserInteraction>();
    fake_ = fake.get();
    previous_ = setInteraction(std::move(fake));
}

ScopedFakeInteraction::~ScopedFakeInteraction() {
    // The returned fake dies here, which reports any unused scripted step.
    setInteraction(std::move(previous_));
}

} // namespace ui
