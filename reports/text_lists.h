#pragma once
// The two plain-text lists the main window writes besides the solution
// report: the ingredient price list of the reference matrix and the
// active-matrix list of the open problem. Pure functions of their data;
// the commands that gather the data and show the text live in the shell.
//
// Both use the 100-column line format of the program's text reports: every
// line padded with blanks to at least 100 characters and ended by CR LF; a
// page break is a form feed put in front of the next line. Texts are 1254.
#include <string>
#include <vector>

namespace tarvo::reports {

// One reference-matrix record as the price list reads it.
struct PriceListRow {
    long code = 0;      // KOD
    std::string name;   // YM_ADI
    std::string price;  // FIATI as stored
};

// Title, heading, dashes, one line per record in the given order, dashes
// and "<>". The heading keeps its own column widths (5, 25, 1, 11), not
// those of the rows (5, 30, 1, 9). A price wider than its 9 columns is
// written in full rather than cut.
std::string priceListText(const std::vector<PriceListRow>& rows);

// The ingredient x nutrient matrix in blocks of seven columns (block 1
// spends its first column on the nutrient names, later blocks show only
// values), each block in pages of 53 rows with the column headings on the
// block's first page. `matrix[r][i]` is nutrient r's content in ingredient
// i; missing cells read as blank. `problemName` is the problem file's name
// without folder and extension.
std::string activeMatrixText(const std::vector<std::string>& ingredients,
                             const std::vector<std::string>& nutrients,
                             const std::vector<std::vector<std::string>>& matrix,
                             const std::string& problemName);

// The lists' file names in the reference folder's work folder.
inline constexpr const char* kTempFolder = "Temp_Data";
inline constexpr const char* kPriceListFile = "Yem_Maddesi_Fiyat_Listesi.TXT";
inline constexpr const char* kActiveMatrixFile = "Aktif_Matris_Muhteva_Raporu.TXT";

}  // namespace tarvo::reports
