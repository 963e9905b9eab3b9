/*
 * Implements the scripted ui. Each dialog call checks its texts with expectNotMisdecoded and
 * records itself, then takes the next entry from the queue that answer, choose or file filled. An
 * empty queue or an ill-fitting answer fails the running test through ADD_FAILURE, but a fallback
 * is still returned so the code under test can go on. Ok-only boxes never consume an answer. Open,
 * save and folder dialogs share one file queue through nextFile, where sentinel paths stand for
 * cancel and for taking the proposed name.
 */
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include "misdecoded.h"

namespace tarvo::test {

class ScriptedProgress final : public ui::Progress {
public:
    explicit ScriptedProgress(ScriptedUi& owner) : owner_(owner) {}
    // Records the pass and asks to stop from pass stopAt_ on; the default -1 never stops. With
    // stopAt_ 5, passes 0 to 4 go on and pass 5 stops.
    bool tick(long pass) override {
        owner_.lastPass_ = pass;
        return owner_.stopAt_ >= 0 && pass >= owner_.stopAt_;
    }

private:
    ScriptedUi& owner_;
};

namespace {

// The answers a real box gives: its buttons', and that of Escape.
bool boxCanAnswer(const ui::Message& m, ui::Answer a) {
    // The escape answer fits even where it is not a button, as Cancel on a Yes/No box that names
    // Cancel as its escape.
    if (m.escapeAnswer && a == *m.escapeAnswer) return true;
    switch (m.buttons) {
        case ui::Buttons::Ok: return a == ui::Answer::Ok;
        case ui::Buttons::OkCancel: return a == ui::Answer::Ok || a == ui::Answer::Cancel;
        case ui::Buttons::YesNo: return a == ui::Answer::Yes || a == ui::Answer::No;
        case ui::Buttons::YesNoCancel:
            return a == ui::Answer::Yes || a == ui::Answer::No || a == ui::Answer::Cancel;
        case ui::Buttons::RetryCancel: return a == ui::Answer::Retry || a == ui::Answer::Cancel;
    }
    // Reached only for a buttons value outside the cases listed above.
    return false;
}

}  // namespace

ui::Answer ScriptedUi::message(const ui::Message& m) {
    expectNotMisdecoded(m.caption, "the caption of a message");
    expectNotMisdecoded(m.text, "a message");
    expectNotMisdecoded(m.details, "the details of a message");
    messages_.push_back({m.caption, m.text, m.icon, m.buttons, m.defaultAnswer, m.details, m.escapeAnswer});
    if (whileUp_) {
        // A copy: what the act does may show boxes of its own.
        const Shown shown = messages_.back();
        whileUp_(shown);
    }
    // Ok-only boxes return Ok without taking a scripted answer, so a script lists answers for
    // questions only.
    if (m.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << m.caption << " / " << m.text;
        // After the failure the box answers as Escape would; without an escape answer, No for
        // Yes/No and Cancel for any other buttons.
        if (m.escapeAnswer) return *m.escapeAnswer;
        return m.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
    }
    const ui::Answer a = answers_.front();
    answers_.pop_front();
    // An answer the box cannot give is still returned after the failure is recorded.
    if (!boxCanAnswer(m, a))
        ADD_FAILURE() << "scripted answer " << static_cast<int>(a) << " is no answer of the box: " << m.caption
                      << " / " << m.text;
    return a;
}

void ScriptedUi::showWait(const std::string& text) {
    expectNotMisdecoded(text, "the wait box");
    waitShown_ = true;
    waits_.push_back(text);
}

void ScriptedUi::tones(const std::vector<std::pair<int, int>>& seq) {
    tones_.insert(tones_.end(), seq.begin(), seq.end());
}

ui::Choice ScriptedUi::matchDialog(ui::Owner, const std::string& caption, const std::string& name,
                                   const std::vector<std::string>& candidates) {
    choiceCalls_.push_back({"match", caption, name, candidates});
    expectNotMisdecoded(caption, "the caption of a matching dialog");
    if (choices_.empty()) {
        ADD_FAILURE() << "unexpected matching dialog for " << name;
        // A fixed fallback choice lets the caller go on after the failure.
        return {0, 0};
    }
    const ui::Choice c = choices_.front();
    choices_.pop_front();
    return c;
}

ui::Choice ScriptedUi::groupAssignment(ui::Owner, const std::string& ingredient,
                                       const std::vector<std::string>& groups) {
    choiceCalls_.push_back({"group", "Group Assignment Dialog", ingredient, groups});
    if (choices_.empty()) {
        ADD_FAILURE() << "unexpected group assignment dialog for " << ingredient;
        return {2, 0};
    }
    const ui::Choice c = choices_.front();
    choices_.pop_front();
    return c;
}

std::optional<paths::Path> ScriptedUi::nextFile(const char* what, int* filterIndex) {
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected " << what << " dialog";
        return std::nullopt;
    }
    paths::Path f = files_.front();
    files_.pop_front();
    // filterIndexes_ is popped in step with files_ even when no index is asked for, so the two
    // queues stay paired.
    if (filterIndex) *filterIndex = filterIndexes_.front();
    filterIndexes_.pop_front();
    // The sentinel queued by cancelFile becomes no path, as a cancelled dialog gives.
    if (f == kCancelled) return std::nullopt;
    return f;
}

std::optional<paths::Path> ScriptedUi::openFileName(ui::Owner, const std::string& caption,
                                                    const paths::Path& folder,
                                                    const std::vector<ui::FileFilter>& filters) {
    fileCalls_.push_back({caption, folder, filters, {}});
    expectNotMisdecoded(caption, "the caption of a file dialog");
    return nextFile("open-file");
}

std::optional<paths::Path> ScriptedUi::saveFileName(ui::Owner, const std::string& caption, const paths::Path& initial,
                                                    const std::vector<ui::FileFilter>&) {
    expectNotMisdecoded(caption, "the caption of a save dialog");
    const std::optional<paths::Path> path = nextFile("save-file");
    // The sentinel queued by acceptProposed becomes the initial name the dialog opened with.
    return path == kProposed ? std::optional<paths::Path>(initial) : path;
}

std::optional<ui::UiService::SaveChoice> ScriptedUi::saveFile(ui::Owner, const std::string& caption,
                                                             const paths::Path& initial,
                                                             const std::vector<ui::FileFilter>& filters) {
    fileCalls_.push_back({caption, initial.parent(), filters, initial});
    expectNotMisdecoded(caption, "the caption of a save dialog");
    // index keeps 1 only when the queue is empty; otherwise nextFile sets it to the scripted
    // filter index.
    int index = 1;
    std::optional<paths::Path> path = nextFile("save-file", &index);
    if (!path) return std::nullopt;
    return SaveChoice{*path == kProposed ? initial : *path, index};
}

std::optional<paths::Path> ScriptedUi::folderName(ui::Owner, const std::string& caption, const paths::Path&) {
    expectNotMisdecoded(caption, "the caption of a folder dialog");
    return nextFile("folder");
}

std::unique_ptr<ui::Progress> ScriptedUi::progress(ui::Owner, const std::string& caption) {
    expectNotMisdecoded(caption, "the caption of a progress box");
    ++progressBoxes_;
    // The progress object keeps a reference to this ScriptedUi, so it must not outlive it.
    return std::make_unique<ScriptedProgress>(*this);
}

}  // namespace tarvo::test
