#pragma once
// The grid control every list of the program is shown in.
//
// A Grid shows an ArrayServer through columns that the window opens: a
// column shows a field of the server, a computed text or icon, or a check
// mark kept by the grid itself. Columns are counted from 1 in the order in
// which they are open. The first columns may be frozen so that they stay in
// place while the rest scrolls sideways; a footer band under the rows shows
// one text per column (totals and the like).
//
// The window talks to the grid through plain C++: predicates colour rows,
// hooks decide whether a cell may be edited, check and rewrite the typed
// text and hear about the stored value, and keys are bound to commands.
// Nothing is ever evaluated from expression text.
//
// A window sets its grid up like this:
//
//   auto* server = new ArrayServer(fields, rows, this);
//   grid->use(server);                       // one column per field
//   grid->setEditable(true);                 // typing on a cell edits it
//   grid->setFrozenColumns(2);
//   GridColumn* price = grid->getOpenColumn("YMPRICE");
//   price->caption = "Price,\r\nTL/Kg";
//   price->editable = true;
//   price->footer = "# ";
//   grid->addRowRule({[](const ArrayServer&, int rec) { return rec % 2 > 0; },
//                     {}, QColor(128, 128, 128)});
//   grid->mayEdit = [this](int rec, int pos) { return inStock(rec); };
//   grid->validateEdit = [this](int rec, int pos, std::string& text) { ...; return true; };
//   grid->afterEdit = [this](int rec, int pos) { ... };
//   grid->bindKey(Qt::Key_Delete, Qt::NoModifier, [this] { FDELETE(); });
//   grid->setFooterHeight(18);
//   grid->recalculate();
#include <QIcon>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/grid/array_server.h"
#include "platform/text/number_entry.h"
#include "platform/ui/ui_service.h"

namespace tarvo::gui {

class Grid;

namespace detail {
class GridModel;
class GridDelegate;
class FrozenView;
class FooterBar;
bool commitEntry(Grid& grid, int rec, int pos, const QString& now, const QString& typed);
}  // namespace detail

// The eight predefined colours of the program's windows: 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow, 7 white.
QColor predefinedColour(int n);

// A predicate over one record of the grid's server.
using RecordPredicate = std::function<bool(const ArrayServer& server, int recNo)>;

// Colours a row (a rule of the grid) or a cell (a rule of a column) when its
// predicate holds. Rules apply in the order they were added; a later rule
// wins for the colour it sets.
struct ColourRule {
    RecordPredicate when;
    std::optional<QColor> text;
    std::optional<QColor> background;
};

// Look of the caption band and of the footer band.
struct BandStyle {
    std::optional<QFont> font;
    std::optional<QColor> text;
    std::optional<QColor> background;
    Qt::Alignment alignment = Qt::AlignCenter;
};

struct GridColumn {
    enum class Kind {
        Field,       // a field of the server; logical fields show a check box
        Expression,  // a computed text and/or icon per record
        Check,       // a check mark per record kept by the grid
    };
    Kind kind = Kind::Field;
    std::string name;     // the field name, or the label of a computed column
    int field = 0;        // the server's field position (Field columns)
    std::string caption;  // "\r\n" or "\n" breaks the caption into two lines
    std::string tooltip;
    std::string footer;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool editable = false;
    bool selectable = true;  // the cell cursor skips unselectable columns
    bool resizable = true;
    int width = -1;          // pixels; -1 fits the caption and the content
    std::optional<QColor> textColour;
    std::vector<ColourRule> rules;
    std::function<std::string(const ArrayServer&, int recNo)> value;  // computed text
    std::function<QIcon(const ArrayServer&, int recNo)> icon;         // computed icon
    QIcon captionIcon;
    std::optional<Qt::Alignment> captionAlignment;  // else the caption band's
    std::set<int> checked;  // Check columns: the checked record numbers
    // Field columns: when not empty the cell is edited through a drop-down
    // of these texts that takes no typing, so the value is always one of
    // them (compared without surrounding blanks); the chosen text still
    // goes through validateEdit and afterEdit.
    std::vector<std::string> choices;
    // Field columns holding numbers (number texts in character fields): a
    // typed or pasted text is stored only when the cell can take it whole
    // (text::numberEntry); any other is refused after the commit with
    // "Incompatible data entry..." (text::entryRefusal: saying so when a
    // minus is what the cell cannot take), the cell keeping its value, before
    // validateEdit sees it. The editor cuts nothing, so a long paste is
    // judged as it was pasted. Numeric ('N') fields are number cells with a
    // sign unless this says otherwise.
    std::optional<text::NumberSign> number;
    // Number cells: the decimals the cell keeps in record `recNo` (the
    // format it is stored with); a numeric field keeps its declared ones
    // unless this says otherwise. With them the cell keeps a number in its
    // field's width: one with more decimals, or wider there, is refused
    // whole after the commit with a message naming the decimals or the
    // largest number the cell holds (text::fieldRefusal); stored, it would
    // be cut. validateEdit then gets the number written with them
    // (text::numberAt: "12.0" as "12" where none are kept). A cell without
    // them leaves decimals and width to validateEdit, which gets the number
    // as typed.
    std::function<int(int recNo)> decimals;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- server
    // Attaches a server and opens one column per field, in field order.
    void use(ArrayServer* server);
    ArrayServer* server() const { return server_; }
    bool inUse() const { return server_ != nullptr; }

