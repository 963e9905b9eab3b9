#include "platform/gui/grid/array_server.h"

#include <algorithm>
#include <cstdio>

#include "platform/gui/qtext.h"

namespace tarvo::gui {

namespace {

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

}  // namespace

ArrayServer::ArrayServer(std::vector<FieldDesc> structure, std::vector<Row> rows, QObject* parent)
    : QAbstractTableModel(parent), fields_(std::move(structure)), rows_(std::move(rows)) {
    for (auto& r : rows_) r.resize(fields_.size());
    deleted_.assign(rows_.size(), 0);
    rebuildView();
    if (!rows_.empty()) {
        recNo_ = 1;
        eof_ = bof_ = false;
    }
}

ArrayServer::~ArrayServer() = default;

// ---------------------------------------------------------------- structure

int ArrayServer::fieldPos(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i].name, name)) return static_cast<int>(i) + 1;
    return 0;
}

int ArrayServer::fieldPos(int position) const {
    return (position >= 1 && position <= fieldCount()) ? position : 0;
}

std::string ArrayServer::fieldName(int position) const {
    return fieldPos(position) ? fields_[position - 1].name : std::string();
}

char ArrayServer::fieldType(int position) const {
    return fieldPos(position) ? fields_[position - 1].type : '\0';
}

std::string ArrayServer::emptyValue(int position) const {
    if (!fieldPos(position)) return {};
    const FieldDesc& f = fields_[position - 1];
    switch (f.type) {
    case 'C':
    case 'N': return std::string(static_cast<size_t>(std::max(0, f.length)), ' ');
    case 'L': return "F";
    default: return {};
    }
}

Row ArrayServer::emptyRow() const {
    Row r;
    r.reserve(fields_.size());
    for (int p = 1; p <= fieldCount(); ++p) r.push_back(emptyValue(p));
    return r;
}

// ---------------------------------------------------------------- text helpers

double ArrayServer::numberValue(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::string num;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) num.push_back(t[i++]);
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            num.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    return std::strtod(num.c_str(), nullptr);
}

std::string ArrayServer::formatNumber(double v, int length, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", std::clamp(length, 0, 40), std::clamp(decimals, 0, 15), v);
    return buf;
}

std::string ArrayServer::trimmed(std::string_view t) {
    size_t b = 0, e = t.size();
    while (b < e && (t[b] == ' ' || t[b] == '\t')) ++b;
    while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
    return std::string(t.substr(b, e - b));
}

bool ArrayServer::isTrue(std::string_view t) {
    const std::string s = trimmed(t);
    return s == "T" || s == "t" || s == "Y" || s == "y" || s == ".T.";
}

std::string ArrayServer::normalise(int position, const std::string& value) const {
    const FieldDesc& f = fields_[position - 1];
    if (f.type == 'L') return isTrue(value) ? "T" : "F";
    if (f.type == 'N') {
        std::string v = trimmed(value);
        if (v.empty()) return emptyValue(position);
        std::replace(v.begin(), v.end(), ',', '.');
        return formatNumber(numberValue(v), f.length, f.decimals);
    }
    return value;
}

// ---------------------------------------------------------------- rows and order

bool ArrayServer::isDeleted(int recNo) const {
    return recNo >= 1 && recNo <= recCount() && deleted_[recNo - 1];
}

void ArrayServer::rebuildView() {
    view_.clear();
    for (int r = 1; r <= recCount(); ++r)
        if (!(hideDeleted_ && deleted_[r - 1])) view_.push_back(r);
    if (less_) std::stable_sort(view_.begin(), view_.end(), less_);
}

