#include "platform/ui/ui_service.h"

namespace tarvo::ui {
namespace {

class SilentProgress final : public Progress {
public:
    bool tick(long) override { return false; }
};

// Used before the shell installs its own service (and by command-line tools):
// nothing is shown and every question takes the cautious answer.
class SilentService final : public UiService {
public:
    Answer message(const Message& m) override {
        if (m.escapeAnswer) return *m.escapeAnswer;
        switch (m.buttons) {
            case Buttons::Ok: return Answer::Ok;
            case Buttons::YesNo: return Answer::No;
            default: return Answer::Cancel;
        }
    }
    void tones(const std::vector<std::pair<int, int>>&) override {}
    Choice matchDialog(Owner, const std::string&, const std::string&,
                       const std::vector<std::string>&) override { return {0, 0}; }
    Choice groupAssignment(Owner, const std::string&, const std::vector<std::string>&) override {
        return {2, 0};
    }
    std::optional<paths::Path> openFileName(Owner, const std::string&, const paths::Path&,
                                            const std::vector<FileFilter>&) override { return {}; }
    std::optional<paths::Path> saveFileName(Owner, const std::string&, const paths::Path&,
                                            const std::vector<FileFilter>&) override { return {}; }
    std::optional<paths::Path> folderName(Owner, const std::string&, const paths::Path&) override {
        return {};
    }
    std::unique_ptr<Progress> progress(Owner, const std::string&) override {
        return std::make_unique<SilentProgress>();
    }
    void showWait(const std::string&) override {}
    void hideWait() override {}
};

SilentService& silent() {
    static SilentService s;
    return s;
}

UiService* g_service = nullptr;

}  // namespace

UiService& current() { return g_service ? *g_service : silent(); }

void install(UiService* service) { g_service = service; }

ScopedService::ScopedService(UiService& s) : previous_(g_service) { g_service = &s; }
ScopedService::~ScopedService() { g_service = previous_; }

}  // namespace tarvo::ui
