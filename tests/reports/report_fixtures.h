#pragma once
// Hand-made solves for the report tests: a small builder of the plain report
// input, the golden-file comparison and the fixed heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reports/report_input.h"

namespace tarvo::test {

using reports::ReportHeading;
using reports::ReportSections;
using reports::SolutionReportInput;

// Builds a SolutionReportInput row by row. Rows must be added section by
// section (nutrients, ratios, ingredient limits, groups, combinations), as
// the solver builds them.
class ReportInputBuilder {
public:
    ReportInputBuilder() {
        in.optimum = true;
        in.info.CMCAPAX = "1000.00";
        in.info.GETPARBIR = "TL";
        in.info.GETAGIRBIR = "Kg";
        in.info.CSKADIX = "Acme Feed Mill";
        in.info.CKYADIX = "Layer Mash";
        in.info.CHAZIRX = "A. Yilmaz";
        in.info.NRTIPI = 1;
    }

    ReportInputBuilder& column(long code, const std::string& name, double price) {
        in.columns.push_back({code, name, price});
        return *this;
    }
    // A basis position: 1-based column (beyond the ingredient columns for a
    // slack or artificial), value and cost coefficient.
    ReportInputBuilder& basic(int column, double value, double cost) {
        in.basis.push_back(column);
        in.basisValues.push_back(value);
        in.basisCosts.push_back(cost);
        return *this;
    }
    ReportInputBuilder& reduced(std::vector<double> d) {
        in.reducedCosts = std::move(d);
        return *this;
    }
    // A nutrient row with its code, unit and contents.
    ReportInputBuilder& nutrient(long code, const std::string& name, const char* kind, std::optional<double> v,
                                 std::vector<double> contents, const std::string& unit = "%") {
        row(name, kind, v);
        in.nutrientRowCount += 1;
        in.nutrientCodes.push_back(code);
        in.nutrientMatrix.push_back(std::move(contents));
        if (std::find(in.nutrientNames.begin(), in.nutrientNames.end(), name) == in.nutrientNames.end()) {
            in.nutrientNames.push_back(name);
            in.nutrientUnits.push_back(unit);
        }
        return *this;
    }
    // A ratio row over 1-based nutrient rows.
    ReportInputBuilder& ratio(long code, const std::string& name, const char* kind, std::optional<double> v,
                              int numeratorRow, int denominatorRow) {
        row(name, kind, v);
        in.ratioNumeratorRows.push_back(numeratorRow);
        in.ratioDenominatorRows.push_back(denominatorRow);
        if (std::find(in.ratioNames.begin(), in.ratioNames.end(), name) == in.ratioNames.end()) {
            in.ratioNames.push_back(name);
            in.ratioCodes.push_back(code);
        }
        return *this;
    }
    ReportInputBuilder& limit(const std::string& ingredient, const char* kind, double v) {
        return row(ingredient, kind, v);
    }
    // A group row; `code` is taken for the first row of the name.
    ReportInputBuilder& group(long code, const std::string& name, const char* kind, std::optional<double> v,
                              std::vector<double> members) {
        row(name, kind, v);
        if (std::find(in.groupNames.begin(), in.groupNames.end(), name) == in.groupNames.end()) {
            in.groupCodes.push_back(code);
        }
        in.groupNames.push_back(name);
        in.groupMatrix.push_back(std::move(members));
        return *this;
    }
    ReportInputBuilder& combination(long code, const std::string& name, const char* kind, std::optional<double> v,
                                    std::vector<double> coefficients) {
        row(name, kind, v);
        in.combinationNames.push_back(name);
        in.combinationCodes.push_back(code);
        in.combinationMatrix.push_back(std::move(coefficients));
        return *this;
    }
    ReportInputBuilder& shadow(std::vector<double> prices) {
        in.shadowPrices = std::move(prices);
        return *this;
    }

    SolutionReportInput in;

private:
    ReportInputBuilder& row(const std::string& name, const char* kind, std::optional<double> v) {
        const std::string k = kind;
        in.rowNames.push_back(name);
        in.rowTypes.push_back(k);
        in.limits.push(k == "Fixed" ? v : std::nullopt, k == "Lower" ? v : std::nullopt,
                       k == "Upper" ? v : std::nullopt);
        return *this;
    }
};

inline ReportHeading fixedHeading() { return {"LAYER", "/srv/feeds/Layers", "05/03/2026", "14:07:09"}; }

inline ReportSections allSections() { return {true, true, true, true, true, true, true}; }

inline std::string goldenPath(const std::string& name) {
    return std::string(TARVO_SOURCE_DIR) + "/tests/reports/golden/" + name;
}

// Compares the text with the golden file byte for byte. With
// TARVO_UPDATE_GOLDEN set the file is written instead (review it by eye).
inline void expectGolden(const std::string& name, const std::string& text) {
    const std::string path = goldenPath(name);
    if (std::getenv("TARVO_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f.good()) << "missing golden file " << path;
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string golden = ss.str();
    if (golden == text) return;
    // Name the first differing line to make the failure readable.
    std::size_t at = 0, lineNo = 1;
    while (at < golden.size() && at < text.size() && golden[at] == text[at]) {
        if (golden[at] == '\n') ++lineNo;
        ++at;
    }
    const auto lineOf = [](const std::string& s, std::size_t pos) {
        const std::size_t b = s.rfind('\n', pos == 0 ? 0 : pos - 1);
        const std::size_t start = b == std::string::npos ? 0 : b + 1;
        return s.substr(start, s.find('\r', start) - start);
    };
    ADD_FAILURE() << name << " differs at line " << lineNo << "\n  golden: [" << lineOf(golden, at)
                  << "]\n  actual: [" << lineOf(text, at) << "]";
}

// The lines of a report text without their CR LF.
inline std::vector<std::string> reportLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace tarvo::test
