#include "dialogs/group_dialog.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/check_picker.h"
#include "dialogs/enter_moves_on.h"
#include "dialogs/image_classes.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"

namespace tarvo {
namespace {

std::string threeDigits(std::size_t n) {
    std::string s = std::to_string(n);
    return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

void warn(QWidget* owner, const std::string& text) { UYARI(owner, std::nullopt, text); }

// The problem file keeps a group's name in 20 characters (GADI).
constexpr int kGroupNameWidth = 20;

}  // namespace

GRUP_BELIR_DLG::GRUP_BELIR_DLG(QWidget* owner, std::optional<GroupToEdit> group) : QDialog(owner) {
    setObjectName("GRUP_BELIR_DLG");
    setWindowTitle("Group Feed Ingredients Selection");
    setWindowIcon(HAVUCH());
    gui::applyDialogBackground(this);

    BROWSER = new GRPBELIRLE_BBROWSER(this);
    BROWSER->setObjectName("BROWSER");
    FT_ACIKLAMA = gui::label(this, "FT_ACIKLAMA", "Selection with single click and space bar", Qt::AlignCenter);
    FT_GADI = gui::label(this, "FT_GADI", "Group name:");
    QFont f("Microsoft Sans Serif");
    f.setPointSize(9);
    FT_GADI->setFont(f);
    SLE_GADI = new QLineEdit(this);
    SLE_GADI->setObjectName("SLE_GADI");
    gui::stopTypingAtWidth(SLE_GADI, kGroupNameWidth);
    OPBKAYDET = gui::imageButton(this, "PBKAYDET", KRVOK2(), "Save");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    OPBKAYDET->setAutoDefault(false);
    OPBIPTAL->setAutoDefault(false);
    connect(OPBKAYDET, &QPushButton::clicked, this, &GRUP_BELIR_DLG::PBKAYDET);
    connect(OPBIPTAL, &QPushButton::clicked, this, &GRUP_BELIR_DLG::PBIPTAL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(BROWSER, 0, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OPBKAYDET);
    buttons->addWidget(OPBIPTAL);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(FT_ACIKLAMA, 1, 0, 1, 2);
    grid->addWidget(FT_GADI, 2, 0);
    grid->addWidget(SLE_GADI, 2, 1);
    grid->setColumnStretch(1, 1);
    resize(430, 440);

    // Formulators type the name and press Enter to go on.
    EnterMovesOn::install(this, {SLE_GADI});
    SLE_GADI->installEventFilter(this);

    const auto& names = model().GAYMNAMES.get();
    std::vector<gui::Row> rows;
    for (std::size_t i = 0; i < names.size(); ++i) rows.push_back({"F", threeDigits(i + 1), names[i]});
    list_ = new gui::ArrayServer({{"CHK", 'L', 1, 0}, {"NUM", 'C', 3, 0}, {"AYMNAME", 'C', 30, 0}},
                                 std::move(rows), this);
    list_->goTop();
    BROWSER->use(list_);
    const char* captions[] = {"Sel", "No", "Feed Ingredient Name"};
    const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter};
    for (int pos = 1; pos <= 3; ++pos) {
        BROWSER->column(pos)->caption = captions[pos - 1];
        BROWSER->column(pos)->alignment = aligns[pos - 1];
    }
    BROWSER->column(3)->width = 250;
    picker::setUpCheckGrid(BROWSER, 2, picker::oddRecord);
    BROWSER->bindKey(Qt::Key_Space, Qt::NoModifier, [this] { CHKSELECT(); });

    if (!group) {
        newGroup_ = true;
    } else {
        SLE_GADI->setText(gui::toQ(group->name));
        SLE_GADI->setEnabled(false);
        GSELECTED(group->row);
    }
    BROWSER->recalculate();
    BROWSER->setCurrentColumn(3);
    BROWSER->refresh();
    BROWSER->setFocus();
}

void GRUP_BELIR_DLG::GSELECTED(int row) {
    const auto& mat = model().GAYMGMAT;
    if (row < 1 || static_cast<std::size_t>(row) > mat.size()) return;
    const TextRow cells = mat[static_cast<std::size_t>(row - 1)];
    list_->suspendNotification();
    for (std::size_t i = 0; i < cells.size() && static_cast<int>(i) < list_->recCount(); ++i)
        if (!isBlankText(cells[i]) && numberTextValue(trimBlanks(cells[i])) == 1.0)
            list_->put(static_cast<int>(i + 1), "CHK", "T");
    list_->goTop();
    list_->resetNotification();
    checkChanged_ = false;
}

int GRUP_BELIR_DLG::GETTOTSELNO() const { return static_cast<int>(picker::checkedRecords(list_, "CHK").size()); }

void GRUP_BELIR_DLG::CHKSELECT() {
    if (list_->recCount() == 0) return;
    picker::toggleCurrent(BROWSER, "CHK");
    checkChanged_ = true;
}

std::string GRUP_BELIR_DLG::typedName() const { return trimBlanks(gui::fromQ(gui::lineOf(SLE_GADI->text()))); }

bool GRUP_BELIR_DLG::refuseUsedName() {
    const std::string name = typedName();
    const auto& groups = model().GAYMGNAMES.get();
    if (!newGroup_ || name.empty() || std::find(groups.begin(), groups.end(), name) == groups.end()) return false;
    ui::current().message({"Warning...", "Group name available. Enter another one...", ui::Icon::Information,
                           ui::Buttons::Ok, static_cast<QWidget*>(this)});
    // The typed name stays, selected: the next key replaces it, and a
    // slip of one letter can be mended.
    SLE_GADI->setFocus();
    SLE_GADI->selectAll();
    // Leaving the field deselects it after this check; select again then.
    QTimer::singleShot(0, SLE_GADI, [field = SLE_GADI] {
        field->setFocus();
        field->selectAll();
    });
    return true;
}

bool GRUP_BELIR_DLG::refuseUnkeptName() {
    if (!newGroup_) return false;
    const std::optional<std::string> refusal =
        paths::tableNameRefusal(gui::lineOf(SLE_GADI->text()).toStdString(), "group name", kGroupNameWidth);
    if (!refusal) return false;
    ERRMESS(static_cast<QWidget*>(this), "Error...", *refusal);
    SLE_GADI->setFocus();
    return true;
}

bool GRUP_BELIR_DLG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SLE_GADI && event->type() == QEvent::FocusOut && !ended_ && !closing_) refuseUsedName();
    return QDialog::eventFilter(watched, event);
}