int ArrayServer::rowOfRecord(int recNo) const {
    auto it = std::find(view_.begin(), view_.end(), recNo);
    return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

int ArrayServer::recordOfRow(int row) const {
    return (row >= 0 && row < static_cast<int>(view_.size())) ? view_[row] : 0;
}

void ArrayServer::setHideDeleted(bool hide) {
    if (hide == hideDeleted_) return;
    hideDeleted_ = hide;
    rebuildView();
    changed();
    notify(notice::DataChanged);
}

bool ArrayServer::setOrder(std::string_view field, bool descending, bool numeric) {
    const int p = fieldPos(field);
    if (!p) return false;
    const bool byNumber = numeric || fields_[p - 1].type == 'N';
    setOrder([this, p, descending, byNumber](int a, int b) {
        const std::string& x = rows_[a - 1][p - 1];
        const std::string& y = rows_[b - 1][p - 1];
        if (byNumber) {
            const double u = numberValue(x), v = numberValue(y);
            return descending ? v < u : u < v;
        }
        const std::string s = trimmed(x), t = trimmed(y);
        const auto less = [](const std::string& l, const std::string& r) {
            return std::lexicographical_compare(l.begin(), l.end(), r.begin(), r.end(), [](char c, char d) {
                return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
            });
        };
        return descending ? less(t, s) : less(s, t);
    });
    return true;
}

void ArrayServer::setOrder(std::function<bool(int, int)> less) {
    if (!notify(notice::IntentToMove)) return;
    less_ = std::move(less);
    rebuildView();
    changed();
    // The pointer stays on its record; clients re-read from the top.
    notify(notice::GoTop);
}

void ArrayServer::clearOrder() { setOrder(std::function<bool(int, int)>{}); }

// ---------------------------------------------------------------- pointer

int ArrayServer::firstVisible() const { return view_.empty() ? 0 : view_.front(); }
int ArrayServer::lastVisible() const { return view_.empty() ? 0 : view_.back(); }

void ArrayServer::land(int recNo) {
    if (recNo >= 1 && recNo <= recCount()) {
        recNo_ = recNo;
        eof_ = false;
    } else {
        recNo_ = recCount() + 1;
        eof_ = true;
    }
}

bool ArrayServer::goTo(int recNo) {
    if (!notify(notice::IntentToMove)) return false;
    if (recNo < 1) {
        bof_ = true;
        land(firstVisible());
    } else {
        bof_ = recCount() == 0;
        land(recNo);
    }
    notify(notice::RecordChanged);
    return !eof_;
}

bool ArrayServer::goTop() {
    if (!notify(notice::IntentToMove)) return false;
    land(firstVisible());
    bof_ = view_.empty();
    notify(notice::GoTop);
    return !eof_;
}

bool ArrayServer::goBottom() {
    if (!notify(notice::IntentToMove)) return false;
    land(lastVisible());
    bof_ = view_.empty();
    notify(notice::GoBottom);
    return !eof_;
}

bool ArrayServer::skip(int n) {
    if (!notify(notice::IntentToMove)) return false;
    if (n != 0 && !view_.empty()) {
        int at = eof_ ? static_cast<int>(view_.size()) : rowOfRecord(recNo_);
        if (at < 0) {
            // A hidden current record: walk from where the order would put
            // it (equals keep record-number order, as the stable sort does).
            const auto before = [this](int a, int b) {
                if (less_ && less_(a, b)) return true;
                if (less_ && less_(b, a)) return false;
                return a < b;
            };
            at = 0;
            while (at < static_cast<int>(view_.size()) && before(view_[at], recNo_)) ++at;
            if (n > 0) --at;
        }
        const int to = at + n;
        bof_ = false;
        if (to < 0) {
            land(view_.front());
            bof_ = true;
        } else if (to >= static_cast<int>(view_.size())) {
            land(0);
        } else {
            land(view_[to]);
        }
    }
    notify(notice::RecordChanged);
    return !eof_;
}

// ---------------------------------------------------------------- field access

std::string ArrayServer::get(int recNo, int position) const {
    if (!fieldPos(position) || recNo < 1 || recNo > recCount()) return emptyValue(position);
    return rows_[recNo - 1][position - 1];
}

std::string ArrayServer::get(int recNo, std::string_view name) const { return get(recNo, fieldPos(name)); }

bool ArrayServer::put(int recNo, int position, const std::string& value) {
    if (!fieldPos(position) || recNo < 1 || recNo > recCount()) return false;
    rows_[recNo - 1][position - 1] = normalise(position, value);
    rowChanged(recNo);
    notify(notice::FieldChanged, fields_[position - 1].name);
    return true;
}

bool ArrayServer::put(int recNo, std::string_view name, const std::string& value) {
    return put(recNo, fieldPos(name), value);
}

std::string ArrayServer::fieldGet(int position) const { return eof_ ? emptyValue(position) : get(recNo_, position); }
std::string ArrayServer::fieldGet(std::string_view name) const { return fieldGet(fieldPos(name)); }
bool ArrayServer::fieldPut(int position, const std::string& value) { return !eof_ && put(recNo_, position, value); }
bool ArrayServer::fieldPut(std::string_view name, const std::string& value) { return fieldPut(fieldPos(name), value); }

bool ArrayServer::logical(int recNo, int position) const { return isTrue(get(recNo, position)); }
double ArrayServer::number(int recNo, int position) const { return numberValue(get(recNo, position)); }

// ---------------------------------------------------------------- editing

bool ArrayServer::append() { return appendRow(emptyRow()); }

bool ArrayServer::appendRow(const Row& given) {
    if (!notify(notice::IntentToMove)) return false;
    Row row = given;
    row.resize(fields_.size());
    for (int p = 1; p <= fieldCount(); ++p) {
        if (fields_[p - 1].type == 'N' || fields_[p - 1].type == 'L') row[p - 1] = normalise(p, row[p - 1]);
    }
    const bool plain = !less_ && !suspended();
    const int at = static_cast<int>(view_.size());
    if (plain) beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    deleted_.push_back(0);
    rebuildView();
    if (plain) endInsertRows();
    else changed();
    recNo_ = recCount();
    eof_ = bof_ = false;
    notify(notice::Appended);
    return true;
}

bool ArrayServer::insert(int beforeRecNo) {
    if (beforeRecNo < 1 || beforeRecNo > recCount()) return append();
    if (!notify(notice::IntentToMove)) return false;
    rows_.insert(rows_.begin() + (beforeRecNo - 1), emptyRow());
    deleted_.insert(deleted_.begin() + (beforeRecNo - 1), 0);
    rebuildView();
    changed();
    recNo_ = beforeRecNo;
    eof_ = bof_ = false;
    notify(notice::Appended);
    return true;
}

bool ArrayServer::deleteRecord() {
    if (eof_ || recNo_ < 1 || recNo_ > recCount()) return false;
    // Views may move the pointer while the row leaves them; the mark belongs
    // to the record current now.
    const int rec = recNo_;
    const int row = rowOfRecord(rec);
    if (hideDeleted_ && row >= 0 && !suspended()) {
        beginRemoveRows({}, row, row);
        deleted_[rec - 1] = 1;
        rebuildView();
        endRemoveRows();
    } else {
        deleted_[rec - 1] = 1;
        rebuildView();
        rowChanged(rec);
        if (hideDeleted_ && suspended()) dirty_ = true;
    }
    notify(notice::Deleted);
    return true;
}

bool ArrayServer::recall() {
    if (eof_ || !isDeleted(recNo_)) return false;
    deleted_[recNo_ - 1] = 0;
    rebuildView();
    if (hideDeleted_) changed();
    else rowChanged(recNo_);
    return true;
}

bool ArrayServer::pack() {
    if (std::none_of(deleted_.begin(), deleted_.end(), [](char d) { return d != 0; })) {
        notify(notice::DataChanged);
        return true;
    }
    // The pointer stays on the same position, or on the new last record.
    int kept = 0, keptBefore = 0;
    std::vector<Row> rows;
    std::vector<char> marks;
    for (int r = 1; r <= recCount(); ++r) {
        if (deleted_[r - 1]) continue;
        if (r < recNo_) ++keptBefore;
        rows.push_back(std::move(rows_[r - 1]));
        marks.push_back(0);
        ++kept;
    }
    rows_ = std::move(rows);
    deleted_ = std::move(marks);
    rebuildView();
    changed();
    if (kept == 0) {
        recNo_ = 0;
        eof_ = bof_ = true;
    } else {
        recNo_ = std::min(keptBefore + 1, kept);
        eof_ = bof_ = false;
    }
    notify(notice::RecordChanged);
    notify(notice::DataChanged);
    return true;
}

bool ArrayServer::zap() {
    rows_.clear();
    deleted_.clear();
    rebuildView();
    changed();
    recNo_ = 1;
    eof_ = bof_ = true;
    notify(notice::DataChanged);
    return true;
}

void ArrayServer::close() { notify(notice::Close); }

void ArrayServer::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    for (auto& r : rows_) r.resize(fields_.size());
    deleted_.assign(rows_.size(), 0);
    rebuildView();
    changed();
    land(firstVisible());
    bof_ = rows_.empty();
    notify(notice::DataChanged);
}

