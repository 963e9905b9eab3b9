#pragma once
// The program's small control subclasses.
//
// QOSLE and QOLISTBOX: Escape runs the `PBIPTAL` slot (or Q_INVOKABLE) of the
// nearest ancestor that has one - the window's cancel action - exactly as a
// click on its Cancel button. Without such an ancestor Escape is handled as
// usual.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace tarvo {

class QOSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit QOSLE(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class QOLISTBOX : public QListWidget {
    Q_OBJECT
public:
    explicit QOLISTBOX(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Escape closes an open drop-down list and is then handled as usual.
class QOCOMBOBOX : public QComboBox {
    Q_OBJECT
public:
    explicit QOCOMBOBOX(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A fixed toolbar: it cannot be moved or floated. The argument is ignored.
class QOTOOLBAR : public QToolBar {
    Q_OBJECT
public:
    explicit QOTOOLBAR(QWidget* ignored = nullptr);
};

// A list view whose items carry check boxes; a click on the check box
// toggles it, a click on the text does not.
class _LSTVIEW : public QTreeWidget {
    Q_OBJECT
public:
    explicit _LSTVIEW(QWidget* owner = nullptr);
    // Adds a checkable item with the given column texts.
    QTreeWidgetItem* addCheckItem(const QStringList& texts, bool checked = false);
};

// Fits one column to the wider of its contents and its header.
void AUTOSIZE(QTreeWidget* view, int column);
// Fits every column of the view.
void AUTOSIZE(QTreeWidget* view);

// Runs the `PBIPTAL` method of the nearest ancestor of `w` that has one;
// false when none has.
bool callOwnerCancel(QWidget* w);

}  // namespace tarvo
