#include "shell/margin_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/dialog_look.h"
#include "platform/gui/images.h"
#include "shell/pad_geometry.h"

namespace tarvo {

MARGINDIALOG::MARGINDIALOG(QWidget* owner) : QDialog(owner) {
    setObjectName("MARGINDIALOG");
    setWindowTitle("Page Margins");
    setWindowIcon(gui::loadIcon("IDI_COCPADICON"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    gui::applyDialogBackground(this);

    left_ = new QLineEdit("0", this);
    left_->setObjectName("SLELM");
    left_->setToolTip("Enter left margin");
    right_ = new QLineEdit("7", this);
    right_->setObjectName("SLERM");
    right_->setToolTip("Enter right margin");
    for (QLineEdit* e : {left_, right_}) e->setFixedWidth(60);

    QPushButton* ok = gui::imageButton(this, "PBOK", gui::loadIcon("KRVOK2"), "Ok", 40, 36);
    QPushButton* cancel = gui::imageButton(this, "PBCANCEL", gui::loadIcon("KRVIPTAL2"), "Cancel", 40, 36);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &MARGINDIALOG::PBOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(gui::label(this, "LABEL100", "Left margin...:"), 0, 0);
    grid->addWidget(left_, 0, 1);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(gui::label(this, "LABEL101", "Right maginj..:"), 1, 0);
    grid->addWidget(right_, 1, 1);
    grid->addWidget(cancel, 1, 2);
    setTabOrder(left_, right_);
    setTabOrder(right_, ok);
    setTabOrder(ok, cancel);
    // A margin is whole inches: a decimal would be dropped, another margin
    // than the one typed; one beyond six digits is beyond any page.
    leftNumber_.emplace(left_, text::NumberSign::Unsigned, shell::kMarginWidth, 0);
    rightNumber_.emplace(right_, text::NumberSign::Unsigned, shell::kMarginWidth, 0);
}

void MARGINDIALOG::PBOK() {
    const std::optional<std::string> left = leftNumber_->read(NumberField::Tell::Now);
    if (!left) return;
    const std::optional<std::string> right = rightNumber_->read(NumberField::Tell::Now);
    if (!right) return;
    leftInches_ = *shell::marginInches(*left);
    rightInches_ = *shell::marginInches(*right);
    accept();
}

}  // namespace tarvo
