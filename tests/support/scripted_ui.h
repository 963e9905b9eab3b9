#pragma once
// Test double of the ui service: records every message box and answers
// questions, choices and file dialogs from a script. A question that the
// script does not answer fails the running test, and so does a text that
// shows a UTF-8 name read as 1254 (misdecoded.h).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "misdecoded.h"
#include "platform/ui/ui_service.h"

namespace tarvo::test {

class ScriptedUi final : public ui::UiService {
public:
    struct Shown {
        std::string caption;
        std::string text;
        ui::Icon icon;
        ui::Buttons buttons;
        std::optional<ui::Answer> defaultAnswer;
        std::string details;
        // What Escape and the close box answer, where the message names it
        // (Cancel at a save question).
        std::optional<ui::Answer> escapeAnswer;
    };
    struct ChoiceCall {
        std::string kind;  // "match" or "group"
        std::string caption;
        std::string name;
        std::vector<std::string> items;
    };

    // A file or folder dialog as it was asked for.
    struct FileCall {
        std::string caption;
        paths::Path folder;
        std::vector<ui::FileFilter> filters;
        paths::Path proposed;  // a save dialog's name as it opens
    };

    // Script entries, consumed in order by the kind of call they answer.
    // An answer the box cannot give (a button it lacks, and not its way out)
    // fails the test: Cancel answers a Yes/No box only where Escape does.
    void answer(ui::Answer a) { answers_.push_back(a); }
    void choose(int endValue, int selected) { choices_.push_back({endValue, selected}); }
    // A file dialog's answer; a save dialog asked through saveFile also
    // reports `filterIndex` as the filter chosen (1-based).
    void file(paths::Path path, int filterIndex = 1) {
        files_.push_back(std::move(path));
        filterIndexes_.push_back(filterIndex);
    }
    void cancelFile() {
        files_.push_back(kCancelled);
        filterIndexes_.push_back(1);
    }
    // A save dialog taken as it opens: Return on the name it proposes.
    void acceptProposed(int filterIndex = 1) {
        files_.push_back(kProposed);
        filterIndexes_.push_back(filterIndex);
    }
    void stopAtPass(long pass) { stopAt_ = pass; }
    // Runs at every box while it is up, before it is answered: what
    // another program or computer does meanwhile.
    void whileUp(std::function<void(const Shown&)> act) { whileUp_ = std::move(act); }

    const std::vector<Shown>& messages() const { return messages_; }
    const std::vector<ChoiceCall>& choiceCalls() const { return choiceCalls_; }
    const std::vector<std::pair<int, int>>& tonesPlayed() const { return tones_; }
    const std::vector<std::string>& waits() const { return waits_; }
    const std::vector<FileCall>& fileCalls() const { return fileCalls_; }
    long lastPass() const { return lastPass_; }
    int progressBoxes() const { return progressBoxes_; }
    // Texts of the progress boxes opened as waits with Stop.
    const std::vector<std::string>& stopWaits() const { return stopWaits_; }
    bool waitShown() const { return waitShown_; }
    // True when every scripted answer has been used.
    bool scriptDone() const { return answers_.empty() && choices_.empty() && files_.empty(); }
    void clear() { messages_.clear(); choiceCalls_.clear(); tones_.clear(); waits_.clear(); stopWaits_.clear(); }

    ui::Answer message(const ui::Message& m) override;
    void tones(const std::vector<std::pair<int, int>>& seq) override;
    ui::Choice matchDialog(ui::Owner, const std::string& caption, const std::string& name,
                           const std::vector<std::string>& candidates) override;
    ui::Choice groupAssignment(ui::Owner, const std::string& ingredient,
                               const std::vector<std::string>& groups) override;
    std::optional<paths::Path> openFileName(ui::Owner, const std::string&, const paths::Path&,
                                            const std::vector<ui::FileFilter>&) override;
    std::optional<paths::Path> saveFileName(ui::Owner, const std::string&, const paths::Path&,
                                            const std::vector<ui::FileFilter>&) override;
    std::optional<SaveChoice> saveFile(ui::Owner, const std::string&, const paths::Path&,
                                       const std::vector<ui::FileFilter>&) override;
    std::optional<paths::Path> folderName(ui::Owner, const std::string&, const paths::Path&) override;
    std::unique_ptr<ui::Progress> progress(ui::Owner, const std::string& caption) override;
    // A progress box that records the text it would show.
    std::unique_ptr<ui::Progress> waitWithStop(ui::Owner owner, const std::string& caption,
                                               const std::string& text) override {
        expectNotMisdecoded(text, "the text of a progress box");
        stopWaits_.push_back(text);
        return progress(owner, caption);
    }
    void showWait(const std::string& text) override;
    void hideWait() override { waitShown_ = false; }

private:
    static inline const paths::Path kCancelled = paths::Path("\x01" "cancel");
    static inline const paths::Path kProposed = paths::Path("\x01" "proposed");
    std::optional<paths::Path> nextFile(const char* what, int* filterIndex = nullptr);

    std::deque<ui::Answer> answers_;
    std::deque<ui::Choice> choices_;
    std::deque<paths::Path> files_;
    std::deque<int> filterIndexes_;  // beside files_, one per answer
    std::vector<Shown> messages_;
    std::vector<ChoiceCall> choiceCalls_;
    std::vector<std::pair<int, int>> tones_;
    std::vector<std::string> waits_;
    std::vector<std::string> stopWaits_;
    std::vector<FileCall> fileCalls_;
    std::function<void(const Shown&)> whileUp_;
    long stopAt_ = -1;
    long lastPass_ = 0;
    int progressBoxes_ = 0;
    bool waitShown_ = false;

    friend class ScriptedProgress;
};

// Installs a ScriptedUi for the lifetime of a test fixture or scope.
class ScopedScriptedUi {
public:
    ScopedScriptedUi() : guard_(ui_) {}
    ScriptedUi& operator*() { return ui_; }
    ScriptedUi* operator->() { return &ui_; }

private:
    ScriptedUi ui_;
    ui::ScopedService guard_;
};

}  // namespace tarvo::test
