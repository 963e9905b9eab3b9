#pragma once
// The only way the core talks to the user.
//
// The Qt shell installs an implementation that shows real dialogs; tests
// install ScriptedUi (tests/support), which records every message and answers
// questions from a script. All texts are Windows-1254 bytes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::ui {

enum class Icon { None, Error, Warning, Information, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Opaque owner window; the GUI passes its QWidget*, the core passes it on.
using Owner = void*;

struct Message {
    std::string caption;
    std::string text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    Owner owner = nullptr;
    // The button that Enter presses; none: the first of the set.
    std::optional<Answer> defaultAnswer = std::nullopt;
    // The whole of a list the text can only begin (a box has room for a
    // screenful): the box keeps it behind a button that shows it in a pane
    // that scrolls. Empty: the text is all there is.
    std::string details = std::string();
    // What Escape and the box's close box answer; none: the box's own way
    // out (Ok, Cancel where it has one, No at Yes/No). Cancel at a Yes/No
    // box is a save question's: its No drops the work, so the way out
    // cancels what asked it (the close), though the box shows only Yes and No.
    std::optional<Answer> escapeAnswer = std::nullopt;
};

// Result of a modal choice dialog: end value 1 Ok, 0 Cancel, 2 Skip, and the
// 1-based position of the chosen entry in the list as given (0 for none).
struct Choice {
    int endValue = 0;
    int selected = 0;
};

struct FileFilter {
    std::string description;  // "Data Files (*.VQD)"
    std::string pattern;      // "*.VQD"
};

// Modal progress box of a long loop (the solver's "iteration: n" box).
class Progress {
public:
    virtual ~Progress() = default;
    // One refresh: shows the count of refreshes, lets pending input run and
    // returns true when the user has asked to stop. `pass` is the caller's
    // own pass number (for tests and logs; the box shows its own count).
    virtual bool tick(long pass) = 0;
};

class UiService {
public:
    virtual ~UiService() = default;

    virtual Answer message(const Message& m) = 0;
    // A tone sequence; each entry is {frequency Hz, duration ms}.
    virtual void tones(const std::vector<std::pair<int, int>>& seq) = 0;

    // The matching dialog: name to match and candidates; Ok / Skip / Cancel.
    virtual Choice matchDialog(Owner owner, const std::string& caption,
                               const std::string& name,
                               const std::vector<std::string>& candidates) = 0;
    // The group assignment dialog: ingredient name and group names; Ok / Skip.
    virtual Choice groupAssignment(Owner owner, const std::string& ingredient,
                                   const std::vector<std::string>& groups) = 0;

    // File and folder dialogs take and give paths as the file system names
    // them (UTF-8); captions and filters are 1254 texts like every other.
    virtual std::optional<paths::Path> openFileName(Owner owner, const std::string& caption,
                                                    const paths::Path& folder,
                                                    const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<paths::Path> saveFileName(Owner owner, const std::string& caption,
                                                    const paths::Path& initialPath,
                                                    const std::vector<FileFilter>& filters) = 0;
    // The save dialog with the filter the user chose: FILTERINDEX is its
    // 1-based position in `filters`. Services that cannot tell report the
    // first filter. It asks nothing about an existing file: its callers ask
    // that themselves, once.
    struct SaveChoice {
        paths::Path path;
        int filterIndex = 1;
    };
    virtual std::optional<SaveChoice> saveFile(Owner owner, const std::string& caption,
                                               const paths::Path& initialPath,
                                               const std::vector<FileFilter>& filters) {
        std::optional<paths::Path> path = saveFileName(owner, caption, initialPath, filters);
        if (!path) return std::nullopt;
        return SaveChoice{*path, 1};
    }
    virtual std::optional<paths::Path> folderName(Owner owner, const std::string& caption,
                                                  const paths::Path& folder) = 0;

    // Starts a modal progress box; it closes when the returned object dies.
    virtual std::unique_ptr<Progress> progress(Owner owner, const std::string& caption) = 0;
    // The same box for a wait that is not a count of passes: it shows `text`
    // where the solver's box counts its iterations, and keeps its Stop
    // button. A service without such a box gives its progress box.
    virtual std::unique_ptr<Progress> waitWithStop(Owner owner, const std::string& caption,
                                                   const std::string& text) {
        (void)text;
        return progress(owner, caption);
    }

    // The modeless "Processing Message..." wait box.
    virtual void showWait(const std::string& text) = 0;
    virtual void hideWait() = 0;
};

// The program-wide service. Without an installed one, a silent service is
// used that answers every question as Escape would (Cancel / No, or the
// question's own escape answer).
UiService& current();
// Installs `service` (not owned); nullptr restores the silent default.
void install(UiService* service);

// Installs a service for the lifetime of the guard.
class ScopedService {
public:
    explicit ScopedService(UiService& s);
    ~ScopedService();
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    UiService* previous_;
};

}  // namespace tarvo::ui
