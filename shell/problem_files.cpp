#include "shell/problem_files.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <filesystem>
#include <system_error>

#include "dialogs/kod_gir_win.h"
#include "dialogs/small_dialogs.h"
#include "foundation/changed_elsewhere.h"
#include "foundation/feed_codes.h"
#include "foundation/files.h"
#include "foundation/formula_codes.h"
#include "foundation/messages.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/legacy_names.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "shell/app.h"
#include "shell/shell_settings.h"
#include "shell/saved_notice.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::shell {
namespace fs = std::filesystem;

namespace {

const char* const kCaptionPrefix = "TARVO_Lun 2.7E - ";

bool gNewFile = false;

ui::Owner ownerOf(SSHELLWINDOW& shell) { return &shell; }

void status(SSHELLWINDOW& shell, const char* text) { shell.statusBar()->showMessage(QString::fromLatin1(text)); }

// A save's notice speaks of the open problem until it changes (the
// problem's one ear for changes ends it), closes, or fails to save.
void endProblemNotice() {
    if (SSHELLWINDOW* shell = shellState().mainWindow) endSavedNotice(*shell);
}

bool existing(const paths::Path& resolved) {
    std::error_code ec;
    return fs::exists(resolved.fs(), ec);
}

// The caption names a file of the data folder by its name, any other by
// the path it was opened under; `resolved` is where it was found.
void setFileCaption(SSHELLWINDOW& shell, const paths::Path& path, const paths::Path& resolved) {
    const bool inData = sameFile(resolved.parent(), paths::folders().GCDATADIR);
    // A Qt caption shows the path's own letters, even those 1254 lacks.
    const QString caption = gui::toQ(kCaptionPrefix) + gui::pathToQ(inData ? paths::Path(resolved.name()) : path);
    shellState().GCSHELLCAPTION = caption;
    shell.setWindowTitle(caption);
}

// The box shows GAFKODLIST, an entry whose file was not found marked so;
// its item data is the entry's value.
void fillBox(SSHELLWINDOW& shell) {
    QComboBox* box = shell.OCB();
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->clear();
    for (const CodeItem& item : formulaCodes().GAFKODLIST)
        box->addItem(gui::toQ(item.text + codeFileMark(item.file)), gui::toQ(item.value));
}

void boxToHeading(SSHELLWINDOW& shell) {
    if (QComboBox* box = shell.OCB()) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        box->update();
    }
}

// The box back on the open problem's code, or on its heading.
void boxToOpenProblem(SSHELLWINDOW& shell) {
    if (problemOpen()) SETFCODETOCB(shell, openProblemPath());
    else boxToHeading(shell);
}

// The user chose an entry of the box (never a programmatic change).
void boxChosen(SSHELLWINDOW& shell, int index) {
    if (index < 0) return;
    const auto& list = formulaCodes().GAFKODLIST;
    if (static_cast<std::size_t>(index) >= list.size()) return;
    const CodeItem item = list[static_cast<std::size_t>(index)];
    const std::string value = trimBlanks(item.value);
    if (!value.empty() && value != kMixedCodes) {
        const paths::Path path = paths::folders().GCDATADIR / paths::fromTable(value);
        // A code whose file is not there is the user's to keep or remove:
        // the folder may be away, the file moved or deleted.
        if (const std::optional<std::string> missing = problemFileMissingText(path)) {
            offerToRemoveCode(codeOfItem(item), path, *missing, ownerOf(shell));
            REFILLCB(shell);
            boxToOpenProblem(shell);
            return;
        }
        DOOPENFILE(shell, path, "H");
        // An entry marked when the list was built whose file is back loses
        // its mark.
        if (item.file != CodeFile::Found) REFILLCB(shell);
        // A refused open leaves the box on the open file's code.
        if (!problemOpen()) boxToHeading(shell);
        else SETFCODETOCB(shell, openProblemPath());
    } else if (problemOpen()) {
        SETFCODETOCB(shell, openProblemPath());
    }
}

