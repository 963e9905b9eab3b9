#pragma once
// File-backed stand-in for the Windows registry.
//
// Each root key (HKLM, HKCU, HKCR, ...) is one text file in the registry
// folder (configFolder()/registry unless set otherwise). Keys are paths of
// names separated by '\', matched case-insensitively as Windows does; values
// carry a Windows type code (REG_SZ, REG_DWORD, ...) and their bytes. Every
// change rewrites the root's file through the one atomic writer; the lines
// of values the program does not set stay byte for byte as they stood (the
// file is edited by hand and by installers too).
//
// The functions answer Windows error codes (0 for success) so that the
// registry classes above them can keep their callers' view of the registry.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/paths/paths.h"

namespace tarvo::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData };

// Windows value types.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// Windows error codes the store answers.
inline constexpr long kSuccess = 0;
inline constexpr long kFileNotFound = 2;
inline constexpr long kAccessDenied = 5;
inline constexpr long kInvalidHandle = 6;
inline constexpr long kMoreData = 234;
inline constexpr long kNoMoreItems = 259;
inline constexpr long kCantWrite = 1013;
// Another program holds the registry's lock longer than kLockWaitMs.
inline constexpr long kBusy = 170;

// How long a change waits for another program's change to the same root.
inline constexpr std::int64_t kLockWaitMs = files::kLockWaitMs;

struct Value {
    std::uint32_t type = kRegSz;
    // REG_SZ: the text without a terminating zero; REG_DWORD: 4 bytes,
    // little-endian; other types: their bytes.
    std::string data;
};

Value stringValue(const std::string& text);
Value dwordValue(std::uint32_t number);
// The number of a REG_DWORD value's bytes (missing bytes count as 0).
std::uint32_t dwordOf(const std::string& data);

// The folder of the root files: configFolder()/registry, or the folder set
// by setFolder (tests). An empty text restores the default.
paths::Path folder();
void setFolder(const paths::Path& folder);
// The file of one root ("HKLM.reg", ...).
paths::Path fileOf(Root root);

// What a change answered with `rc` means, for a message (1254 text): the
// file or lock that refused and the system's reason. Empty for kSuccess.
std::string failureText(Root root, long rc);

bool keyExists(Root root, const std::string& key);
// kFileNotFound for a missing key or value.
long getValue(Root root, const std::string& key, const std::string& name, Value& out);
// Creates the missing keys of the path, then stores the value.
long setValue(Root root, const std::string& key, const std::string& name, const Value& value);
long createKey(Root root, const std::string& key);
long deleteValue(Root root, const std::string& key, const std::string& name);
// Deletes a key without subkeys (kAccessDenied when it has some, as Windows).
long deleteKey(Root root, const std::string& key);
// Names of the direct subkeys, in the order they were created.
long subkeys(Root root, const std::string& key, std::vector<std::string>& out);

}  // namespace tarvo::registry