    // ---- columns, counted from 1
    int columnCount() const { return static_cast<int>(columns_.size()); }
    GridColumn* column(int pos);
    const GridColumn* column(int pos) const;
    GridColumn* getOpenColumn(std::string_view name);
    int columnPos(std::string_view name) const;  // 0 when not open
    // Opens a column at a position (1 = first; 0 or beyond the end: last).
    void openColumn(GridColumn c, int pos = 0);
    // A Field column for a field of the server, named after it.
    GridColumn fieldColumn(std::string_view fieldName) const;
    void closeColumn(int pos);
    void closeAllColumns();
    // Applies the column settings: captions, widths, colours, frozen part.
    void recalculate();

    // ---- look
    void setFrozenColumns(int n);
    int frozenColumns() const { return frozen_; }
    void setCaptionHeight(int px);
    int captionHeight() const { return captionHeight_; }
    void setFooterHeight(int px);  // 0 hides the footer band
    int footerHeight() const { return footerHeight_; }
    void setCaptionStyle(const BandStyle& s);
    void setFooterStyle(const BandStyle& s);
    const BandStyle& captionStyle() const { return captionStyle_; }
    const BandStyle& footerStyle() const { return footerStyle_; }
    // Sets the data alignment of every open column.
    void setDataAlignment(Qt::Alignment a);
    void setGridLineColour(const QColor& c);
    QColor gridLineColour() const { return gridLine_; }
    void addRowRule(ColourRule rule);
    void clearRowRules();
    void setFooter(int pos, const std::string& text);
    std::string footer(int pos) const;

    // What a cell shows, after every rule: text, colours, check state.
    struct CellLook {
        std::string text;
        std::optional<QColor> textColour;
        std::optional<QColor> background;
        std::optional<bool> checked;
        bool hasIcon = false;
    };
    // `withIcon` false skips asking a computed icon (hasIcon stays false).
    CellLook cellLook(int recNo, int pos, bool withIcon = true) const;

    // ---- behaviour
    void setEditable(bool on);
    bool isEditable() const { return editable_; }
    // Whether a click or Space toggles check columns and editable logical
    // columns; grids that flip marks themselves switch it off.
    void setCheckToggle(bool on) { checkToggle_ = on; }
    void bindKey(int key, Qt::KeyboardModifiers mods, std::function<void()> command);
    void unbindKey(int key, Qt::KeyboardModifiers mods);

