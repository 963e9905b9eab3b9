#pragma once
// The report editor: an MDI child of the main window in which the user
// reads, edits, formats, prints and saves a report text (the last report, a
// text or rich-text file, or a new text). The main window's report-editor
// list (report_editors.h) creates editors and keeps them listed; an editor
// takes itself out of that list when it closes.
//
// The window's identity is its caption, the file name without folder
// (CFNAME); a name beginning with "Untitled" marks a text never saved.
// Save writes to the file the text came from or was last saved as; a file
// name ending in "RTF" (any case) is written as Rich Text, any other as
// plain 1254 text with CR LF. A failed write says "Report file creation
// failed!" and leaves the text marked changed.
#include <QPointer>
#include <functional>
#include <string>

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
    // text belongs to (empty for a new text).
    PADWIN(SSHELLWINDOW* owner, ReportEditors* list, const std::string& name, const paths::Path& path);
    ~PADWIN() override;

    const std::string& CFNAME() const { return cfName_; }
    const paths::Path& filePath() const { return path_; }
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
    bool writeTo(const paths::Path& path, bool rtf);
    void buildMenus();

    QPointer<SSHELLWINDOW> owner_;
    QPointer<ReportEditors> list_;
    std::string cfName_;
    paths::Path path_;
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
