/*
 * A six-column, read-only table that keeps its own vector of rows and redraws every cell from it.
 * Filling or appending converts each ListEntry with listRow into rows_, then showRows rebuilds all
 * items and widens the columns to fit. Selection is reported 1-based, with 0 for none, and the GET
 * accessors index rows_ by that number, so rows_ must always match the displayed order. Sorting
 * reorders rows_, redraws, and reselects the earlier row by its full name.
 */
#include "update/my_list_view.h"

#include <QHeaderView>
#include <algorithm>

#include "platform/gui/qtext.h"

namespace tarvo {

namespace {
struct Column {
    const char* caption;
    int width;  // average characters
    Qt::Alignment align;
};
const Column kColumns[6] = {{"File Name", 8, Qt::AlignLeft}, {"Type", 4, Qt::AlignLeft},
                            {"Size", 7, Qt::AlignRight},     {"Date", 6, Qt::AlignLeft},
                            {"Time", 6, Qt::AlignLeft},      {"Attr.", 3, Qt::AlignLeft}};
}  // namespace

// The average character is narrow beside the heading's padding.
int MYLISTVIEW::baseWidth(int column) const {
    // The 3/2 factor is applied before the integer division. Example: width 8 with an average
    // character of 6 pixels gives 8*6*3/2 + 8 = 80 pixels.
    return kColumns[column].width * fontMetrics().averageCharWidth() * 3 / 2 + 8;
}

// The table starts with no rows, so the column widths come from baseWidth alone until showRows
// measures real text.
MYLISTVIEW::MYLISTVIEW(QWidget* parent) : QTableWidget(0, 6, parent) {
    for (int c = 0; c < 6; ++c) {
        auto* h = new QTableWidgetItem(QString::fromLatin1(kColumns[c].caption));
        h->setTextAlignment(kColumns[c].align | Qt::AlignVCenter);
        setHorizontalHeaderItem(c, h);
        setColumnWidth(c, baseWidth(c));
    }
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
}

void MYLISTVIEW::FILLUSING(const std::vector<ListEntry>& entries) {
    // Replaces every row and applies no sort, even when sort_ already names a column.
    rows_.clear();
    for (const auto& e : entries) rows_.push_back(listRow(e));
    showRows();
}

void MYLISTVIEW::__NEWITEM(const ListEntry& entry) {
    // The new row goes at the end whatever the current sort order, and the whole table is redrawn.
    rows_.push_back(listRow(entry));
    showRows();
}

void MYLISTVIEW::showRows() {
    // After a redraw no row is selected; COLUMNNAME reselects afterwards.
    clearSelection();
    setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const ListRow& row = rows_[std::size_t(r)];
        const std::string texts[6] = {row.namePart, row.ext, row.sizeText, row.date, row.time, row.attributes};
        for (int c = 0; c < 6; ++c) {
            // Every call builds fresh items for all cells; setItem deletes any item already in
            // that cell.
            auto* item = new QTableWidgetItem(gui::toQ(texts[c]));
            item->setTextAlignment(kColumns[c].align | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
    // A column is never narrower than its widest text: the setup file's
    // name, date and size must be read whole.
    for (int c = 0; c < 6; ++c) setColumnWidth(c, std::max(baseWidth(c), sizeHintForColumn(c)));
}

int MYLISTVIEW::CURRENTITEMNO() const {
    const auto rows = selectionModel()->selectedRows();
    // Single selection leaves at most one selected row, so taking the first is enough.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void MYLISTVIEW::CURRENTITEMNO(int row) {
    // Zero, negative and past-the-end numbers all clear the selection.
    if (row < 1 || row > rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row - 1);
}

void MYLISTVIEW::COLUMNNAME(ListColumn column) {
    // The selected name is read before sorting, because sorting changes which index holds it.
    const std::string selected = GETITEMVALUE();
    sort_.COLUMNNAME(column);
    // The sort is stable, so rows that MYSORT rates equal keep their previous relative order.
    std::stable_sort(rows_.begin(), rows_.end(), [this](const ListRow& a, const ListRow& b) {
        return MYSORT(a, b, sort_.column, sort_.ascending) < 0;
    });
    showRows();
    // If several rows share the name, each is selected in turn and the last one stays selected. An
    // empty name selects nothing.
    for (int r = 0; r < int(rows_.size()); ++r)
        if (!selected.empty() && rows_[std::size_t(r)].fullName == selected) selectRow(r);
}

std::string MYLISTVIEW::GETITEMVALUE() const {
    const int n = CURRENTITEMNO();
    return n == 0 ? std::string() : rows_[std::size_t(n - 1)].fullName;
}

std::chrono::year_month_day MYLISTVIEW::GETITEMDATE() const {
    const int n = CURRENTITEMNO();
    // The date is parsed back from the row's displayed text. With no selection, a
    // default-constructed year_month_day is returned.
    return n == 0 ? std::chrono::year_month_day{} : dateFromText(rows_[std::size_t(n - 1)].date);
}

std::string MYLISTVIEW::GETITEMTIME() const {
    const int n = CURRENTITEMNO();
    return n == 0 ? std::string() : rows_[std::size_t(n - 1)].time;
}

}  // namespace tarvo