    // ---- edit hooks (recNo and column position of the edited cell)
    // The sign rule of a number cell's column; nothing for other columns.
    std::optional<text::NumberSign> numberCell(int pos) const;
    // The decimals a number cell keeps in record `recNo` (see
    // GridColumn::decimals); nothing when the cell leaves them to
    // validateEdit.
    std::optional<int> keptDecimals(int recNo, int pos) const;
    // The message refusing a typed or pasted text the number cell (recNo,
    // pos) cannot take whole (text::numberEntry, a pasted cell's line end
    // included; see GridColumn::number and GridColumn::decimals); nothing
    // when the cell takes it.
    std::optional<std::string> numberRefusal(int recNo, int pos, const std::string& typed) const;
    // The number text a number cell takes from `typed` (one numberRefusal
    // lets pass): written with the cell's decimals when it keeps some, else
    // as typed; empty for blanks.
    std::string numberTaken(int recNo, int pos, const std::string& typed) const;

    // Edit start: false refuses to open the editor.
    std::function<bool(int recNo, int pos)> mayEdit;
    // Every change of the editor's text while typing: the text to keep.
    // Not for number cells: a filter that drops what it cannot take joins
    // the digits around it into another number.
    std::function<std::string(const std::string& text)> editFilter;
    // Edit end with a changed text: may rewrite the text; false refuses it
    // and the cell keeps its value. A typed or pasted text holding a letter
    // the tables cannot keep, or longer than the field, never reaches it: the
    // grid refuses it after the commit with paths::tableNameRefusal's
    // message, the cell keeping its value.
    std::function<bool(int recNo, int pos, std::string& text)> validateEdit;
    // After the value was stored.
    std::function<void(int recNo, int pos)> afterEdit;

    // ---- position
    int currentRecNo() const;  // 0 when there is no current row
    int currentColumn() const; // 0 when none
    void setCurrentColumn(int pos);
    bool gotoRecord(int recNo);
    // The current record's row in the grid, from 1; 0 when it is not shown.
    int rowNo() const;
    struct Cell {
        int column = 0;  // 1-based; 0 outside the columns
        int row = 0;     // 1-based; 0 on the caption band, the footer or below the rows
        int recNo = 0;
    };
    // The cell under a point of the grid's data area (viewport coordinates;
    // the caption band lies above 0).
    Cell cellAt(QPoint viewportPos) const;
    // The rectangle of a cell in viewport coordinates, frozen part included.
    QRect cellRect(int recNo, int pos) const;
    bool isActive() const;
    // Deletes the current record on the server (marks it deleted).
    bool deleteCurrent();
    // Stores a value still in the cell editor; true when there was none or it
    // was stored, false when it was refused (said, the cursor on its cell).
    bool commitEdit();
    // The one way a confirming button (Ok, Save, Record, Test, Compute)
    // settles the grid before it acts: as commitEdit, and shows at once what
    // Qt's own commits are still holding for the event loop. A press on a
    // button that takes the focus commits the cell's editor as the focus
    // leaves it; when the press and the release arrive together (a quick
    // click, a busy machine, a remote desktop) the button's command runs
    // before the event loop has said a refusal of that commit, and the cell
    // already shows its old value. False when a text was refused there or
    // here (said, the cursor back on its cell): the button then does
    // nothing. For commands outside the grid's key handling.
    bool finishEdit();
    bool isEditing() const;
    // Puts a text in the current cell, not being edited, as if it were typed
    // there and Enter pressed: the same veto (mayEdit), checks and
    // follow-up, a refusal said at once, the cursor kept on the cell. A
    // column of choices takes only one of them. True when it was stored (or
    // was the cell's value already); false when refused or the cell takes
    // no entry.
    bool enterText(const QString& text);
    // A paste onto the selected cell: the system clipboard's text entered as
    // above (Ctrl+V on a grid without a paste road of its window's). An
    // empty clipboard does nothing.
    bool pasteClipboard();
    // The window's one paste road (its Paste command, as its menu, toolbar
    // and context menu run it): the paste keys on the grid run it too, so a
    // paste takes the same value whichever way the user asks for it.
    std::function<void()> paste;

    // ---- check marks (Check columns); recNo 0 means the current record
    bool isChecked(int pos, int recNo = 0) const;
    int checkedCount(int pos) const;
    void check(int pos, int recNo = 0);
    void uncheck(int pos, int recNo = 0);
    void uncheckAll(int pos);
    // Flips a Check column's mark or a logical field's value.
    bool toggleCheck(int pos, int recNo = 0);

