#pragma once
// What the solve and viewer tests share: a fake desktop launcher, a small
// feed problem, a text picture of the problem model for before/after
// comparisons, and the set-up of a main window with an open problem.
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/optimizer.h"
#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "foundation/tables.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "reports/export_tables.h"
#include "reports/report_writer.h"
#include "shell/report_commands.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo::test {

// Records every start. A browser asked to print (an argument
// "--print-to-pdf=") leaves a small PDF at once and has ended; everything
// else started is taken as running happily.
class FakeDesktop final : public launcher::Launcher {
public:
    launcher::Started start(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        for (const std::string& a : argv)
            if (a.rfind("--print-to-pdf=", 0) == 0) std::ofstream(a.substr(15), std::ios::binary) << "%PDF-1.4 fake\n";
        return {true, ++pid_, ""};
    }
    std::optional<std::uint32_t> exitCode(long) override { return 0; }

    std::vector<std::vector<std::string>> calls;

private:
    long pid_ = 1000;
};

// Corn and soybean meal under a protein floor.
inline FeedProblem smallFeed() {
    FeedProblem p;
    p.ingredients = {{"Corn", 4.5, {}, {}, {}}, {"Soybean meal", 9.2, {}, {}, {}}, {"Wheat bran", 3.2, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"PROT", {}, 18.0, {}}};
    p.contents = {{1, 1, 1}, {8, 44, 15}};
    return p;
}

// The parts of the model a solve and its write-back touch, as text.
inline std::string modelPicture() {
    const ProblemModel& m = model();
    std::ostringstream o;
    auto rows = [&](const char* name, const auto& list) {
        o << name << ':';
        for (const ModelRow& r : list) {
            o << r.code;
            for (const std::string& t : r.texts) o << '|' << t;
            o << ';';
        }
        o << '\n';
    };
    auto results = [&](const char* name, const ResultList& list) {
        o << name << ':';
        for (const ResultEntry& e : list) o << e.first << '/' << e.second << ';';
        o << '\n';
    };
    rows("GAYM", m.GAYM);
    rows("GABM", m.GABM);
    rows("GABMO", m.GABMO);
    rows("GAYMG", m.GAYMG);
    rows("GAYMK", m.GAYMK);
    results("GARESYM", m.GARESYM);
    results("GARESBM", m.GARESBM);
    results("GARESBMO", m.GARESBMO);
    results("GARESYMG", m.GARESYMG);
    results("GARESYMK", m.GARESYMK);
    o << m.GCSOLSTATE << ' ' << m.GNSOLCOUNT << ' ' << m.GFCOST << ' ' << m.GFPREVCOST << ' ' << m.GFSAVEDCOST << ' '
      << m.GFTOTAL << ' ' << m.GFPREVTOTAL << ' ' << m.GFSAVEDTOTAL << '\n';
    for (bool f : {m.GLYMCHANGED, m.GLSTOKCHANGED, m.GLBMCHANGED, m.GLBMOCHANGED, m.GLYMGCHANGED, m.GLYMKCHANGED,
                   m.GLAMATCHANGED, m.GLYMGMATCHANGED, m.GLYMKMATCHANGED, m.GLYMSAVED, m.GLBMSAVED, m.GLBMOSAVED,
                   m.GLYMGSAVED, m.GLYMKSAVED, m.GLYMRESPEND, m.GLBMRESPEND, m.GLBMORESPEND, m.GLYMGRESPEND,
                   m.GLYMKRESPEND})
        o << f;
    return o.str();
}

inline ReportInformation confirmedInformation(std::uint16_t type = 1) {
    return {"1000.00", "TL", "Kg", "Acme", "Layer", "A. Y", type};
}

// Program-wide state of one solve test, put back afterwards.
class SolveEnvironment {
public:
    SolveEnvironment() {
        resetProblemModel();
        resetSettingValues();
        resetLastReport();
        resetShellState();
        shell::resetShellRegistrations();
        reports::resetReportExportTables();
        launcher::resetSettings();
        launcher::install(&desktop);
        sys = tmp.path("SysData");
        paths::folders().GCSYSDATADIR = sys;
        paths::folders().GCDATADIR = sys / "Data";
        std::filesystem::create_directories((sys / "Data").fs());
        problemPath = sys / "Data" / "LAYER.VQD";
        setProblemFileSource([this] { return problemPath; });
        shell::registerReportCommands(reports::PdfWait{1});
    }
    ~SolveEnvironment() {
        installSolveReports(nullptr);
        launcher::install(nullptr);
        launcher::resetSettings();
        setProblemFileSource(nullptr);
        tableServers().GOPROBSERVER.reset();
        shell::resetShellRegistrations();
        reports::resetReportExportTables();
        resetShellState();
        resetLastReport();
        resetSettingValues();
        resetProblemModel();
    }

    TempFolders tmp;
    ScopedScriptedUi ui;
    FakeDesktop desktop;
    paths::Path sys;
    paths::Path problemPath;
};

}  // namespace tarvo::test