void setUpFormulation(SSHELLWINDOW& shell) {
    GETBMDESC();
    formulaCodes().GAFKODLIST = GETFKODLIST();
    fillBox(shell);
    boxToHeading(shell);
    if (QComboBox* box = shell.OCB())
        QObject::connect(box, &QComboBox::activated, &shell, [&shell](int index) { boxChosen(shell, index); });
}

// The first contents of a file the new command has just made.
bool fillNewFile(SSHELLWINDOW& shell) {
    if (formulaCodes().GUNEWHTKOD > 0) GETBMFROMHTBS();
    const SettingValues& s = settings();
    setNewProblemParameters(s.GCMIXCAPA, s.GCCURRENCY, s.GCWEIGHTUNIT);
    gNewFile = false;
    return saveProblemThroughCopy(ownerOf(shell)) == SaveFailure::None;
}

bool saveOpenProblem(SSHELLWINDOW& shell) {
    const SaveFailure why = saveProblemThroughCopy(ownerOf(shell));
    if (why == SaveFailure::Reopen) shell.MI_ENADISABLE();
    return why == SaveFailure::None;
}

// The Yes of a close's "Do you want to save?". When the save fails (a stick
// pulled out, a share down, a file marked read-only, another computer's
// version kept) Yes would only fail again and No would drop the edits: the
// user is offered Save As before anything is dropped, and cancelling it
// keeps the problem open. Its dialog proposes a name no file has, so that a
// habitual Return writes the edits rather than meeting the open file
// itself. True when the edits are in a file, or no problem is left open.
bool saveBeforeClosing(SSHELLWINDOW& shell) {
    return saveOpenProblem(shell) || !problemOpen() || FKAYDET(shell, freeProblemName(openProblemPath()));
}

// The save question of a problem's close (`text`), asked when the problem
// has changed. True when the close may go on: saved, or No. False keeps the
// problem open with its edits: Escape or the close box, or a save that
// failed and whose Save As was cancelled.
bool settleBeforeClosing(SSHELLWINDOW& shell, const std::string& text) {
    return answerSaveQuestion({.owner = ownerOf(shell),
                               .question = text,
                               .changed = problemChanged(),
                               .save = [&shell] { return saveBeforeClosing(shell); }});
}

}  // namespace

bool newFileFlag() { return gNewFile; }

bool FILEOPEN(SSHELLWINDOW& shell) {
    const paths::Path folder = paths::folders().GCDATADIR;
    // Problems an earlier build saved under raw 1254 names take their UTF-8
    // names before the dialog lists the folder. The dialog cannot list a
    // name that stays raw, so the user hears which files and why.
    std::vector<std::string> registered;
    for (const CodeItem& item : formulaCodes().GAFKODLIST)
        if (item.value != kMixedCodes) registered.push_back(item.value);
    const files::LegacyNames legacy = adoptLegacyProblemNames(paths::resolve(folder), registered);
    if (!legacy.kept.empty()) UYARI(ownerOf(shell), std::string("Warning..."), keptLegacyNamesText(legacy.kept));
    const std::optional<paths::Path> chosen = ui::current().openFileName(
        ownerOf(shell), "Open...", folder, {{"TARVO_Lun Data File(*.VQD)", "*.VQD"}});
    KRVDEFAULTS();
    if (!chosen) return false;
    return DOOPENFILE(shell, *chosen, "E");
}

