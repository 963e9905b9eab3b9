#pragma once
// The grid kit's data server: a table of rows held in memory.
//
// Every row is a list of Windows-1254 texts, one per field of the structure.
// Fields are typed by a dBASE-like letter:
//   'C' character  - the text as stored (number columns of the program are
//                    right-aligned number texts in character fields)
//   'N' numeric    - a number right-aligned in `length` characters with
//                    `decimals` decimals
//   'L' logical    - "T" or "F"
//   'D' date       - eight digits yyyymmdd, or blanks
//   'M' memo       - free text
//
// Records are numbered from 1 in the order of the row list. The number
// stays with its record when an order is set (the order changes only the
// sequence in which records are shown and walked), and changes only when
// rows are inserted in front of it or packed away.
//
// The server keeps a record pointer (the current record) and tells its
// clients about every change by a notification code, as the data-aware
// windows of the program expect. Qt views see it as a table model whose
// rows are the visible records in order and whose columns are the fields.
#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::gui {

struct FieldDesc {
    std::string name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
};

using Row = std::vector<std::string>;

// Notification codes of the data-server protocol.
namespace notice {
inline constexpr int FieldChanged = -1;  // description: the field's name
inline constexpr int Close = 0;
inline constexpr int IntentToMove = 2;   // clients may refuse by answering false
inline constexpr int RecordChanged = 3;  // the pointer moved
inline constexpr int GoBottom = 4;
inline constexpr int GoTop = 5;          // also after setting an order
inline constexpr int Deleted = 6;
inline constexpr int Appended = 7;
inline constexpr int DataChanged = 10;   // the data changed as a whole
}  // namespace notice

class ArrayServer : public QAbstractTableModel {
    Q_OBJECT
public:
    // A client answers a notification; the answer matters only for code 2.
    using Client = std::function<bool(int code, const std::string& description)>;

    explicit ArrayServer(std::vector<FieldDesc> structure, std::vector<Row> rows = {},
                         QObject* parent = nullptr);
    ~ArrayServer() override;

    // ---- structure
    const std::vector<FieldDesc>& dbStruct() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // 1-based position of a field by name (case-insensitive), 0 when absent.
    int fieldPos(std::string_view name) const;
    // The position itself when it names a field, else 0.
    int fieldPos(int position) const;
    std::string fieldName(int position) const;
    char fieldType(int position) const;
    // The empty value of a field: blanks of the field's width for 'C' and 'N',
    // "F" for 'L', an empty text otherwise.
    std::string emptyValue(int position) const;
    Row emptyRow() const;

    // ---- rows
    const std::vector<Row>& data() const { return rows_; }
    int recCount() const { return static_cast<int>(rows_.size()); }
    int lastRec() const { return recCount(); }
    bool isDeleted(int recNo) const;
    // Whether records marked deleted are left out of the order.
    bool hideDeleted() const { return hideDeleted_; }
    void setHideDeleted(bool hide);  // notification 10

    // ---- order: records walked and shown in this sequence
    // The order is applied when it is set and again whenever records are
    // added, removed or hidden; an edit alone does not move its record.
    // Sorts by one field, stable; numbers for 'N' fields and for character
    // fields that hold number texts when `numeric` is true, bytes otherwise.
    bool setOrder(std::string_view field, bool descending = false, bool numeric = false);
    // Any strict weak order over record numbers; stable among equals.
    void setOrder(std::function<bool(int recA, int recB)> less);
    void clearOrder();
    bool hasOrder() const { return static_cast<bool>(less_); }
    // Visible records in order (the rows of the Qt model).
    const std::vector<int>& order() const { return view_; }
    int rowOfRecord(int recNo) const;  // 0-based model row, -1 when not shown
    int recordOfRow(int row) const;    // record number, 0 when out of range

    // ---- the record pointer
    int recNo() const { return recNo_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool goTo(int recNo);  // beyond the last record: end position, eof true
    bool goTop();
    bool goBottom();
    // Moves n visible records in order. skip(0) stays and is the way to make
    // clients store a pending edit (they are asked with code 2 first).
    bool skip(int n = 1);

    // ---- field access on the current record
    std::string fieldGet(int position) const;
    std::string fieldGet(std::string_view name) const;
    bool fieldPut(int position, const std::string& value);
    bool fieldPut(std::string_view name, const std::string& value);

    // ---- field access by record number
    std::string get(int recNo, int position) const;
    std::string get(int recNo, std::string_view name) const;
    bool put(int recNo, int position, const std::string& value);
    bool put(int recNo, std::string_view name, const std::string& value);
    bool logical(int recNo, int position) const;
    double number(int recNo, int position) const;

    // ---- editing
    bool append();  // a new empty record at the end becomes current; code 7
    bool appendRow(const Row& row);
    bool insert(int beforeRecNo);  // a new empty record before that one, current
    bool deleteRecord();           // marks the current record; code 6
    bool recall();
    bool pack();    // removes every record marked deleted; code 10
    bool zap();
    bool commit() { return !eof_; }
    void close();   // code 0
    // Replaces every row at once; code 10.
    void setRows(std::vector<Row> rows);

    // ---- notifications
    int addClient(Client c);
    void removeClient(int id);
    // Delivers to every client unless suspended; the answer is the AND of
    // the clients' answers (true without clients or while suspended).
    bool notify(int code, const std::string& description = {});
    // While suspended neither clients nor Qt views hear of changes; the last
    // resume resets the model once when anything changed meanwhile.
    void suspendNotification();
    void resetNotification();
    bool suspended() const { return suspend_ > 0; }

    // ---- text helpers used by the grid and by windows
    // Value of a number text: leading blanks skipped, reading stops at the
    // first character that cannot continue the number; no number gives 0.
    static double numberValue(std::string_view text);
    // A number right-aligned in `length` characters with `decimals` decimals.
    static std::string formatNumber(double v, int length, int decimals);
    static std::string trimmed(std::string_view text);
    static bool isTrue(std::string_view text);

    // ---- QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::string normalise(int position, const std::string& value) const;
    void rebuildView();
    void changed();        // whole-model change: reset now or at resume
    void rowChanged(int recNo);
    int firstVisible() const;
    int lastVisible() const;
    void land(int recNo);  // sets pointer and flags for a visible record or the end

    std::vector<FieldDesc> fields_;
    std::vector<Row> rows_;
    std::vector<char> deleted_;
    std::vector<int> view_;  // visible record numbers in order
    std::function<bool(int, int)> less_;
    bool hideDeleted_ = false;
    int recNo_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    int suspend_ = 0;
    bool dirty_ = false;
    std::vector<std::pair<int, Client>> clients_;
    int nextClient_ = 1;
};

}  // namespace tarvo::gui
