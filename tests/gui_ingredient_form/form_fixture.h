/*
 * Builds a temporary system-data folder for GUI tests of the reference-matrix editor, then opens
 * that editor through the shell. SetUp installs a fake clock and clears shell, clipboard-cell and
 * matrix hand-off state. It points the system-data path and the reference-folder source at a fresh
 * temporary folder before writing the tables. TearDown undoes those steps, destroying the shell
 * first. Tests call open() to get the editor and drive its commands, with withForm working each
 * modal form and ui_ recording messages and handing out queued answers.
 */
#pragma once
// A reference folder made by the test: five nutrient definitions, five
// ingredients, two animal types whose nutrient lists stand in another order
// than the definitions, and the two equation tables; and the reference-
// matrix editor opened on it the way the user opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/section_rules.h"
#include "panes/cell_clipboard.h"
#include "foundation/equation_tables.h"
#include "foundation/matrix_handoff.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "refdata/rm_edit_window.h"
#include "refdata/ym_yaz_wind.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo::formtest {

namespace fs = std::filesystem;
using gridtest::key;
using gridtest::settle;
using gridtest::typeText;

// Eleven spaces, the width of every numeric cell string written below, such as "    90.0000"; a
// test compares a value that was never set with it.
inline const std::string kBlank(11, ' ');

// Short name and decimals, KOD 1..5 in this order.
inline const std::vector<std::pair<std::string, int>> kNutrients = {
    {"WEIGHT", 4}, {"DM", 2}, {"CP", 4}, {"AA", 6}, {"ARGININ", 4}};

