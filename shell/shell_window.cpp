#include "shell/shell_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QResizeEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QDateTime>
#include <chrono>
#include <filesystem>
#include <map>

#include "dialogs/about_box.h"
#include "foundation/messages.h"
#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "shell/shell_settings.h"
#include "platform/clock/clock.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/gui/toolbar_images.h"
#include "platform/paths/paths.h"
#include "platform/ui/late_notice.h"
#include "shell/command_table.h"
#include "shell/nav_dialog.h"
#include "shell/shell_state.h"
#include "shell/window_rect.h"

namespace tarvo {

namespace {

using gui::toQ;

const char* const kFormulationCaption = "TARVO_Lun 2.7 - Least Cost Mixed Feed Formulation Program";
const char* const kNoFileCaption = "TARVO_Lun 2.7E - Least Cost Mixed Feed Formulation Program";
const char* const kMaintenanceCaption = "Maintenance Application of TARVO_Lun 2.7E Program ";

// Show states of the data windows: {command, window name, when already
// open, when created}; true is maximised.
struct WindowRule {
    const char* command;
    const char* window;
    bool maxIfOpen;
    bool maxCreated;
};
const WindowRule kWindowRules[] = {
    {"YM_GIRIS", "BYM_GIR_WIN", false, false},
    {"BM_GIRIS", "BBM_GIR_WIN", false, false},
    {"AMAT_GIRIS", "BAMAT_GIR_WIN", true, true},
    {"BMO_GIRIS", "BBMO_GIR_WIN", false, true},
    {"YMGRUBU", "BYM_GRUBU_WIN", false, true},
    {"YM_BM_BIR_GIRIS", "SPLIT_SCREEN_WIND", false, false},
    {"YM_YMG_GIR", "BYM_YMG_WIN", true, true},
    {"BM_BMO_GIR", "BBM_BMO_WIN", false, true},
    {"YM_YMK_GIR", "BYM_YMK_WIN", false, true},
    {"YMK_GIRIS", "YM_KOMBIN_WIND", true, true},
    {"KMPKTPENCERE", "KY_COMPACT_WIN", true, true},
    {"RM_YAZIM", "RM_EDIT_WINDOW", false, true},
    {"HTBMSSELWIN", "BM_HAYTUR_WIND", false, true},
};

// While a child shows its own menus, the main window's keys that those
// menus bind too step aside; Qt would otherwise find the key twice and run
// neither. They come back when the child's menus go.
void restoreYieldedKeys(const std::map<int, QAction*>& own) {
    for (const auto& [id, a] : own) {
        const QVariant kept = a->property("yieldedShortcut");
        if (!kept.isValid()) continue;
        a->setShortcut(kept.value<QKeySequence>());
        a->setProperty("yieldedShortcut", QVariant());
    }
}

void yieldKeys(const std::map<int, QAction*>& own, const std::vector<QMenu*>& childMenus) {
    QList<QKeySequence> taken;
    std::vector<QMenu*> open(childMenus.begin(), childMenus.end());
    while (!open.empty()) {  // popups nested in the child's menus claim keys too
        QMenu* m = open.back();
        open.pop_back();
        for (QAction* a : m->actions()) {
            if (a->menu()) open.push_back(a->menu());
            for (const QKeySequence& k : a->shortcuts()) taken << k;
        }
    }
    for (const auto& [id, a] : own) {
        if (a->shortcut().isEmpty() || !taken.contains(a->shortcut())) continue;
        a->setProperty("yieldedShortcut", QVariant::fromValue(a->shortcut()));
        a->setShortcut(QKeySequence());
    }
}

const WindowRule* windowRule(const QString& command) {
    for (const WindowRule& r : kWindowRules)
        if (command.compare(r.command, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

}  // namespace

SSHELLWINDOW::SSHELLWINDOW(QObject* owner, int mode) : QMainWindow(nullptr), mode_(mode == 2 ? 2 : 1) {
    (void)owner;
    setObjectName("SSHELLWINDOW");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(kFormulationCaption);
    setWindowIcon(gui::loadIcon("KRVLU27"));
    // The creation place; the saved rectangle replaces it.
    setGeometry(7, 205, 914, 533);

    mdi_ = new QMdiArea;
    mdi_->setObjectName("MDIAREA");
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QColor(160, 160, 176));
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { childActivated(); });

    buildShellMenu();
    buildToolbar();
    setAcceptDrops(true);
    POSTINIT();
    qApp->installEventFilter(this);
}

SSHELLWINDOW::~SSHELLWINDOW() {
    qApp->removeEventFilter(this);
    if (shellState().mainWindow == this) shellState().mainWindow = nullptr;
    // Children still open go now, while this window is whole: their
    // destructors report back to it, and the MDI area must not call into a
    // half-destroyed window when they leave.
    disconnect(mdi_, nullptr, this, nullptr);
    for (const auto& child : std::vector<QPointer<DataWindow>>(children_))
        if (child) delete child.data();
    children_.clear();
}

void SSHELLWINDOW::buildShellMenu() {
    const auto& entries = mode_ == 1 ? shell::formulationMenu() : shell::maintenanceMenu();
    const auto& keys = mode_ == 1 ? shell::formulationAccelerators() : shell::maintenanceAccelerators();

    // The first accelerator entry of a key takes it.
    std::map<QString, int> keyOwner;
    for (const auto& k : keys) keyOwner.emplace(QString::fromStdString(k.key), k.id);

    QMenu* current = nullptr;
    for (const auto& e : entries) {
        if (e.kind == shell::EntryKind::Popup) {
            current = new QMenu(toQ(e.caption), this);
            current->setObjectName(QString::fromStdString(e.name));
            current->menuAction()->setStatusTip(toQ(e.statusText));
            current->menuAction()->setData(e.id);
            menus_.push_back(current);
            continue;
        }
        if (!current) continue;
        if (e.kind == shell::EntryKind::Separator) {
            current->addSeparator();
            continue;
        }
        auto* a = new QAction(toQ(e.caption), this);
        a->setObjectName(QString::fromStdString(e.name));
        a->setData(e.id);
        a->setStatusTip(toQ(e.statusText));
        const QString key = QString::fromStdString(e.shortcut);
        if (!key.isEmpty()) {
            auto owner = keyOwner.find(key);
            if (owner != keyOwner.end() && owner->second == e.id) {
                a->setShortcut(QKeySequence(key));
                a->setShortcutContext(Qt::WindowShortcut);
            } else {
                // The key belongs to another command; the item only shows it.
                a->setText(toQ(e.caption) + '\t' + key);
            }
        }
        a->setEnabled(e.enabledAtStart);
        connect(a, &QAction::triggered, this, [this, a] { route(a->objectName()); });
        current->addAction(a);
        addAction(a);  // keeps the accelerator alive while menus are swapped
        byName_[a->objectName().toUpper()] = a;
        byId_[e.id] = a;
    }
    for (QMenu* m : menus_) menuBar()->addMenu(m);

    // Keys that a top-level menu's mnemonic also claims (Alt+F and "&File")
    // go to their command, as the accelerator table says.
    for (QMenu* m : menus_) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(m->title());
        if (mnemonic.isEmpty()) continue;
        for (auto& [id, a] : byId_)
            if (a->shortcut() == mnemonic) shadowedKeys_[mnemonic[0].toCombined()] = a;
    }
}

void SSHELLWINDOW::buildToolbar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(mode_ == 1 ? "EMPTYSHELLMENU_TOOLBAR" : "EMPTYSHELLMENU_BKM_TOOLBAR");
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setMovable(mode_ == 1);
    toolBar_->setFloatable(false);
    const auto& bar = mode_ == 1 ? shell::formulationToolbar() : shell::maintenanceToolbar();
    for (const auto& b : bar) {
        if (b.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* a = action(b.id);
        if (!a) continue;
        a->setIcon(gui::toolbarIcon(b.image));
        a->setToolTip(toQ(b.tooltip));
        a->setIconVisibleInMenu(false);
        toolBar_->addAction(a);
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void SSHELLWINDOW::buildFormulaCodeBand() {
    band_ = new QToolBar(this);
    band_->setObjectName("FFIND");
    band_->setFloatable(false);
    auto* label = new QLabel("Formula Codes:", band_);
    label->setObjectName("FFIND_TEXT");
    label->setContentsMargins(6, 0, 4, 0);
    band_->addWidget(label);
    ocb_ = new QComboBox(band_);
    ocb_->setObjectName("OCB");
    ocb_->setEditable(true);
    ocb_->setInsertPolicy(QComboBox::NoInsert);
    ocb_->setMinimumSize(200, 22);
    ocb_->setMaximumWidth(240);
    ocb_->setMaxVisibleItems(12);
    const QString placeholder = "< Mixed feed codes >";
    ocb_->addItem(placeholder, placeholder);
    ocb_->setCurrentIndex(0);
    ocb_->setToolTip("Fast reach to data file by formula codes");
    band_->addWidget(ocb_);
    addToolBar(Qt::TopToolBarArea, band_);
}

void SSHELLWINDOW::POSTINIT() {
    shellState().mainWindow = this;

    // Status bar with the time.
    clock_ = new QLabel(this);
    clock_->setObjectName("CLOCK");
    clock_->setFrameShape(QFrame::StyledPanel);
    clock_->setMinimumWidth(70);
    clock_->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(clock_);
    clockTimer_ = new QTimer(this);
    auto tick = [this] {
        const auto now = clock::current().wallNow();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
        clock_->setText(QDateTime::fromMSecsSinceEpoch(ms.count()).toString("HH:mm:ss"));
    };
    connect(clockTimer_, &QTimer::timeout, this, tick);
    tick();
    clockTimer_->start(1000);

    if (mode_ == 1) {
        split_ = new QSplitter(Qt::Horizontal, this);
        split_->setObjectName("SPLITSHELL");
        split_->setChildrenCollapsible(false);
        nav_ = new VQOLBARDLG(split_, this);
        split_->addWidget(nav_);
        split_->addWidget(mdi_);
        split_->setStretchFactor(0, 0);
        split_->setStretchFactor(1, 1);
        split_->setSizes({170, 744});
        setCentralWidget(split_);
        buildFormulaCodeBand();
        MI_ENADISABLE();
        shellState().GCSHELLCAPTION = windowTitle();
        shell::formulationSetUp(*this);
    } else {
        setCentralWidget(mdi_);
        HELPOPEN2();
        setWindowIcon(gui::loadIcon("MAYMUNCUK"));
        setWindowTitle(kMaintenanceCaption);
    }
    CREADEFYEDDIRS();
}

QAction* SSHELLWINDOW::action(const QString& name) const {
    auto it = byName_.find(name.toUpper());
    return it == byName_.end() ? nullptr : it->second;
}

QAction* SSHELLWINDOW::action(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool SSHELLWINDOW::route(const QString& name) {
    if (QMdiSubWindow* sub = mdi_->currentSubWindow()) {
        if (auto* t = dynamic_cast<CommandTarget*>(sub); t && t->runCommand(name)) return true;
        if (auto* t = dynamic_cast<CommandTarget*>(sub->widget()); t && t->runCommand(name)) return true;
    }
    return runCommand(name);
}

bool SSHELLWINDOW::isShellCommand(const QString& name) const { return action(name) != nullptr; }

void SSHELLWINDOW::notAvailable(const QString& name) {
    QString caption = name;
    if (QAction* a = action(name)) caption = a->text().section('\t', 0, 0).remove('&');
    MESS(gui::fromQ(caption + ": this window is not available yet."));
}

bool SSHELLWINDOW::runCommand(const QString& name) {
    const QString n = name.toUpper();
    // A disabled command does nothing, whatever reached it.
    if (QAction* a = action(n); a && !a->isEnabled()) return true;

    if (shell::ShellCommand c = shell::shellCommand(n)) {
        c(*this);
        return true;
    }
    if (windowRule(n)) {
        openDataWindow(n);
        return true;
    }
    if (n == "FILEEXIT" || n == "FILEEXIT2") {
        close();
        return true;
    }
    if (n == "OHAKKINDA") {
        KRVHAKKINDA about(this);
        about.exec();
        return true;
    }
    if (n == "WNOTEPAD") {
        WNOTEPAD();
        return true;
    }
    if (n == "WINDOWCASCADE") {
        WINDOWCASCADE();
        return true;
    }
    if (n == "WINDOWTILE") {
        WINDOWTILE();
        return true;
    }
    if (isShellCommand(n)) {
        // Before the windows and reports that need it, as the rule says.
        if (n == "VQ_COZUM" || n == "AMATREPORT" || n == "HMFIATLIST" || n == "YENIDOSYAGIR" ||
            n == "FILECLOSE") {
            if (!CLOSEWINDOWSEXIST()) return true;
        }
        notAvailable(n);
        return true;
    }
    return false;
}

// --- Left pane and navigation bar -------------------------------------------

VQOLBARDLG* SSHELLWINDOW::GETOBDLG() const { return nav_; }

void SSHELLWINDOW::SHOWLEFTPANE(bool show) {
    if (nav_) nav_->setVisible(show);
}

bool SSHELLWINDOW::SHOWLEFTPANE() const { return nav_ && !nav_->isHidden(); }

void SSHELLWINDOW::MI_ENADISABLE() {
    if (mode_ != 1) return;
    ProblemModel& m = model();
    const bool open = tableServers().GOPROBSERVER != nullptr;
    auto set = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (QAction* a = action(id)) a->setEnabled(on);
    };
    if (open) {
        set({21748, 21750, 21751, 21755, 21756}, true);
        set({21765, 21766, 21767, 21758, 21760, 21763, 21761, 21762, 21769, 21771, 21773}, false);
        if (m.GAYMNAMES.size() > 1 && m.GABMNAMES.size() > 1)
            set({21765, 21766, 21767, 21758, 21760, 21763, 21762, 21761, 21769}, true);
        tarvo::MI_ENADISABLE(true);
        if (m.GAAMAT.size() > 1 && m.GAAMAT[0].size() > 1) set({21771, 21773, 21766}, true);
    } else {
        set({21748, 21750, 21751, 21771, 21773, 21755, 21756, 21765, 21766, 21767, 21758, 21760, 21763,
             21761, 21762, 21769},
            false);
        setWindowTitle(kNoFileCaption);
        // The caption the report editor puts back must not bring back a
        // closed file's name.
        shellState().GCSHELLCAPTION = windowTitle();
        tarvo::MI_ENADISABLE(false);
    }
    MI_ENADISABAR();
}

void SSHELLWINDOW::MI_ENADISABAR() {
    VQOLBARDLG* dlg = GETOBDLG();
    if (!dlg) return;
    OUTLOOKBAR* bar = dlg->ODCOOBAR();
    const ProblemModel& m = model();
    const bool open = tableServers().GOPROBSERVER != nullptr;
    const bool lists = open && m.GAYMNAMES.size() >= 2 && m.GABMNAMES.size() >= 2;
    const bool matrix = open && m.GAAMAT.size() >= 2 && m.GAAMAT[0].size() >= 2;
    struct State {
        const char* header;
        const char* item;
        bool on;
    };
    const State states[] = {
        {"AKTIF_PROBLEM_GIRISLERI", "YM_GIRIS", open},
        {"AKTIF_PROBLEM_GIRISLERI", "BM_GIRIS", open},
        {"AKTIF_PROBLEM_GIRISLERI", "AMAT_GIRIS", lists},
        {"AKTIF_PROBLEM_GIRISLERI", "BMO_GIRIS", lists},
        {"AKTIF_PROBLEM_GIRISLERI", "YMGRUBU", lists},
        {"AKTIF_PROBLEM_GIRISLERI", "YMK_GIRIS", lists},
        {"IKILI_PENCERELER", "YM_BM_BIR_GIRIS", lists},
        {"IKILI_PENCERELER", "BM_BMO_GIR", lists},
        {"IKILI_PENCERELER", "YM_YMG_GIR", lists},
        {"IKILI_PENCERELER", "YM_YMK_GIR", lists},
        {"COKLU_PENCERELER", "KMPKTPENCERE", lists},
        {"COZUM_ISLEMI", "VQ_COZUM", matrix},
        {"VERI_RAPORU", "AMATREPORT", matrix},
        {"VERI_RAPORU", "HMFIATLIST", true},
    };
    for (const State& s : states) {
        OUTLOOKBARHEADER* h = bar->GETHEADERFROMSYMBOL(s.header);
        OUTLOOKBARITEM* i = h ? h->GETITEMFROMSYMBOL(s.item) : nullptr;
        if (!i) continue;
        if (s.on)
            i->ENABLE();
        else
            i->DISABLE();
    }
    dlg->UPDATEBAR();
}

void SSHELLWINDOW::OBFIRST() {
    VQOLBARDLG* dlg = GETOBDLG();
    if (!dlg) return;
    if (dlg->ODCOOBAR()->ACTIVEHEADER() != "AKTIF_PROBLEM_GIRISLERI") {
        dlg->ODCOOBAR()->ACTIVEHEADER("AKTIF_PROBLEM_GIRISLERI");
        dlg->UPDATEBAR();
    }
}

// --- Child list ---------------------------------------------------------------

void SSHELLWINDOW::ADDCHILD(DataWindow* w) {
    if (!w) return;
    for (const auto& c : children_)
        if (c == w) return;
    children_.emplace_back(w);
}

void SSHELLWINDOW::DELETECHILD(DataWindow* w) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (*it != w) continue;
        if (*it) (*it)->hide();
        children_.erase(it);
        childActivated();
        return;
    }
}

DataWindow* SSHELLWINDOW::GETDWINDOW(const QString& name) const {
    for (const auto& c : children_)
        if (c && c->NAMESYM() == name) return c;
    return nullptr;
}

bool SSHELLWINDOW::CLOSECHILDREN() {
    // What is still typed in a window is committed first, while every window
    // is up: a refusal is said over its own window and before any question,
    // not later over another box once its window has gone (hiding a window
    // would commit its editor with the refusal still to come). A window that
    // stays for the refused value stops the road here, nothing hidden.
    std::map<const DataWindow*, bool> settled;
    for (std::size_t i = 0; i < children_.size();) {
        const QPointer<DataWindow> w = children_[i];
        if (!w) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const bool ok = w->settleEdits();
        if (!w) continue;  // gone while its refusal was up: looked at again
        if (!ok && !w->asksToSave()) {
            mdi_->setActiveSubWindow(w);
            return false;
        }
        settled[w.data()] = ok;
        ++i;
    }
    // Hide them all (dropping entries whose window is gone) ...
    for (std::size_t i = 0; i < children_.size();) {
        if (!children_[i]) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        children_[i]->hide();
        ++i;
    }
    // ... then close them oldest first; each close takes its window out of
    // the list, so the same position is looked at again.
    for (std::size_t i = 0; i < children_.size();) {
        QPointer<DataWindow> w = children_[i];
        if (!w) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto found = settled.find(w.data());
        if (!w->CLOSE(found == settled.end() || found->second)) {
            // Kept by the user: it and the windows after it come back.
            for (const QPointer<DataWindow>& kept : children_)
                if (kept && kept != w) kept->show();
            w->show();
            mdi_->setActiveSubWindow(w);
            return false;
        }
        if (i < children_.size() && children_[i] == w) ++i;  // it stayed listed
    }
    return true;
}

QString SSHELLWINDOW::openWindowCommand() const {
    for (const QPointer<DataWindow>& w : children_) {
        if (!w) continue;
        for (const WindowRule& r : kWindowRules)
            if (w->NAMESYM() == QLatin1String(r.window)) return QString::fromLatin1(r.command);
    }
    return {};
}

void SSHELLWINDOW::reopenWindow(const QString& command) {
    if (command.isEmpty() || !GETDATAWINDOWS().empty()) return;
    runCommand(command);
}

bool SSHELLWINDOW::CLOSEWINDOWSEXIST() {
    if (!children_.empty() && !CLOSECHILDREN()) return false;
    // A report editor kept at its save question stops the road too.
    return shell::closeReportEditors();
}

void SSHELLWINDOW::WHOCHANGES() {
    for (const QPointer<DataWindow>& w : std::vector<QPointer<DataWindow>>(children_))
        if (w) w->SONKONT2();
}

void SSHELLWINDOW::ADJUSTCLIENT(QMdiSubWindow* w) {
    if (!w || w->isMaximized() || w->isMinimized()) return;
    w->setGeometry(QRect(QPoint(0, 0), mdi_->viewport()->size()));
}

void SSHELLWINDOW::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (isMinimized() || refitQueued_) return;
    refitQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refitQueued_ = false;
            const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
            if (subs.size() == 1) ADJUSTCLIENT(subs.front());
        },
        Qt::QueuedConnection);
}

