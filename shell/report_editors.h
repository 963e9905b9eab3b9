#pragma once
// The main window's report editors: the list of open editors (APADWINDOWS),
// the numbering of new texts (NUNTITLEDCOUNT) and the main-window commands
// that create, load and close editors. The list lives beside the main
// window as a child object, separate from its list of data windows.
//
// At most ten editors are open through New and Open; REPORTPAD (the last
// report) does not count. One editor per file: every road that shows a file
// in an editor (the last report, Open, a drop) ends in RE_NEWEDITWINDOW,
// which brings the editor already open on that file forward, its unsaved
// text and all, instead of opening a second one whose save would write over
// the first one's. "The same file" is the file the system finds under the
// path (letter case found, links followed), never the caption alone. Open
// also refuses a file whose name, without folder, is an open editor's
// caption: two editors of one caption could not be told apart. An editor
// shows its file as it is on disk, never the text kept when the report was
// written (the last report's text is the report writer's record, read by
// no editor). A new text (New) has no file, whatever its name: only an
// editor that has a file counts in one editor per file.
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
    // Shows the file `path` in an editor: the one already open on that
    // file comes forward with its unsaved text (true; without unsaved text
    // it shows the file again when it was saved since), else a new editor
    // is made and loaded from the file on disk.
    bool RE_NEWEDITWINDOW(const paths::Path& path, bool readOnly = false);
    // The editor open on the file `path` names; new texts have no file.
    PADWIN* editorOn(const paths::Path& path) const;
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
    void bringForward(PADWIN* w);
    // A new editor, listed; `path` empty for a new text.
    PADWIN* addEditor(const std::string& name, const paths::Path& path);
    // Puts a listed editor in the main window, in front and unchanged.
    void place(PADWIN* w);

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
