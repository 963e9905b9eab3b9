#pragma once
// The main window's report editors: the list of open editors (APADWINDOWS),
// the numbering of new texts (NUNTITLEDCOUNT) and the main-window commands
// that create, load and close editors. The list lives beside the main
// window as a child object, separate from its list of data windows.
//
// At most ten editors are open through New and Open; REPORTPAD (the last
// report) does not count. An editor is found by its caption, the file name
// without folder, compared exactly. Only the report writer sets the last
// report's text; editors read and write files without touching it.
#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo {

class PADWIN;
class SSHELLWINDOW;

class ReportEditors : public QObject {
    Q_OBJECT
public:
    // The list of `shell`, made the first time it is asked for.
    static ReportEditors& of(SSHELLWINDOW& shell);

    const std::vector<QPointer<PADWIN>>& APADWINDOWS() const { return list_; }
    int NUNTITLEDCOUNT() const { return untitled_; }

    void RE_ADDCHILD(PADWIN* w);
    // Unlists the editor; an emptied list restarts the numbering.
    void RE_REMOVECHILD(PADWIN* w);
    void RETURNTOMAIN();

    void RE_FILENEW();
    bool RE_FILEOPEN();
    bool RE_DOOPENFILE(const paths::Path& path, bool readOnly);
    bool RE_NEWEDITWINDOW(const paths::Path& path, bool readOnly = false);
    // The last report in a new editor, once the data windows have closed;
    // nothing when one of them was kept open at its save question.
    void REPORTPAD();
    // Closes every editor, oldest first, asking each about unsaved text.
    // An editor kept at its question (Cancel, Escape, its close box) stops
    // the close: it and the editors not yet closed stay open, the kept one
    // in front, and the result is false. True when every editor closed.
    bool CLOSINGCHILD2();
    // Opens each existing dropped file that is a report file.
    void DROP(const std::vector<paths::Path>& files);
    void FILEPRINTERSETUP();
    void RE_CONTEXTHELP();

private:
    explicit ReportEditors(SSHELLWINDOW& shell);
    bool roomForAnother();

    SSHELLWINDOW& shell_;
    std::vector<QPointer<PADWIN>> list_;
    int untitled_ = 0;
};

namespace shell {
// Registers the report-editor commands, the text lists and the closer of
// all editors with the main window.
void installReportEditor();
}  // namespace shell

}  // namespace tarvo
