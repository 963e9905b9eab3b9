#include "shell/nav_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/image_classes.h"
#include "platform/gui/images.h"
#include "shell/shell_child.h"

namespace tarvo {

namespace {

// Images of the bar, in the order items refer to them (from 1).
const char* const kBarImages[] = {
    "ICON_DEPENSE", "ICON_COMPTES", "HALICO",    "ICON_AA",  "ICON_RECETTE",
    "ICON_RECETTE2", "YMBM2",       "BMBMO2",    "YMYMG2",   "YMYMK2",
    "RUNMODE",      "RUNMODE2",     "RUNMODE3",  "RUNMODE4", "HAVUCH",
    "IKIIKI",       "KRVYILDIRIM",  "KRVYILDIRIM4", "COKLUCP", "BESLIP",
};

struct BarItem {
    const char* name;
    const char* caption;
    int image;
};
struct BarGroup {
    const char* name;
    const char* caption;
    int value;
    int image;
    std::vector<BarItem> items;
};

const std::vector<BarGroup>& barGroups() {
    static const std::vector<BarGroup> groups = {
        {"AKTIF_PROBLEM_GIRISLERI", "Active Problem Inputs", 100, 15,
         {{"YM_GIRIS", "Feed Ingredients", 1},
          {"BM_GIRIS", "Nutrient Requirements", 2},
          {"AMAT_GIRIS", "Active Matrix Writing", 3},
          {"BMO_GIRIS", "Nutrient Ratios", 4},
          {"YMGRUBU", "Feed Ingredient Groups", 5},
          {"YMK_GIRIS", "Feed Ingredient Combinations", 6}}},
        {"IKILI_PENCERELER", "Dual Entry Windows", 101, 16,
         {{"YM_BM_BIR_GIRIS", "Feed Ingredients + Nutrients", 7},
          {"BM_BMO_GIR", "Nutrient Req.+ Nutrient Ratios", 8},
          {"YM_YMG_GIR", "Feed Ingredients + FI Groups", 9},
          {"YM_YMK_GIR", "Feed Ingredients + FI Combinations", 10}}},
        {"COKLU_PENCERELER", "Multiple Entry Window", 102, 19,
         {{"KMPKTPENCERE", "Data Entry in Five Sub Windows", 20}}},
        {"COZUM_ISLEMI", "Solution Report", 103, 17, {{"VQ_COZUM", "Feed Formula", 11}}},
        {"VERI_RAPORU", "Data Reports", 104, 18,
         {{"AMATREPORT", "Aktive Matrix", 12}, {"HMFIATLIST", "Raw Material Prices", 14}}},
    };
    return groups;
}

}  // namespace

VQOLBARDLG::VQOLBARDLG(QWidget* parent, CommandTarget* owner)
    : QWidget(parent), owner_(owner), bar_(new OUTLOOKBAR(this)) {
    setObjectName("VQOLBARDLG");
    bar_->setObjectName("OOBAR");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(202, 202, 255));
    setPalette(pal);
    setMinimumWidth(110);
    connect(bar_, &OUTLOOKBAR::itemClicked, this, &VQOLBARDLG::OLBITEMCLICKED);
    CREATEOUTLOOKBAR();
}

void VQOLBARDLG::CREATEOUTLOOKBAR() {
    std::vector<QPixmap> images;
    for (const char* name : kBarImages) images.push_back(gui::loadPixmap(name, 32, 32));
    bar_->IMAGELIST(std::move(images));

    for (const BarGroup& g : barGroups()) {
        auto header = std::make_unique<OUTLOOKBARHEADER>(g.name, g.caption, g.value, g.image);
        for (const BarItem& i : g.items) {
            auto item = std::make_unique<OUTLOOKBARITEM>(i.name, i.caption, i.image);
            if (QString(i.name) != "HMFIATLIST") item->DISABLE();
            header->ADDITEM(std::move(item));
        }
        bar_->ADDHEADER(std::move(header));
    }
    bar_->ACTIVEHEADER("AKTIF_PROBLEM_GIRISLERI");
    bar_->STYLE(OUTLOOKBAR::Style::Own);
    bar_->ITEMSPACING(10);
    bar_->HEADERHEIGHT(35);
    bar_->BACKGROUNDCOLOR(QColor(127, 127, 127));
    bar_->HILITEBACKGROUNDCOLOR(QColor(127, 127, 127));
}

void VQOLBARDLG::UPDATEBAR() {
    const QRect r = rect();
    bar_->setGeometry(2, 2, qMax(0, r.width() - 4), qMax(0, r.height() - 4));
    bar_->update();
}

void VQOLBARDLG::OLBITEMCLICKED(OUTLOOKBARITEM* item) {
    if (!item || !owner_) return;
    owner_->runCommand(item->NAMESYM());
}

void VQOLBARDLG::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    UPDATEBAR();
}

ACIKYADLG::ACIKYADLG(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("ACIKYADLG");
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    setPalette(pal);
    auto* text = new QLabel("Allready open!", this);
    text->setObjectName("FT_MESS");
    QFont f("Microsoft Sans Serif", 10);
    f.setBold(true);
    f.setUnderline(true);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    text->setPalette(pal);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 14, 20, 14);
    lay->addWidget(text);
    setFixedSize(sizeHint().expandedTo(QSize(220, 60)));
}

}  // namespace tarvo
