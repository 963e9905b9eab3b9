#pragma once
// The built-in server account (update server and FTP window) and the one
// stored form of its password: the settings file's cipher (CRYPTX with the
// cipher key) written as hexadecimal digits, so that neither the sources
// nor the files hold the password as text.
#include <string>

#include "foundation/settings_store.h"

namespace tarvo {

// Registry values under the program's settings key that replace the
// built-in values: ServerUser and ServerPassword (both, the password in its
// stored form under the key in force), FtpHost and FtpCipherKey (each alone).
inline constexpr const char* kServerUserValue = "ServerUser";
inline constexpr const char* kServerPasswordValue = "ServerPassword";
inline constexpr const char* kFtpHostValue = "FtpHost";
inline constexpr const char* kFtpCipherKeyValue = "FtpCipherKey";

// The stored form of a password: CRYPTX(password, key) as upper-case hex.
std::string storedPassword(const std::string& password, const std::string& key);
// The password of a stored form; "" when the text is not hexadecimal.
std::string plainPassword(const std::string& stored, const std::string& key);

// The account's password as libcurl gets it.
std::string serverPassword(const SettingValues& values);

void readServerAccount(const RegistryReader& registry, SettingValues& values);

// Why an account given to the setup program cannot be recorded, in words
// ("" when it can): an empty user name or password is named as such, and a
// user name with blanks around it is refused rather than trimmed into
// another name.
std::string serverAccountRefusal(const std::string& user, const std::string& password);

// Writes an account to the registry store (HKLM, the settings key):
// ServerUser, and ServerPassword in its stored form under the cipher key in
// force (the store's FtpCipherKey, else the built-in key). 0 on success,
// else the store's error number; an empty user or password writes nothing.
long storeServerAccount(const std::string& user, const std::string& password);

}  // namespace tarvo
