/*
 * Carries a finished solve into the text report. fromSolver takes a snapshot of the solver, and
 * currentHeading and settingSections add the heading and the chosen sections. The build functions
 * make the text and tables, publishTables installs the tables program-wide, and RFILEANDTEXT
 * writes the text to the path from reportFilePath. The tables are published before the file is
 * written, so they change even when the write fails.
 */
#include "reports/report_writer.h"

#include <ctime>

#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "reports/solver_input.h"

namespace tarvo::reports {

paths::Path reportFilePath(const paths::Path& problemBase, bool wordPad) {
    const paths::Path path = problemBase.withSuffix(".TXT");
    if (!wordPad) return path;
    std::string name = path.name();
    // Every blank becomes "_", so "My Feed.TXT" is written as "My_Feed.TXT" in the fixed folder
    // below.
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    // Kept as typed for the data root; the report writer maps it.
    return paths::Path("C:\\TARVO_LData\\" + name);
}

ReportHeading currentHeading() {
    ReportHeading h;
    // The heading is report text (1254); the path is the file system's.
    h.problemName = paths::shown(PROBFILENAME());
    h.problemFolder = paths::shown(PROBFILEDIR());
    // Date and time come from the program's clock, so a clock set by a test gives a fixed heading.
    const std::time_t t = std::chrono::system_clock::to_time_t(clock::current().wallNow());
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[32];
    char time[32];
    std::strftime(date, sizeof date, "%d/%m/%Y", &tm);
    std::strftime(time, sizeof time, "%H:%M:%S", &tm);
    h.date = date;
    h.time = time;
    return h;
}

ReportSections settingSections() {
    const SettingValues& v = settingValues();
    ReportSections s;
    s.selected = v.GLRPTSELYM;
    s.unselected = v.GLRPTUNSELYM;
    s.nutrients = v.GLRPTBM;
    s.ratios = v.GLRPTBMO;
    s.ingredientLimits = v.GLRPTYMLIM;
    s.groups = v.GLRPTYMG;
    s.combinations = v.GLRPTYMK;
    return s;
}

void publishTables(const ReportOutput& report) {
    const ReportExportTables& from = report.tables;
    // SETOZET gets the new summary flag before the tables are replaced.
    SETOZET(from.GLRPTSUMMARY);
    ReportExportTables& to = reportExportTables();
    // The two counts are read before the whole-table assignment overwrites them, so a summary can
    // put them back.
    const int selCount = to.GNRPTSELCOUNT;
    const int feedCount = to.GNRPTFEEDCOUNT;
    to = from;
    // A summary leaves the counts of the last full report.
    if (from.GLRPTSUMMARY) {
        to.GNRPTSELCOUNT = selCount;
        to.GNRPTFEEDCOUNT = feedCount;
    }
}

namespace {

bool writeReport(const KY_OPTIMIZER& solver, const ReportOutput& report) {
    publishTables(report);
    const paths::Path path = reportFilePath(PROBFILEBASE(), settingValues().GLVIEWWORDPAD);
    // The result is RFILEANDTEXT's. The tables are already published whatever it returns.
    return RFILEANDTEXT(solver.OOWNER(), path, report.text);
}

}  // namespace

bool writeFullReport(const KY_OPTIMIZER& solver) {
    return writeReport(solver, buildFullReport(fromSolver(solver), settingSections(), currentHeading()));
}

bool writeSummaryReport(const KY_OPTIMIZER& solver) {
    return writeReport(solver, buildSummaryReport(fromSolver(solver), currentHeading()));
}

}  // namespace tarvo::reports
