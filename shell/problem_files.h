#pragma once
// The main window's problem-file commands: open (menu, toolbar, formula-code
// box, command line, new file), save, save as, close, the quit step, new
// file, and the formula-code box. installProblemFiles() registers them by
// name on the main window and hands the open to the application object for
// the command-line file.
//
// A failed save is never silent and never costs the file: the commands that
// would go on after it (close, quit, an open over the problem, new file)
// offer Save As, and stop when it is cancelled or fails, leaving the file
// and the problem open.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo {

class SSHELLWINDOW;

namespace shell {

// The Open command: the open dialog on the data folder, then DOOPENFILE.
bool FILEOPEN(SSHELLWINDOW& shell);
// Opens and loads `name`; mode "H" leaves the formula-code box alone.
// False when nothing new was opened (also when it is the open file).
bool DOOPENFILE(SSHELLWINDOW& shell, const paths::Path& name, const std::string& mode);
// Save: the open windows' edits, then the changed sections; true on success.
bool KAYDET(SSHELLWINDOW& shell);
// Save As: the problem as it stands (unsaved edits included) goes into the
// new file, the source file stays as it was last saved; for the problem
// type the copy becomes the open problem. The open file's own name is
// refused while that file can be read there. True when the copy was written.
// The dialog proposes the open file's own name; the second form proposes
// `proposed` (a name that is free, where Save As is offered after a save
// that was refused).
bool FKAYDET(SSHELLWINDOW& shell);
bool FKAYDET(SSHELLWINDOW& shell, const paths::Path& proposed);
// Close with the offer to save; false when the problem stays open: a data
// window was kept open at its own question, the save question was answered
// Keep (Escape, the close box), or the save failed and the Save As offered
// then did not write the problem. The window closed for the question comes
// back.
bool FILECLOSEINT(SSHELLWINDOW& shell);
// The same, then the box back on its heading.
bool FILECLOSE(SSHELLWINDOW& shell);
// The close query's step for the open problem (its save question); false
// keeps the program and the problem open.
bool quitProblemStep(SSHELLWINDOW& shell);
// New problem file.
void YENIDOSYAGIR(SSHELLWINDOW& shell);

// The formula-code box.
void REFILLCB(SSHELLWINDOW& shell);
void SETFCODETOCB(SSHELLWINDOW& shell, const paths::Path& path);
// The formula-code dialog in its two modes.
void EXDOKODEKLE(SSHELLWINDOW& shell);
void EXDOKODFILESHOW(SSHELLWINDOW& shell);

// True while a new file waits for its first open (tests).
bool newFileFlag();

void installProblemFiles();

}  // namespace shell
}  // namespace tarvo
