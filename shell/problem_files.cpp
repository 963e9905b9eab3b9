#include "shell/problem_files.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <filesystem>
#include <system_error>

#include "dialogs/kod_gir_win.h"
#include "dialogs/small_dialogs.h"
#include "foundation/feed_codes.h"
#include "foundation/files.h"
#include "foundation/formula_codes.h"
#include "foundation/messages.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "shell/app.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::shell {
namespace fs = std::filesystem;

namespace {

const char* const kCaptionPrefix = "TARVO_Lun 2.7E - ";

bool gNewFile = false;

ui::Owner ownerOf(SSHELLWINDOW& shell) { return &shell; }

void status(SSHELLWINDOW& shell, const char* text) { shell.statusBar()->showMessage(QString::fromLatin1(text)); }

bool existing(const std::string& path) {
    std::error_code ec;
    return fs::exists(paths::resolve(path), ec);
}

// The caption names a file of the data folder by its name, any other by
// the path it was opened under.
void setFileCaption(SSHELLWINDOW& shell, const std::string& path) {
    const std::string folder = fs::path(paths::resolve(path)).parent_path().string();
    const bool inData = sameFile(folder, paths::folders().GCDATADIR);
    const std::string caption = kCaptionPrefix + (inData ? GETFILENAME(path) : path);
    shellState().GCSHELLCAPTION = caption;
    shell.setWindowTitle(gui::toQ(caption));
}

// The box shows GAFKODLIST; its item data is the entry's value.
void fillBox(SSHELLWINDOW& shell) {
    QComboBox* box = shell.OCB();
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->clear();
    for (const CodeItem& item : formulaCodes().GAFKODLIST) box->addItem(gui::toQ(item.text), gui::toQ(item.value));
}

void boxToHeading(SSHELLWINDOW& shell) {
    if (QComboBox* box = shell.OCB()) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        box->update();
    }
}

// The user chose an entry of the box (never a programmatic change).
void boxChosen(SSHELLWINDOW& shell, int index) {
    if (index < 0) return;
    const auto& list = formulaCodes().GAFKODLIST;
    const std::string value =
        static_cast<std::size_t>(index) < list.size() ? trimBlanks(list[index].value) : std::string();
    if (!value.empty() && value != kMixedCodes) {
        DOOPENFILE(shell, paths::join(paths::folders().GCDATADIR, value), "H");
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

}  // namespace

bool newFileFlag() { return gNewFile; }

bool FILEOPEN(SSHELLWINDOW& shell) {
    const std::string folder = paths::folders().GCDATADIR;
    const std::optional<std::string> chosen = ui::current().openFileName(
        ownerOf(shell), "Open...", folder, {{"TARVO_Lun Data File(*.VQD)", "*.VQD"}});
    KRVDEFAULTS();
    if (!chosen) return false;
    return DOOPENFILE(shell, *chosen, "E");
}

bool DOOPENFILE(SSHELLWINDOW& shell, const std::string& name, const std::string& mode) {
    const ui::Owner owner = ownerOf(shell);
    if (trimBlanks(name).empty()) return false;
    if (!isProblemFileName(name)) {
        ERRMESS(owner, "Error...", GETFILENAME(name) + " file is not a TARVO_Lun 2.7E data file...");
        return false;
    }
    if (!existing(name)) {
        if (problemOpen()) {
            SETFCODETOCB(shell, openProblemPath());
        } else {
            REFILLCB(shell);
            boxToHeading(shell);
        }
        ERRMESS(owner, "Error...", GETFILENAME(name) + " file could not find...");
        return false;
    }
    if (problemOpen()) {
        if (sameFile(openProblemPath(), name)) {
            SETFCODETOCB(shell, openProblemPath());
            return false;
        }
        if (!FILECLOSEINT(shell)) return false;
    }
    const std::string path = paths::resolve(name);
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
    }
    setFileCaption(shell, name);
    shell.MI_ENADISABLE();
    if (mode != "H") SETFCODETOCB(shell, name);
    // The ingredient window opens when the program has one.
    if (dataWindowFactory("YM_GIRIS")) shell.runCommand("YM_GIRIS");
    shell.OBFIRST();
    return true;
}

bool KAYDET(SSHELLWINDOW& shell) {
    if (!shell.GETDATAWINDOWS().empty()) shell.WHOCHANGES();
    if (!saveOpenProblem(shell)) return false;
    status(shell, "Changes have been saved...");
    return true;
}

