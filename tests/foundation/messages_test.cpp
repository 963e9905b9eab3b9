#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "support/scripted_ui.h"

using namespace tarvo;

TEST(Messages, CaptionsAndIcons) {
    test::ScopedScriptedUi ui;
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
        EXPECT_EQ(m[i].buttons, ui::Buttons::Ok) << i;
    }
}

TEST(Messages, Beeps) {
    test::ScopedScriptedUi ui;
    ERRBEEP();
    DONEBEEP();
    const std::vector<std::pair<int, int>> expected = {{100, 166}, {400, 55}, {100, 55}, {400, 55}, {100, 55}};
    EXPECT_EQ(ui->tonesPlayed(), expected);
}
