#include "dialogs/cb_hsec.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "dialogs/image_classes.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"

namespace tarvo {

std::string upperTurkish(const std::string& s) {
    std::string out(s);
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        unsigned char u = b;
        if (b == 'i') u = 0xDD;                       // i -> İ
        else if (b >= 'a' && b <= 'z') u = b - 32;
        else if (b == 0xFD) u = 'I';                  // ı -> I
        else if (b == 0x9A || b == 0x9C || b == 0x9E) u = b - 16;  // š œ ž
        else if (b == 0xFF) u = 0x9F;                 // ÿ
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) u = b - 32;  // ç ğ ö ü ş ...
        ch = static_cast<char>(u);
    }
    return out;
}

int currentEntry(const QComboBox* box) {
    const int idx = box->currentIndex();
    if (idx < 0) return -1;
    if (box->isEditable() && box->itemText(idx) != box->currentText())
        return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return idx;
}

CB_HSEC::CB_HSEC(QWidget* owner, const std::string& name, const std::vector<std::string>& candidates)
    : QDialog(owner) {
    setObjectName("CB_HSEC");
    setWindowTitle("Matching Dialog");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    FT_BM_UN = gui::label(this, "FT_BM_UN", gui::displayText(name + " ->\rChoose Your Spouse:"),
                          Qt::AlignRight | Qt::AlignVCenter);
    FT_BM_UN->setWordWrap(true);

    CB_HSEC_ = new QComboBox(this);
    CB_HSEC_->setObjectName("CB_HSEC");
    CB_HSEC_->setEditable(true);
    CB_HSEC_->setInsertPolicy(QComboBox::NoInsert);
    CB_HSEC_->setMinimumWidth(190);

    FT_UYMSZ = gui::label(this, "FT_UYMSZ",
                          gui::displayText("\r\nMight be matrix incompatibility!\r\n"
                                           "Check <Data Source->Data File> for this file..."),
                          Qt::AlignCenter);
    FT_UYMSZ->setTextFormat(Qt::PlainText);
    QFont f("Microsoft Sans Serif");
    f.setPointSize(9);
    FT_UYMSZ->setFont(f);

    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPB_ATLA = gui::imageButton(this, "PB_ATLA", KRVATLA(), "Skip");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    OPBTAMAM->setDefault(true);
    connect(OPBTAMAM, &QPushButton::clicked, this, &CB_HSEC::PBTAMAM);
    connect(OPB_ATLA, &QPushButton::clicked, this, &CB_HSEC::PB_ATLA);
    connect(OPBIPTAL, &QPushButton::clicked, this, &CB_HSEC::PBIPTAL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FT_BM_UN, 0, 0);
    grid->addWidget(CB_HSEC_, 0, 1, Qt::AlignTop);
    grid->addWidget(FT_UYMSZ, 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OPBTAMAM);
    buttons->addWidget(OPB_ATLA);
    buttons->addWidget(OPBIPTAL);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 2, 1);

    // Candidates in ascending order of their Turkish upper-case texts;
    // equal texts keep their given order.
    std::vector<unsigned> order(candidates.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<std::string> keys;
    keys.reserve(candidates.size());
    for (const auto& c : candidates) keys.push_back(upperTurkish(c));
    std::stable_sort(order.begin(), order.end(),
                     [&](unsigned a, unsigned b) { return keys[a] < keys[b]; });
    for (unsigned i : order) {
        CB_HSEC_->addItem(gui::toQ(candidates[i]));
        positions_.push_back(i + 1);
    }
    CB_HSEC_->setCurrentIndex(-1);
    CB_HSEC_->setFocus();
}

bool CB_HSEC::IPTAL(bool remove) {
    if (remove && OPBIPTAL) {
        delete OPBIPTAL;
        OPBIPTAL = nullptr;
    }
    return remove;
}

void CB_HSEC::PBTAMAM() {
    NSELECTED = 0;
    const int idx = currentEntry(CB_HSEC_);
    if (idx < 0) {
        CB_HSEC_->setFocus();
        return;
    }
    NSELECTED = positions_[static_cast<size_t>(idx)];
    done(1);
}

void CB_HSEC::PB_ATLA() {
    NSELECTED = 0;
    done(2);
}

void CB_HSEC::PBIPTAL() {
    NSELECTED = 0;
    done(0);
}

void CB_HSEC::reject() { PBIPTAL(); }

}  // namespace tarvo
