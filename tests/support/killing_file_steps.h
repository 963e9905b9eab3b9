#pragma once
// File steps of a table-set replace that end the process, as a crash or
// kill -9 would, at a chosen step: what the next start finds then is what
// such an end leaves.
#include <signal.h>

#include <string>
#include <vector>

#include "foundation/table_set.h"

namespace tarvo::test {

// A file step that ends the process, as a crash or kill -9 would: before
// the n-th step, or just after it.
class KillingFileSteps : public FileSteps {
public:
    KillingFileSteps(int at, bool after) : at_(at), after_(after) {}
    bool createTable(const paths::Path& p, const std::vector<dbf::FieldDef>& f) override {
        return step([&] { return FileSteps::createTable(p, f); });
    }
    bool appendRows(const paths::Path& p, const std::vector<std::vector<std::string>>& r) override {
        return step([&] { return FileSteps::appendRows(p, r); });
    }
    bool appendFrom(const paths::Path& p, const paths::Path& s) override {
        return step([&] { return FileSteps::appendFrom(p, s); });
    }
    bool copyTable(const paths::Path& s, const paths::Path& t) override {
        return step([&] { return FileSteps::copyTable(s, t); });
    }
    bool renameTable(const paths::Path& f, const paths::Path& t) override {
        return step([&] { return FileSteps::renameTable(f, t); });
    }
    bool removeTable(const paths::Path& p) override {
        return step([&] { return FileSteps::removeTable(p); });
    }
    bool makeFolder(const paths::Path& p) override {
        return step([&] { return FileSteps::makeFolder(p); });
    }
    bool removeFolder(const paths::Path& p) override {
        return step([&] { return FileSteps::removeFolder(p); });
    }

private:
    template <class F>
    bool step(F f) {
        const bool last = ++calls_ == at_;
        if (last && !after_) ::raise(SIGKILL);
        const bool ok = f();
        if (last) ::raise(SIGKILL);
        return ok;
    }
    int at_;
    bool after_;
    int calls_ = 0;
};

}  // namespace tarvo::test
