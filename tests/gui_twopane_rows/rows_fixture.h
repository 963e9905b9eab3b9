/*
 * Test fixture that writes a four-ingredient, four-nutrient problem straight into the global
 * model, builds an ingredient pane and a nutrient pane on a plain widget, and attaches the
 * ingredient and nutrient row commands to them. load, and optionally combination and ratio, fill
 * the model; open or openSplit then builds the panes over it under RecordingHost, which hands the
 * panes to the commands and logs each host callback by name. SetUp and TearDown reset the model,
 * formula codes and clip cell, so each test starts empty. The small static helpers address pane
 * cells by record number and field name.
 */
#pragma once
// The ingredient and nutrient panes of the two-pane windows over a small
// problem written into the model, under a host that records the links the
// row commands use, with the row commands of each pane.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include <QLineEdit>

#include "foundation/formula_codes.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/ingredient_commands.h"
#include "panes/nutrient_commands.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "platform/gui/grid/array_server.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"
#include "twopane/pane_descriptors.h"

namespace tarvo::rowstest {

// The text of an empty number cell, for comparing against pane cells.
inline const std::string B = blankNumberText();

// A host that lists its panes and notes every link a command used.
class RecordingHost : public panes::PaneHost {
public:
    // Ordered ingredient pane then nutrient pane; ing() and nut() index this list.
    std::vector<panes::SectionPane*> panes;
    // Host callbacks in call order. DELBMO also records the nutrient name after a space.
    std::vector<std::string> calls;
    QWidget* widget = nullptr;

