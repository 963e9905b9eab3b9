#pragma once
// MYLISTVIEW: the FTP window's file list. Six columns (File Name, Type,
// Size, Date, Time, Attr.), a text and a sort value per cell, whole-row
// selection, grid lines, one selected row. Filling does not sort; a click on
// a column heading sorts by that column, again reverses (foundation/
// ftp_file_list.h holds the order).
#include <QTableWidget>
#include <vector>

#include "foundation/ftp_file_list.h"

namespace tarvo {

class MYLISTVIEW : public QTableWidget {
    Q_OBJECT
public:
    explicit MYLISTVIEW(QWidget* parent);

    void FILLUSING(const std::vector<ListEntry>& entries);
    void __NEWITEM(const ListEntry& entry);
    // 1-based selected row; 0 for none.
    int CURRENTITEMNO() const;
    // Selects the row (0 clears the selection).
    void CURRENTITEMNO(int row);
    // Sets or toggles the sort column and sorts the rows.
    void COLUMNNAME(ListColumn column);
    // The selected row's whole name, date (read back) and time; empty without one.
    std::string GETITEMVALUE() const;
    std::chrono::year_month_day GETITEMDATE() const;
    std::string GETITEMTIME() const;

    int rowCountShown() const { return int(rows_.size()); }
    const ListRow& row(int index) const { return rows_[std::size_t(index)]; }
    const ListSort& sortState() const { return sort_; }

private:
    void showRows();
    int baseWidth(int column) const;

    std::vector<ListRow> rows_;
    ListSort sort_;
};

}  // namespace tarvo
