/*
 * Tests the Qt implementation of the user interaction service: questions, plain messages, program
 * messages, file and folder choosers, and opening a document. Each test scripts the blocking
 * dialog with ModalDriver, calls the service method, and then checks both the returned value and
 * what the driver saw in the dialog. Button texts are checked in Spanish with their ampersand
 * mnemonics. The file tests run in a fresh temporary folder per test, through the fixture.
 */
#include "platform/ui/QtUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace ui;

namespace {

// On a QMessageBox, Escape triggers the box's escape button; the cases below expect No on Yes/No
// and Cancel on the other button sets.
ModalDriver::Action pressEscape() {
    return [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
}

// Closing the window as the title bar's close box would; on Yes/No, this also yields No.
ModalDriver::Action closeWindow() {
    return [](QWidget* dialog) { dialog->close(); };
}

// Takes a copy and sorts it, so button lists compare equal whatever order the box lays its buttons
// out in.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

TEST(QtUserInteraction, QuestionsShowSpanishButtonsAndReturnWhatTheUserChose) {
    struct Case {
        const char* name;
        Buttons buttons;
        // An empty value lets the service choose the default button itself. The cases show it then
        // picks the first offered button.
        std::optional<Answer> defaultButton;
        ModalDriver::Action act;
        Answer expected;
        QStringList buttonTexts;
        QString defaultText;
    };
    const QStringList yesNo{"&Sí", "&No"};
    const QStringList yesNoCancel{"&Sí", "&No", "&Cancelar"};
    const QStringList okCancel{"&Aceptar", "&Cancelar"};
    // In "default not offered falls back to the first", asking for Cancel as the default on a
    // Yes/No box leaves "&Sí" as the default button.
    const Case cases[] = {
        {"Sí", Buttons::YesNo, {}, ModalDriver::click("&Sí"), Answer::Yes, yesNo, "&Sí"},
        {"No, chosen as default", Buttons::YesNo, Answer::No, ModalDriver::click("&No"), Answer::No, yesNo,
         "&No"},
        {"Escape on Yes/No", Buttons::YesNo, {}, pressEscape(), Answer::No, yesNo, "&Sí"},
        {"close box on Yes/No", Buttons::YesNo, {}, closeWindow(), Answer::No, yesNo, "&Sí"},
        {"Cancelar",
         Buttons::YesNoCancel,
         {},
         ModalDriver::click("&Cancelar"),
         Answer::Cancel,
         yesNoCancel,
         "&Sí"},
        {"Escape on Yes/No/Cancel",
         Buttons::YesNoCancel,
         {},
         pressEscape(),
         Answer::Cancel,
         yesNoCancel,
         "&Sí"},
        {"default not offered falls back to the first", Buttons::YesNo, Answer::Cancel,
         ModalDriver::click("&Sí"), Answer::Yes, yesNo, "&Sí"},
        {"Aceptar", Buttons::OkCancel, {}, ModalDriver::click("&Aceptar"), Answer::Ok, okCancel, "&Aceptar"},
        {"Escape on Ok/Cancel", Buttons::OkCancel, {}, pressEscape(), Answer::Cancel, okCancel, "&Aceptar"},
    };
    QtUserInteraction service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read inside the step, before act closes the box, because the box is gone once question()
        // returns.
        QString defaultText;
        ModalDriver driver;
        driver.expect(
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                // "(none)" when the dialog is not a message box or has no default button, so
                // either case shows up as a mismatch rather than a crash.
                defaultText = box && box->defaultButton() ? box->defaultButton()->text() : "(none)";
                // Every act ends the box itself, by a click, Escape or close, which is why the
                // step uses Finish::Leave.
                c.act(dialog);
            },
            ModalDriver::Finish::Leave);

        // Blocks until the scripted step has closed the box, then maps the button that closed it
        // to an Answer.
        const Answer answer = service.question("Registro bloqueado ¿Reintentar?", "Sucesos", c.buttons,
                                               Icon::Question, c.defaultButton);

        EXPECT_FALSE(driver.failed()) << driver.failureText();
        EXPECT_EQ(answer, c.expected);
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].windowTitle, "Sucesos");
        EXPECT_TRUE(driver.seen()[0].labels.contains("Registro bloqueado ¿Reintentar?"));
        // Sorted on both sides, because the layout order of buttons is not what this test checks.
        EXPECT_EQ(sorted(driver.seen()[0].buttons), sorted(c.buttonTexts));
        EXPECT_EQ(defaultText, c.defaultText);
    }
}

