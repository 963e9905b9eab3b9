#pragma once
// Inner parts of the Grid: the model that presents its open columns, the
// cell painter and editor, the frozen overlay and the footer band.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

namespace tarvo::gui {
class Grid;
}

namespace tarvo::gui::detail {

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