bool DOOPENFILE(SSHELLWINDOW& shell, const paths::Path& name, const std::string& mode) {
    const ui::Owner owner = ownerOf(shell);
    if (name.isBlank()) return false;
    // Found on the disk once here; every later step takes `path`.
    paths::Path path = paths::resolve(name);
    const std::string shownName = paths::shown(path.name());
    if (!isProblemFileName(path.name())) {
        ERRMESS(owner, "Error...", shownName + " file is not a TARVO_Lun 2.7E data file...");
        return false;
    }
    if (const std::optional<std::string> missing = problemFileMissingText(path)) {
        if (problemOpen()) {
            SETFCODETOCB(shell, openProblemPath());
        } else {
            REFILLCB(shell);
            boxToHeading(shell);
        }
        ERRMESS(owner, "Error...", *missing);
        return false;
    }
    if (problemOpen()) {
        if (sameResolvedFile(openProblemPath(), path)) {
            // The open problem is not read again over its own edits; its
            // window comes back, where the user closed it, and the user is
            // told why nothing else happened.
            SETFCODETOCB(shell, openProblemPath());
            if (shell.GETDATAWINDOWS().empty() && dataWindowFactory("YM_GIRIS")) shell.runCommand("YM_GIRIS");
            status(shell, "The file is already open...");
            return false;
        }
        if (!FILECLOSEINT(shell)) return false;
    }
    // A problem file an earlier build saved under a raw 1254 name takes its
    // UTF-8 name now; where the folder cannot be written it opens under the
    // raw one.
    path = files::adoptLegacyName(path);
    if (FILEATTRIBUTES(path).CATTRIBUTES.find('R') != std::string::npos) FACLEARRO(path);
    if (!DATAFOPEN(path, owner)) {
        shell.MI_ENADISABLE();
        return false;
    }
    if (tableServers().GOPROBSERVER->fieldCount() < 35) {
        const bool converted = ESKIDDONUSTUR(path, owner);
        // The conversion leaves the problem closed; the model is read again
        // from the converted file like any other.
        shell.MI_ENADISABLE();
        if (!converted) {
            infoBox(owner, "Info...", "Data file transform is canceled by the user...");
            return false;
        }
        if (!DATAFOPEN(path, owner)) {
            shell.MI_ENADISABLE();
            return false;
        }
    }
    std::vector<ReferenceChange> replaced;
    if (tableServers().GOPROBSERVER->recCount() == 0) {
        if (gNewFile && !fillNewFile(shell) && !problemOpen()) {
            shell.MI_ENADISABLE();
            return false;
        }
    } else {
        APRODIZOLUSTUR reader(owner);
        if (reader.RESULT == 0) {
            closeProblemServer();
            boxToHeading(shell);
            shell.MI_ENADISABLE();
            return false;
        }
        STOKLIST();
        KAYITLICOZUM();
        replaced = std::move(reader._ACHANGES);
    }
    setFileCaption(shell, name, path);
    // Whatever was said of a save was said of the problem before this one.
    endSavedNotice(shell);
    shell.MI_ENADISABLE();
    if (mode != "H") SETFCODETOCB(shell, path);
    // The ingredient window opens when the program has one.
    if (dataWindowFactory("YM_GIRIS")) shell.runCommand("YM_GIRIS");
    shell.OBFIRST();
    // Said over the opened ration, so that what it names can be looked at.
    tellReferenceChanges(owner, replaced, path);
    return true;
}

bool KAYDET(SSHELLWINDOW& shell) {
    if (!shell.GETDATAWINDOWS().empty()) shell.WHOCHANGES();
    if (!saveOpenProblem(shell)) {
        endSavedNotice(shell);
        return false;
    }
    showSavedNotice(shell, "Changes have been saved...");
    return true;
}

bool FKAYDET(SSHELLWINDOW& shell) { return FKAYDET(shell, openProblemPath()); }

