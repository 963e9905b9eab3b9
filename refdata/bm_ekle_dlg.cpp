#include "refdata/bm_ekle_dlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/enter_moves_on.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"
#include "refdata/refdata_look.h"

namespace tarvo {
namespace {

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

// The widths of the nutrient tables' fields: BMNAME keeps the name, and the
// short name becomes the name of a matrix field.
constexpr int kNameWidth = 30;
constexpr int kShortNameWidth = 10;

// The field's name in the refusal of a text the tables cannot keep.
const char* fieldName(const QLineEdit* e, const QLineEdit* name, const QLineEdit* shortName) {
    return e == name ? "nutrient name" : e == shortName ? "short name" : "unit";
}

}  // namespace

BM_EKLE_DLG::BM_EKLE_DLG(QWidget* owner, const std::vector<std::string>& texts, int unitWidth)
    : QDialog(owner), unitWidth_(unitWidth) {
    refdata::dressDialog(*this, "BM_EKLE_DLG", "Edit Nutrient Defination", "KRVMAIN");
    setFixedSize(gui::dluSize(256, 110));

    const char* labels[] = {"Nutrient name:", "Short name:", "Unit:", "Number of decimal digit:"};
    const int labelY[] = {11, 33, 55, 77};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(labels[i], this);
        l->setWordWrap(true);
        l->setGeometry(gui::dluRect(12, labelY[i], 56, i == 3 ? 22 : 11));
    }
    auto edit = [this](const char* name, QRect r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(r);
        return e;
    };
    name_ = edit("SLE_BMADI", gui::dluRect(72, 11, 120, 11));
    shortName_ = edit("SLE_KISALTMA", gui::dluRect(72, 33, 80, 11));
    unit_ = edit("SLE_BRIM", gui::dluRect(72, 55, 52, 11));
    decimals_ = edit("SLE_DESIM", gui::dluRect(72, 77, 53, 11));
    for (QLineEdit* e : {name_, shortName_, unit_}) gui::stopTypingAtWidth(e, widthOf(e));

    const std::string name = texts.size() > 0 ? trimmed(texts[0]) : "";
    const std::string shortName = texts.size() > 1 ? trimmed(texts[1]) : "";
    if (!name.empty()) name_->setText(gui::toQ(name));
    if (!shortName.empty()) {
        shortName_->setText(gui::toQ(shortName));
        shortName_->setEnabled(false);
    }
    if (texts.size() > 2 && !trimmed(texts[2]).empty()) unit_->setText(gui::toQ(trimmed(texts[2])));
    if (texts.size() > 3 && !trimmed(texts[3]).empty()) decimals_->setText(gui::toQ(texts[3]));

    // A change counts only when the user typed it, after the fields were filled.
    for (QLineEdit* e : {name_, unit_, decimals_})
        connect(e, &QLineEdit::textEdited, this, [this] { LBDEG = true; });
    connect(shortName_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty()) LADEG = true;
    });
    // Decimals are a whole number of at most three digits (DECIM is N(3,0)):
    // "2.5" would have become 25; "2.0" is 2.
    decimalsNumber_.emplace(decimals_, text::NumberSign::Unsigned, 3, 0);
    for (QLineEdit* e : {name_, shortName_, unit_, decimals_})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { normalise(e, NumberField::Tell::Later); });

    auto button = [this](const char* name, const char* image, QRect r) {
        QPushButton* b = refdata::imageButton(this, name, image, nullptr);
        b->setGeometry(r);
        return b;
    };
    connect(button("PB_OK", "KRVOK2", gui::dluRect(224, 55, 28, 22)), &QPushButton::clicked, this,
            &BM_EKLE_DLG::PB_OK);
    connect(button("PB_IPTAL", "KRVIPTAL2", gui::dluRect(224, 81, 28, 22)), &QPushButton::clicked, this,
            &BM_EKLE_DLG::PB_IPTAL);
    // ClipperKeys: Enter moves to the next control.
    EnterMovesOn::install(this, {name_, shortName_, unit_, decimals_});
    (shortName_->isEnabled() ? shortName_ : name_)->setFocus();
}

QLineEdit* BM_EKLE_DLG::field(const char* name) const { return findChild<QLineEdit*>(name); }

int BM_EKLE_DLG::widthOf(const QLineEdit* e) const {
    return e == name_ ? kNameWidth : e == shortName_ ? kShortNameWidth : e == unit_ ? unitWidth_ : 0;
}

bool BM_EKLE_DLG::normalise(QLineEdit* e, NumberField::Tell tell) {
    if (e == decimals_) {
        const std::optional<std::string> number = decimalsNumber_->read(tell);
        if (!number) return false;
        const std::string fixed = number->empty() ? "" : SDAYA(*number, 0);
        if (gui::toQ(fixed) != e->text()) e->setText(gui::toQ(fixed));
        decimalsNumber_->keep(e->text());
        return true;
    }
    // A text the tables cannot keep, or longer than its field, stays as
    // typed, for Ok to refuse: a cut one would be another name.
    if (e != shortName_ || paths::tableNameRefusal(e->text().toStdString(), "text", widthOf(e))) return true;
    const std::string text = gui::fromQ(e->text());
    if (const std::string fixed = nutrientShortName(text); fixed != text) e->setText(gui::toQ(fixed));
    return true;
}

void BM_EKLE_DLG::PB_OK() {
    // One cell pasted from a spreadsheet brings its line end: not part of
    // the name.
    for (QLineEdit* e : {name_, shortName_, unit_}) gui::dropCellEnd(e);
    for (QLineEdit* e : {name_, shortName_, unit_})
        if (const auto refusal =
                paths::tableNameRefusal(e->text().toStdString(), fieldName(e, name_, shortName_), widthOf(e))) {
            ERRMESS(this, "Error...", *refusal);
            e->setFocus();
            return;
        }
    if (decimalsNumber_->pending()) return;
    for (QLineEdit* e : {name_, shortName_, unit_, decimals_})
        if (!normalise(e, NumberField::Tell::Now)) return;
    for (QLineEdit* e : {name_, shortName_, unit_, decimals_})
        if (trimmed(gui::fromQ(e->text())).empty()) {
            e->setFocus();
            return;
        }
    if (LBDEG) {
        SBMADI = trimmed(gui::fromQ(name_->text()));
        SBRIM = trimmed(gui::fromQ(unit_->text()));
        SDESIM = gui::fromQ(decimals_->text());
    }
    if (LADEG) SKISALTMA = trimmed(gui::fromQ(shortName_->text()));
    if (!LADEG && !LBDEG) {
        PB_IPTAL();
        return;
    }
    done(1);
}

void BM_EKLE_DLG::PB_IPTAL() {
    SBMADI.clear();
    SKISALTMA.clear();
    SBRIM.clear();
    SDESIM.clear();
    LADEG = LBDEG = false;
    done(0);
}

}  // namespace tarvo