void SSHELLWINDOW::ACIK() {
    ++notices_;
    auto* notice = new ACIKYADLG(this);
    notice->move(geometry().center() - QPoint(notice->width() / 2, notice->height() / 2));
    notice->show();
    QApplication::processEvents();
    clock::current().sleepMs(500);
    delete notice;
}

void SSHELLWINDOW::openDataWindow(const QString& command) {
    const WindowRule* rule = windowRule(command);
    if (!rule) return;
    if (DataWindow* open = GETDWINDOW(rule->window)) {
        if (rule->maxIfOpen)
            open->showMaximized();
        else
            open->showNormal();
        mdi_->setActiveSubWindow(open);
        ACIK();
        return;
    }
    shell::DataWindowFactory make = shell::dataWindowFactory(command);
    // A window kept open at its save question stays the one open.
    if (!CLOSEWINDOWSEXIST()) return;
    if (!make) {
        notAvailable(command);
        return;
    }
    if (command == "KMPKTPENCERE") SHOWLEFTPANE(false);
    DataWindow* w = make(this);
    if (!w) return;
    mdi_->addSubWindow(w);
    ADDCHILD(w);
    if (rule->maxCreated)
        w->showMaximized();
    else
        w->showNormal();
    mdi_->setActiveSubWindow(w);
}

