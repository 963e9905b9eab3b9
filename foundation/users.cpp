#include "foundation/users.h"

#include "platform/files/atomic_write.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/messages.h"
#include "foundation/settings_store.h"
#include "foundation/text_helpers.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

std::string trimBlanks(std::string_view s) {
    auto isBlank = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

std::string asciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

paths::Path tablePathIn(const paths::Path& folder) {
    return paths::resolve(folder / kUsersTableName);
}

paths::Path indexPathIn(const paths::Path& folder) {
    return paths::resolve(folder / kUsersIndexName);
}

bool exists(const paths::Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path.fs(), ec);
}

// The warning boxes of the users table: exclamation icon, OK, no owner.
void warn(const std::string& text) { UYARI(nullptr, std::string("Error..."), text); }

std::string statusText(const dbf::Status& st) {
    return st.description.empty() ? st.caption : st.description;
}

bool ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The stored form of a text already in its compared form (normalized).
std::string hashOfNormalized(std::string_view pw) {
    if (!ensureSodium()) return {};
    char out[crypto_pwhash_STRBYTES];
    const PasswordHashCost cost = passwordHashCost();
    if (crypto_pwhash_str(out, pw.data(), pw.size(), cost.ops, cost.memBytes) != 0) return {};
    std::string hash(out);
    sodium_memzero(out, sizeof out);
    return hash;
}

// The hash that stands for a PASSWORD field's value: a plain password of an
// older table is hashed as it stands, so it accepts exactly the typed texts
// the plain value accepted; a hash stays. Empty when hashing fails.
std::string hashedField(const std::string& stored) {
    if (isPasswordHash(stored)) return stored;
    return hashOfNormalized(trimBlanks(stored));
}

std::vector<dbf::FieldDef> usersStructure() {
    return {{"KULL_ID", 'C', kUserNameWidth, 0}, {"PASSWORD", 'C', kPasswordFieldWidth, 0}};
}

// Opens the table exclusively for the start-up check; reports a failure
// with `prefix` and the table layer's text.
bool openExclusive(DBSERVERR& t, const paths::Path& path, const std::string& prefix) {
    if (t.open(path, dbf::Share::Exclusive, dbf::Access::ReadWrite) && t.status().ok() &&
        !t.isReadOnly())
        return true;
    const std::string why = statusText(t.status());
    t.close();
    warn(prefix + why);
    return false;
}

// The users table and its index are readable by their owner only: they
// hold the password hashes (plain passwords, in an older table).
void keepPrivate(const paths::Path& path) {
    if (exists(path)) ::chmod(path.c_str(), 0600);
}

bool buildIndex(dbf::Table& t, const paths::Path& indexPath) {
    return t.createIndex(indexPath, kUsersOrderName, "KULL_ID", true);
}

// A table whose PASSWORD field is wide enough but still holds plain
// passwords (left by a build that hashed only at login) gets every one of
// them hashed in place, deleted rows too. False after a failure was shown.
bool hashPlainPasswords(const paths::Path& tablePath) {
    DBSERVERR t;
    if (!openExclusive(t, tablePath, "Opening protection file failed: ")) return false;
    const int pos = t.fieldPos("PASSWORD");
    bool ok = true;
    bool changed = false;
    for (std::uint32_t r = 1; ok && pos > 0 && r <= t.recCount(); ++r) {
        ok = t.go(r);
        const std::string stored = ok ? trimRight(t.get(pos)) : std::string();
        if (!ok || isPasswordHash(stored)) continue;
        const std::string hash = hashedField(stored);
        ok = !hash.empty() && t.put(pos, hash);
        changed = true;
    }
    if (changed) ok = t.commit() && ok;
    t.close();
    if (!ok) warn("Adding record to user file failed...");
    return ok;
}

// An older table keeps passwords in a field too narrow for a hash. The table
// is rebuilt with the wide field: every row (a deleted one too, still marked
// deleted) is copied at its record number into a new file beside it, which
// is then renamed over the old one. Every plain password is hashed on the
// way, so no plain password reaches the new table whoever logs in next.
bool widenPasswordField(const paths::Path& tablePath) {
    DBSERVERR old;
    if (!openExclusive(old, tablePath, "Opening protection file failed: ")) return false;
    std::vector<dbf::FieldDef> structure = old.structure();
    for (auto& f : structure)
        if (asciiUpper(f.name) == "PASSWORD") {
            f.type = 'C';
            f.length = kPasswordFieldWidth;
            f.decimals = 0;
        }

    files::StagedFile staged(tablePath);
    const paths::Path temp = staged.temp();
    bool ok = staged.ok() && dbf::Table::create(temp, structure);
    if (ok) keepPrivate(temp);
    if (ok) {
        DBSERVERR fresh(temp, false, false);
        ok = fresh.isOpen() && fresh.status().ok();
        for (std::uint32_t r = 1; ok && r <= old.recCount(); ++r) {
            ok = old.go(r) && fresh.APPEND();
            for (int i = 1; ok && i <= old.fieldCount(); ++i) {
                std::string value = trimRight(old.get(i));
                if (asciiUpper(old.field(i).name) == "PASSWORD") {
                    value = hashedField(value);
                    ok = !value.empty();
                }
                ok = ok && fresh.put(old.field(i).name, value);
            }
            if (ok && old.deleted()) ok = fresh.deleteRecord();
        }
        ok = ok && fresh.commit();
        fresh.close();
    }
    old.close();
    if (ok) ok = staged.commit();
    if (!ok) warn("File creation failed...");
    return ok;
}

}  // namespace

