#pragma once
// Where the roads that take the reference set back start: the shipped set
// installed under a fake clock and a scripted ui, with the backup of its
// six tables written by the program's own backup (into the folder Get From
// The Backup offers first). The clock goes back when the object ends.
#include <functional>
#include <optional>

#include "foundation/backup_set.h"
#include "platform/clock/clock.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

namespace tarvo::test {

class BackedUpShippedSet {
public:
    // `beforeBackup` changes the installed set before the backup is written
    // (a table taken away first).
    explicit BackedUpShippedSet(const std::function<void(const ShippedData&)>& beforeBackup = {}) {
        clock::install(&clock_);
        data_.emplace();
        if (!data_->installed()) return;
        if (beforeBackup) beforeBackup(*data_);
        backedUp_ = VTYEDEKLE(nullptr, referenceTableSet());
    }
    ~BackedUpShippedSet() {
        data_.reset();
        clock::install(nullptr);
    }
    BackedUpShippedSet(const BackedUpShippedSet&) = delete;
    BackedUpShippedSet& operator=(const BackedUpShippedSet&) = delete;

    // Installed and backed up.
    bool ready() const { return data_->installed() && backedUp_; }
    const ShippedData& data() const { return *data_; }
    ScriptedUi& ui() { return *ui_; }

private:
    clock::FakeClock clock_;
    ScopedScriptedUi ui_;
    std::optional<ShippedData> data_;
    bool backedUp_ = false;
};

}  // namespace tarvo::test
