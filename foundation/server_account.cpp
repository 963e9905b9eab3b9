/*
 * Converts the server password between plain text and its stored form, which is CRYPTX output
 * written as two upper-case hex digits per byte, and reads or writes the account in the registry
 * store. readServerAccount handles a new cipher key first, re-encoding the password already held,
 * because the user and password values are then checked against the key in force.
 * storeServerAccount encodes under the registry's key when it is set, otherwise under the key of a
 * default SettingValues.
 */
#include "foundation/server_account.h"

#include "foundation/text_helpers.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"

namespace tarvo {

namespace {

std::string trimmed(const std::string& s) {
    // Only spaces are trimmed: "  ab " gives b=2 and a last non-blank of 3, so "ab"; all blanks
    // give "".
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string storedPassword(const std::string& password, const std::string& key) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : CRYPTX(password, key, true)) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string plainPassword(const std::string& stored, const std::string& key) {
    // An odd length cannot be whole byte pairs. Each pair must be two hex digits: "4A" gives
    // 4*16+10=74.
    if (stored.size() % 2) return {};
    std::string bytes;
    for (std::size_t i = 0; i < stored.size(); i += 2) {
        const int hi = hexDigit(stored[i]), lo = hexDigit(stored[i + 1]);
        if (hi < 0 || lo < 0) return {};
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return CRYPTX(bytes, key, false);
}

std::string serverPassword(const SettingValues& values) {
    return plainPassword(values.serverPasswordStored, values.ftpCipherKey);
}

void readServerAccount(const RegistryReader& registry, SettingValues& values) {
    if (!registry) return;
    auto value = [&](const char* name) { return trimmed(registry(paths::kSettingsKey, name)); };
    const std::string key = value(kFtpCipherKeyValue);
    // An empty key or one equal to the current key leaves the stored password as it is.
    if (!key.empty() && key != values.ftpCipherKey) {
        // The built-in password keeps its meaning under the new key.
        values.serverPasswordStored = storedPassword(serverPassword(values), key);
        values.ftpCipherKey = key;
    }
    const std::string user = value(kServerUserValue);
    const std::string password = value(kServerPasswordValue);
    // The pair replaces the built-in one only when both are set and the password is hex that
    // decodes to non-empty text under the key chosen above.
    if (!user.empty() && !password.empty() && !plainPassword(password, values.ftpCipherKey).empty()) {
        values.serverUserName = user;
        values.serverPasswordStored = password;
    }
    const std::string host = value(kFtpHostValue);
    if (!host.empty()) values.ftpHost = host;
}

std::string serverAccountRefusal(const std::string& user, const std::string& password) {
    if (trimmed(user).empty()) return "the user name is empty";
    if (trimmed(user) != user) return "the user name \"" + user + "\" begins or ends with a blank";
    if (password.empty()) return "the password (the first line of the standard input) is empty";
    return {};
}

long storeServerAccount(const std::string& user, const std::string& password) {
    using namespace registry;
    // An empty user or password writes nothing and returns kFileNotFound instead of 0.
    if (trimmed(user).empty() || password.empty()) return kFileNotFound;
    std::string key = SettingValues{}.ftpCipherKey;
    Value v;
    if (getValue(Root::LocalMachine, paths::kSettingsKey, kFtpCipherKeyValue, v) == kSuccess && v.type == kRegSz &&
        !trimmed(v.data).empty())
        key = trimmed(v.data);
    // The user is written first; if that write fails, the password is not written.
    if (const long rc = setValue(Root::LocalMachine, paths::kSettingsKey, kServerUserValue, stringValue(trimmed(user))))
        return rc;
    return setValue(Root::LocalMachine, paths::kSettingsKey, kServerPasswordValue,
                    stringValue(storedPassword(password, key)));
}

}  // namespace tarvo
