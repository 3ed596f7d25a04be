/*
 * Tests the scripted fake of UserInteraction. Tests queue expected questions and file or folder
 * choices with their answers, then call through the base interface. The fake records every call in
 * order and answers from the queue. A call the script did not expect, or a step left unused when
 * the fake is destroyed, is reported as a non-fatal gtest failure. ScopedFakeInteraction installs
 * a fresh fake as the global service and puts the previous one back when it leaves scope.
 */
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace ui;
using Kind = FakeUserInteraction::Kind;

namespace {

// Reduces the records to their kinds so the whole call sequence can be compared in one assertion.
std::vector<Kind> kindsOf(const FakeUserInteraction& fake) {
    std::vector<Kind> kinds;
    for (const auto& record : fake.records())
        kinds.push_back(record.kind);
    return kinds;
}

} // namespace

TEST(FakeUserInteraction, RecordsEverythingInOrderAndAnswersFromTheScript) {
    FakeUserInteraction fake;
    // The expected text only has to appear inside the question: "guardar los cambios" matches
    // "¿Desea guardar los cambios?".
    fake.expectQuestion("guardar los cambios", Answer::Yes);
    fake.expectSaveFile("Ficheros de Declaración", "/datos/FSD0100001.xml");
    fake.expectQuestion("¿Reintentar?", Answer::Cancel);
    // An empty path as the scripted result stands for a user who cancels the dialog, and it comes
    // back as "".
    fake.expectOpenFile("", ""); // the user cancels
    fake.expectFolder("carpeta", "/datos");
    fake.setOpenWithProgramResult(false);

    // Calls go through the base reference, so they take the same path as production code using the
    // service.
    UserInteraction& service = fake;
    service.message("Hecho", "KEV", Icon::Information);
    EXPECT_EQ(service.question("¿Desea guardar los cambios?", "Tesmora"), Answer::Yes);
    EXPECT_EQ(service.chooseSaveFile({.title = "Ficheros de Declaración",
                                      .startDir = "/datos",
                                      .proposedName = "FSD0100001.xml",
                                      .filters = {"Archivos tipo XML (*.xml)"}}),
              "/datos/FSD0100001.xml");
    EXPECT_EQ(service.question("Registro bloqueado ¿Reintentar?", "Sucesos", Buttons::YesNoCancel, Icon::None,
                               Answer::No),
              Answer::Cancel);
    EXPECT_EQ(service.chooseOpenFile({.title = "Abrir actualización"}), "");
    EXPECT_EQ(service.chooseFolder({.title = "Elija la carpeta"}), "/datos");
    service.beep();
    service.showProgramMessage("No existen entradas para borrar");
    EXPECT_FALSE(service.openWithAssociatedProgram("/datos/KEV.rtf"));

    // Beep, program messages and openWithAssociatedProgram are never scripted, yet they are
    // recorded in call order with the others, nine records in all.
    EXPECT_EQ(kindsOf(fake), (std::vector<Kind>{Kind::Message, Kind::Question, Kind::SaveFile, Kind::Question,
                                                Kind::OpenFile, Kind::Folder, Kind::Beep,
                                                Kind::ProgramMessage, Kind::OpenWithProgram}));
    const auto& r = fake.records();
    EXPECT_EQ(r[0].title, "KEV");
    EXPECT_EQ(r[0].icon, Icon::Information);
    EXPECT_EQ(r[1].title, "Tesmora");
    // The first question passed no buttons, so the record shows the default Yes/No set.
    EXPECT_EQ(r[1].buttons, Buttons::YesNo);
    EXPECT_EQ(r[2].proposedName, "FSD0100001.xml");
    EXPECT_EQ(r[2].filters, QStringList{"Archivos tipo XML (*.xml)"});
    EXPECT_EQ(r[3].title, "Sucesos");
    EXPECT_EQ(r[3].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(r[3].defaultButton, Answer::No);
    EXPECT_EQ(r[3].answer, Answer::Cancel);
    // Index 8 is the OpenWithProgram record, the ninth call.
    EXPECT_EQ(r[8].path, "/datos/KEV.rtf");
    EXPECT_EQ(fake.programMessages(), QStringList{"No existen entradas para borrar"});
    EXPECT_EQ(fake.count(Kind::Question), 2);
    EXPECT_TRUE(fake.failures().isEmpty());
    EXPECT_TRUE(fake.pendingExpectations().isEmpty());
}

// Each misuse is reported as exactly one gtest failure, is still recorded, and gets the answer
// of a user who closes the box (or cancels the file dialog) instead of blocking.
TEST(FakeUserInteraction, ReportsWhatTheScriptDidNotExpect) {
    // Each case may script steps, then makes one call and states the result and the text the
    // failure must contain.
    struct Case {
        const char* name;
        std::function<void(FakeUserInteraction&)> script;
        std::function<QString(UserInteraction&)> act;
        QString result;
        const char* reported;
    };
    // Builds an action that asks the same question with a chosen button set and turns the Answer
    // into text for comparison.
    const auto ask = [](Buttons buttons) {
        return
            [buttons](UserInteraction& s) { return toString(s.question("¿Continuar?", "Tesmora", buttons)); };
    };
    // The fallback answer depends on the buttons: No when the box offers Yes/No, Cancel when it
    // offers Cancel. A scripted Cancel on a Yes/No box is refused and also gets No.
    const Case cases[] = {
        {"unscripted Yes/No question", {}, ask(Buttons::YesNo), "No", "Unexpected question"},
        {"unscripted Yes/No/Cancel question", {}, ask(Buttons::YesNoCancel), "Cancel", "Unexpected question"},
        {"unscripted Ok/Cancel question", {}, ask(Buttons::OkCancel), "Cancel", "Unexpected question"},
        {"question text does not match",
         [](FakeUserInteraction& f) { f.expectQuestion("eliminar", Answer::Yes); }, ask(Buttons::YesNo), "No",
         "the script expected a question containing \"eliminar\""},
        {"question where a file choice was scripted",
         [](FakeUserInteraction& f) { f.expectSaveFile("", "/datos/a.xml"); }, ask(Buttons::YesNo), "No",
         "the script expected a save-file choice"},
        {"scripted answer the buttons do not offer",
         [](FakeUserInteraction& f) { f.expectQuestion("", Answer::Cancel); }, ask(Buttons::YesNo), "No",
         "is not offered"},
        {"unscripted open-file choice",
         {},
         [](UserInteraction& s) { return s.chooseOpenFile({.title = "Abrir"}); },
         "",
         "Unexpected open-file choice"},
        {"unscripted folder choice",
         {},
         [](UserInteraction& s) { return s.chooseFolder({.title = "Carpeta"}); },
         "",
         "Unexpected folder choice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held in an optional so its destructor can be run inside EXPECT_NONFATAL_FAILURE, where
        // the report of unused steps is made.
        std::optional<FakeUserInteraction> fake(std::in_place);
        if (c.script)
            c.script(*fake);
        // Starts as "not run" so the comparison fails if the action never assigned a result.
        QString result = "not run";
        // The call must still return a value and not block, even though it is reported.
        EXPECT_NONFATAL_FAILURE(result = c.act(*fake), c.reported);
        EXPECT_EQ(result, c.result);
        // Even a call that was not expected is recorded, and only one failure is counted for it.
        EXPECT_EQ(fake->records().size(), 1u);
        EXPECT_EQ(fake->failures().size(), 1);
        // A scripted step left unused is reported once more when the fake goes away.
        if (fake->pendingExpectations().isEmpty())
            fake.reset();
        else
            EXPECT_NONFATAL_FAILURE(fake.reset(), "never reached");
    }
}

// A scripted step never consumed is reported by the destructor, quoting the expected text.
TEST(FakeUserInteraction, ReportsScriptedStepsNeverReached) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakeUserInteraction fake;
            fake.expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
        },
        "never reached: question containing \"¿Está seguro");
}

TEST(ScopedFakeInteraction, InstallsTheFakeAndPutsThePreviousServiceBack) {
    auto outer = std::make_unique<FakeUserInteraction>();
    FakeUserInteraction* outerFake = outer.get();
    // setInteraction returns the service it replaces; it is put back at the end so later tests see
    // the original service.
    auto before = setInteraction(std::move(outer));
    {
        ScopedFakeInteraction scoped;
        // While the scope is alive, interaction() returns the scoped fake itself.
        EXPECT_EQ(&interaction(), &scoped.fake());
        interaction().message("dentro");
        // The arrow operator reaches the scoped fake's records.
        EXPECT_EQ(scoped->texts(Kind::Message), QStringList{"dentro"});
    }
    EXPECT_EQ(&interaction(), outerFake);
    // The message went only to the inner fake, so the outer fake recorded nothing.
    EXPECT_EQ(outerFake->count(Kind::Message), 0);
    setInteraction(std::move(before));
}
