#pragma once
// Registry access: a root key and a working subkey, with reading and writing
// of text and number values, creating and deleting keys and values, listing
// subkeys and flushing. Every operation opens what it needs in the registry
// store and lets it go again; none shows a message: each leaves a Windows
// error code (0 for success) in LASTERROR.
//
// Texts are 1254 bytes. Key names match case-insensitively.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"

namespace tarvo {

// Handles of the predefined root keys, with their Windows values.
using RegRoot = std::uint32_t;
inline constexpr RegRoot HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegRoot HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr RegRoot HKEY_USERS = 0x80000003u;
inline constexpr RegRoot HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr RegRoot HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr RegRoot HKEY_DYN_DATA = 0x80000006u;

class _CLASS_REGISTRY {
public:
    // Working subkey empty, last error 0, root HKEY_LOCAL_MACHINE.
    _CLASS_REGISTRY();
    virtual ~_CLASS_REGISTRY() = default;

    virtual std::string WORKING_SUBKEY() const;
    // Stores the path trimmed of blanks, then of trailing and leading '\'
    // while longer than one character; answers the stored path.
    virtual std::string WORKING_SUBKEY(const std::string& path);
    virtual RegRoot HKEY() const;
    // One of the six ordinary roots is stored; any other value (also
    // HKEY_PERFORMANCE_DATA) makes the root HKEY_LOCAL_MACHINE.
    virtual RegRoot HKEY(RegRoot root);
    virtual std::int32_t LASTERROR() const;
    virtual std::int32_t LASTERROR(std::int32_t code);

    // The working subkey joined with the cleaned sub key ("" or "\" give the
    // working subkey itself).
    virtual std::string BUILD_FULL_SUBKEY(const std::string& subKey) const;
    // A REG_SZ value with trailing blanks removed; empty for a missing key or
    // value, another type, or a value of 2048 bytes or more (LASTERROR 234).
    // An empty value name reads the key's default value.
    virtual std::string GETSTRING(const std::string& subKey, const std::string& valueName);
    // A REG_DWORD value; 0 for anything else.
    virtual std::int32_t GETINT(const std::string& subKey, const std::string& valueName);
    virtual std::int32_t CREATEKEY(const std::string& subKey);
    virtual std::int32_t CREATESUBKEY(const std::string& subKey);
    // Stores at most 2046 characters as REG_SZ; missing keys are created.
    virtual std::int32_t WRITESTRING(const std::string& subKey, const std::string& valueName,
                                     const std::string& value);
    virtual std::int32_t WRITEINT(const std::string& subKey, const std::string& valueName,
                                  std::int32_t value);
    // Despite its name: the names of the key's subkeys.
    virtual std::vector<std::string> GET_SUBKEY_VALUENAMES(const std::string& subKey);
    virtual std::int32_t DELETEVALUE(const std::string& subKey, const std::string& valueName);
    virtual std::int32_t DELETEVALUENAME(const std::string& subKey, const std::string& valueName);
    // Deletes a key that has no subkeys.
    virtual std::int32_t DELETESUBKEY(const std::string& subKey);
    // Every write is already on disk; answers 0.
    virtual std::int32_t FLUSH();

protected:
    registry::Root storeRoot() const;

private:
    std::string workingSubkey_;
    std::int32_t lastError_ = 0;
    RegRoot root_ = HKEY_LOCAL_MACHINE;
};

// Subclasses with a fixed root: assigning another root changes nothing.
class CLASS_HKLM : public _CLASS_REGISTRY {
public:
    CLASS_HKLM();
    using _CLASS_REGISTRY::HKEY;
    RegRoot HKEY(RegRoot root) override;
};

class CLASS_HKCU : public _CLASS_REGISTRY {
public:
    CLASS_HKCU();
    using _CLASS_REGISTRY::HKEY;
    RegRoot HKEY(RegRoot root) override;
};

class CLASS_HKCR : public _CLASS_REGISTRY {
public:
    CLASS_HKCR();
    using _CLASS_REGISTRY::HKEY;
    RegRoot HKEY(RegRoot root) override;
};

namespace registry {

// The program folder as the registry store holds it (HKLM,
// paths::kSettingsKey, paths::kProgramFolderValue), trailing blanks removed;
// empty when the program is not installed.
paths::Path readProgramFolder();

}  // namespace registry

}  // namespace tarvo
