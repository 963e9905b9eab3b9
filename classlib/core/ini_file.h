#pragma once
// INIFILE: one profile file read and written through the platform's INI
// layer (platform/ini). The operations are virtual, and the derived ones
// reach GETSTRING and SETSTRING through virtual calls, so a subclass that
// overrides either changes all of them: GETSTRINGUPPER, GETLOGIC and
// GETSECTION read through GETSTRING; SETINT, SETLOGIC, DELETEENTRY and
// DELETESECTION write through SETSTRING.
//
// A name without a folder means a file in the configuration folder (the
// stand-in for the Windows folder). Nothing is reported: reads give "", 0,
// false or an empty list; writes give the layer's success flag.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::classlib {

class INIFILE {
public:
    explicit INIFILE(paths::Path fileName) : fileName_(std::move(fileName)) {}
    virtual ~INIFILE() = default;

    // Creates the file anew and empty; false for the name "WIN" (blanks and
    // case aside) and when the file cannot be made.
    virtual bool CREATE();
    virtual bool DELETEENTRY(const std::string& section, const std::string& key);
    virtual bool DELETESECTION(const std::string& section);
    virtual const paths::Path& FILENAME() const { return fileName_; }
    virtual void setFILENAME(paths::Path name) { fileName_ = std::move(name); }
    virtual int GETINT(const std::string& section, const std::string& key);
    // True only for TRUE, ON or YES (any case).
    virtual bool GETLOGIC(const std::string& section, const std::string& key);
    // {key, value} per key of the section, in file order; the key names
    // that fit a 1024-byte list, as the profile functions hand them over.
    virtual std::vector<std::pair<std::string, std::string>> GETSECTION(const std::string& section);
    // The value without surrounding blanks (at most 1023 characters); "" when missing.
    virtual std::string GETSTRING(const std::string& section, const std::string& key);
    virtual std::string GETSTRINGUPPER(const std::string& section, const std::string& key);
    virtual bool SETINT(const std::string& section, const std::string& key, int value);
    virtual bool SETLOGIC(const std::string& section, const std::string& key, bool value);
    // No key removes the section; no value removes the key.
    virtual bool SETSTRING(const std::string& section, const std::optional<std::string>& key,
                           const std::optional<std::string>& value);

private:
    paths::Path fileName_;
};

}  // namespace tarvo::classlib