class FormTest : public ::testing::Test {
protected:
    // The folder is created and both the system-data path and the reference-folder source point at
    // it before writeTables opens files under dir_.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetMatrixHandOff();
        rules::GUCLIPCELL().reset();
        registerReferenceMatrixEditor();
        dir_ = folders_.path("sys");
        fs::create_directories(dir_.fs());
        paths::folders().GCSYSDATADIR = dir_;
        // The lambda reads dir_ when it is called, not now; it captures this, so TearDown clears
        // it before the fixture is destroyed.
        setReferenceFolderSource([this] { return dir_; });
        writeTables();
    }
    void TearDown() override {
        // The shell goes first and pending events are processed, so deferred deletions of its
        // windows run before registrations and shared state are reset.
        shell_.reset();
        QApplication::processEvents();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        resetMatrixHandOff();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }

    paths::Path matrixPath() const { return dir_ / "KRVREFMAT.DBF"; }

    void writeTables() {
        ASSERT_TRUE(BM_CREATEDATAFILE());
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
            int n = 0;
            // KOD follows the order of nutrients_: with the defaults WEIGHT is 1 and ARGININ is 5,
            // so a class that reorders nutrients_ renumbers them.
            for (const auto& [abbr, dec] : nutrients_) {
                ASSERT_TRUE(t.append());
                t.putNumber("KOD", ++n);
                t.put("NAME", "Full " + abbr);
                t.put("ABRRE", abbr);
                t.put("UNIT", "%");
                t.putNumber("DECIM", dec);
            }
        }
        ASSERT_TRUE(CREATERMDATAFILE());
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(matrixPath(), dbf::Share::Exclusive));
            const char* names[] = {"Barley", "Wheat", "Maize", "Soybean meal", "Oats"};
            const char* groups[] = {"CEREAL", "CEREAL", "CEREAL", "PROTEIN", "CEREAL"};
            for (int i = 1; i <= 5; ++i) {
                ASSERT_TRUE(t.append());
                t.putNumber("KOD", i);
                t.put("YM_ADI", names[i - 1]);
                // Every ingredient gets the same 11-character price string, and no row writes AA,
                // so AA stays unset on all five.
                t.put("FIATI", "      7.250");
                t.putLogical("STOKDA", i != 2);
                t.put("GRUBU", groups[i - 1]);
                if (i == 5) continue;  // Oats: no value at all
                t.put("WEIGHT", "     1.0000");
                t.put("DM", "    90.0000");
                t.put("CP", "    10.0000");
                t.put("ARGININ", "     0.6000");
            }
        }
        ASSERT_TRUE(CREATEDATAFILE_HTKOD());
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(dir_ / "KRVHATUKOD.DBF", dbf::Share::Exclusive));
            for (const char* name : {"Broiler", "Layer"}) {
                ASSERT_TRUE(t.append());
                // KOD is the record number after the append, 1 for Broiler and 2 for Layer; the
                // lists table below has columns named "1" and "2" for these codes.
                t.putNumber("KOD", t.recNo());
                t.put("HTNAME", name);
            }
        }
        // The lists table stands in another order than the definitions:
        // type 1 (Broiler) ticks ARGININ and CP, type 2 (Layer) DM only.
        ASSERT_TRUE(CREATEDATAFILE_HTBS());
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(dir_ / "KRVHTBMSPEC.DBF", dbf::Share::Exclusive));
            struct Row {
                int kod;
                const char* abbr;
                bool broiler, layer;
            } rows[] = {{5, "ARGININ", true, false}, {2, "DM", false, true}, {3, "CP", true, false},
                        {1, "WEIGHT", false, false}, {4, "AA", false, false}};
            for (const auto& r : rows) {
                ASSERT_TRUE(t.append());
                t.putNumber("KOD", r.kod);
                t.put("BMNAME", std::string("Full ") + r.abbr);
                t.put("ABRRE", r.abbr);
                t.putLogical("1", r.broiler);
                t.putLogical("2", r.layer);
            }
        }
        // The general table gets one ticked row built from generalEquation_; the ingredient-type
        // table is created and left empty.
        ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::General, nullptr));
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(equationTablePath(EquationTableKind::General), dbf::Share::Exclusive));
            ASSERT_TRUE(t.append());
            t.putLogical("CHK", true);
            t.put("CEV_BM", generalEquation_.first);
            t.put("FORMUL", generalEquation_.second);
        }
        ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::IngredientType, nullptr));
    }

    // The shell is made once and reused, so a second open() triggers RM_YAZIM on the same shell;
    // the result is null when no such window exists or it is not an RM_EDIT_WINDOW.
    RM_EDIT_WINDOW* open() {
        if (!shell_) {
            shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
            shell_->show();
        }
        shell_->action("RM_YAZIM")->trigger();
        settle();
        return qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"));
    }

    // Runs `command` of the editor with `act` working the form it opens.
    template <class Form>
    void withForm(RM_EDIT_WINDOW* w, const char* command, std::function<void(Form*)> act) {
        // reached stays false if the command opens no modal, which fails the check after
        // runCommand; an ASSERT inside the hook leaves only the hook, and a form still visible
        // after act is cancelled with PBIPTAL.
        bool reached = false;
        test::onModal([&](QWidget* d) {
            auto* form = qobject_cast<Form*>(d);
            ASSERT_NE(form, nullptr);
            reached = true;
            act(form);
            if (form->isVisible()) form->PBIPTAL();
        });
        w->runCommand(command);
        settle();
        EXPECT_TRUE(reached) << command;
    }

    // Types into the value cell of form row `rec` and ends the edit.
    static void typeValue(YM_YAZ_WIND* form, int rec, const QString& text) {
        // rec is a 1-based form row; the cell is made current and the grid focused so typed keys
        // reach it, and Return ends the edit only when typing opened a line editor.
        form->browser()->gotoRecord(rec);
        form->browser()->setCurrentColumn(form->valueColumn());
        form->browser()->setFocus();
        typeText(*form->browser(), text);
        if (QLineEdit* e = gridtest::editor(*form->browser())) key(e, Qt::Key_Return, "\r");
        settle();
    }
    static std::string valueOf(YM_YAZ_WIND* form, const std::string& abbr) {
        auto* rows = form->rows();
        // Column 3 of a form row holds the abbreviation, compared trimmed; "(none)" means no row
        // carries abbr.
        for (int r = 1; r <= rows->recCount(); ++r)
            if (gui::ArrayServer::trimmed(rows->get(r, 3)) == abbr) return rows->get(r, form->valueColumn());
        return "(none)";
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        // Each message becomes caption|text, such as "Warning...|Selected feed ingredient is
        // deleting!".
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }
    std::vector<std::string> names(RM_EDIT_WINDOW* w) const {
        std::vector<std::string> out;
        // Trimmed KOD and YM_ADI joined by a space, such as "1 Barley".
        for (int r = 1; r <= w->matrix()->recCount(); ++r)
            out.push_back(gui::ArrayServer::trimmed(w->matrix()->get(r, "KOD")) + " " +
                          gui::ArrayServer::trimmed(w->matrix()->get(r, "YM_ADI")));
        return out;
    }
    void closeEditor(RM_EDIT_WINDOW* w) {
        w->CLOSE();
        settle();
    }

    // The nutrients and the one ticked general equation (response, text)
    // the folder is made with; a test's class may set others.
    std::vector<std::pair<std::string, int>> nutrients_ = kNutrients;
    // SetUp reads nutrients_ and generalEquation_ only after construction, so a derived class may
    // replace them in its constructor.
    std::pair<std::string, std::string> generalEquation_ = {"AA", "[CP]/10"};
    clock::FakeClock clock_;
    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

}  // namespace tarvo::formtest
