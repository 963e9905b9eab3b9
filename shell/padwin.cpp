#include "shell/padwin.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/gui/rich_text_io.h"
#include "platform/gui/toolbar_images.h"
#include "platform/paths/paths.h"
#include "shell/margin_dialog.h"
#include "shell/pad_geometry.h"
#include "shell/pad_menu_builder.h"
#include "shell/qorichedit.h"
#include "shell/report_editors.h"
#include "shell/report_files.h"
#include "shell/saved_notice.h"
#include "shell/shell_window.h"

namespace tarvo {

namespace {

using shell::onDisk;
using shell::upperTail;

std::function<int(MARGINDIALOG&)>& marginRunner() {
    static std::function<int(MARGINDIALOG&)> r;
    return r;
}
std::function<void(QPrinter&)>& printerPreparer() {
    static std::function<void(QPrinter&)> p;
    return p;
}

// The 25-pixel strip above the text: page width, the area beyond it and
// the inch marks (rulerMarks).
class RulerStrip : public QWidget {
public:
    RulerStrip(QWidget* parent, const int* pageWidth) : QWidget(parent), page_(pageWidth) {
        setObjectName("RULER");
        setFixedHeight(shell::kRulerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width();
        const int n = *page_;
        const int base = shell::kRulerHeight;  // h counts up from the strip's bottom
        auto y = [base](int h) { return base - h; };
        const QColor grey(127, 127, 127), light(191, 191, 191);
        p.setPen(Qt::white);
        p.drawLine(1, y(1), w - 13, y(1));
        p.setPen(grey);
        p.setBrush(Qt::white);
        p.drawRect(1, y(2) - 20, w, 20);
        p.setPen(Qt::black);
        p.drawLine(2, y(21), n, y(21));
        p.setPen(light);
        p.setBrush(light);
        p.drawRect(n + 1, y(3) - 18, w - n - 2, 18);
        p.setPen(Qt::white);
        p.drawLine(n + 1, y(21), w, y(21));
        p.setPen(grey);
        p.drawLine(n + 1, y(20), n + 1, y(2));
        p.setPen(palette().color(QPalette::WindowText));
        const shell::RulerMarks marks = shell::rulerMarks(w);
        for (const auto& m : marks.numbers) p.drawText(m.x, y(4), QString::fromStdString(m.text));
        for (const auto& m : marks.bars) p.drawText(m.x, y(5), QString::fromStdString(m.text));
    }

private:
    const int* page_;
};

}  // namespace

void PADWIN::setMarginDialogRunner(std::function<int(MARGINDIALOG&)> runner) { marginRunner() = std::move(runner); }
void PADWIN::setPrinterPreparer(std::function<void(QPrinter&)> prepare) { printerPreparer() = std::move(prepare); }

void printReportDocument(QTextDocument& doc, QPrinter& printer) { doc.print(&printer); }

PADWIN::PADWIN(SSHELLWINDOW* owner, ReportEditors* list, const std::string& name, const paths::Path& path)
    : gui::MdiChild(nullptr), owner_(owner), list_(list), cfName_(name), path_(path) {
    setObjectName("PADWIN");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(gui::loadIcon("IDI_COCPADICON"));

    auto* body = new QWidget;
    edit_ = new QORICHEDIT(body);
    nWidth_ = shell::pageWidthPixels(edit_->logicalDpiX());
    auto* ruler = new RulerStrip(body, &nWidth_);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ruler);
    layout->addWidget(edit_, 1);
    body->setFocusProxy(edit_);
    setWidget(body);

    QPointer<PADWIN> self(this);
    edit_->setCommandSink([self](const QString& name) {
        if (self && !self->runCommand(name) && self->owner_) self->owner_->runCommand(name);
    });
    edit_->setCloseRequest([self] {
        if (self) self->close();
    });
    // Every change of the text marks it changed; the creator clears the mark
    // after loading. A save's notice on the status line goes with it.
    connect(edit_->document(), &QTextDocument::contentsChanged, this, [this] {
        lChanged_ = true;
        if (owner_) shell::endSavedNotice(*owner_, this);
    });