SessionUser& sessionUser() {
    static SessionUser user;
    return user;
}

void resetSessionUser() { sessionUser() = SessionUser{}; }

std::string normalizeUserText(std::string_view typed) { return TRUPPERQO(trimBlanks(typed)); }

bool isPasswordHash(std::string_view stored) {
    return trimBlanks(stored).rfind("$argon2", 0) == 0;
}

PasswordHashCost interactivePasswordHashCost() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost lightestPasswordHashCost() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

PasswordHashCost& passwordHashCost() {
    static PasswordHashCost cost = interactivePasswordHashCost();
    return cost;
}

std::string hashPassword(std::string_view typed) { return hashOfNormalized(normalizeUserText(typed)); }

bool passwordMatches(std::string_view stored, std::string_view typed) {
    if (!ensureSodium()) return false;
    const std::string have = trimBlanks(stored);
    const std::string pw = normalizeUserText(typed);
    if (isPasswordHash(have)) {
        if (have.size() >= crypto_pwhash_STRBYTES) return false;
        return crypto_pwhash_str_verify(have.c_str(), pw.data(), pw.size()) == 0;
    }
    // A plain password of an older table.
    if (have.size() != pw.size()) return false;
    return have.empty() || sodium_memcmp(have.data(), pw.data(), pw.size()) == 0;
}

bool CREAPWDBF(const paths::Path& folder) {
    const paths::Path tablePath = folder / kUsersTableName;
    const paths::Path indexPath = indexPathIn(folder);
    // The table is made complete, default account included, beside its place
    // and renamed into it: a table without any user never appears.
    files::StagedFile staged(tablePath);
    const paths::Path temp = staged.temp();
    if (!staged.ok() || !dbf::Table::create(temp, usersStructure())) {
        warn("File creation failed...");
        return false;
    }
    keepPrivate(temp);
    {
        DBSERVERR t;
        if (!openExclusive(t, temp, "File opening failed : ")) return false;
        const SettingValues& s = settingValues();
        const std::string name = normalizeUserText(s.defaultUserName).substr(0, kUserNameWidth);
        const std::string hash = hashPassword(s.defaultUserPassword);
        const bool ok = !name.empty() && !hash.empty() && t.APPEND() && t.put("KULL_ID", name) &&
                        t.put("PASSWORD", hash) && t.commit();
        t.close();
        if (!ok || !staged.commit()) {
            warn("Adding record to user file failed...");
            return false;
        }
    }
    DBSERVERR t;
    if (!openExclusive(t, tablePath, "File opening failed : ")) return false;
    if (!buildIndex(t, indexPath)) {
        t.close();
        warn("User file indexing failed...");
        return false;
    }
    t.commit();
    t.close();
    keepPrivate(indexPath);
    return true;
}

bool KONTPWDBF(const paths::Path& folder) {
    const paths::Path tablePath = tablePathIn(folder);
    paths::Path indexPath = indexPathIn(folder);
    if (!exists(tablePath)) return CREAPWDBF(folder);
    // A table of an older build may be readable by everyone.
    keepPrivate(tablePath);
    keepPrivate(indexPath);

    bool needIndex = !exists(indexPath);
    {
        DBSERVERR t;
        if (!openExclusive(t, tablePath, "Opening protection file failed: ")) return false;
        const int pos = t.fieldPos("PASSWORD");
        const bool narrow = pos > 0 && t.field(pos).length < kPasswordFieldWidth;
        bool plain = false;
        for (std::uint32_t r = 1; !narrow && !plain && pos > 0 && r <= t.recCount(); ++r)
            plain = t.go(r) && !isPasswordHash(t.get(pos));
        t.close();
        if (narrow) {
            if (!widenPasswordField(tablePath)) return false;
            needIndex = true;  // the index is made anew for the new file
        } else if (plain && !hashPlainPasswords(tablePath)) {
            return false;
        }
    }
    if (needIndex) {
        DBSERVERR t;
        if (!openExclusive(t, tablePath, "Opening protection file failed: ")) return false;
        if (!buildIndex(t, indexPath)) {
            t.close();
            warn("Failed to index protection file...");
            return false;
        }
        t.commit();
        t.close();
        keepPrivate(indexPath);
    }
    return true;
}

bool KONTPWDBF() { return KONTPWDBF(paths::folders().GCPROGDIR); }

// ---- KSERVER ----

KSERVER::KSERVER() : KSERVER(paths::folders().GCPROGDIR) {}

