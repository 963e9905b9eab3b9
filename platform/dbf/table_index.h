#pragma once
// The index set of one open table: the compound index files attached to it,
// the key expressions of their tags, the controlling order and the position
// in it. Internal to the table layer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/table.h"

namespace tarvo::dbf {

// What the index set needs of its table.
class IndexHost {
public:
    virtual ~IndexHost() = default;
    virtual std::uint32_t hostCount() const = 0;
    virtual bool hostRead(std::uint32_t n, std::string& record) = 0;
    virtual const std::vector<FieldDef>& hostFields() const = 0;
    virtual const std::vector<std::uint32_t>& hostOffsets() const = 0;
    // Makes record n current (not at EOF or BOF).
    virtual bool hostLoad(std::uint32_t n) = 0;
    virtual void hostToEof() = 0;
    virtual void hostSetBof(bool bof) = 0;
    virtual bool hostEof() const = 0;
    virtual std::uint32_t hostRecno() const = 0;
    virtual const std::string& hostCurrent() const = 0;
    virtual bool hostFail(std::string caption, std::string description) = 0;
    virtual bool hostReadOnly() const = 0;
    // Opened as damaged: what the records read as need not be what the
    // index was made from.
    virtual bool hostDamaged() const = 0;
    virtual bool hostShared() const = 0;
    // Runs `write` while appends and writes of other opens wait.
    virtual bool hostUnderWriteLock(const std::function<bool()>& write) = 0;
};

class Indexes {
public:
    Indexes();
    ~Indexes();
    Indexes(Indexes&&) noexcept;
    Indexes& operator=(Indexes&&) noexcept;

    bool create(IndexHost& h, const paths::Path& cdxPath, const std::string& tag,
                const std::string& expression, bool unique);
    bool attach(IndexHost& h, const paths::Path& cdxPath);
    // Writes changed index files (when `write`) and forgets them all.
    bool detachAll(IndexHost& h, bool write);
    bool setOrder(IndexHost& h, const std::string& tag);
    bool setOrder(IndexHost& h, int n);
    std::string order() const;
    bool ordered() const;

    bool goTop(IndexHost& h);
    bool goBottom(IndexHost& h);
    bool skip(IndexHost& h, long n);
    bool seek(IndexHost& h, std::string_view key, bool exact);
    bool found() const;
    // The current record's key in the controlling order as the tag stores it
    // (a character key blank-padded to the key width); empty without an
    // order, at EOF, or for an expression this layer cannot evaluate.
    std::string currentKey(IndexHost& h);
    // Any other move forgets the result of the last seek.
    void resetFound();

    // Keeping the tags current.
    void recordAdded(IndexHost& h, std::uint32_t recno, const std::string& record);
    // A record appended by this open whose keys recordAdded gives later.
    void noteAppended(std::uint32_t recno);
    void recordChanged(IndexHost& h, std::uint32_t recno, const std::string& before,
                       const std::string& after);
    // Other opens appended records (shared tables).
    void tableGrew(IndexHost& h);
    bool rebuildAll(IndexHost& h);
    // Writes the changed index files.
    bool commit(IndexHost& h);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace tarvo::dbf
