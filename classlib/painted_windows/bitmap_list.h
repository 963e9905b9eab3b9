#pragma once
// BITMAPLISTBOX: a list whose rows the control draws itself. Each row stands
// for a node the control keeps (an ID, a text, a caller's value and an
// image); the row shows the image in a fixed cell at its left and the text to
// its right. The list remembers an active row (NACTIVEINDEX) that stays
// highlighted while the list lacks the focus, so the user still sees which
// node the owner's commands act on.
//
// Rows hold only the node's ID (as item data); the nodes live in a list kept
// in ascending ID order, searched by TREESEEK. IDs start at 2 and are never
// handed out twice in the life of a control, LISTCLEAR included, so an ID an
// owner kept can never come to mean another node.
//
// The delegate draws inside the control itself, so no hook on the owner's
// window is needed to route drawing requests back to the list.
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "classlib/core/value.h"

namespace tarvo::classlib {

// Image kinds of a node: a bitmap, an icon drawn as 32 x 32 centred on the
// cell, or a bitmap file read at every drawing; any other kind has no image.
enum BitmapNodeKind : int { NodeBitmap = 1, NodeIcon = 2, NodeBitmapFile = 4 };

struct BitmapListNode {
    std::int32_t id = 0;
    std::string text;  // Windows-1254
    Value value;       // the caller's, never interpreted
    QPixmap bitmap;    // kind 1
    QIcon icon;        // kind 2
    int kind = 0;
    paths::Path filePath;  // kind 4
};

// The 1-based position of the node with `id` in `nodes` (ascending IDs), or 0.
int TREESEEK(const std::vector<BitmapListNode>& nodes, std::int32_t id);

class BITMAPLISTBOX;

// Draws a row: the fill (highlight or window colour), the text right of the
// image cell (one line, or split at ";" with the block centred vertically),
// the focus frame, then the image cell.
class BitmapListDelegate : public QStyledItemDelegate {
public:
    explicit BitmapListDelegate(BITMAPLISTBOX* list);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Each step is virtual so a subclass can replace one of them alone.
    virtual void DRAWITEMTEXT(QPainter* p, QRect rect, const BitmapListNode& node, bool highlighted,
                              bool focusFrame) const;
    virtual void DRAWBITMAP(QPainter* p, QRect rect, const BitmapListNode& node) const;

private:
    BITMAPLISTBOX* list_;
};

// Draws `text` in `rect` with its block of lines centred vertically; a block
// taller than the rectangle starts above it. Answers true.
bool DRAWCENTERTEXT(QPainter* p, const QString& text, QRect rect);

class BITMAPLISTBOX : public QListWidget {
public:
    static constexpr int MaxNodes = 32767;  // node positions are 16-bit signed

    explicit BITMAPLISTBOX(QWidget* owner = nullptr);

    // Appends a node and answers its new ID. With a row, the row is inserted
    // there (0-based); without, it is added at the end. The node still goes to
    // the end of the node list, which keeps the IDs ascending. Past MaxNodes
    // nothing is added and the answer is 0.
    virtual std::int32_t ADDNODE(const std::string& text, const Value& value, const QPixmap& bitmap = {},
                                 const QIcon& icon = {}, int kind = 0, const paths::Path& filePath = {},
                                 std::optional<int> row = std::nullopt);
    // Removes the row holding `id` (the active node's ID when none is given)
    // and the node, unless BONDELETE vetoes it. NACTIVEINDEX stays.
    virtual BITMAPLISTBOX& REMOVENODE(std::optional<std::int32_t> id = std::nullopt);
    // Empties nodes and rows; the last ID and NACTIVEINDEX stay.
    virtual BITMAPLISTBOX& LISTCLEAR();

    bool EMPTY() const { return nodes_.empty(); }
    const std::vector<BitmapListNode>& ALISTBOX() const { return nodes_; }
    std::vector<BitmapListNode>& ALISTBOX() { return nodes_; }

    // The ID held by row NACTIVEINDEX, or -1 when there is no such row.
    virtual std::int32_t GETACTIVEID() const;
    // The active node's value, or an empty text when there is none.
    virtual Value GETACTIVEVALUE() const;
    virtual BITMAPLISTBOX& SETACTIVETEXT(const std::string& text);
    virtual BITMAPLISTBOX& SETACTIVEVALUE(const Value& value);
    virtual std::int32_t GETDROPPEDID() const;
    virtual Value GETDROPPEDVALUE() const;

    BITMAPLISTBOX& REDRAW(bool on);
    BITMAPLISTBOX& REFRESH();

    // The node a row stands for, or null.
    const BitmapListNode* nodeOfRow(int row) const;
    // The row whose item data is `id`, or -1.
    int rowOfId(std::int32_t id) const;
    bool hasInputFocus() const { return focus_; }

    int NACTIVEINDEX = 0;
    int NDROPINDEX = 0;
    int NBITMAPWIDTH = 20;
    int NBITMAPHEIGHT = 16;  // also the height of every row
    bool MULTILINE = false;
    std::function<void(BITMAPLISTBOX&, const Value&)> BONMOUSEDBLCLK;
    std::function<bool(BITMAPLISTBOX&)> BONDELETE;  // true keeps the node

protected:
    // Up and Down move the caret within the rows; Delete removes the active
    // node. Answers true when the key was handled here.
    virtual bool TVKEYDOWN(QKeyEvent* e);
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    Value valueOfRow(int row) const;
    BitmapListNode* nodeOfId(std::int32_t id);

    std::vector<BitmapListNode> nodes_;
    std::int32_t lastId_ = 1;
    bool focus_ = false;
    bool removing_ = false;  // a row is being taken out
};

}  // namespace tarvo::classlib