void SSHELLWINDOW::childMenuTriggered(QAction* a) {
    if (a) route(a->objectName());
}

void SSHELLWINDOW::WNOTEPAD() {
    // The command line is UTF-8, as the launcher takes it; the report's path
    // is quoted, so that a folder with blanks stays one argument of it.
    std::string line = GETWINDOWSDIR().native() + "\\System32\\NOTEPAD.EXE";
    paths::Path report = lastReport().GCLASTREPORT;
    std::error_code ec;
    if (report.empty() || !std::filesystem::is_regular_file(paths::resolve(report).fs(), ec)) report = {};
    if (!report.empty()) line += " \"" + report.native() + "\"";
    startReportViewer(line, report);
    KRVDEFAULTS();
}

void SSHELLWINDOW::HELPOPEN2() {
    // The help display of the maintenance application shows this file; no
    // test is made that it exists.
    shellState().helpFile = paths::folders().GCPROGDIR / "TARVO_Bak10E.chm";
}

void SSHELLWINDOW::WINDOWCASCADE() { mdi_->cascadeSubWindows(); }
void SSHELLWINDOW::WINDOWTILE() { mdi_->tileSubWindows(); }

// --- Menus of the active child ------------------------------------------------

void SSHELLWINDOW::childActivated() {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    MenuProvider* provider = sub ? dynamic_cast<MenuProvider*>(sub) : nullptr;
    if (!provider && sub) provider = dynamic_cast<MenuProvider*>(sub->widget());
    if (sub == menuChild_ && provider) return;

    menuBar()->clear();
    restoreYieldedKeys(byId_);
    if (childBar_) {
        removeToolBar(childBar_);
        childBar_ = nullptr;
    }
    if (provider) {
        menuChild_ = sub;
        const std::vector<QMenu*> childMenus = provider->childMenus();
        for (QMenu* m : childMenus) {
            connect(m, &QMenu::triggered, this, &SSHELLWINDOW::childMenuTriggered, Qt::UniqueConnection);
            menuBar()->addMenu(m);
        }
        yieldKeys(byId_, childMenus);
        toolBar_->hide();
        if (QToolBar* tb = provider->childToolBar()) {
            childBar_ = tb;
            insertToolBar(toolBar_, tb);
            tb->show();
        }
        return;
    }
    menuChild_ = nullptr;
    for (QMenu* m : menus_) menuBar()->addMenu(m);
    toolBar_->show();
}

