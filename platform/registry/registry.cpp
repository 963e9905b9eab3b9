/*
 * Gives the registry classes their behaviour on top of the file-backed registry store. Each call
 * cleans the sub key, joins it to the object's working subkey, maps the object's root onto a store
 * root, calls the matching store function and keeps that function's code in lastError_ for
 * LASTERROR. The fixed-root subclasses set their root once in the constructor and ignore later
 * assignments. readProgramFolder uses an HKLM object to read the install folder.
 */
#include "platform/registry/registry.h"

namespace tarvo {
namespace {

// A read refuses a text whose bytes plus its terminating zero exceed kBufferSize. A write keeps at
// most kMaxWritten bytes of a text.
constexpr std::size_t kBufferSize = 2048;
constexpr std::size_t kMaxWritten = 2046;

// Blanks off both ends, then '\' off the end and off the front while the
// text is longer than one character.
std::string cleanSubkey(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string s = text.substr(first, text.find_last_not_of(' ') - first + 1);
    while (s.size() >= 2 && s.back() == '\\') s.pop_back();
    while (s.size() >= 2 && s.front() == '\\') s.erase(s.begin());
    return s;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

_CLASS_REGISTRY::_CLASS_REGISTRY() = default;

std::string _CLASS_REGISTRY::WORKING_SUBKEY() const { return workingSubkey_; }

std::string _CLASS_REGISTRY::WORKING_SUBKEY(const std::string& path) {
    workingSubkey_ = cleanSubkey(path);
    return workingSubkey_;
}

RegRoot _CLASS_REGISTRY::HKEY() const { return root_; }

RegRoot _CLASS_REGISTRY::HKEY(RegRoot root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
        case HKEY_CURRENT_USER:
        case HKEY_LOCAL_MACHINE:
        case HKEY_USERS:
        case HKEY_CURRENT_CONFIG:
        case HKEY_DYN_DATA: root_ = root; break;
        default: root_ = HKEY_LOCAL_MACHINE; break;
    }
    return root_;
}

std::int32_t _CLASS_REGISTRY::LASTERROR() const { return lastError_; }

std::int32_t _CLASS_REGISTRY::LASTERROR(std::int32_t code) {
    lastError_ = code;
    return lastError_;
}

// HKEY(RegRoot) only stores the six roots it lists, so the default branch is reached for
// HKEY_LOCAL_MACHINE alone.
registry::Root _CLASS_REGISTRY::storeRoot() const {
    switch (root_) {
        case HKEY_CLASSES_ROOT: return registry::Root::ClassesRoot;
        case HKEY_CURRENT_USER: return registry::Root::CurrentUser;
        case HKEY_USERS: return registry::Root::Users;
        case HKEY_CURRENT_CONFIG: return registry::Root::CurrentConfig;
        case HKEY_DYN_DATA: return registry::Root::DynData;
        default: return registry::Root::LocalMachine;
    }
}

std::string _CLASS_REGISTRY::BUILD_FULL_SUBKEY(const std::string& subKey) const {
    std::string sub = cleanSubkey(subKey);
    if (sub == "\\") sub.clear();
    if (sub.empty()) return workingSubkey_;
    if (workingSubkey_.empty()) return sub;
    return workingSubkey_ + "\\" + sub;
}

std::string _CLASS_REGISTRY::GETSTRING(const std::string& subKey, const std::string& valueName) {
    const std::string full = BUILD_FULL_SUBKEY(subKey);
    if (!registry::keyExists(storeRoot(), full)) {
        lastError_ = registry::kFileNotFound;
        return {};
    }
    registry::Value v;
    lastError_ = registry::getValue(storeRoot(), full, valueName, v);
    if (lastError_ != registry::kSuccess) return {};
    // The stored text plus its terminating zero must fit the buffer.
    if (v.data.size() + (v.type == registry::kRegSz ? 1 : 0) > kBufferSize) {
        lastError_ = registry::kMoreData;
        return {};
    }
    // The size check comes before the type check. An over-long value of any type therefore sets
    // kMoreData, while a short value of another type returns empty with lastError_ still at
    // success.
    if (v.type != registry::kRegSz) return {};
    // Only the bytes before the first zero count, and trailing spaces go: "abc  " followed by a
    // zero and more bytes gives "abc".
    return trimRight(v.data.substr(0, v.data.find('\0')));
}

std::int32_t _CLASS_REGISTRY::GETINT(const std::string& subKey, const std::string& valueName) {
    const std::string full = BUILD_FULL_SUBKEY(subKey);
    if (!registry::keyExists(storeRoot(), full)) {
        lastError_ = registry::kFileNotFound;
        return 0;
    }
    registry::Value v;
    lastError_ = registry::getValue(storeRoot(), full, valueName, v);
    if (lastError_ != registry::kSuccess) return 0;
    // A REG_SZ counts its terminating zero. A text of three bytes or fewer passes this check and
    // then returns 0 at the type test.
    const std::size_t size = v.data.size() + (v.type == registry::kRegSz ? 1 : 0);
    if (size > 4) {
        lastError_ = registry::kMoreData;
        return 0;
    }
    if (v.type != registry::kRegDword) return 0;
    // The bytes are read lowest first, so a stored 0xFFFFFFFF comes back as -1.
    return static_cast<std::int32_t>(registry::dwordOf(v.data));
}

std::int32_t _CLASS_REGISTRY::CREATEKEY(const std::string& subKey) {
    lastError_ = registry::createKey(storeRoot(), BUILD_FULL_SUBKEY(subKey));
    return lastError_;
}

std::int32_t _CLASS_REGISTRY::CREATESUBKEY(const std::string& subKey) { return CREATEKEY(subKey); }

std::int32_t _CLASS_REGISTRY::WRITESTRING(const std::string& subKey, const std::string& valueName,
                                          const std::string& value) {
    // A longer text is cut to its first 2046 bytes without an error. The store creates the missing
    // keys in setValue.
    const std::string kept = value.size() > kMaxWritten ? value.substr(0, kMaxWritten) : value;
    lastError_ = registry::setValue(storeRoot(), BUILD_FULL_SUBKEY(subKey), valueName,
                                    registry::stringValue(kept));
    return lastError_;
}

std::int32_t _CLASS_REGISTRY::WRITEINT(const std::string& subKey, const std::string& valueName,
                                       std::int32_t value) {
    lastError_ = registry::setValue(storeRoot(), BUILD_FULL_SUBKEY(subKey), valueName,
                                    registry::dwordValue(static_cast<std::uint32_t>(value)));
    return lastError_;
}

std::vector<std::string> _CLASS_REGISTRY::GET_SUBKEY_VALUENAMES(const std::string& subKey) {
    std::vector<std::string> names;
    // The store clears the list first, so a missing key gives an empty list and leaves its code in
    // lastError_.
    lastError_ = registry::subkeys(storeRoot(), BUILD_FULL_SUBKEY(subKey), names);
    return names;
}

std::int32_t _CLASS_REGISTRY::DELETEVALUE(const std::string& subKey, const std::string& valueName) {
    lastError_ = registry::deleteValue(storeRoot(), BUILD_FULL_SUBKEY(subKey), valueName);
    return lastError_;
}

std::int32_t _CLASS_REGISTRY::DELETEVALUENAME(const std::string& subKey, const std::string& valueName) {
    return DELETEVALUE(subKey, valueName);
}

std::int32_t _CLASS_REGISTRY::DELETESUBKEY(const std::string& subKey) {
    // The store refuses the root (an empty working subkey and sub key) and any key with children
    // with kAccessDenied.
    lastError_ = registry::deleteKey(storeRoot(), BUILD_FULL_SUBKEY(subKey));
    return lastError_;
}

std::int32_t _CLASS_REGISTRY::FLUSH() {
    // The store writes each change atomically before its call returns, so there is nothing left to
    // flush.
    lastError_ = registry::kSuccess;
    return lastError_;
}

// The base setter is called by name. Inside this constructor an unqualified call would reach the
// override below, which ignores its argument.
CLASS_HKLM::CLASS_HKLM() { _CLASS_REGISTRY::HKEY(HKEY_LOCAL_MACHINE); }
RegRoot CLASS_HKLM::HKEY(RegRoot) { return _CLASS_REGISTRY::HKEY(); }

CLASS_HKCU::CLASS_HKCU() { _CLASS_REGISTRY::HKEY(HKEY_CURRENT_USER); }
RegRoot CLASS_HKCU::HKEY(RegRoot) { return _CLASS_REGISTRY::HKEY(); }

CLASS_HKCR::CLASS_HKCR() { _CLASS_REGISTRY::HKEY(HKEY_CLASSES_ROOT); }
RegRoot CLASS_HKCR::HKEY(RegRoot) { return _CLASS_REGISTRY::HKEY(); }

paths::Path registry::readProgramFolder() {
    CLASS_HKLM reg;
    // The empty sub key below makes GETSTRING read the value straight under this key.
    reg.WORKING_SUBKEY(paths::kSettingsKey);
    // The set-up writes the folder as the system names it; a store taken
    // over from Windows holds it the Windows way.
    return paths::mapDataRoot(reg.GETSTRING("", paths::kProgramFolderValue));
}

}  // namespace tarvo