void GRUP_BELIR_DLG::DOKAYDET() {
    ANSELECTED = picker::checkedRecords(list_, "CHK");
    std::sort(ANSELECTED.begin(), ANSELECTED.end());
    if (newGroup_) CGRPNAME = typedName();
    RESULT = 1;
}

void GRUP_BELIR_DLG::DOIPTAL() {
    RESULT = 0;
    ANSELECTED.clear();
}

void GRUP_BELIR_DLG::PBKAYDET() {
    if (GETTOTSELNO() < 2) {
        warn(this, "At least two feed items form a group!");
        BROWSER->setFocus();
        return;
    }
    if (typedName().empty()) {
        warn(this, "Group name not entered!");
        SLE_GADI->setFocus();
        return;
    }
    if (refuseUnkeptName() || refuseUsedName()) return;
    if (checkChanged_) DOKAYDET();
    else DOIPTAL();
    end();
}

bool GRUP_BELIR_DLG::SONKONT() {
    // The name is judged only where there is a group to save.
    const bool changed = checkChanged_ && GETTOTSELNO() >= 2;
    // A name refused on the way out is said once, now, while the dialog is
    // up: not again when a box of this close takes the focus from the
    // field, nor after a Yes.
    const QScopedValueRollback<bool> judged(closing_, true);
    const bool settled = !changed || (!refuseUnkeptName() && !refuseUsedName());
    // Yes saves as Save does, and stays where Save stays: a group not saved
    // keeps the dialog open with its ticks and the name typed.
    const bool closes = answerSaveQuestion({.owner = static_cast<QWidget*>(this),
                                            .question = "A new election has been held, will it be saved?",
                                            .changed = changed,
                                            .settled = settled,
                                            .refusedWhy = "the group name typed was refused.",
                                            .save =
                                                [this] {
                                                    if (typedName().empty()) {
                                                        warn(this, "Group name not entered!");
                                                        SLE_GADI->setFocus();
                                                        return false;
                                                    }
                                                    DOKAYDET();
                                                    return true;
                                                },
                                            .discard = [this] { DOIPTAL(); }});
    if (!closes && !settled) SLE_GADI->setFocus();
    return closes;
}

void GRUP_BELIR_DLG::PBIPTAL() {
    if (ended_) return;
    if (!SONKONT()) return;
    end();
}

void GRUP_BELIR_DLG::reject() { PBIPTAL(); }

void GRUP_BELIR_DLG::end() {
    ended_ = true;
    done(RESULT);
}

}  // namespace tarvo