bool FKAYDET(SSHELLWINDOW& shell) {
    const ui::Owner owner = ownerOf(shell);
    const std::string source = openProblemPath();
    const std::optional<ui::UiService::SaveChoice> chosen =
        ui::current().saveFile(owner, "Save As", source,
                               {{"TARVO_Lun Data File (*.VQD)", "*.VQD"}, {"TARVO_Dux Data File (*.NQF)", "*.NQF"}});
    KRVDEFAULTS();
    const std::string target = chosen ? saveAsTarget(chosen->path, chosen->filterIndex) : std::string();
    if (target.empty()) {
        status(shell, "No valid filename entered...");
        return false;
    }
    if (sameFile(target, source)) {
        status(shell, "Attempt to save open file onto itself...");
        return false;
    }
    if (existing(target) &&
        !askYesNo(owner, "Warning...", GETFILENAME(target) + " File available!\n\nOverwrite?", ui::Icon::Error))
        return false;
    if (!KAYDET(shell)) return false;
    if (!copyProblemTo(target, owner)) return false;
    status(shell, "The file was successfully saved as...");
    if (chosen->filterIndex != 1) return true;
    if (DATAFOPEN(target, owner)) {
        setFileCaption(shell, target);
        return true;
    }
    if (!problemOpen() && !DATAFOPEN(source, owner)) shell.MI_ENADISABLE();
    return false;
}

bool FILECLOSEINT(SSHELLWINDOW& shell) {
    shell.CLOSEWINDOWSEXIST();
    if (!problemOpen()) return true;
    if (problemChanged() &&
        askYesNo(ownerOf(shell), "Warning...",
                 "The data in the file " + GETFILENAME2(openProblemPath()) + " has changed!\n\nDo you want to save?") &&
        !saveOpenProblem(shell) && problemOpen())
        return false;
    closeProblemServer();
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
    if (problemChanged() &&
        askYesNo(ownerOf(shell), "Warning...",
                 GETFILENAME2(openProblemPath()) + " file's data changed!\n\nDo you want to save?") &&
        !saveOpenProblem(shell) && problemOpen())
        return false;
    closeProblemServer();
    shell.MI_ENADISABLE();
    return true;
}

void YENIDOSYAGIR(SSHELLWINDOW& shell) {
    const ui::Owner owner = ownerOf(shell);
    shell.CLOSEWINDOWSEXIST();
    YENIDOSYADLG dialog(&shell);
    if (dialog.exec() == 0 || trimBlanks(dialog.CDOSYA).empty()) return;
    const std::string code = trimBlanks(dialog.CFEEDKOD);
    const std::string fileName = problemFileName(dialog.CDOSYA);
    const std::string path = paths::join(paths::folders().GCDATADIR, fileName);

    // The code and the name are checked before anything on disk changes.
    if (feedCodeRegistered(code)) {
        infoBox(owner, "Warning...", codeExistsText(code));
        return;
    }
    const bool replacing = existing(path);
    if (replacing && !askYesNo(owner, "Warning...", fileName + " file is exist!\n\nShould it be written on?"))
        return;
    const bool overOpen = problemOpen() && sameFile(openProblemPath(), path);
    // Another open problem is closed (with its offer to save) before the new
    // file exists, so that a failed save leaves everything as it was.
    if (problemOpen() && !overOpen && !FILECLOSEINT(shell)) return;

    // The empty file is made beside its place and put there only once its
    // code is registered.
    const std::string target = replacing ? paths::resolve(path) : path;
    const std::string made = (fs::path(target).parent_path() / ("." + fileName + ".new")).string();
    std::error_code ec;
    fs::remove(made, ec);
    if (!dbf::Table::create(made, DATAFILESTRUCT())) {
        ERRMESS(owner, "Error...", fileName + " file could not be created...");
        return;
    }
    if (!ADDFEEDKOD(code, fileName, owner)) {
        fs::remove(made, ec);
        return;
    }
    fillBox(shell);
    if (overOpen) {
        // Written over: the open problem goes unasked.
        closeProblemServer();
        shell.MI_ENADISABLE();
    }
    fs::rename(made, target, ec);
    if (ec) {
        fs::remove(made, ec);
        removeFeedCode(code);
        fillBox(shell);
        ERRMESS(owner, "Error...", fileName + " file could not be created...");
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

void SETFCODETOCB(SSHELLWINDOW& shell, const std::string& path) {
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

bool openFromCommandLine(SSHELLWINDOW& shell, const std::string& name, const std::string& mode) {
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
    QOAPP::setFileOpener(&openFromCommandLine);
}

}  // namespace tarvo::shell
