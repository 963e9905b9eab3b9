#include "dialogs/qt_ui_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QWindow>

#include "dialogs/cb_hsec.h"
#include "dialogs/grup_atama_dlg.h"
#include "dialogs/progress_box.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"

namespace tarvo::gui {
namespace {

QWidget* widgetOf(ui::Owner owner) { return static_cast<QWidget*>(owner); }

QMessageBox::Icon iconOf(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::Error: return QMessageBox::Critical;
        case ui::Icon::Warning: return QMessageBox::Warning;
        case ui::Icon::Information: return QMessageBox::Information;
        case ui::Icon::Question: return QMessageBox::Question;
        case ui::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Buttons in the order Windows shows them; the first is the default.
std::vector<QMessageBox::StandardButton> buttonsOf(ui::Buttons b) {
    switch (b) {
        case ui::Buttons::Ok: return {QMessageBox::Ok};
        case ui::Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
        case ui::Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
        case ui::Buttons::YesNoCancel:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case ui::Buttons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

// What Escape and the title bar's close box answer unless the message names
// its own: Ok for a notice, Cancel where the box has one, and No for a
// question with Yes and No only. Yes is never the answer to "go away":
// where Yes would delete or overwrite the user's work, No is also the
// default (askBeforeLoss); where No would drop it (a save question) the
// message names Cancel (askToSave).
QMessageBox::StandardButton escapeOf(ui::Buttons b) {
    switch (b) {
        case ui::Buttons::Ok: return QMessageBox::Ok;
        case ui::Buttons::YesNo: return QMessageBox::No;
        default: return QMessageBox::Cancel;
    }
}

QMessageBox::StandardButton buttonOf(ui::Answer a) {
    switch (a) {
        case ui::Answer::Ok: return QMessageBox::Ok;
        case ui::Answer::Yes: return QMessageBox::Yes;
        case ui::Answer::No: return QMessageBox::No;
        case ui::Answer::Retry: return QMessageBox::Retry;
        case ui::Answer::Cancel: break;
    }
    return QMessageBox::Cancel;
}

ui::Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Ok: return ui::Answer::Ok;
        case QMessageBox::Yes: return ui::Answer::Yes;
        case QMessageBox::No: return ui::Answer::No;
        case QMessageBox::Retry: return ui::Answer::Retry;
        default: return ui::Answer::Cancel;
    }
}

class QtProgress final : public ui::Progress {
public:
    QtProgress(QWidget* owner, const std::string& caption, const std::string& text = {})
        : box_(new ACTALERT(owner)) {
        if (!caption.empty()) box_->setWindowTitle(toQ(caption));
        if (!text.empty()) box_->showText(toQ(text));
        box_->show();
        box_->raise();
        paintBeforeReturning(box_);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ~QtProgress() override {
        if (box_) {
            box_->hide();
            delete box_.data();
        }
    }
    bool tick(long) override {
        if (!box_) return true;
        box_->ITERATION();
        return box_ && box_->LDURDUR;
    }

private:
    QPointer<ACTALERT> box_;
};

}  // namespace

QString filterString(const std::vector<ui::FileFilter>& filters) {
    QStringList parts;
    for (const auto& f : filters) {
        QStringList patterns;
        for (const QString& p : toQ(f.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            for (const QString& v : {t, t.toUpper(), t.toLower()})
                if (!patterns.contains(v)) patterns << v;
        }
        QString desc = toQ(f.description);
        const int paren = desc.indexOf(QLatin1Char('('));
        if (paren > 0) desc = desc.left(paren).trimmed();
        parts << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(";;"));
}

struct QtUiService::Impl {
    QPointer<ALERT> wait;
};

QtUiService::QtUiService() : d_(std::make_unique<Impl>()) {}

QtUiService::~QtUiService() { hideWait(); }

ui::Answer QtUiService::message(const ui::Message& m) {
    QMessageBox box(widgetOf(m.owner));
    box.setObjectName("tarvoMessageBox");
    box.setWindowTitle(toQ(m.caption));
    box.setText(displayText(m.text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(iconOf(m.icon));
    if (!m.details.empty()) box.setDetailedText(displayText(m.details));
    const auto buttons = buttonsOf(m.buttons);
    for (auto b : buttons) box.addButton(b);
    QMessageBox::StandardButton preferred = buttons.front();
    for (auto b : buttons)
        if (m.defaultAnswer && answerOf(b) == *m.defaultAnswer) preferred = b;
    box.setDefaultButton(preferred);
    QAbstractButton* escape = box.button(escapeOf(m.buttons));
    if (m.escapeAnswer == ui::Answer::Cancel && !box.button(QMessageBox::Cancel)) {
        // A save question shows Yes and No only, yet its way out is neither:
        // left to itself the box would take No (the button of NoRole) for
        // Escape and the close box. A Cancel kept out of sight takes them.
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        cancel->hide();
        escape = cancel;
    } else if (m.escapeAnswer) {
        if (QAbstractButton* b = box.button(buttonOf(*m.escapeAnswer))) escape = b;
    }
    box.setEscapeButton(escape);
    return answerOf(box.exec());
}

void QtUiService::tones(const std::vector<std::pair<int, int>>& seq) {
    if (!seq.empty()) QApplication::beep();
}

ui::Choice QtUiService::matchDialog(ui::Owner owner, const std::string& caption,
                                    const std::string& name,
                                    const std::vector<std::string>& candidates) {
    CB_HSEC dlg(widgetOf(owner), name, candidates);
    if (!caption.empty()) dlg.setWindowTitle(toQ(caption));
    const int end = dlg.exec();
    return {end, static_cast<int>(dlg.NSELECTED)};
}

ui::Choice QtUiService::groupAssignment(ui::Owner owner, const std::string& ingredient,
                                        const std::vector<std::string>& groups) {
    GRUP_ATAMA_DLG dlg(widgetOf(owner), ingredient, groups);
    const int end = dlg.exec();
    return {end, static_cast<int>(dlg.NSELECTED)};
}

std::optional<paths::Path> QtUiService::openFileName(ui::Owner owner, const std::string& caption,
                                                     const paths::Path& folder,
                                                     const std::vector<ui::FileFilter>& filters) {
    const QString path = QFileDialog::getOpenFileName(widgetOf(owner), toQ(caption), pathToQ(folder),
                                                      filterString(filters));
    if (path.isEmpty()) return std::nullopt;
    return pathFromQ(path);
}

std::optional<paths::Path> QtUiService::saveFileName(ui::Owner owner, const std::string& caption,
                                                     const paths::Path& initialPath,
                                                     const std::vector<ui::FileFilter>& filters) {
    const QString path = QFileDialog::getSaveFileName(widgetOf(owner), toQ(caption),
                                                      pathToQ(initialPath), filterString(filters));
    if (path.isEmpty()) return std::nullopt;
    return pathFromQ(path);
}

std::optional<ui::UiService::SaveChoice> QtUiService::saveFile(ui::Owner owner, const std::string& caption,
                                                              const paths::Path& initialPath,
                                                              const std::vector<ui::FileFilter>& filters) {
    const QString all = filterString(filters);
    QString chosen;
    // The callers of this save dialog ask about an existing file themselves,
    // with the extension their filter adds: the dialog's own question would
    // be a second one.
    const QString path = QFileDialog::getSaveFileName(widgetOf(owner), toQ(caption), pathToQ(initialPath), all,
                                                      &chosen, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    // The dialog names the chosen filter by its text; callers know its place.
    const qsizetype at = all.split(QStringLiteral(";;")).indexOf(chosen);
    return SaveChoice{pathFromQ(path), at < 0 ? 1 : static_cast<int>(at) + 1};
}

std::optional<paths::Path> QtUiService::folderName(ui::Owner owner, const std::string& caption,
                                                   const paths::Path& folder) {
    const QString path =
        QFileDialog::getExistingDirectory(widgetOf(owner), toQ(caption), pathToQ(folder));
    if (path.isEmpty()) return std::nullopt;
    return pathFromQ(path);
}

std::unique_ptr<ui::Progress> QtUiService::progress(ui::Owner owner, const std::string& caption) {
    return std::make_unique<QtProgress>(widgetOf(owner), caption);
}

std::unique_ptr<ui::Progress> QtUiService::waitWithStop(ui::Owner owner, const std::string& caption,
                                                        const std::string& text) {
    return std::make_unique<QtProgress>(widgetOf(owner), caption, text);
}

void QtUiService::showWait(const std::string& text) {
    if (!d_->wait) {
        QWidget* owner = QApplication::activeWindow();
        d_->wait = new ALERT(owner);
    }
    if (!text.empty()) d_->wait->AMESS(text);
    if (!d_->wait->isVisible()) d_->wait->showCentred();
    // The caller's work (or a note's half second) starts right after and
    // lets no event run: the box must be drawn before we return.
    paintBeforeReturning(d_->wait);
}

void paintBeforeReturning(QWidget* w) {
    // One pass of events is not enough: the display server exposes a new
    // window a moment later, and a window painted before that shows black
    // until the next pass. Bounded, so that a display that never exposes it
    // cannot hold the program.
    constexpr int kExposeWaitMs = 1000;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow* window = w->windowHandle();
        if ((window && window->isExposed()) || waited.elapsed() >= kExposeWaitMs) break;
        QThread::msleep(5);
    }
    // Painted and put on the screen now, not at the next pass of events.
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUiService::hideWait() {
    if (d_->wait) {
        d_->wait->hide();
        delete d_->wait.data();
    }
}

ALERT* QtUiService::waitBox() const { return d_->wait.data(); }

}  // namespace tarvo::gui