bool FKAYDET(SSHELLWINDOW& shell, const paths::Path& proposed) {
    const ui::Owner owner = ownerOf(shell);
    const paths::Path source = openProblemPath();
    const std::optional<ui::UiService::SaveChoice> chosen =
        ui::current().saveFile(owner, "Save As", proposed,
                               {{"TARVO_Lun Data File (*.VQD)", "*.VQD"}, {"TARVO_Dux Data File (*.NQF)", "*.NQF"}});
    KRVDEFAULTS();
    const paths::Path named = chosen ? saveAsTarget(chosen->path, chosen->filterIndex) : paths::Path();
    if (named.empty()) {
        status(shell, "No valid filename entered...");
        return false;
    }
    // A problem file is given its formula code by its name, which the
    // catalogue keeps in 1254: a name it cannot keep could never take one.
    if (chosen->filterIndex == 1)
        if (const auto refusal = paths::tableNameRefusal(named.name(), "file name")) {
            ERRMESS(owner, "Error...", *refusal);
            return false;
        }
    // An existing file under another spelling is the one written over.
    // The open file's own name is refused while the file reads there; once
    // it does not (a stick pulled out, its mount point left), the name takes
    // the problem written from the model like any other.
    const paths::Path target = paths::resolve(named);
    if (sameResolvedFile(target, source) && !problemFileAway(source)) {
        status(shell, "Attempt to save open file onto itself...");
        return false;
    }
    // A folder of that name is never written over: asking would offer it.
    std::error_code ec;
    if (fs::is_directory(target.fs(), ec)) {
        ERRMESS(owner, "Error...",
                paths::shown(target.name()) + " is a folder: the file cannot be saved under its name.\n\nFolder: " +
                    paths::shown(target));
        return false;
    }
    // The version the user agrees to write over is the one there as the
    // question is asked: one saved over it meanwhile, here or on another
    // computer, is asked about anew.
    const ProblemTarget over = lookAtProblemTarget(target);
    // A file with columns this program does not know would lose them: it is
    // refused before the question, as the save of such a file is, and the
    // copy goes under another name.
    if (const ProblemLayout layout = keptProblemLayout(model().layoutRead, over.fields); !layout.refusal.empty()) {
        ERRMESS(owner, "Error...", layoutRefusalText(target, layout.refusal));
        return false;
    }
    if (over.taken &&
        !askBeforeLoss(owner, "Warning...", paths::shown(target.name()) + " File available!\n\nOverwrite?",
                       ui::Icon::Error))
        return false;
    // The open windows' edits join the model; the copy takes them, and the
    // source file stays as it was last saved.
    if (!shell.GETDATAWINDOWS().empty()) shell.WHOCHANGES();
    if (!copyProblemTo(over, owner)) {
        endSavedNotice(shell);
        return false;
    }
    showSavedNotice(shell, "The file was successfully saved as...");
    if (chosen->filterIndex != 1) return true;
    const std::optional<files::FileIdentity> sourceRead = tableServers().problemAsRead;
    if (DATAFOPEN(target, owner)) {
        // The copy holds the model as it stands: nothing is left to save.
        clearChangedFlags();
        setFileCaption(shell, target, target);
        return true;
    }
    if (!problemOpen()) {
        // The source is open again as it was: its version stays the one this
        // program read or last wrote, never one saved elsewhere meanwhile.
        if (DATAFOPEN(source, owner)) tableServers().problemAsRead = sourceRead;
        else shell.MI_ENADISABLE();
    }
    return false;
}

bool FILECLOSEINT(SSHELLWINDOW& shell) {
    // The windows write their edits into the problem as they close, so the
    // question below knows of every change.
    if (!shell.CLOSEWINDOWSEXIST()) return false;
    if (!problemOpen()) return true;
    // Kept, the problem stays open with its edits and saveable, under the
    // caption that names its file; its windows open from the left bar as
    // ever.
    if (!settleBeforeClosing(shell, "The data in the file " + paths::shown(openProblemPath().name()) +
                                        " has changed!\n\nDo you want to save?"))
        return false;
    closeProblemServer();
    endSavedNotice(shell);
    shell.MI_ENADISABLE();
    return true;
}

bool FILECLOSE(SSHELLWINDOW& shell) {
    if (!FILECLOSEINT(shell)) return false;
    boxToHeading(shell);
    return true;
}

