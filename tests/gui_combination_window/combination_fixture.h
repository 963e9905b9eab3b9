#pragma once
// The formulation main window over the shipped examples with the
// combination window installed, and the helpers to drive it as a user does.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

#include "dialogs/komb_belir_dlg.h"
#include "compact/ym_kombin_wind.h"
#include "gui_dialogs/combination_pick.h"
#include "gui_dialogs/modal.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "shell/problem_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "support/shell_window_fixture.h"
#include "support/small_model.h"

namespace tarvo::combinationtest {

inline const std::string B = blankNumberText();

// A combination row of GAYMK: code, name padded as stored, blank cells.
inline ModelRow combinationRow(long code, const std::string& name) {
    ModelRow r(kYmkCells);
    r.code = code;
    r.cell(2) = test::padTo(name, 25);
    return r;
}

// Adds a stored combination of two ingredients of the open problem at
// levels l1 : l2, as the definition flow leaves it.
inline void addCombination(const std::string& name, const std::string& first, const std::string& second,
                           const std::string& l1, const std::string& l2) {
    ProblemModel& m = model();
    m.GAYMK.make().push_back(combinationRow(static_cast<long>(m.GAYMK.size() + 1), name));
    m.GAYMKNAMES.make().push_back(name);
    YKKAYDET(static_cast<int>(m.GAYMKNAMES.size()), first, second, l1, l2);
}

// What the user puts into the definition dialog.
struct DialogInput {
    std::string first, level1, second, level2, name;
};

// Fills the definition dialog as the user does (the drop-down for each
// ingredient, the typed levels, the name) and confirms it with Ok.
inline void fillDefinitionDialog(KOMB_BELIR_DLG& d, const DialogInput& in) {
    auto pick = [&d](int rec, const std::string& name) { test::pickCombinationIngredient(d, rec, name); };
    auto level = [&d](int rec, const std::string& text) {
        d.BROWSER->gotoRecord(rec);
        d.BROWSER->setCurrentColumn(3);
        static_cast<QAbstractItemView*>(d.BROWSER)->edit(d.BROWSER->currentIndex());
        auto* e = qobject_cast<QLineEdit*>(d.BROWSER->indexWidget(d.BROWSER->currentIndex()));
        ASSERT_NE(e, nullptr);
        e->clear();
        for (QChar ch : gui::toQ(text)) gridtest::key(e, ch.unicode(), QString(ch));
        d.BROWSER->commitEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    if (!in.first.empty()) pick(1, in.first);
    level(1, in.level1);
    if (!in.second.empty()) pick(2, in.second);
    level(2, in.level2);
    if (d.SLE_KADI->isEnabled()) d.SLE_KADI->setText(gui::toQ(in.name));
    d.PBTAMAM();
}

// Answers the next definition dialog with `in`.
inline void answerDefinitionDialog(const DialogInput& in) {
    test::onModal([in](QWidget* w) {
        auto* d = qobject_cast<KOMB_BELIR_DLG*>(w);
        ASSERT_NE(d, nullptr);
        fillDefinitionDialog(*d, in);
        if (d->isVisible()) d->done(QDialog::Rejected);  // a refused input must not hang the test
    });
}

class CombinationTest : public test::ShellWindowTest<YM_KOMBIN_WIND> {
protected:
    void installWindows() override { installCombinationWindow(); }
    const char* openCommand() const override { return "YMK_GIRIS"; }
    const char* windowClass() const override { return "YM_KOMBIN_WIND"; }

    ProgramGrid& grid() { return *window()->pane()->BROWSER(); }
    gui::ArrayServer& server() { return *window()->pane()->server(); }
    // Types a text into a cell of the window's grid (see the base's type).
    void type(int rec, const char* field, const QString& text) {
        ShellWindowTest::type(*window()->pane(), rec, field, text);
    }
    void goTo(int rec, const char* field) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(grid().columnPos(field));
    }
    // The trimmed share of an ingredient in the model's last solution.
    static double share(const std::string& ingredient) {
        const ProblemModel& m = model();
        for (const ModelRow& r : m.GAYM.get())
            if (trimBlanks(r.cell(2)) == ingredient) return numberTextValue(r.cell(7));
        ADD_FAILURE() << "no ingredient " << ingredient;
        return 0.0;
    }
};

}  // namespace tarvo::combinationtest
