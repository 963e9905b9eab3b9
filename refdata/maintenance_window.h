#pragma once
// What the maintenance data windows (reference matrix, nutrient lists of the
// animal types) share: one grid over an in-memory table, a change flag the
// grid sets, the main window's caption while open, a context menu, the help
// topics, the about box and row navigation.
//
// Caption: the first show keeps the main window's caption (GCSHELLCAPTION)
// and shows "TARVO_Lun 2.7E - " + the window's own caption there; showing
// the open window again keeps nothing. The close first runs the window's
// own close check (closeCheck: its save question), which may keep the
// window open with its edits and is asked again at the next close; once
// passed, the close gives the caption back.
//
// Navigation stores an open cell edit first and never moves onto the end
// position; without rows it does nothing.
#include <string>
#include <vector>

#include "refdata/maintenance_grids.h"
#include "shell/shell_child.h"

class QMenu;

namespace tarvo {

namespace gui {
class ArrayServer;
}

class MaintenanceWindow : public DataWindow, public MenuProvider, public MaintenanceGridOwner {
    Q_OBJECT
public:
    // False when a table could not be read or made (said already).
    bool loaded() const { return loaded_; }
    QMenu* contextMenu() const { return context_; }
    // The help topic last asked for ("HelpContents", ...).
    const std::string& helpTopic() const { return helpTopic_; }

    // MaintenanceGridOwner
    void setChanged(bool value) override { changed_ = value; }

    void GOTOP();
    void GOPREVIOUS();
    void GONEXT();
    void GOBOTTOM();
    void HELPINDEX();
    void HELPCONTENTS();
    void CONTEXTHELP();
    void HAKKINDA();

protected:
    // `contextTopic`: the help topic of CONTEXTHELP.
    MaintenanceWindow(SSHELLWINDOW* owner, const QString& name, std::string contextTopic);

    // The client widget in the maintenance background colour.
    QWidget* makeBody();
    // True when the grid has rows and a value still in the cell editor was
    // stored; false too when the cell refused it (said, the cursor on it).
    bool hasRows();
    // The rows not marked deleted, in record order: what a save writes.
    std::vector<std::vector<std::string>> liveRows() const;
    void showHelp(const std::string& topic);

    // closeCheck() until it lets the window close; then true.
    bool canClose(bool settled) final;
    bool asksToSave() const final { return changed_; }
    // Gives the caption back; once only.
    void SONKONT() final;
    // The window's own close step, its answer to its save question
    // (answerSaveQuestion). False keeps the window open: its question
    // answered Keep, a Yes with nothing saved, or a value refused on the way
    // out (`settled` false, said already) with nothing else to save.
    virtual bool closeCheck(bool settled) = 0;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    QMenu* context_ = nullptr;
    MaintenanceGrid* grid_ = nullptr;  // the derived window deletes it before its table
    gui::ArrayServer* server_ = nullptr;
    bool loaded_ = false;
    bool changed_ = false;

private:
    std::string contextTopic_;
    std::string helpTopic_;
    bool captionTaken_ = false;
    bool checked_ = false;  // closeCheck let the window close
    bool captionGiven_ = false;  // SONKONT ran
};

}  // namespace tarvo