    std::vector<panes::SectionPane*> hostPanes() const override { return panes; }
    QWidget* hostWidget() override { return widget; }
    void beforeIngredientDelete() override { calls.push_back("beforeIngredientDelete"); }
    void DELYMKRECS() override { calls.push_back("DELYMKRECS"); }
    void DELBMO(const std::string& nutrient) override { calls.push_back("DELBMO " + nutrient); }
};

class RowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        resetFormulaCodes();
        rules::GUCLIPCELL().reset();
    }
    // Static hooks are cleared first, and the command objects are destroyed before window_ deletes
    // the panes they point to. host_'s pane list is emptied so no pointer outlives them. settle
    // runs pending events before the globals are reset.
    void TearDown() override {
        panes::IngredientCommands::setIngredientPicker(nullptr);
        panes::IngredientCommands::setContentViewer(nullptr);
        panes::NutrientCommands::setNutrientPicker(nullptr);
        panes::NutrientCommands::setContributionViewer(nullptr);
        ingredients_.reset();
        nutrients_.reset();
        window_.reset();
        host_.panes.clear();
        host_.calls.clear();
        gridtest::settle();
        rules::GUCLIPCELL().reset();
        resetTableServers();
        resetProblemModel();
        resetFormulaCodes();
    }

    // CORN, BARLEY, SOY, FISH; WEIGHT, DM, CP, ME; every content cell set.
    static void load() {
        ProblemModel& m = model();
        const char* ingredients[] = {"CORN", "BARLEY", "SOY", "FISH"};
        long code = 0;
        for (const char* name : ingredients) {
            ModelRow r(kYmCells);
            // Ingredient codes run 1 to 4 in list order, names sit in cell 2 padded to 30, and
            // every ingredient is in stock.
            r.code = ++code;
            r.cell(2) = test::padTo(name, 30);
            m.GAYM.make().push_back(r);
            m.GAYMNAMES.make().push_back(name);
            m.GAYMSTOK.make().push_back(true);
        }
        const std::pair<const char*, const char*> nutrients[] = {
            {"WEIGHT", "Kg/Kg"}, {"DM", "%"}, {"CP", "%"}, {"ME", "Kcal/Kg"}};
        code = 0;
        for (const auto& [name, unit] : nutrients) {
            ModelRow r(kBmCells);
            r.code = ++code;
            r.cell(2) = test::padTo(name, 15);
            r.cell(3) = test::padTo(unit, 11);
            // Only WEIGHT gets a value in cell 4.
            if (std::string(name) == "WEIGHT") r.cell(4) = "     1.0000";
            m.GABM.make().push_back(r);
            m.GABMNAMES.make().push_back(name);
            m.GABMUNITS.make().push_back(test::padTo(unit, 11));
            // Each nutrient's content row holds 1 to 4 for CORN through FISH, so all four rows are
            // equal.
            m.GAAMAT.make().push_back({"     1.0000", "     2.0000", "     3.0000", "     4.0000"});
        }
        m.GLDATAREADY = true;
    }

    // Builds the two panes of the given classes under the recording host.
    void open(const panes::PaneDescriptor& ingredientPane, const panes::PaneDescriptor& nutrientPane) {
        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 600);
        host_.widget = window_.get();
        // Both panes are children of window_ and are deleted with it. They are listed in the host
        // before POSTINIT runs on either.
        auto* ing = new panes::SectionPane(ingredientPane, &host_, window_.get(), window_.get());
        auto* nut = new panes::SectionPane(nutrientPane, &host_, window_.get(), window_.get());
        ing->setGeometry(0, 0, 1000, 300);
        nut->setGeometry(0, 300, 1000, 300);
        host_.panes = {ing, nut};
        ing->POSTINIT();
        nut->POSTINIT();
        ingredients_ = std::make_unique<panes::IngredientCommands>(ing, &host_, nullptr);
        nutrients_ = std::make_unique<panes::NutrientCommands>(nut, &host_, nullptr);
        window_->show();
        gridtest::settle();
    }
    // SUB_FORM1 builds the ingredient pane and SUB_FORM2 the nutrient pane.
    void openSplit() { open(twopane::SUB_FORM1(), twopane::SUB_FORM2()); }

    panes::SectionPane& ing() { return *host_.panes[0]; }
    panes::SectionPane& nut() { return *host_.panes[1]; }
    // Makes a cell of a pane current (its field name).
    static void at(panes::SectionPane& p, int rec, const char* field) {
        ProgramGrid& g = *p.BROWSER();
        g.gotoRecord(rec);
        g.setCurrentColumn(g.columnPos(field));
    }
    static std::string get(panes::SectionPane& p, int rec, const char* field) { return p.server()->get(rec, field); }
    static std::vector<std::string> names(panes::SectionPane& p) {
        std::vector<std::string> out;
        for (const ModelRow& r : p.rows()) out.push_back(trimBlanks(r.cell(2)));
        return out;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& s : ui_->messages()) out.push_back(s.caption + "|" + s.text);
        return out;
    }
    // A combination of two ingredients (positions from 1) at levels 30 : 70.
    static void combination(const std::string& name, int first, int second) {
        ProblemModel& m = model();
        ModelRow r(kYmkCells);
        r.cell(2) = test::padTo(name, 25);
        m.GAYMK.make().push_back(r);
        m.GAYMKNAMES.make().push_back(name);
        // The row is sized to the current ingredient count, so call this after load. Positions
        // count from 1: combination("X", 1, 3) gives -70.000, 0.0000, 30.000, 0.0000.
        TextRow cells(m.GAYMNAMES.size(), "0.0000");
        cells[static_cast<std::size_t>(first - 1)] = "-70.000";
        cells[static_cast<std::size_t>(second - 1)] = "30.000";
        m.GAYMKMAT.make().push_back(cells);
    }
    static void ratio(const std::string& numerator, const std::string& denominator) {
        ModelRow r(kBmoCells);
        // Codes follow the ratio count: the first ratio gets 1, the next 2.
        r.code = static_cast<long>(model().GABMO.size() + 1);
        r.cell(2) = test::padTo(numerator, 15);
        r.cell(3) = test::padTo(denominator, 15);
        model().GABMO.make().push_back(r);
    }

    test::ScopedScriptedUi ui_;
    RecordingHost host_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<panes::IngredientCommands> ingredients_;
    std::unique_ptr<panes::NutrientCommands> nutrients_;
};

}  // namespace tarvo::rowstest