bool quitProblemStep(SSHELLWINDOW& shell) {
    if (!problemOpen()) return true;
    if (!settleBeforeClosing(shell, paths::shown(openProblemPath().name()) + " file's data changed!\n\nDo you want to save?"))
        return false;
    closeProblemServer();
    endSavedNotice(shell);
    shell.MI_ENADISABLE();
    return true;
}

void YENIDOSYAGIR(SSHELLWINDOW& shell) {
    const ui::Owner owner = ownerOf(shell);
    if (!shell.CLOSEWINDOWSEXIST()) return;
    YENIDOSYADLG dialog(&shell);
    if (dialog.exec() == 0 || trimBlanks(dialog.CDOSYA).empty()) return;
    const std::string code = trimBlanks(dialog.CFEEDKOD);
    // The name is kept in 1254 in the catalogue and is UTF-8 on the disk.
    const std::string fileName = problemFileName(dialog.CDOSYA);
    const paths::Path path = paths::folders().GCDATADIR / paths::fromTable(fileName);

    // The code and the name are checked before anything on disk changes.
    if (feedCodeRegistered(code)) {
        infoBox(owner, "Warning...", codeExistsText(code));
        return;
    }
    const paths::Path found = paths::resolve(path);
    // As at Save As, the version the user agrees to write over is the one
    // there as the question is asked.
    const ProblemTarget over = lookAtProblemTarget(found);
    const bool replacing = over.taken;
    // A new problem has the program's own layout; a file written over that
    // has columns this program does not know would lose them, and is
    // refused before the question, as its save is.
    const ProblemLayout layout = keptProblemLayout({}, over.fields);
    if (!layout.refusal.empty()) {
        ERRMESS(owner, "Error...",
                layoutRefusalText(found, layout.refusal, "No new file is made under this name: choose another one."));
        return;
    }
    if (replacing && !askBeforeLoss(owner, "Warning...", fileName + " file is exist!\n\nShould it be written on?"))
        return;
    const bool overOpen = problemOpen() && sameResolvedFile(openProblemPath(), found);
    // Another open problem is closed (with its offer to save) before the new
    // file exists, so that a failed save leaves everything as it was.
    if (problemOpen() && !overOpen && !FILECLOSEINT(shell)) return;

    // The empty file is made beside its place and put there only once its
    // code is registered.
    const paths::Path target = replacing ? found : path;
    // Through the one atomic writer's staged file: beside the file a link
    // names, under a marked and recorded name.
    files::StagedFile staged(target);
    const paths::Path made = staged.temp();
    if (dbf::Status st; !staged.ok() || !dbf::Table::create(made, layout.fields, &st)) {
        ERRMESS(owner, "Error...",
                fileName + " file could not be created...\r\n\r\nError: " + (staged.ok() ? st.description : staged.why()));
        return;
    }
    if (!ADDFEEDKOD(code, fileName, owner)) return;
    fillBox(shell);
    // The empty file is put in place by the one save road, under the save
    // lock of the file: a version another computer saved since the question
    // is asked about anew, and No keeps it (and takes the code out again).
    std::optional<files::FileIdentity> known = over.agreed;
    std::string why;
    bool madeMeanwhile = false;
    SaveSteps steps;
    // A name free when it was chosen is looked at again last of all: a file
    // another program made there meanwhile is never written over unasked.
    auto madeThere = [&] {
        std::error_code ec;
        if (replacing || !fs::exists(staged.target().fs(), ec)) return false;
        madeMeanwhile = true;
        return true;
    };
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook) {
        if (madeThere()) return false;
        written[0] = files::fileIdentity(made);
        if (!written[0]) {
            why = files::errnoText(errno);
            return false;
        }
        // Written over: the open problem goes unasked.
        if (overOpen) {
            closeProblemServer();
            endSavedNotice(shell);
        }
        if (staged.commit([&] { return !madeThere() && lastLook(); })) return true;
        if (!staged.stopped()) why = staged.why();
        return false;
    };
    const GuardedSave put = saveOverKnown({{staged.target(), fileName, replacing ? &known : nullptr}},
                                          "No new file is made under this name.", owner, steps);
    if (overOpen && !problemOpen()) shell.MI_ENADISABLE();
    if (put != GuardedSave::Written) {
        if (put == GuardedSave::CannotTell) why = files::errnoText(errno);
        if (put == GuardedSave::LockFailed) why = saveLockFailureText("The problem file", staged.target(), errno);
        removeFeedCode(code);
        fillBox(shell);
        if (madeMeanwhile)
            ERRMESS(owner, "Error...",
                    fileName + " has been made by another program or computer since its name was chosen.\r\n\r\n"
                               "Nothing has been written over it: make the new file again to write over it, or "
                               "choose another name.");
        else if (put != GuardedSave::Kept && put != GuardedSave::Busy)
            ERRMESS(owner, "Error...", fileName + " file could not be created...\r\n\r\nError: " + why);
        return;
    }
    formulaCodes().GUNEWHTKOD = dialog.IHAYTURU;
    gNewFile = true;
    DOOPENFILE(shell, target, "E");
    gNewFile = false;
}