    setWindowTitle(gui::pathToQ(paths::Path(cfName_)));
    buildMenus();
}

PADWIN::~PADWIN() {
    if (toolBar_) delete toolBar_.data();
}

void PADWIN::buildMenus() {
    const shell::PadMenus set = shell::buildPadMenuSet(shell::standardPadMenu(), this);
    menus_ = set.menus;

    QPointer<PADWIN> self(this);
    auto run = [self](const QString& name) {
        if (self && !self->runCommand(name) && self->owner_) self->owner_->runCommand(name);
    };

    // The toolbar has actions of its own, so that a button press is not
    // also announced by the menus.
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("STANDARDPADMENU_TOOLBAR");
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    for (const shell::ToolbarEntry& b : shell::standardPadToolbar()) {
        if (b.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        auto found = set.byId.find(b.id);
        if (found == set.byId.end()) continue;
        const QString name = found->second->objectName();
        QAction* a = toolBar_->addAction(gui::toolbarIcon(b.image), gui::toQ(b.tooltip));
        a->setObjectName(name);
        a->setData(b.id);
        a->setToolTip(gui::toQ(b.tooltip));
        connect(a, &QAction::triggered, this, [run, name] { run(name); });
    }

    // Keys: Cut, Copy and Paste are the text control's own keys; a key the
    // main window already gives the same command stays the main window's.
    for (const shell::AcceleratorEntry& k : shell::standardPadAccelerators()) {
        auto found = set.byId.find(k.id);
        if (found == set.byId.end()) continue;
        const QString name = found->second->objectName();
        const QKeySequence key(QString::fromStdString(k.key));
        if (key == QKeySequence::Cut || key == QKeySequence::Copy || key == QKeySequence::Paste) continue;
        if (owner_) {
            QAction* same = owner_->action(name);
            if (same && same->shortcut() == key) continue;
        }
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [run, name] { run(name); });
        addAction(a);
    }
}

std::vector<QMenu*> PADWIN::childMenus() { return menus_; }
QToolBar* PADWIN::childToolBar() { return toolBar_; }

bool PADWIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (n == "RTFSAVE") RTFSAVE();
    else if (n == "RTFSAVEAS") RTFSAVEAS();
    else if (n == "FILEPRINT") FILEPRINT();
    else if (n == "CUT") edit_->cut();
    else if (n == "COPY") edit_->copy();
    else if (n == "PASTE") edit_->paste();
    else if (n == "SELECTALL") SELECTALL();
    else if (n == "SETFONT") edit_->RTFCHANGEFONT();
    else if (n == "SETMARGINS") SETMARGINS();
    else if (n == "WIN_HESMAK") WIN_HESMAK();
    else if (n == "CLOSE") close();
    else if (n == "CLOSEALL") CLOSEALL();
    // The three arrange items are no operations of their own; the menu
    // handler turns them into alignments.
    else if (n == "EDIT_ARRANGE_LEFT") RTFALIGN(1);
    else if (n == "EDIT_ARRANGE_RIGHT") RTFALIGN(2);
    else if (n == "EDIT_ARRANGE_CENTER") RTFALIGN(3);
    else return false;
    return true;
}

bool PADWIN::loadFile() {
    if (path_.empty()) return true;
    const std::optional<std::string> bytes = shell::readWholeFile(path_);
    const std::string tail = upperTail(cfName_, 3);
    if (tail == "TXT" && (!bytes || bytes->empty())) return false;
    bool shown = false;
    if (tail == "TXT") {
        edit_->setPlainText(gui::plainTextFromFile(*bytes));
        shown = true;
    } else if (tail == "RTF") {
        // A file the reader cannot take leaves the editor empty.
        shown = gui::readRtf(bytes.value_or(std::string()), *edit_->document());
    }
    // The version shown is the one read, told from the very bytes read. A
    // file not shown (another kind, rich text the reader cannot take) is
    // not known: a save over it is asked about.
    known_ = shown ? files::bytesIdentity(*bytes) : std::nullopt;
    lChanged_ = false;
    return true;
}

void PADWIN::showFileAgainIfChanged() {
    if (lChanged_ || path_.empty()) return;
    const std::optional<files::FileIdentity> now = files::fileIdentity(onDisk(path_));
    if (!now || now == known_) return;
    loadFile();
}

bool PADWIN::writeTo(const paths::Path& path, const CopyTarget& target, bool rtf) {
    const std::string bytes =
        rtf ? gui::writeRtf(*edit_->document()) : gui::plainTextToFile(edit_->toPlainText());
    const WholeFileSave saved = saveWholeFile(target, paths::shown(path.name()), bytes,
                                              "Your text stays in the editor, not saved.", this);
    if (saved.outcome != GuardedSave::Written) {
        // An earlier save's notice would contradict the failure.
        if (owner_) shell::endSavedNotice(*owner_, this);
        // Kept and Busy were told by the save itself.
        if (saved.outcome == GuardedSave::Kept || saved.outcome == GuardedSave::Busy) return false;
        if (saved.madeMeanwhile)
            ERRMESS(this, std::nullopt,
                    paths::shown(path.name()) +
                        " has been made by another program or computer since its name was chosen.\n\nNothing has "
                        "been written over it: save again to write over it, or choose another name.");
        else
            ERRMESS(this, std::nullopt, "Report file creation failed!\n\n" + paths::shown(path) + "\nError: " + saved.why);
        return false;
    }
    known_ = saved.written;
    if (!rtf && owner_) shell::showSavedNotice(*owner_, "File saved successfully!", this);
    lChanged_ = false;
    return true;
}

