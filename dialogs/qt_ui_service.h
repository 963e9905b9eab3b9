#pragma once
// The ui service on Qt widgets: real message boxes, the matching and group
// dialogs, file and folder dialogs, the solver's progress box and the wait
// box. Escape and the title bar's close box answer a box with its way out:
// Ok, Cancel, or No for a question with Yes and No only. The shell installs
// one at start-up:
//
//   tarvo::gui::QtUiService service;
//   tarvo::ui::ScopedService installed(service);
//
// Owners handed through the service are QWidget pointers (or null).
#include <QString>
#include <memory>

#include "platform/ui/ui_service.h"

class QWidget;

namespace tarvo {
class ALERT;
}

namespace tarvo::gui {

class QtUiService final : public ui::UiService {
public:
    QtUiService();
    ~QtUiService() override;

    ui::Answer message(const ui::Message& m) override;
    // Linux has no PC speaker: a tone sequence becomes one system beep.
    void tones(const std::vector<std::pair<int, int>>& seq) override;

    ui::Choice matchDialog(ui::Owner owner, const std::string& caption, const std::string& name,
                           const std::vector<std::string>& candidates) override;
    ui::Choice groupAssignment(ui::Owner owner, const std::string& ingredient,
                               const std::vector<std::string>& groups) override;

    std::optional<paths::Path> openFileName(ui::Owner owner, const std::string& caption,
                                            const paths::Path& folder,
                                            const std::vector<ui::FileFilter>& filters) override;
    std::optional<paths::Path> saveFileName(ui::Owner owner, const std::string& caption,
                                            const paths::Path& initialPath,
                                            const std::vector<ui::FileFilter>& filters) override;
    std::optional<SaveChoice> saveFile(ui::Owner owner, const std::string& caption,
                                       const paths::Path& initialPath,
                                       const std::vector<ui::FileFilter>& filters) override;
    std::optional<paths::Path> folderName(ui::Owner owner, const std::string& caption,
                                          const paths::Path& folder) override;

    // The progress box ACTALERT. tick() is one refresh of the box: it shows
    // "iteration: n" (n counts the ticks of this box), lets pending input
    // run and returns whether Stop has been pressed so far. The solver
    // ticks at its refresh passes and acts on a true answer at its next
    // pass. An empty caption keeps the box's own caption.
    std::unique_ptr<ui::Progress> progress(ui::Owner owner, const std::string& caption) override;
    // ACTALERT showing `text` in place of the count.
    std::unique_ptr<ui::Progress> waitWithStop(ui::Owner owner, const std::string& caption,
                                               const std::string& text) override;

    void showWait(const std::string& text) override;
    void hideWait() override;

    // The wait box while it is shown (tests and callers that update it).
    ALERT* waitBox() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The Qt filter string of the service's filters: "Data Files (*.VQD *.vqd)".
// Patterns are offered in both letter cases, since Linux file names are.
QString filterString(const std::vector<ui::FileFilter>& filters);

// Lets events run until the newly shown window of `w` is exposed, then
// paints it at once: a box the caller keeps up while it blocks is drawn,
// not left black.
void paintBeforeReturning(QWidget* w);

}  // namespace tarvo::gui
