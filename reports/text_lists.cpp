/*
 * Builds the two plain-text lists as 100-column pages. priceListText writes one line per price
 * record. activeMatrixText cuts the nutrient-by-ingredient matrix into blocks of seven columns and
 * each block into pages. Every line goes through Page, which pads it, ends it with CR LF and
 * writes a pending form feed only in front of the next line. A break asked for after the last line
 * therefore comes out only through finish(). The padding helpers cut a longer text to its first n
 * characters.
 */
#include "reports/text_lists.h"

#include <algorithm>

namespace tarvo::reports {

namespace {

// Strips only the space character. Tabs and other whitespace stay in the text.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// Right-aligned, left-aligned and centred in n columns; a longer text keeps
// its first n characters.
std::string padL(const std::string& s, std::size_t n) {
    if (s.size() >= n) return s.substr(0, n);
    return std::string(n - s.size(), ' ') + s;
}
std::string padR(const std::string& s, std::size_t n) {
    if (s.size() >= n) return s.substr(0, n);
    return s + std::string(n - s.size(), ' ');
}
std::string padC(const std::string& s, std::size_t n) {
    if (s.size() >= n) return s.substr(0, n);
    // An odd spare column goes to the right: padC("ab", 5) gives one blank before and two after.
    const std::size_t left = (n - s.size()) / 2;
    return std::string(left, ' ') + s + std::string(n - s.size() - left, ' ');
}

// The 100-column page being written: lines, blank lines and the pending
// form feed.
class Page {
public:
    void line(const std::string& s) {
        // The feed asked for by formFeed is written only now, directly in front of this line's
        // text.
        if (feed_) out_ += '\f';
        feed_ = false;
        out_ += s;
        // A line of 100 characters or more is kept whole; only shorter lines are padded.
        if (s.size() < 100) out_.append(100 - s.size(), ' ');
        out_ += "\r\n";
    }
    void blank() { line(std::string()); }
    void formFeed() { feed_ = true; }
    std::string finish() {
        // A feed still pending at the end becomes the last character of the text.
        if (feed_) out_ += '\f';
        feed_ = false;
        return out_;
    }

private:
    std::string out_;
    bool feed_ = false;
};

// Eleven blanks: the width of one value column, used for missing ingredients and for heading slots
// with no ingredient.
const std::string kBlankCell(11, ' ');

}  // namespace

std::string priceListText(const std::vector<PriceListRow>& rows) {
    Page p;
    p.line(std::string(10, ' ') + "TARVO_Lun S 2.7E FEED MATERIAL PRICES");
    p.blank();
    p.line(std::string(5, ' ') + padC("NO", 5) + padR("FEED MATERIAL NAME", 25) + " " + padL("PRICE", 11));
    const std::string dashes = std::string(5, ' ') + std::string(45, '-');
    p.line(dashes);
    for (const PriceListRow& r : rows) {
        const std::string price = trimmed(r.price);
        // A price that does not fit stays whole: a cut price would be wrong.
        const std::string priceCell = price.size() > 9 ? price : padL(price, 9);
        p.line(std::string(5, ' ') + padC(trimmed(std::to_string(r.code)), 5) + padR(trimmed(r.name), 30) +
               " " + priceCell);
    }
    p.line(dashes);
    p.line(std::string(5, ' ') + padC("<>", 45));
    return p.finish();
}

std::string activeMatrixText(const std::vector<std::string>& ingredients,
                             const std::vector<std::string>& nutrients,
                             const std::vector<std::vector<std::string>>& matrix,
                             const std::string& problemName) {
    Page out;
    const std::size_t n = ingredients.size();
    const std::size_t m = nutrients.size();
    std::size_t j = 0;
    int block = 0;
    // Right-aligns the trimmed cell in 11 columns. A row or column outside the matrix, or column
    // -1, gives 11 blanks.
    auto cell = [&](std::size_t row, long column) {
        if (column < 0 || row >= matrix.size() || static_cast<std::size_t>(column) >= matrix[row].size())
            return column < 0 ? kBlankCell : padL("", 11);
        return padL(trimmed(matrix[row][static_cast<std::size_t>(column)]), 11);
    };
    // Each pass is one block and takes ingredients until its seven heading slots are full. Block 1
    // spends one slot on the nutrient names, so 13 ingredients make block 1 with 6 and block 2
    // with 7.
    while (j < n) {
        ++block;
        std::vector<std::string> headings;
        std::vector<long> columns;  // ingredient of each heading, -1 for none
        if (block == 1) {
            headings.push_back(padR("Nutrient", 15));
            columns.push_back(-1);
        }
        // Slots past the last ingredient get blank headings marked -1, so every block has exactly
        // seven columns.
        while (headings.size() < 7) {
            if (j < n) {
                headings.push_back(padL(trimmed(ingredients[j]), 11));
                columns.push_back(static_cast<long>(j));
                ++j;
            } else {
                headings.push_back(kBlankCell);
                columns.push_back(-1);
            }
        }
        const std::string blockNo = padL(std::to_string(block), 2);
        int page = 0;
        // Starting above 58 forces the page header before each block's first row.
        int lines = 99;
        for (std::size_t r = 0; r < m; ++r) {
            // The header counts as 6 lines and each row adds one. Rows print while the count is 6
            // to 58, so a page holds 53 rows.
            if (lines > 58) {
                ++page;
                // Later pages of a block start with a form feed. The first page of a later block
                // gets its break from the feed set after the previous block's last row.
                if (page > 1) out.formFeed();
                out.blank();
                const std::string pageNo = "Page " + blockNo + "." + std::to_string(page);
                if (block == 1 && page == 1) {
                    out.line(padC("TARVO_Lun S 2.7E ACTIVE MATRIX REPORT", 100));
                    out.blank();
                    out.line("  " + padR(problemName + ".VQD MATRIX", 73) + pageNo);
                } else {
                    out.line(std::string(75, ' ') + pageNo);
                }
                out.blank();
                // Column headings appear only on a block's first page; later pages have a blank
                // line in their place.
                if (page == 1) {
                    std::string h = "  " + headings[0];
                    for (std::size_t k = 1; k < 7; ++k) h += " " + headings[k];
                    out.line(h);
                } else {
                    out.blank();
                }
                lines = 6;
            }
            std::string row = "  ";
            std::size_t first = 0;
            if (block == 1) {
                row += padR(nutrients[r], 15);
                first = 1;
            }
            for (std::size_t k = first; k < 7; ++k) {
                // In block 1 a blank separates the nutrient name from the first value. In later
                // blocks every value cell, the first included, is preceded by a blank.
                if (k > 0 || block > 1) row += " ";
                row += columns[k] < 0 ? kBlankCell : cell(r, columns[k]);
            }
            out.line(row);
            // A break is asked for after each block's last nutrient, so the next block, or
            // finish(), starts a new page. With no nutrients a block prints nothing.
            if (r + 1 == m) out.formFeed();
            ++lines;
        }
    }
    return out.finish();
}

}  // namespace tarvo::reports
