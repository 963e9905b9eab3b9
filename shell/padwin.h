#pragma once
// The report editor: an MDI child of the main window in which the user
// reads, edits, formats, prints and saves a report text (the last report, a
// text or rich-text file, or a new text). The main window's report-editor
// list (report_editors.h) creates editors and keeps them listed; an editor
// takes itself out of that list when it closes.
//
// The caption is the file name without folder (CFNAME). Whether the text
// has a file yet is the editor's own state, never its name's shape: File >
// New makes an editor without a file (filePath() empty, captioned
// "Untitled<n>"), and a successful Save As gives it one; an editor made on
// a file (Open, the last report, a drop) has that file, whatever its name.
// The editor shows its file as it is on disk and remembers the version it
// read (or last wrote). Save writes to the file the text came from or was
// last saved as, and Save As to the name chosen, by the one save road
// (saveWholeFile): a file changed elsewhere since that version (or since
// the user agreed to write over it at Save As) is asked about, and No
// keeps it and the text here unsaved. A file name ending in "RTF" (any
// case) is written as Rich Text, any other as plain 1254 text with CR LF.
// A failed write says "Report file creation failed!" and leaves the text
// marked changed.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "foundation/changed_elsewhere.h"
#include "platform/files/file_identity.h"
#include "platform/gui/mdi_child.h"
#include "platform/paths/paths.h"
#include "shell/shell_child.h"

class QPrinter;
class QTextDocument;
class QToolBar;

namespace tarvo {

class QORICHEDIT;
class MARGINDIALOG;
class ReportEditors;
class SSHELLWINDOW;

class PADWIN : public gui::MdiChild, public CommandTarget, public MenuProvider {
    Q_OBJECT
public:
    // `name` is the file's name (UTF-8) without folder; `path` the file the
    // text belongs to (empty for a new text, which has no file yet).
    PADWIN(SSHELLWINDOW* owner, ReportEditors* list, const std::string& name, const paths::Path& path);
    ~PADWIN() override;

    const std::string& CFNAME() const { return cfName_; }
    const paths::Path& filePath() const { return path_; }
    // A new text that has never been saved: it has no file yet.
    bool hasNoFile() const { return path_.empty(); }

    // Reads the editor's file as it is on disk into the text, the text then
    // unchanged. False, the text left as it was, for a plain-text file that
    // reads empty (empty or unreadable); a rich-text file the reader cannot
    // take leaves the text empty.
    bool loadFile();
    // An editor without unsaved text whose file was saved since it was read
    // (a report written anew, another program) shows the file again; one
    // with unsaved text keeps it, and its Save asks about that version.
    void showFileAgainIfChanged();
    QORICHEDIT* ODCRICHEDIT() const { return edit_; }
    int NWIDTH() const { return nWidth_; }
    int NLEFTMARGIN() const { return nLeftMargin_; }
    int NRIGHTMARGIN() const { return nRightMargin_; }

    // The changed flag.
    bool LCHANGE() const { return lChanged_; }
    void LCHANGE(bool value) { lChanged_ = value; }

    bool runCommand(const QString& name) override;
    std::vector<QMenu*> childMenus() override;
    QToolBar* childToolBar() override;

    // Save and Save As; true when the text was written.
    bool RTFSAVE();
    bool RTFSAVEAS();
    void FILEPRINT();
    void RTFALIGN(int n);
    void SETMARGINS();
    void SELECTALL();
    void WIN_HESMAK();
    void CLOSEALL();
    // The unsaved-text question; true when the window may close.
    bool SONKONT();

    // Tests and other front ends replace the modal steps: the margin dialog
    // (returns the dialog's end value) and the printer of Print (set up
    // before printing; the default printer when none is installed).
    static void setMarginDialogRunner(std::function<int(MARGINDIALOG&)> runner);
    static void setPrinterPreparer(std::function<void(QPrinter&)> prepare);

protected:
    void closeEvent(QCloseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    // Writes the text to `target` by the one save road; `path` names it in
    // the messages. True when written: the text is then that file's.
    bool writeTo(const paths::Path& path, const CopyTarget& target, bool rtf);
    void buildMenus();

    QPointer<SSHELLWINDOW> owner_;
    QPointer<ReportEditors> list_;
    std::string cfName_;
    paths::Path path_;
    // The version of the file the text was read from or last written to;
    // nothing for a new text, or when the file could not be read.
    std::optional<files::FileIdentity> known_;
    int nWidth_ = 0;
    bool lChanged_ = false;
    int nLeftMargin_ = 0;
    int nRightMargin_ = 14400;
    QORICHEDIT* edit_ = nullptr;
    std::vector<QMenu*> menus_;
    // Shown in the main window while the editor is active (the main window
    // takes it in), so the editor deletes it itself.
    QPointer<QToolBar> toolBar_;
    bool closed_ = false;
};

// Prints the document on the printer as laid out for its pages.
void printReportDocument(QTextDocument& doc, QPrinter& printer);

}  // namespace tarvo
