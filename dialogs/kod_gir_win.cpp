#include "dialogs/kod_gir_win.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/image_classes.h"
#include "foundation/feed_codes.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "foundation/text_helpers.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"

namespace tarvo {

namespace {

constexpr int kCodeWidth = 15;
// The catalogue's file-name width: a shorter cell would cut a long name
// and the stored name would never match its file again.
constexpr int kFileWidth = 256;
constexpr int kCodeColumn = 1;

}  // namespace

KOD_GIR_WIN::KOD_GIR_WIN(QWidget* owner, bool entryMode) : QDialog(owner), entry_(entryMode) {
    setObjectName("KOD_GIR_WIN");
    setWindowTitle(entryMode ? "Code Entry to Externally Imported Formulas"
                             : "Registered Formula Codes and File Names");
    setWindowIcon(KRVLU27());
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(202, 202, 255));
    setPalette(look);
    resize(520, 400);

    BROWSER = new KGIR_BBROWSER(this);
    BROWSER->setObjectName("BROWSER");
    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    connect(OPBTAMAM, &QPushButton::clicked, this, &KOD_GIR_WIN::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &KOD_GIR_WIN::PBIPTAL);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OPBTAMAM);
    buttons->addWidget(OPBIPTAL);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BROWSER, 1);
    layout->addLayout(buttons);

    std::vector<std::string> unkept;
    const std::optional<std::vector<CodeRow>> found = codeWindowRows(entryMode, &unkept);
    if (!found) {
        closedAtOnce_ = true;
        RESULT = 0;
        return;
    }
    // A file left out of the list is named, so that its missing row says
    // something the user can act on.
    if (!unkept.empty()) infoBox(owner, "Warning...", unkeptProblemNamesText(unkept));
    std::vector<gui::Row> rows;
    for (const CodeRow& r : *found) rows.push_back({r.code, r.file});
    auto* server = new gui::ArrayServer({{"KOD_NAME", 'C', kCodeWidth, 0}, {"DFILE_NAME", 'C', kFileWidth, 0}},
                                        std::move(rows), this);
    BROWSER->use(server);
    BROWSER->setFrozenColumns(1);
    BROWSER->setEditable(entryMode);
    BROWSER->setGridLineColour(QColor(190, 190, 190));
    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    BROWSER->setCaptionStyle({bold, gui::predefinedColour(0), gui::predefinedColour(3), Qt::AlignCenter});
    gui::GridColumn* code = BROWSER->getOpenColumn("KOD_NAME");
    code->caption = "Formula Code";
    code->editable = entryMode;
    code->width = 130;
    gui::GridColumn* file = BROWSER->getOpenColumn("DFILE_NAME");
    file->caption = "Data Files";
    file->editable = false;
    file->selectable = false;
    file->width = 330;
    BROWSER->validateEdit = [this](int recNo, int pos, std::string& text) {
        return pos != kCodeColumn || validateCode(recNo, text);
    };
    BROWSER->afterEdit = [server](int, int) { server->commit(); };
    BROWSER->recalculate();
    BROWSER->setCurrentColumn(kCodeColumn);
    BROWSER->refresh();
    BROWSER->setFocus();
    // Filling the grid is no edit.
    changed_ = false;
}

bool KOD_GIR_WIN::GIRDEG(bool value) {
    if (entry_) changed_ = changed_ || value;
    return value;
}

std::vector<CodeRow> KOD_GIR_WIN::rows() const {
    std::vector<CodeRow> out;
    const gui::ArrayServer* server = BROWSER->server();
    if (!server) return out;
    for (int rec = 1; rec <= server->recCount(); ++rec)
        out.push_back({server->get(rec, "KOD_NAME"), trimBlanks(server->get(rec, "DFILE_NAME"))});
    return out;
}

bool KOD_GIR_WIN::validateCode(int recNo, std::string& text) {
    const std::string wanted = nameKey(text);
    if (wanted.empty()) return true;
    bool taken = feedCodeRegistered(wanted);
    const gui::ArrayServer* server = BROWSER->server();
    for (int rec = 1; !taken && server && rec <= server->recCount(); ++rec)
        taken = rec != recNo && nameKey(server->get(rec, "KOD_NAME")) == wanted;
    if (taken) {
        infoBox(this, "Warning...", "This mixed feed code is available!");
        text = std::string(kCodeWidth, ' ');
        return true;
    }
    changed_ = true;
    return true;
}

void KOD_GIR_WIN::PBTAMAM() { record(); }

bool KOD_GIR_WIN::record() {
    // A code refused as the click left its cell is said, and the list stays
    // on it: nothing is recorded without it.
    if (!BROWSER->finishEdit()) return false;
    const std::vector<CodeRow> typed = rows();
    if (typed.empty() || !changed_) {
        BOSDON();
        return true;
    }
    // A catalogue that cannot be opened has said so; the window stays with
    // the codes typed, to record them once it can.
    if (!storeFeedCodes(typed)) return false;
    RESULT = 1;
    leaving_ = true;
    done(1);
    return true;
}

void KOD_GIR_WIN::BOSDON() {
    RESULT = 0;
    leaving_ = true;
    done(0);
}

bool KOD_GIR_WIN::SONKONT() {
    RESULT = 0;
    // A code refused as the window is left is said before the question.
    const bool settled = BROWSER->finishEdit();
    // Yes records as Ok does, and stays where Ok stays: a code refused on
    // the way out, or a catalogue that cannot be opened, keeps the window
    // open with the codes typed, a Yes that saved nothing said.
    return answerSaveQuestion({.owner = this,
                               .question = "Code entered!\r\n\r\nWill you record?",
                               .changed = changed_,
                               .settled = settled,
                               .save = [this] { return record(); }});
}

void KOD_GIR_WIN::PBIPTAL() { reject(); }

void KOD_GIR_WIN::reject() {
    if (leaving_) {
        QDialog::reject();
        return;
    }
    leaving_ = true;
    if (!SONKONT()) {
        leaving_ = false;
        return;
    }
    if (RESULT != 1) done(0);
}

}  // namespace tarvo