void REFILLCB(SSHELLWINDOW& shell) {
    formulaCodes().GAFKODLIST = GETFKODLIST();
    fillBox(shell);
}

void SETFCODETOCB(SSHELLWINDOW& shell, const paths::Path& path) {
    QComboBox* box = shell.OCB();
    if (!box) return;
    const std::string code = KODBUL(path);
    if (code.empty()) {
        boxToHeading(shell);
        return;
    }
    const int at = codeItemIndex(formulaCodes().GAFKODLIST, code);
    if (at < 0 || at >= box->count()) return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(at);
    box->update();
}

namespace {

void runCodeDialog(SSHELLWINDOW& shell, bool entry) {
    KOD_GIR_WIN dialog(&shell, entry);
    if (!dialog.wasClosedAtOnce()) dialog.exec();
    if (dialog.RESULT != 1) return;
    REFILLCB(shell);
    if (problemOpen())
        SETFCODETOCB(shell, openProblemPath());
    else
        boxToHeading(shell);
}

bool openFromCommandLine(SSHELLWINDOW& shell, const paths::Path& name, const std::string& mode) {
    return DOOPENFILE(shell, name, mode);
}

}  // namespace

void EXDOKODEKLE(SSHELLWINDOW& shell) { runCodeDialog(shell, true); }
void EXDOKODFILESHOW(SSHELLWINDOW& shell) { runCodeDialog(shell, false); }

void installProblemFiles() {
    registerShellCommand("FILEOPEN", [](SSHELLWINDOW& s) { FILEOPEN(s); });
    registerShellCommand("KAYDET", [](SSHELLWINDOW& s) { KAYDET(s); });
    registerShellCommand("FKAYDET", [](SSHELLWINDOW& s) { FKAYDET(s); });
    registerShellCommand("FILECLOSE", [](SSHELLWINDOW& s) { FILECLOSE(s); });
    registerShellCommand("FILECLOSEINT", [](SSHELLWINDOW& s) { FILECLOSEINT(s); });
    registerShellCommand("YENIDOSYAGIR", [](SSHELLWINDOW& s) { YENIDOSYAGIR(s); });
    registerShellCommand("EXDOKODEKLE", [](SSHELLWINDOW& s) { EXDOKODEKLE(s); });
    registerShellCommand("EXDOKODFILESHOW", [](SSHELLWINDOW& s) { EXDOKODFILESHOW(s); });
    registerShellCommand("SETFCODETOCB", [](SSHELLWINDOW& s) {
        if (problemOpen()) SETFCODETOCB(s, openProblemPath());
    });
    setFormulationSetUp(&setUpFormulation);
    setQuitStep(&quitProblemStep);
    setProblemChangeListener(&endProblemNotice);
    QOAPP::setFileOpener(&openFromCommandLine);
}

}  // namespace tarvo::shell
