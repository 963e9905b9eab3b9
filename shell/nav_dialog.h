#pragma once
// The left pane of the formulation application (the navigation dialog with
// its bar) and the short "already open" notice.
#include <QDialog>
#include <QWidget>

#include "shell/outlook_bar.h"

namespace tarvo {

class CommandTarget;

class VQOLBARDLG : public QWidget {
    Q_OBJECT
public:
    // `owner` runs the commands named by the items.
    VQOLBARDLG(QWidget* parent, CommandTarget* owner);

    OUTLOOKBAR* ODCOOBAR() const { return bar_; }
    // Fills the bar: images, groups and items, settings. Run once.
    void CREATEOUTLOOKBAR();
    // Fits the bar into the dialog, 2 pixels inside on every side.
    void UPDATEBAR();
    // Runs the owner's command named by the item, when the owner has it.
    void OLBITEMCLICKED(OUTLOOKBARITEM* item);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    CommandTarget* owner_;
    OUTLOOKBAR* bar_;
};

class ACIKYADLG : public QDialog {
    Q_OBJECT
public:
    explicit ACIKYADLG(QWidget* owner);
    // The notice never runs a modal loop.
    int exec() override { return 0; }
};

}  // namespace tarvo