// --- Keys shadowed by menu mnemonics ------------------------------------------

bool SSHELLWINDOW::eventFilter(QObject* watched, QEvent* e) {
    // A box or dialog that closes leaves no window active where no window
    // manager hands the activation back: the keys of this window would then
    // reach none of its commands (and the focused box would take them as
    // typing) until a click. The window takes the activation back itself.
    if (e->type() == QEvent::Hide) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            QTimer::singleShot(0, this, &SSHELLWINDOW::takeBackActivation);
    }
    // The focus rests in the Formula Codes box after login; its line-edit
    // keys (Ctrl+A select all, Ctrl+X cut...) would swallow the program's
    // commands of the same keys. There the commands win: the box does not
    // claim a key that an enabled item of this window binds.
    if (e->type() == QEvent::ShortcutOverride && ocb_ && (watched == ocb_ || watched == ocb_->lineEdit())) {
        const auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(QKeyCombination(ke->modifiers() & ~Qt::KeypadModifier, Qt::Key(ke->key())));
        for (const auto& [id, a] : byId_)
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
                e->ignore();
                return true;
            }
    }
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && !shadowedKeys_.empty()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && !ke->isAutoRepeat()) {
            auto it = shadowedKeys_.find(ke->keyCombination().toCombined());
            if (it != shadowedKeys_.end()) {
                if (e->type() == QEvent::ShortcutOverride && it->second->isEnabled() &&
                    !childBar_ && !menuChild_)
                    it->second->trigger();
                e->accept();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void SSHELLWINDOW::takeBackActivation() {
    if (!isVisible() || closing_ || QApplication::activeWindow() || QApplication::activePopupWidget()) return;
    // A modal window still open keeps its place in front.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->activateWindow();
        return;
    }
    activateWindow();
}

// --- Closing -------------------------------------------------------------------

bool SSHELLWINDOW::QUERYCLOSE() {
    const QString open = openWindowCommand();
    // A window kept open at its save question keeps the program too.
    if (!CLOSEWINDOWSEXIST()) return false;
    if (shell::settings().GLSAVEONEXIT) SAVESCREENSIZEPOS();
    if (mode_ == 2)
        return askYesNo(this, "Exit...", "Are you sure you want to quit the maintenance app?");
    // The program stays: so does the window the user was working in.
    if (!askYesNo(this, "Exit...", "Are you sure you want to quit the formulation app?")) {
        reopenWindow(open);
        return false;
    }
    if (shell::QuitStep quit = shell::quitStep()) {
        if (!quit(*this)) {
            reopenWindow(open);
            return false;
        }
    } else if (tableServers().GOPROBSERVER) {
        tableServers().GOPROBSERVER.reset();
        MI_ENADISABLE();
    }
    return true;
}

void SSHELLWINDOW::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // The close road asks and takes windows down: a late notice waits until
    // it is over, and, when the window goes, for the next main window.
    ui::HoldLateNotices holdNotices;
    if (!QUERYCLOSE()) {
        e->ignore();
        return;
    }
    closing_ = true;
    e->accept();
    emit closed();
}

