#pragma once
// A ui service for the path-field tests: records which file or folder
// dialog was asked for, with its caption, start text and filters, and
// answers from a list (nullopt is Cancel). Message boxes are recorded and
// answered Ok.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo::test {

class FileDialogRecorder final : public ui::UiService {
public:
    struct Call {
        std::string kind;  // "open", "save" or "folder"
        std::string caption;
        paths::Path start;
        std::vector<ui::FileFilter> filters;
    };
    std::deque<std::optional<paths::Path>> answers;
    std::vector<Call> calls;
    std::vector<std::string> messages;

    ui::Answer message(const ui::Message& m) override {
        messages.push_back(m.text);
        return ui::Answer::Ok;
    }
    void tones(const std::vector<std::pair<int, int>>&) override {}
    ui::Choice matchDialog(ui::Owner, const std::string&, const std::string&,
                           const std::vector<std::string>&) override {
        return {};
    }
    ui::Choice groupAssignment(ui::Owner, const std::string&, const std::vector<std::string>&) override {
        return {};
    }
    std::optional<paths::Path> openFileName(ui::Owner, const std::string& caption, const paths::Path& start,
                                            const std::vector<ui::FileFilter>& filters) override {
        return next({"open", caption, start, filters});
    }
    std::optional<paths::Path> saveFileName(ui::Owner, const std::string& caption, const paths::Path& start,
                                            const std::vector<ui::FileFilter>& filters) override {
        return next({"save", caption, start, filters});
    }
    std::optional<paths::Path> folderName(ui::Owner, const std::string& caption,
                                          const paths::Path& start) override {
        return next({"folder", caption, start, {}});
    }
    std::unique_ptr<ui::Progress> progress(ui::Owner, const std::string&) override { return nullptr; }
    void showWait(const std::string&) override {}
    void hideWait() override {}

private:
    std::optional<paths::Path> next(Call call) {
        calls.push_back(std::move(call));
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace tarvo::test
