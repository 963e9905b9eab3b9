#pragma once
// The report side of an interactive solve: builds the chosen text report
// from the solver, publishes its export tables and writes its file next to
// the problem file.
#include <functional>
#include <optional>
#include <string>

#include "engine/optimizer.h"
#include "platform/paths/paths.h"
#include "reports/solution_reports.h"

namespace tarvo::reports {

// The report file of a problem: its path without extension + ".TXT"; with
// WordPad as viewer "C:\TARVO_LData\" + that file's name with every blank
// turned into "_" (WordPad was handed the path unquoted).
paths::Path reportFilePath(const paths::Path& problemBase, bool wordPad);

// The heading of a report now: the open problem's name and folder, the date
// and time of the program's clock.
ReportHeading currentHeading();

// The report sections the settings switch on.
ReportSections settingSections();

// Makes a built report the program-wide export tables: SETOZET, then the
// tables it filled and its values (the counts from a full report only).
void publishTables(const ReportOutput& report);

// The full and the summary report of a finished solve: build, publish the
// tables, write the file through RFILEANDTEXT (which says "Report file
// creation failed!" when it cannot). True when the file was written.
bool writeFullReport(const KY_OPTIMIZER& solver);
bool writeSummaryReport(const KY_OPTIMIZER& solver);

// SolveReports over the functions above; the report-information dialog is
// whatever asks (the GUI's dialog, a test's scripted answer).
class TextSolveReports final : public SolveReports {
public:
    using InformationSource = std::function<std::optional<ReportInformation>(ui::Owner)>;
    explicit TextSolveReports(InformationSource ask) : ask_(std::move(ask)) {}

    std::optional<ReportInformation> reportInformation(ui::Owner owner) override {
        return ask_ ? ask_(owner) : std::nullopt;
    }
    bool SONUCDOSYA(const KY_OPTIMIZER& solver) override { return writeFullReport(solver); }
    bool SONUCOZET(const KY_OPTIMIZER& solver) override { return writeSummaryReport(solver); }

private:
    InformationSource ask_;
};

}  // namespace tarvo::reports