void SSHELLWINDOW::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void SSHELLWINDOW::dropEvent(QDropEvent* e) {
    std::vector<paths::Path> files;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) files.push_back(gui::pathFromQ(u.toLocalFile()));
    e->acceptProposedAction();
    shell::dropFiles(*this, files);
}

// --- Rectangle and folders -----------------------------------------------------

void SSHELLWINDOW::RESETSHELLPOSITION() {
    shell::ScreenPositionStore* store = shell::screenPositionStore();
    if (!store) return;
    const std::optional<std::string> value = store->readScreenPosition();
    if (!value) return;
    const std::optional<QRect> stored = shell::parseScreenPosition(*value);
    if (!stored) return;
    QRect area(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    const QRect r = shell::clampToScreen(*stored, area);
    // The stored size is the outer size; the frame is added by the system,
    // so the window must exist to know its frame.
    winId();
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    move(r.topLeft());
    resize(qMax(1, r.width() - dw), qMax(1, r.height() - dh));
    raise();
}

void SSHELLWINDOW::SAVESCREENSIZEPOS() {
    shell::ScreenPositionStore* store = shell::screenPositionStore();
    if (!store) return;
    const QRect frame = frameGeometry();
    store->writeScreenPosition(shell::formatScreenPosition(frame));
}

void SSHELLWINDOW::CREADEFYEDDIRS() {
    std::error_code ec;
    const paths::Path root = paths::dataRoot();
    if (root.empty()) return;
    std::filesystem::create_directories(root.fs(), ec);
    std::filesystem::create_directories((root / "RMD_Yed").fs(), ec);
}

}  // namespace tarvo
