#pragma once
// The row commands of a nutrient pane, wherever the pane stands (the
// nutrient entry window, the nutrient panes of the two-pane windows): add
// nutrients from the reference data, delete the current one with its
// matrix row and the ratios naming it, and the ingredients' contributions
// to a solved nutrient. The pane class's own wording comes from its
// descriptor.
//
// Record n of the grid copy is row n of GABM, GABMNAMES, GABMUNITS, GAAMAT
// and the decimals list; adding and deleting keep all of them in step.
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "panes/section_pane.h"

class QWidget;

namespace tarvo {
class DataWindow;
}

namespace tarvo::panes {

class PaneHost;

class NutrientCommands {
public:
    // `window` owns the dialogs and reaches the main window.
    NutrientCommands(SectionPane* pane, PaneHost* host, DataWindow* window);
    NutrientCommands(const NutrientCommands&) = delete;
    NutrientCommands& operator=(const NutrientCommands&) = delete;

    // BESMADEKLE, PBSIL, HYMADKATILIYOR (upper case); false for any other.
    bool runCommand(const QString& upperName);

    void BESMADEKLE();
    void PBSIL();
    void DEL_ACBMGIR_SAT(int n);
    // Removes the GABMO rows naming the nutrient (numerator or denominator);
    // the host's ratio pane is told (DELBMO) when any went.
    void ORANIDASIL(const std::string& name);
    void MATYAZVDCLOSE();
    void HYMADKATILIYOR();

    // The decimals of each GABM row, in list order.
    const std::vector<int>& decimals() const { return decimals_; }
    void GETAOFDECS();

    SectionPane* pane() const { return pane_; }

    // The add-nutrient dialog: shown modally, answers its NRESULT. Tests
    // put a fake in its place.
    using NutrientPicker = std::function<unsigned(QWidget* owner)>;
    static void setNutrientPicker(NutrientPicker picker);
    // The contribution dialog for {trimmed name, solution text}.
    using ContributionViewer = std::function<void(QWidget* owner, const std::vector<std::string>& argument)>;
    static void setContributionViewer(ContributionViewer viewer);

private:
    // BESMADEKLE's picker and the rows it appended.
    void addPicked();
    QWidget* owner() const;

    QPointer<SectionPane> pane_;
    PaneHost* host_;
    DataWindow* window_;
    std::vector<int> decimals_;
};

// The decimals a typed value of a nutrient keeps: its definition's, by its
// exact short name, 4 without one.
int nutrientDecimals(const std::string& trimmedName);

}  // namespace tarvo::panes