// Texts often carry names from the database: markup in them is shown, not interpreted.
TEST(QtUserInteraction, MessageShowsPlainTextWithAceptarAndTheApplicationNameAsDefaultTitle) {
    // The display name is application-wide, so it is saved here and put back at once after the
    // call, before any assertion can leave the test early.
    const QString previousName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("Programa de prueba");
    QtUserInteraction service;
    std::optional<Qt::TextFormat> format;
    std::optional<QMessageBox::Icon> icon;
    ModalDriver driver;
    driver.expect(
        [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Without a box, this step stops before reading properties it cannot reach.
            if (!box)
                throw std::runtime_error("not a message box");
            format = box->textFormat();
            icon = box->icon();
            // click() builds an Action, and calling it at once applies it to the same dialog.
            ModalDriver::click("&Aceptar")(dialog);
        },
        ModalDriver::Finish::Leave);

    // The empty title makes the service fall back to the application display name, which is
    // checked against the seen window title below.
    service.message("Bodegas <b>Pérez</b> & Hijos", {}, Icon::Warning);
    QGuiApplication::setApplicationDisplayName(previousName);

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].windowTitle, "Programa de prueba");
    EXPECT_TRUE(driver.seen()[0].labels.contains("Bodegas <b>Pérez</b> & Hijos"));
    EXPECT_EQ(driver.seen()[0].buttons, QStringList{"&Aceptar"});
    // PlainText is why the "<b>" tags and the "&" come back in the label literally instead of
    // being rendered.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(QtUserInteraction, ProgramMessagesGoToTheRegisteredWindowOrFallBackToAMessageBox) {
    QtUserInteraction service;
    {
        ModalDriver driver;
        driver.expect(ModalDriver::click("&Aceptar"), ModalDriver::Finish::Leave);
        // With no window registered, the message falls back to a QMessageBox, driven and closed by
        // the step above.
        service.showProgramMessage("Sin ventana propia");
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].className, "QMessageBox");
        EXPECT_TRUE(driver.seen()[0].labels.contains("Sin ventana propia"));
    }
    QStringList shown;
    // Once a callback is registered, program messages go to it as text instead of opening a box.
    service.setProgramMessageWindow([&](const QString& text) { shown << text; });
    ModalDriver driver; // no step: a message box here would be reported
    service.showProgramMessage("Con ventana propia");
    // Gives any box that might have been posted for later the chance to appear, so the step-less
    // driver would report it.
    QTest::qWait(20);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(shown, QStringList{"Con ventana propia"});
}

class QtUserInteractionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Resolves symbolic links in the temporary path, so comparisons with the dialog's
        // directory (also canonicalised below) and with returned paths match.
        base = QDir(dir.path()).canonicalPath();
    }
    QString path(const QString& name) const { return base + "/" + name; }
    // Creates an empty file. An ASSERT failure here only returns from this helper, not from the
    // calling test.
    void touch(const QString& name) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString base;
    QtUserInteraction service;
};

// The proposed name is offered in the start folder, Qt's own dialog is used (tests and every
// desktop get the same one), and an existing file is not confirmed a second time here.
TEST_F(QtUserInteractionFiles, SaveChoiceProposesTheNameAndReturnsThePath) {
    // The file already exists, so if the service asked about overwriting, a second dialog would
    // appear with no step left and the driver would report it.
    touch("FSD0100001.xml");
    bool nonNative = false;
    QString proposed, startDir;
    QStringList filters;
    ModalDriver driver;
    // No Finish argument, so once the action returns, the driver accepts the dialog with the
    // proposed name still in place.
    driver.expect([&](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        if (!fd)
            throw std::runtime_error("not a file dialog");
        // Qt's own widget dialog is required here, because only it has widgets the driver can find
        // by object name, such as "fileNameEdit".
        nonNative = fd->testOption(QFileDialog::DontUseNativeDialog);
        // "fileNameEdit" is the object name of the file name box inside Qt's non-native file
        // dialog.
        proposed = ModalDriver::find<QLineEdit>(dialog, "fileNameEdit")->text();
        startDir = fd->directory().canonicalPath();
        filters = fd->nameFilters();
    });

    const QString chosen = service.chooseSaveFile({.title = "Ficheros de Declaración",
                                                   .startDir = base,
                                                   .proposedName = "FSD0100001.xml",
                                                   .filters = {"Archivos tipo XML (*.xml)"},
                                                   .defaultExtension = "xml"});

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(chosen, path("FSD0100001.xml"));
    EXPECT_TRUE(nonNative);
    EXPECT_EQ(proposed, "FSD0100001.xml");
    EXPECT_EQ(startDir, base);
    EXPECT_EQ(filters, QStringList{"Archivos tipo XML (*.xml)"});
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].windowTitle, "Ficheros de Declaración");
}

TEST_F(QtUserInteractionFiles, OpenAndFolderChoicesReturnTheChosenPathOrEmptyOnCancel) {
    touch("KEVACT01.zip");
    ASSERT_TRUE(QDir(base).mkdir("salida"));
    ModalDriver driver;
    // Five steps for the five calls below, used in call order. A typed name followed by the
    // default finish chooses that entry, while an empty action with Reject cancels.
    driver.expect(ModalDriver::setText("fileNameEdit", "KEVACT01.zip"));
    driver.expect({}, ModalDriver::Finish::Reject);
    driver.expect(ModalDriver::setText("fileNameEdit", "salida"));
    driver.expect({}, ModalDriver::Finish::Reject);
    driver.expect({}, ModalDriver::Finish::Reject);

    const OpenFileRequest open{.title = "Abrir", .startDir = base, .filters = {"Archivos ZIP (*.zip)"}};
    // The name is typed into the dialog and the dialog is then accepted, so the full path under
    // the start folder comes back.
    EXPECT_EQ(service.chooseOpenFile(open), path("KEVACT01.zip"));
    // A cancelled dialog gives an empty string rather than a path.
    EXPECT_EQ(service.chooseOpenFile(open), "");
    // The folder chooser also takes the name in "fileNameEdit", here the subfolder made above.
    EXPECT_EQ(service.chooseFolder({.title = "Carpeta", .startDir = base}), path("salida"));
    EXPECT_EQ(service.chooseFolder({.title = "Carpeta", .startDir = base}), "");
    // Cancelling the save dialog also gives an empty string.
    EXPECT_EQ(service.chooseSaveFile({.title = "Guardar", .startDir = base, .proposedName = "a.xml"}), "");
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(driver.pendingSteps(), 0);
}

TEST_F(QtUserInteractionFiles, OpeningAMissingDocumentFailsWithoutStartingAnything) {
    // Both the empty path and a path to a file that does not exist return false.
    EXPECT_FALSE(service.openWithAssociatedProgram(""));
    EXPECT_FALSE(service.openWithAssociatedProgram(path("no existe.rtf")));
}