bool PADWIN::RTFSAVE() {
    if (hasNoFile()) return RTFSAVEAS();
    // The text goes back where it came from (or was last saved), over the
    // version this editor read or wrote there; a file removed since is
    // made anew.
    const paths::Path file = onDisk(path_);
    std::error_code ec;
    const CopyTarget target{file, std::filesystem::exists(file.fs(), ec), known_};
    return writeTo(path_, target, upperTail(cfName_, 3) == "RTF");
}

bool PADWIN::RTFSAVEAS() {
    const std::vector<ui::FileFilter> filters = {{"*.TXT", "*.TXT"}, {"*.RTF", "*.RTF"}};
    const paths::Path& dataDir = paths::folders().GCDATADIR;
    const paths::Path initial = path_.empty() ? dataDir / cfName_ : path_;
    const std::optional<ui::UiService::SaveChoice> chosen = ui::current().saveFile(this, "Save As", initial, filters);
    KRVDEFAULTS();
    if (!chosen || trimBlanks(chosen->path.native()).empty()) return false;
    const int filter = chosen->filterIndex;
    paths::Path name = chosen->path;
    std::string ext = SFILEEXT(name.name());
    if (ext.empty()) {
        const std::string& pattern = filters[filter == 2 ? 1 : 0].pattern;
        ext = pattern.substr(pattern.size() - 4);
        name = name.withSuffix(ext);
    }
    // Two editors on one file would each write over the other's text.
    if (PADWIN* open = list_ ? list_->editorOn(name) : nullptr; open && open != this) {
        infoBox(static_cast<QWidget*>(this), "Warning...", "This file is currently open...");
        return false;
    }
    // The version standing there as the user is asked is the one agreed to
    // be written over: one saved there after the answer is asked about.
    const CopyTarget over = lookAtCopyTarget(onDisk(name));
    if (over.taken &&
        !askBeforeLoss(this, "Warning...", paths::shown(name.name()) + " file exist!\n\nDo you want it to be overwritten?"))
        return false;
    if (!writeTo(name, over, upperTail(ext, 4) == ".RTF")) return false;
    path_ = name;
    cfName_ = name.name();
    setWindowTitle(gui::pathToQ(paths::Path(cfName_)));
    return true;
}

void PADWIN::FILEPRINT() {
    QPrinter printer;
    if (printerPreparer()) printerPreparer()(printer);
    // Without a printer (and no file to print into) Qt prints into nothing;
    // the user must hear of it.
    if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        UYARI(static_cast<QWidget*>(this), std::nullopt,
              "No printer is installed on this computer: the text was not printed.");
        return;
    }
    printReportDocument(*edit_->document(), printer);
}

void PADWIN::RTFALIGN(int n) { edit_->setParagraphAlignment(n); }

void PADWIN::SETMARGINS() {
    MARGINDIALOG dlg(this);
    const int result = marginRunner() ? marginRunner()(dlg) : dlg.exec();
    if (result == 0) return;
    nLeftMargin_ = dlg.leftInches() * 1440;
    nRightMargin_ = dlg.rightInches() * 1440;
    const shell::Indents ind = shell::marginIndents(dlg.leftInches(), dlg.rightInches());
    edit_->setParagraphIndents(ind.leftTwips, ind.rightTwips, 0);
}

void PADWIN::SELECTALL() { edit_->selectAll(); }

void PADWIN::WIN_HESMAK() {
    startCalculator(static_cast<QWidget*>(this));
}

void PADWIN::CLOSEALL() {
    // Every child is asked; editors that stay open after Cancel stay listed.
    if (QMdiArea* area = mdiArea()) area->closeAllSubWindows();
}

bool PADWIN::SONKONT() {
    // Enter saves the typed text; Escape and the close box cancel the close;
    // Yes closes only when the text was written.
    ClosingWindow window;
    window.owner = this;
    window.question = " The text in the " + gui::fromQ(windowTitle()) + " file has changed.\n\nDo you want to save?";
    window.cancel = CancelButton::Shown;
    window.changed = lChanged_;
    window.save = [this] { return RTFSAVE(); };
    return answerSaveQuestion(window);
}

void PADWIN::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    if (!SONKONT()) {
        e->ignore();
        return;
    }
    closed_ = true;
    e->accept();
    hide();
    if (list_) list_->RE_REMOVECHILD(this);
    if (QMdiArea* area = mdiArea()) area->removeSubWindow(this);
    deleteLater();
}

void PADWIN::focusInEvent(QFocusEvent* e) {
    gui::MdiChild::focusInEvent(e);
    edit_->setFocus();
}

}  // namespace tarvo
