#pragma once
// The users table KULLANICIID.DBF with its unique index KULLIDX.CDX in the
// program folder: user names (Turkish upper case) and their passwords.
//
// Passwords are never kept in the clear. PASSWORD holds a salted slow hash
// (libsodium crypto_pwhash_str) of the Turkish upper-cased, trimmed password
// and is checked with crypto_pwhash_str_verify. A table of the older layout,
// whose PASSWORD field held the plain password in 20 characters, is widened by
// KONTPWDBF; a plain password still found in a row is accepted once and
// replaced by its hash at that login.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/tables.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"

namespace tarvo {

inline constexpr const char* kUsersTableName = "KULLANICIID.DBF";
inline constexpr const char* kUsersIndexName = "KULLIDX.CDX";
inline constexpr const char* kUsersOrderName = "KULLIDX";
// Longest user name and longest password a user may type.
inline constexpr int kUserNameWidth = 20;
inline constexpr int kPasswordMaxLength = 20;
// Width of the PASSWORD field: room for a crypto_pwhash_str text.
inline constexpr int kPasswordFieldWidth = 128;

// The user name and password of the last login, set by the start-up loop
// (Turkish upper case, trimmed). The password dialog reads GCUSERID only.
struct SessionUser {
    std::string GCUSERID;
    std::string GCUSERPW;
};
SessionUser& sessionUser();
void resetSessionUser();

// What a user name or password is compared and stored as: the typed text
// trimmed of blanks at both ends and in Turkish upper case.
std::string normalizeUserText(std::string_view typed);

// How much work and memory a new password hash costs. The program hashes
// with libsodium's interactive limits; a hash keeps its own limits in its
// text, so checking one needs no setting. The tests make hundreds of hashes
// and lower the cost once in their main; one test holds the program to the
// interactive limits.
struct PasswordHashCost {
    unsigned long long ops = 0;
    std::size_t memBytes = 0;
};
PasswordHashCost& passwordHashCost();
PasswordHashCost interactivePasswordHashCost();
// The least libsodium accepts: for tests, never for a real table.
PasswordHashCost lightestPasswordHashCost();

// The stored form of a password: crypto_pwhash_str of its normalized text,
// made at passwordHashCost(). Empty when hashing fails (out of memory).
std::string hashPassword(std::string_view typed);
// True when `stored` (a PASSWORD field) accepts the typed password. A stored
// hash is verified in constant time; an old plain value is compared with the
// normalized typed text.
bool passwordMatches(std::string_view stored, std::string_view typed);
// True when a PASSWORD field holds a hash rather than an old plain password.
bool isPasswordHash(std::string_view stored);

// Creates the users table in `folder` with its index and the default account
// of the settings values (settingValues().defaultUserName / Password).
// Failures are shown ("Error..." warning boxes) and give false.
bool CREAPWDBF(const paths::Path& folder);
// Start-up check: creates a missing table, widens an old table's PASSWORD
// field (every row kept, through a temporary file renamed over the table)
// and rebuilds a missing index. False after a failure has been shown.
bool KONTPWDBF(const paths::Path& folder);
// The same in the program folder (folders().GCPROGDIR).
bool KONTPWDBF();

// The users table opened for the dialogs: read-write, exclusive (the table
// layer's default), index attached with order 1, at the top.
class KSERVER {
public:
    // The table in the program folder (folders().GCPROGDIR).
    KSERVER();
    explicit KSERVER(const paths::Path& folder);
    ~KSERVER();
    KSERVER(const KSERVER&) = delete;
    KSERVER& operator=(const KSERVER&) = delete;

    bool isOpen() const;
    const dbf::Status& status() const;
    void close();
    DBSERVERR& table() { return *table_; }

    // Positions on the user whose name is normalizeUserText(name), exactly;
    // false (at EOF) when there is none or the name is empty. A deleted
    // record is no user, unless `includeDeleted` asks for any record that
    // holds the name.
    bool seekUser(std::string_view name, bool includeDeleted = false);
    bool onRecord() const;

    // Fields of the current record, trailing blanks removed.
    std::string KULL_ID() const;
    std::string PASSWORD() const;

    // True when the typed password is the current record's. An old plain
    // password that matches is replaced by its hash.
    bool checkPassword(std::string_view typed);
    // Stores the hash of the typed password in the current record.
    bool setPassword(std::string_view typed);
    bool setUserName(std::string_view typed);
    bool commit();

private:
    std::unique_ptr<DBSERVERR> table_;
};

// The names the login offers: every user of the table, in record order; a
// deleted row is nobody and is not offered.
std::vector<std::string> loginUserNames(KSERVER& users);

// The outcome of the Ok button of the password dialog.
enum class UserEditResult {
    Written,
    WrongCurrentPassword,  // focus to the current-password field
    EmptyNewPassword,      // focus to the new-password field
    PasswordMismatch,      // focus to the new-password field
    EmptyUserName,         // focus to the user-name field
    TooLong,               // a name or password longer than allowed
    DuplicateName,         // "There is a user with the same name!"
    WriteFailed,
};

// Checks and writes one change of the password dialog on `users`:
// `currentUser` is the logged-in user (GCUSERID), whose typed password
// must be right. In new-user mode a record is appended for the new name and
// password; otherwise the logged-in user's record gets them. Names stay
// unique; the logged-in user's own record does not count in change mode.
UserEditResult applyUserEdit(KSERVER& users, std::string_view currentUser,
                             std::string_view currentPassword, std::string_view newPassword,
                             std::string_view retypedPassword, std::string_view newUserName,
                             bool newUser);

// One login attempt against the users table in `folder`: the user found and
// whether the password is right.
struct LoginCheck {
    bool found = false;
    bool ok = false;
    std::string userId;  // KULL_ID of the record found
};
LoginCheck checkLogin(const paths::Path& folder, std::string_view name,
                      std::string_view password);

}  // namespace tarvo
