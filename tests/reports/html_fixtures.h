#pragma once
// Export tables made by hand for the HTML, PDF and spreadsheet report tests,
// a fixed page text and a fake clock set to a known minute.
#include <chrono>
#include <ctime>
#include <string>

#include "platform/clock/clock.h"
#include "reports/export_tables.h"
#include "reports/html_report.h"

namespace tarvo::test {

using reports::ExportTable;
using reports::ReportExportTables;

// A full report with every table: Turkish letters in names and in a header
// cell ("Ad\xFD" = "Adı"), a name that would be markup, a "-" and a
// negative limitation cell, unselected cells with leading blanks, and two
// ingredients out of the basis (all three footnotes).
inline ReportExportTables fullTables() {
    ReportExportTables t;
    t.GLRPTSUMMARY = false;
    t.optimum = true;
    t.GCRPTCOSTLINE = "Unit cost = 6.380 TL/Kg";
    t.GNRPTSELCOUNT = 3;
    t.GNRPTFEEDCOUNT = 5;
    t.GARPTSELHDR = {{"Kod", "Yem Maddesi Ad\xFD", "Oran", "Miktar"}, {"   ", "", "  (%)  ", "(Kg)"}};
    t.GARPTSEL = {{" 11", "M\xFDs\xFDr                    ", "  60.000", " 600.000"},
                  {" 12", "\xDE" "eker pancar\xFD posas\xFD      ", "  30.000", " 300.000"},
                  {" 15", "<b>&\"'", "  10.000", " 100.000"},
                  {"   ", "TOTAL:", " 100.000", "1000.000"}};
    t.GARPTUNSELHDR = {{"Kod", "Yem Maddesi", "Fiyat", "Maks. Fiyat"}, {"", "", "", ""}};
    t.GARPTUNSEL = {{" 13", "Wheat bran               ", "   3.200", "   2.700"},
                    {" 14", "Fish meal                ", "  20.000", " < 0.000"}};
    t.GARPTLIMHDR = {{"Kod", "Besin Maddesi", "Birim", "Alt", "\xDC" "st", "De\xF0" "er", "G\xF6lge"},
                     {"", "", "", "", "", "", "Fiyat\xFD"}};
    t.GARPTBM = {{"  2", "Crude protein", "%", "  18.000", "    -   ", "  18.000", "  -0.120"},
                 {"  3", "Energy", "kcal/kg", "    -   ", "    -   ", "3012.000", "   -5.000"}};
    t.GARPTBMOHDR = {{"Kod", "Oran", "Birim", "Alt", "\xDC" "st", "De\xF0" "er"}};
    t.GARPTBMO = {{"  1", "Ca/P", "", "   1.500", "   2.000", "   1.750"}};
    t.GARPTYMLIMHDR = {{"Kod", "Yem Maddesi", "Birim", "Alt", "\xDC" "st", "De\xF0" "er"}};
    t.GARPTYMLIM = {{" 14", "Fish meal", "%", "    -   ", "   5.000", "   0.000"}};
    t.GARPTYMGHDR = {{"Kod", "Grup", "Birim", "Alt", "\xDC" "st", "De\xF0" "er"}};
    t.GARPTYMG = {{"  1", "Tah\xFDllar", "%", "  40.000", "    -   ", "  60.000"}};
    t.GARPTYMKHDR = {{"Kod", "Kombinasyon", "Birim", "Alt", "\xDC" "st", "De\xF0" "er"}};
    t.GARPTYMK = {{"  1", "Corn_Kmb.", "%", "    -   ", "  70.000", "  60.000"}};
    return t;
}

// The summary of the same solve.
inline ReportExportTables summaryTables() {
    ReportExportTables t;
    t.GLRPTSUMMARY = true;
    t.optimum = true;
    t.GCRPTCOSTLINE = "Unit Cost = 6.380 TL/Kg";
    t.GARPTSELHDR = {{"Kod", "Yem Maddesi Ad\xFD", "Oran", "Miktar"}, {"", "", "(%)", "(Kg)"}};
    t.GARPTSEL = {{" 11", "M\xFDs\xFDr", "  60.000", " 600.000"},
                  {" 12", "\xDE" "eker pancar\xFD posas\xFD", "  40.000", " 400.000"},
                  {"   ", "TOTAL:", " 100.000", "1000.000"}};
    return t;
}

// Company "Şahin Yem" followed by a name that would be markup.
inline reports::HtmlPageText pageText() {
    return {"TARVO_Lun S 2.7E", "\xDE" "ahin Yem <b>&\"'", "07/03/2024", "LAYER",
            paths::Path("/srv/tarvo/SysData/Logo_In/TLogox.png")};
}

// Local time of a date and minute, for the fake clock.
inline std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                       int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// A fake clock at 7 March 2024 09:05, installed for the scope.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(std::chrono::system_clock::time_point at = localTime(2024, 3, 7, 9, 5)) {
        clock_.setWall(at);
        clock::install(&clock_);
    }
    ~ScopedFakeClock() { clock::install(nullptr); }
    clock::FakeClock& operator*() { return clock_; }
    clock::FakeClock* operator->() { return &clock_; }

private:
    clock::FakeClock clock_;
};

}  // namespace tarvo::test
