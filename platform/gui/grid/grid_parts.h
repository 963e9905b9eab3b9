#pragma once
// Inner parts of the Grid: the model that presents its open columns, the
// cell painter and editor, the frozen overlay and the footer band.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <vector>

#include "platform/ui/ui_service.h"

namespace tarvo::gui {
class Grid;
}

namespace tarvo::gui::detail {

// Holds the notes (Ok-only message boxes) that the edit hooks give while Qt
// commits an editor. A modal box there would run an event loop inside the
// commit, in which Qt deletes the editor it is still using; the grid shows
// the held notes once the commit is over. Questions and other dialogs pass
// on unchanged: a hook never asks inside a commit.
class HeldNotes final : public ui::UiService {
public:
    HeldNotes() : next_(ui::current()), scope_(*this) {}
    std::vector<ui::Message> take() { return std::move(held_); }

    ui::Answer message(const ui::Message& m) override;
    void tones(const std::vector<std::pair<int, int>>& seq) override { next_.tones(seq); }
    ui::Choice matchDialog(ui::Owner o, const std::string& c, const std::string& n,
                           const std::vector<std::string>& l) override {
        return next_.matchDialog(o, c, n, l);
    }
    ui::Choice groupAssignment(ui::Owner o, const std::string& i, const std::vector<std::string>& g) override {
        return next_.groupAssignment(o, i, g);
    }
    std::optional<paths::Path> openFileName(ui::Owner o, const std::string& c, const paths::Path& f,
                                            const std::vector<ui::FileFilter>& l) override {
        return next_.openFileName(o, c, f, l);
    }
    std::optional<paths::Path> saveFileName(ui::Owner o, const std::string& c, const paths::Path& p,
                                            const std::vector<ui::FileFilter>& l) override {
        return next_.saveFileName(o, c, p, l);
    }
    std::optional<SaveChoice> saveFile(ui::Owner o, const std::string& c, const paths::Path& p,
                                       const std::vector<ui::FileFilter>& l) override {
        return next_.saveFile(o, c, p, l);
    }
    std::optional<paths::Path> folderName(ui::Owner o, const std::string& c, const paths::Path& f) override {
        return next_.folderName(o, c, f);
    }
    std::unique_ptr<ui::Progress> progress(ui::Owner o, const std::string& c) override {
        return next_.progress(o, c);
    }
    void showWait(const std::string& t) override { next_.showWait(t); }
    void hideWait() override { next_.hideWait(); }

private:
    ui::UiService& next_;
    ui::ScopedService scope_;
    std::vector<ui::Message> held_;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid* grid);
    void attach();  // follows the grid's current server
    void resetAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void cellChanged(int row, int col);

private:
    Grid* grid_;
    QList<QMetaObject::Connection> links_;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(Grid* grid);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Grid* grid_;
};

// The width of the field a text cell of column `pos` stores into, in
// characters; 0 when it has none.
int textCellWidth(const Grid& grid, int pos);
// What a cell takes of a typed or pasted text: one pasted spreadsheet
// cell's own line end dropped, anything else left to be judged whole.
QString cellEntry(const QString& typed);
// Stores `now` in a field cell through every check of a typed text (the
// number rule, the one-line name rule, the window's validateEdit), then
// afterEdit; a refusal is told by the grid after the commit, the cell
// keeping its value. A number cell judges `typed`, the text as the user
// gave it (cellEntry(typed) is `now`). True when stored.
bool commitEntry(Grid& grid, int rec, int pos, const QString& now, const QString& typed);

class FrozenView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenView(Grid* grid);
    void follow();  // takes the grid's model, columns, sizes and range
    bool editing() const { return state() == EditingState; }
    bool editCell(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
        return QTableView::edit(index, trigger, event);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    Grid* grid_;
    GridDelegate* delegate_ = nullptr;
};

class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(Grid* grid);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Grid* grid_;
};

}  // namespace tarvo::gui::detail
