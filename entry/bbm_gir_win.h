#pragma once
// BBM_GIR_WIN: the nutrient-requirement entry window.
//
// The entry template over the nutrient pane: GABM in list order (never
// sorted), typed limits kept at each nutrient's own decimals, the reserved
// rows WEIGHT and DM (WEIGHT's fixed value cannot be changed, neither row
// can be deleted), the result cells copied from the model after a solve.
// Its own commands add nutrients from the reference matrix, delete one with
// its matrix row and the ratios naming it, and show the ingredients'
// contributions to a solved nutrient.
//
// Record n of the grid is row n of GABM, GABMNAMES, GABMUNITS and GAAMAT;
// adding and deleting keep all of them in step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/entry_window.h"
#include "panes/nutrient_commands.h"

namespace tarvo::entry {

class BBM_GIR_WIN : public EntryWindow {
    Q_OBJECT
public:
    explicit BBM_GIR_WIN(SSHELLWINDOW* owner);
    ~BBM_GIR_WIN() override;

    bool runCommand(const QString& name) override;

    bool BMGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }

    // The decimals of each GABM row, in list order.
    const std::vector<int>& decimals() const;
    void GETAOFDECS();

    void BESMADEKLE();
    void PBSIL();
    void DEL_ACBMGIR_SAT(int n);
    void ORANIDASIL(const std::string& name);
    void MATYAZVDCLOSE();
    void HYMADKATILIYOR();

    // The add-nutrient dialog: shown modally, answers its NRESULT. Tests
    // put a fake in its place.
    using NutrientPicker = panes::NutrientCommands::NutrientPicker;
    static void setNutrientPicker(NutrientPicker picker);
    // The contribution dialog for {trimmed name, solution text}.
    using ContributionViewer = panes::NutrientCommands::ContributionViewer;
    static void setContributionViewer(ContributionViewer viewer);

private:
    std::unique_ptr<panes::NutrientCommands> commands_;
};

// The nutrient pane of the entry window (its descriptor).
const panes::PaneDescriptor& nutrientEntryPane();

// Registers the window for BM_GIRIS (menu, navigation bar).
void installNutrientWindow();

}  // namespace tarvo::entry