    // ---- updates
    void suspendUpdate();
    void restoreUpdate();
    void refresh();

    // ---- export: the shown columns and rows, captions and footer
    // An HTML table that spreadsheets open, saved under the given name
    // (".xls" is customary).
    bool exportSpreadsheet(const paths::Path& path) const;
    // Comma-separated (or `sep`) values, UTF-8.
    bool exportCsv(const paths::Path& path, char sep = ';') const;

    // ---- events a subclass may extend (call the base first)
    // A notification of the server; the answer goes back to the server.
    virtual bool notify(int code, const std::string& description);
    // A mouse press, after the grid made the pressed cell current. The
    // event's position is in viewport coordinates.
    virtual void mouseButtonDown(QMouseEvent* e);
    // A key press on the grid: bound commands, Space on check columns,
    // then the usual cursor movement and editing.
    virtual void keyDown(QKeyEvent* e);

    // Parts, for tests and for windows that need them.
    QTableView* frozenView() const;
    QWidget* footerBar() const;
    QAbstractItemModel* gridModel() const;

signals:
    // A left press on a column caption, in the frozen part or the rest
    // (`pos` from 1). The captions take no other click: the record stays.
    void captionClicked(int pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class detail::GridModel;
    friend class detail::GridDelegate;
    friend class detail::FrozenView;
    friend class detail::FooterBar;
    friend bool detail::commitEntry(Grid& grid, int rec, int pos, const QString& now, const QString& typed);

    bool allowEdit(const QModelIndex& index) const;
    bool toggleable(int pos) const;
    // A toggle by the user's click or Space: on a logical field it is an edit
    // of the cell and goes through the edit hooks.
    bool userToggle(int pos, int recNo);
    bool selectableColumn(int col) const;
    void detach();
    void layoutParts();
    void syncFrozen();
    int frozenWidth() const;
    QModelIndex indexOf(int recNo, int pos) const;
    void followServer(int preferredColumn);
    struct HeldNote {
        ui::Message message;
        QPointer<QWidget> owner;  // the owner may close before the note shows
    };
    struct Telling {
        std::vector<HeldNote> notes;
        Cell refused;
    };
    // After an editor's commit (the cell editor calls it): the notes the
    // edit hooks gave are shown only now, outside Qt's commit, and a refused
    // text (`refused.recNo` not 0) brings the cursor and the focus back to
    // its cell, which kept its old value. A commit by commitEdit() tells at
    // its end; one by Qt (Tab, Enter, a click elsewhere) when control is
    // back in the event loop.
    void afterCommit(std::vector<ui::Message> notes, Cell refused);
    void tell(Telling t);

    QPointer<ArrayServer> server_;
    int clientId_ = 0;
    std::vector<GridColumn> columns_;
    std::vector<ColourRule> rowRules_;
    detail::GridModel* model_ = nullptr;
    detail::GridDelegate* delegate_ = nullptr;
    detail::FrozenView* frozenView_ = nullptr;
    detail::FooterBar* footer_ = nullptr;
    int frozen_ = 0;
    int captionHeight_ = 32;
    int footerHeight_ = 0;
    BandStyle captionStyle_;
    BandStyle footerStyle_{std::nullopt, std::nullopt, std::nullopt, Qt::AlignRight | Qt::AlignVCenter};
    QColor gridLine_{190, 190, 190};
    bool editable_ = false;
    bool checkToggle_ = true;
    bool syncing_ = false;
    int keptColumn_ = -1;  // the current column across a model reset
    int updateSuspend_ = 0;
    std::map<std::pair<int, int>, std::function<void()>> keys_;
    // What Qt's own commits gave is told from the event loop; what the
    // commits of commitEdit() gave, at its end. A commitEdit() reached from
    // inside Qt's handling of a key (a record change it causes) must not
    // tell the former there, in the middle of that handling.
    Telling queued_;
    Telling direct_;
    int committing_ = 0;       // inside commitEdit()
    bool tellQueued_ = false;  // a tell of queued_ waits in the event loop
};

}  // namespace tarvo::gui
