/*
 * Exercises a test helper that drives modal dialogs. Each expect() queues one step, and while
 * exec() runs its local event loop, the driver applies the next step to the dialog that appeared.
 * It records that dialog's class, object name, title, label texts and button texts in seen(), and
 * reports problems through failed(), failures() and failureText(). Steps are used in the order
 * dialogs appear, including a dialog opened from another dialog's button handler. In every failure
 * case tested, exec() still returns Rejected, so a broken script does not leave the test blocked.
 */
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using ui::ModalDriver;

namespace {

// A small dialog like the program's own: a label, a text box and an accept button.
struct NameDialog : QDialog {
    // Non-owning pointers; the layout reparents both widgets to the dialog, which deletes them
    // with itself.
    QLineEdit* edit;
    QPushButton* accept;

    NameDialog() {
        // The object names set here are what the driver's actions search for ("txtNombre",
        // "btnAceptar") and what seen() reports back.
        setObjectName("frmNombre");
        setWindowTitle("Nombre del titular");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Nombre:"));
        edit = new QLineEdit;
        edit->setObjectName("txtNombre");
        layout->addWidget(edit);
        accept = new QPushButton("&Aceptar");
        accept->setObjectName("btnAceptar");
        layout->addWidget(accept);
        // Clicking the button ends exec() with Accepted, which is how the click step closes the
        // dialog on its own.
        connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    }
};

} // namespace

TEST(ModalDriver, GetsThroughADialogOpenedWithExecAndReportsWhatItSaw) {
    NameDialog dialog;
    ModalDriver driver;
    // Finish::Leave keeps the driver from closing the dialog itself; the click step is what
    // accepts it, and the "still open" failure case below shows what happens if a Leave step does
    // not.
    driver.expect(ModalDriver::sequence(
                      {ModalDriver::setText("txtNombre", "Bodega Añeja"), ModalDriver::click("btnAceptar")}),
                  ModalDriver::Finish::Leave);

    // exec() blocks here, and the driver does all its work from inside exec()'s event loop.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(driver.pendingSteps(), 0);
    EXPECT_EQ(dialog.edit->text(), "Bodega Añeja");
    // seen() gets one entry per dialog driven, so a second entry would mean an extra dialog
    // appeared.
    ASSERT_EQ(driver.seen().size(), 1u);
    const ModalDriver::Seen& seen = driver.seen()[0];
    EXPECT_EQ(seen.className, "QDialog");
    EXPECT_EQ(seen.objectName, "frmNombre");
    EXPECT_EQ(seen.windowTitle, "Nombre del titular");
    EXPECT_EQ(seen.labels, QStringList{"Nombre:"});
    // Button texts are reported as set, with the mnemonic ampersand still in them.
    EXPECT_EQ(seen.buttons, QStringList{"&Aceptar"});
}

// A dialog whose button opens a second dialog with exec(): the second is driven while the
// first one's button handler is still running, then the first is accepted.
TEST(ModalDriver, DrivesADialogOpenedFromInsideAnother) {
    NameDialog outer;
    auto* open = new QPushButton("Buscar...", &outer);
    open->setObjectName("btnBuscar");
    QString chosen;
    // The handler runs a nested exec() while the outer dialog's own exec() is still on the stack.
    QObject::connect(open, &QPushButton::clicked, &outer, [&] {
        NameDialog inner;
        inner.setObjectName("frmBuscar");
        if (inner.exec() == QDialog::Accepted)
            chosen = inner.edit->text();
    });

    ModalDriver driver;
    // These steps carry no Finish argument, and both dialogs end Accepted, which is what the
    // default finish does once the action returns. The first step goes to the outer dialog and the
    // second to the inner one, in order of appearance.
    driver.expect(ModalDriver::click("btnBuscar"));
    driver.expect(ModalDriver::setText("txtNombre", "B-123"));

    // The outer click step only returns once the inner dialog has been driven and closed; after
    // that, the outer dialog is accepted.
    EXPECT_EQ(outer.exec(), QDialog::Accepted);
    EXPECT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(chosen, "B-123");
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[0].objectName, "frmNombre");
    // Entries appear in the order the dialogs opened, outer first, even though the inner one
    // closed first.
    EXPECT_EQ(driver.seen()[1].objectName, "frmBuscar");
}

// Whatever goes wrong, exec() returns (rejected) and the driver reports it.
TEST(ModalDriver, ReportsFailuresAndNeverLeavesADialogOpen) {
    struct Case {
        const char* name;
        std::function<void(ModalDriver&)> script;
        const char* reported;
    };
    const Case cases[] = {
        {"action cannot find its button", [](ModalDriver& d) { d.expect(ModalDriver::click("btnNoExiste")); },
         "no control \"btnNoExiste\""},
        {"setText on a control that takes no text",
         [](ModalDriver& d) { d.expect(ModalDriver::setText("btnAceptar", "x")); }, "takes no text"},
        {"dialog appears with no step left", [](ModalDriver&) {},
         "Unexpected modal dialog QDialog \"frmNombre\""},
        {"dialog left open after its step", [](ModalDriver& d) { d.expect({}, ModalDriver::Finish::Leave); },
         "still open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameDialog dialog;
        // 300 keeps each failing case short. The last test in this file shows that this argument
        // bounds how long the driver waits before reporting trouble.
        ModalDriver driver(300);
        c.script(driver);
        // Every failure, whether from a missing control, a wrong widget type, an unscripted dialog
        // or one left open, ends with the dialog rejected.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_TRUE(driver.failed());
        // Failures are joined so the expected phrase can be found in any one of the messages.
        EXPECT_TRUE(driver.failures().join('\n').contains(c.reported)) << driver.failureText();
    }
}

TEST(ModalDriver, ReportsAScriptedDialogThatNeverAppears) {
    ModalDriver driver(100);
    // expect() with no arguments still queues one step, so one dialog is now owed.
    driver.expect();
    // qWait runs the event loop for longer than the 100 given to the constructor, so the driver
    // has the chance to notice that no dialog came.
    QTest::qWait(300);
    EXPECT_TRUE(driver.failed());
    EXPECT_TRUE(driver.failures().join('\n').contains("1 scripted dialog(s) never appeared"))
        << driver.failureText();
    // The unused step is not consumed by the failure; it stays counted as pending.
    EXPECT_EQ(driver.pendingSteps(), 1);
}