KSERVER::KSERVER(const paths::Path& folder) : table_(std::make_unique<DBSERVERR>()) {
    if (!table_->open(tablePathIn(folder))) return;
    const paths::Path indexPath = indexPathIn(folder);
    if (exists(indexPath) && table_->setIndex(indexPath)) table_->setOrder(kUsersOrderName);
    table_->goTop();
}

KSERVER::~KSERVER() { close(); }

bool KSERVER::isOpen() const { return table_->isOpen(); }
const dbf::Status& KSERVER::status() const { return table_->status(); }

void KSERVER::close() {
    if (table_->isOpen()) table_->close();
}

bool KSERVER::onRecord() const {
    return table_->isOpen() && !table_->eof() && table_->recNo() >= 1 &&
           table_->recNo() <= table_->recCount();
}

bool KSERVER::seekUser(std::string_view name, bool includeDeleted) {
    if (!table_->isOpen()) return false;
    auto toEof = [this] {
        table_->goBottom();
        table_->skip(1);
        return false;
    };
    const std::string key = normalizeUserText(name);
    if (key.empty() || static_cast<int>(key.size()) > kUserNameWidth) return toEof();
    if (!table_->order().empty()) {
        if (!table_->seek(key, true)) return false;
        return (includeDeleted || !table_->deleted()) ? true : toEof();
    }
    // Without its index the table is searched record by record.
    for (table_->goTop(); !table_->eof(); table_->skip(1))
        if ((includeDeleted || !table_->deleted()) && trimRight(table_->get("KULL_ID")) == key)
            return true;
    return false;
}

std::string KSERVER::KULL_ID() const { return onRecord() ? trimRight(table_->get("KULL_ID")) : ""; }
std::string KSERVER::PASSWORD() const {
    return onRecord() ? trimRight(table_->get("PASSWORD")) : "";
}

bool KSERVER::checkPassword(std::string_view typed) {
    if (!onRecord()) return false;
    const std::string stored = PASSWORD();
    if (!passwordMatches(stored, typed)) return false;
    if (!isPasswordHash(stored) && setPassword(typed)) commit();
    return true;
}

bool KSERVER::setPassword(std::string_view typed) {
    if (!onRecord()) return false;
    const int pos = table_->fieldPos("PASSWORD");
    const std::string hash = hashPassword(typed);
    // A hash cut to a narrow field would lock the user out: leave it alone.
    if (pos == 0 || hash.empty() || static_cast<int>(hash.size()) > table_->field(pos).length)
        return false;
    return table_->put(pos, hash);
}

bool KSERVER::setUserName(std::string_view typed) {
    if (!onRecord()) return false;
    const std::string name = normalizeUserText(typed);
    if (name.empty() || static_cast<int>(name.size()) > kUserNameWidth) return false;
    return table_->put("KULL_ID", name);
}

bool KSERVER::commit() { return table_->commit(); }

UserEditResult applyUserEdit(KSERVER& users, std::string_view currentUser,
                             std::string_view currentPassword, std::string_view newPassword,
                             std::string_view retypedPassword, std::string_view newUserName,
                             bool newUser) {
    if (!users.seekUser(currentUser) || !users.checkPassword(currentPassword))
        return UserEditResult::WrongCurrentPassword;
    const auto own = users.table().recNo();

    const std::string pw = normalizeUserText(newPassword);
    if (pw.empty()) return UserEditResult::EmptyNewPassword;
    if (pw != normalizeUserText(retypedPassword)) return UserEditResult::PasswordMismatch;
    const std::string name = normalizeUserText(newUserName);
    if (name.empty()) return UserEditResult::EmptyUserName;
    if (static_cast<int>(pw.size()) > kPasswordMaxLength ||
        static_cast<int>(name.size()) > kUserNameWidth)
        return UserEditResult::TooLong;

    // A deleted record still holds its name in the unique index: the name
    // stays taken.
    if (users.seekUser(name, true) && (newUser || users.table().recNo() != own))
        return UserEditResult::DuplicateName;

    DBSERVERR& t = users.table();
    const std::string hash = hashPassword(pw);
    const int pwPos = t.fieldPos("PASSWORD");
    if (hash.empty() || pwPos == 0 || static_cast<int>(hash.size()) > t.field(pwPos).length)
        return UserEditResult::WriteFailed;
    if (newUser ? !t.APPEND() : !t.go(own)) return UserEditResult::WriteFailed;
    if (!t.put(pwPos, hash) || !t.put("KULL_ID", name) || !t.commit())
        return UserEditResult::WriteFailed;
    return UserEditResult::Written;
}

std::vector<std::string> loginUserNames(KSERVER& users) {
    std::vector<std::string> names;
    if (!users.isOpen()) return names;
    DBSERVERR& t = users.table();
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        std::string name = users.KULL_ID();
        const auto first = name.find_first_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

LoginCheck checkLogin(const paths::Path& folder, std::string_view name,
                      std::string_view password) {
    LoginCheck r;
    KSERVER users(folder);
    if (!users.isOpen()) return r;
    if (users.seekUser(name)) {
        r.found = true;
        r.userId = users.KULL_ID();
        r.ok = users.checkPassword(password);
    }
    users.close();
    return r;
}

}  // namespace tarvo
