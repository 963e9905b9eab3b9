/*
 * Tests the message helpers through a scripted ui that records what they show, play and ask. The
 * helpers covered are the caption, icon and buttons of each message call, the tones of the two
 * beeps, and answerSaveQuestion's decision on closing a window. Each test, and each row of the
 * last one, makes its own ScopedScriptedUi, so only its own messages are recorded.
 */
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "support/scripted_ui.h"

using namespace tarvo;

TEST(Messages, CaptionsAndIcons) {
    test::ScopedScriptedUi ui;
    // With nullopt, ERRMESS shows its default caption "Error..."; an empty string given instead
    // becomes an empty caption.
    ERRMESS(nullptr, std::nullopt, "a");
    ERRMESS(nullptr, std::string(), "b");
    MESS2("c");
    MESS("d");
    UYARI(nullptr, std::nullopt, "e");
    UYARI2("f");
    const auto& m = ui->messages();
    ASSERT_EQ(m.size(), 6u);
    const std::pair<const char*, ui::Icon> expected[] = {
        {"Error...", ui::Icon::Error},   {"", ui::Icon::Error},
        {"Hata...", ui::Icon::Error},    {"Mesage...", ui::Icon::Information},
        {"Warning...", ui::Icon::Warning}, {"Warning...", ui::Icon::Warning},
    };
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].caption, expected[i].first) << i;
        EXPECT_EQ(m[i].icon, expected[i].second) << i;
        // Every one of the six calls offers only an OK button.
        EXPECT_EQ(m[i].buttons, ui::Buttons::Ok) << i;
    }
}

TEST(Messages, Beeps) {
    test::ScopedScriptedUi ui;
    ERRBEEP();
    DONEBEEP();
    // The two calls together play these five pairs in this order.
    const std::vector<std::pair<int, int>> expected = {{100, 166}, {400, 55}, {100, 55}, {400, 55}, {100, 55}};
    EXPECT_EQ(ui->tonesPlayed(), expected);
}

// A window's answer to its save question as it closes, one row per road:
// what the user answers, whether the window's Save stores the edits, and
// whether a value was refused on the way out (said by the window before).
TEST(Messages, AWindowAnswersItsSaveQuestionOneWay) {
    // Written as caption|text, the form the loop below builds from each shown message.
    const std::string question = "Warning...|Changed!\r\n\r\nDo you want to save?";
    const std::string nothingSaved = "Warning...|Nothing has been saved: " + std::string(kRefusedValueNotSaved) +
                                     "\r\n\r\nYour changes stay in the window.";
    struct Row {
        const char* road;
        bool changed, settled;
        // When this is empty, no answer is scripted, so a question that did come would leave the
        // script unmet and fail at scriptDone.
        std::optional<ui::Answer> answer;  // nothing: no question comes
        bool saves;                        // the window's Save stores the edits
        bool closes;
        int saveRuns, discardRuns;
        std::vector<std::string> shown;
    } rows[] = {
        {"nothing to save", false, true, std::nullopt, true, true, 0, 1, {}},
        // The refusal was the only change: the window stays for it, asked
        // nothing (it closed before, the typed value lost).
        {"only a refused value", false, false, std::nullopt, true, false, 0, 0, {}},
        {"Escape or the close box", true, true, ui::Answer::Cancel, true, false, 0, 0, {question}},
        {"No", true, true, ui::Answer::No, true, true, 0, 1, {question}},
        {"Yes, saved", true, true, ui::Answer::Yes, true, true, 1, 0, {question}},
        {"Yes, the save failed", true, true, ui::Answer::Yes, false, false, 1, 0, {question}},
        {"Yes after a refused value", true, false, ui::Answer::Yes, true, false, 0, 0, {question, nothingSaved}},
        {"No after a refused value", true, false, ui::Answer::No, true, true, 0, 1, {question}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.road);
        test::ScopedScriptedUi ui;
        if (r.answer) ui->answer(*r.answer);
        int saveRuns = 0, discardRuns = 0;
        // Save counts its runs and returns the row's result; discard only counts. For example,
        // "Yes, the save failed" runs save once, gets false, and the window stays open.
        const bool closes = answerSaveQuestion({.question = "Changed!\r\n\r\nDo you want to save?",
                                                .changed = r.changed,
                                                .settled = r.settled,
                                                .save =
                                                    [&] {
                                                        ++saveRuns;
                                                        return r.saves;
                                                    },
                                                .discard = [&] { ++discardRuns; }});
        EXPECT_EQ(closes, r.closes);
        EXPECT_EQ(saveRuns, r.saveRuns);
        EXPECT_EQ(discardRuns, r.discardRuns);
        std::vector<std::string> shown;
        for (const auto& m : ui->messages()) shown.push_back(m.caption + "|" + m.text);
        // "Yes after a refused value" runs no save and shows a second message, nothingSaved, after
        // the question.
        EXPECT_EQ(shown, r.shown);
        // Checks that each scripted answer was used by a question.
        EXPECT_TRUE(ui->scriptDone());
    }
}