// ---------------------------------------------------------------- notifications

int ArrayServer::addClient(Client c) {
    clients_.emplace_back(nextClient_, std::move(c));
    return nextClient_++;
}

void ArrayServer::removeClient(int id) {
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [id](const auto& p) { return p.first == id; }),
                   clients_.end());
}

bool ArrayServer::notify(int code, const std::string& description) {
    if (suspend_ > 0) return true;
    bool answer = true;
    // A client may remove itself while being told; walk a copy.
    const auto clients = clients_;
    for (const auto& [id, c] : clients)
        if (c && !c(code, description)) answer = false;
    return answer;
}

void ArrayServer::suspendNotification() { ++suspend_; }

void ArrayServer::resetNotification() {
    if (suspend_ == 0) return;
    if (--suspend_ == 0 && dirty_) {
        dirty_ = false;
        beginResetModel();
        endResetModel();
    }
}

void ArrayServer::changed() {
    if (suspended()) {
        dirty_ = true;
        return;
    }
    beginResetModel();
    endResetModel();
}

void ArrayServer::rowChanged(int recNo) {
    if (suspended()) {
        dirty_ = true;
        return;
    }
    const int row = rowOfRecord(recNo);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

// ---------------------------------------------------------------- Qt model

int ArrayServer::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(view_.size());
}

int ArrayServer::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fieldCount(); }

QVariant ArrayServer::data(const QModelIndex& index, int role) const {
    const int rec = recordOfRow(index.row());
    const int pos = index.column() + 1;
    if (!rec || !fieldPos(pos)) return {};
    const char type = fields_[pos - 1].type;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (type == 'L') return {};
        return toQ(trimmed(get(rec, pos)));
    case Qt::CheckStateRole:
        if (type == 'L') return logical(rec, pos) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (type == 'N' ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
    }
}

bool ArrayServer::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int rec = recordOfRow(index.row());
    const int pos = index.column() + 1;
    if (!rec || !fieldPos(pos)) return false;
    if (role == Qt::CheckStateRole)
        return put(rec, pos, value.toInt() == Qt::Checked ? "T" : "F");
    if (role == Qt::EditRole) return put(rec, pos, fromQ(value.toString()));
    return false;
}

QVariant ArrayServer::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return toQ(fieldName(section + 1));
    return recordOfRow(section);
}

Qt::ItemFlags ArrayServer::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (fieldType(index.column() + 1) == 'L') f |= Qt::ItemIsUserCheckable;
    else f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace tarvo::gui
