/*
 * Builds three small modal dialogs, each of which lays its widgets in a grid, connects its buttons
 * to slots and watches its edit fields through eventFilter so input is checked when a field loses
 * focus. YENIDOSYADLG fills its animal types from the table server and refuses a feed code or file
 * name already in the catalogue, while MBM_WIND and COLONMATHS read numbers through a NumberField
 * and rewrite them to four decimals with SDAYA. Each slot writes the dialog's public result fields
 * and calls done(1) only once its checks pass, and done(0) otherwise. While NumberField::pending()
 * reports true, the Ok and operator buttons do nothing.
 */
#include "dialogs/small_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <tuple>
#include <utility>

#include "dialogs/controls.h"
#include "dialogs/image_classes.h"
#include "foundation/feed_codes.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"

namespace tarvo {
namespace {

// Item 0 of the animal list; PBTAMAM compares the current text against it and forces IHAYTURU to
// 0.
const char* const kNoAnimalType = "< Select animal type >";
// The longest mixed feed code the New dialog takes.
constexpr int kFeedCodeWidth = 15;

QFont fontOf(const char* family, int points, bool bold = false) {
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// A name field as the user meant it: one pasted cell's line end dropped.
std::string trimmedText(const QLineEdit* edit) { return trimBlanks(gui::fromQ(gui::lineOf(edit->text()))); }

// Shows a single-button message owned by owner through the program's ui::current() messenger.
void information(QWidget* owner, const std::string& text) {
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

}  // namespace

// ---------------------------------------------------------------- YENIDOSYADLG

YENIDOSYADLG::YENIDOSYADLG(QWidget* owner) : QDialog(owner) {
    setObjectName("YENIDOSYADLG");
    setWindowTitle("New...");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);
    QPalette pal = palette();
    // Set after applyDialogBackground, so this Window colour is the one left in the palette.
    pal.setColor(QPalette::Window, QColor(174, 174, 255));
    setPalette(pal);

    QLabel* FT_HTURU = gui::label(this, "FT_HTURU", "Animal type:");
    QLabel* FT_KYKODU = gui::label(this, "FT_KYKODU", "Mixed feed code:");
    QLabel* FT_DADI = gui::label(this, "FT_DADI", "Data file name:");
    FT_DADI->setFont(fontOf("Microsoft Sans Serif", 9));
    CB_HTURU = new QComboBox(this);
    CB_HTURU->setObjectName("CB_HTURU");
    CB_HTURU->setToolTip("Select an animal type:");
    SLE_KYKODU = new QLineEdit(this);
    SLE_KYKODU->setObjectName("SLE_KYKODU");
    SLE_KYKODU->setToolTip("Enter deed code (max 15 characters)");
    gui::stopTypingAtWidth(SLE_KYKODU, kFeedCodeWidth);
    SLE_DADI = new QLineEdit(this);
    SLE_DADI->setObjectName("SLE_DADI");
    SLE_DADI->setToolTip("Enter data file name");
    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    connect(OPBTAMAM, &QPushButton::clicked, this, &YENIDOSYADLG::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &YENIDOSYADLG::PBIPTAL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FT_HTURU, 0, 0);
    grid->addWidget(CB_HTURU, 0, 1);
    // Ok and Cancel each span rows 0 and 1 at the top right, and the file name edit below spans
    // columns 1 to 3.
    grid->addWidget(OPBTAMAM, 0, 2, 2, 1, Qt::AlignTop);
    grid->addWidget(OPBIPTAL, 0, 3, 2, 1, Qt::AlignTop);
    grid->addWidget(FT_KYKODU, 1, 0);
    grid->addWidget(SLE_KYKODU, 1, 1);
    grid->addWidget(FT_DADI, 2, 0);
    grid->addWidget(SLE_DADI, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(520);

    // The animal types, behind a placeholder for none; without the table
    // the list stays empty (the opener has said why).
    if (HTKDATAFOPEN()) {
        // typeCodes_ runs parallel to the combo items: the placeholder at index 0 gets code 0,
        // then each table row's KOD follows in table order. LISTBOXSELECT depends on this
        // alignment.
        auto& slot = tableServers().GOHTKODSERVER;
        CB_HTURU->addItem(kNoAnimalType);
        typeCodes_.push_back(0);
        for (slot->goTop(); !slot->eof(); slot->skip()) {
            CB_HTURU->addItem(gui::toQ(slot->get("HTNAME")));
            typeCodes_.push_back(static_cast<int>(slot->getNumber("KOD")));
        }
        // Once the names and codes are copied, the slot is closed and emptied.
        slot->close();
        slot.reset();
        CB_HTURU->setCurrentIndex(0);
    }
    // Connected only after filling, because the first addItem makes index 0 current and would
    // otherwise call LISTBOXSELECT during construction.
    connect(CB_HTURU, &QComboBox::currentIndexChanged, this, &YENIDOSYADLG::LISTBOXSELECT);
    SLE_KYKODU->installEventFilter(this);
    SLE_DADI->installEventFilter(this);
}

// An index of -1, or one past the list, is ignored and IHAYTURU keeps its last value.
void YENIDOSYADLG::LISTBOXSELECT(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < typeCodes_.size()) IHAYTURU = typeCodes_[index];
}

bool YENIDOSYADLG::eventFilter(QObject* watched, QEvent* event) {
    // A field left because the dialog is ending is not checked any more.
    if (event->type() == QEvent::FocusOut && isVisible() && (watched == SLE_KYKODU || watched == SLE_DADI))
        EDITFOCUSCHANGE(static_cast<QLineEdit*>(watched));
    // The event is passed on and never consumed, so the edits still handle their own focus-out.
    return QDialog::eventFilter(watched, event);
}

// Blank text is not checked. A taken code or file name is overwritten with spaces, which
// trimmedText reads back as empty, so PBTAMAM will send the focus back to it.
void YENIDOSYADLG::EDITFOCUSCHANGE(QLineEdit* left) {
    const std::string text = trimmedText(left);
    if (text.empty()) return;
    if (left == SLE_KYKODU) {
        if (!feedCodeRegistered(text)) return;
        // The code field is filled with kFeedCodeWidth spaces, that is 15.
        left->setText(QString(kFeedCodeWidth, QLatin1Char(' ')));
        information(this, "The entered code is available!\r\n\r\nPlease change the code...");
    } else {
        // Looked up as the New command will name the file.
        if (!feedFileRegistered(problemFileName(text))) return;
        left->setText(QString(25, QLatin1Char(' ')));
        information(this, "The entered file name exists...\r\n\r\nPlease change the file name...");
    }
    // Keeps the user in the refused field.
    left->setFocus();
}

// Both results are written before any check, so they can hold text even when the dialog stays
// open. The code is checked before the name, so a blank code takes the focus first.
void YENIDOSYADLG::PBTAMAM() {
    CDOSYA = trimmedText(SLE_DADI);
    CFEEDKOD = trimmedText(SLE_KYKODU);
    if (CFEEDKOD.empty()) {
        SLE_KYKODU->setFocus();
        return;
    }
    if (CDOSYA.empty()) {
        SLE_DADI->setFocus();
        return;
    }
    // The code and the name are kept in the formula codes, whose letters
    // are Turkish ones: taken whole or refused, never kept with '?', and a
    // code longer than its field never cut to it.
    for (auto [field, what, width] :
         {std::tuple{SLE_KYKODU, "code", kFeedCodeWidth}, std::tuple{SLE_DADI, "file name", 0}}) {
        if (const auto refusal = paths::tableNameRefusal(gui::lineOf(field->text()).toStdString(), what, width)) {
            ERRMESS(this, "Error...", *refusal);
            field->setFocus();
            return;
        }
    }
    // The placeholder overrides whatever LISTBOXSELECT stored.
    if (CB_HTURU->currentText().trimmed() == QLatin1String(kNoAnimalType)) IHAYTURU = 0;
    done(1);
}

void YENIDOSYADLG::PBIPTAL() { done(0); }

// ---------------------------------------------------------------- MBM_WIND

MBM_WIND::MBM_WIND(QWidget* owner, const std::string& label, const std::string& value, int decimals, int width)
    : QDialog(owner), CTXTVAL(value) {
    setObjectName("MBM_WIND");
    setWindowTitle("Macro Nutrient New Value Entry");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    FIXEDTEXT1 = gui::label(this, "FIXEDTEXT1", gui::displayText(label));
    FIXEDTEXT1->setFont(fontOf("Arial", 10));
    FIXEDTEXT1->setWordWrap(true);
    MBM_EDIT = new QOSLE(this);
    MBM_EDIT->setObjectName("MBM_EDIT");
    MBM_EDIT->setToolTip("Enter macro nutrient new value");
    MBM_EDIT->setText(gui::toQ(value));
    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    // Enter presses Ok, and Cancel is kept from taking the default when it has focus.
    OPBTAMAM->setDefault(true);
    OPBIPTAL->setAutoDefault(false);
    connect(OPBTAMAM, &QPushButton::clicked, this, &MBM_WIND::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &MBM_WIND::PBIPTAL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FIXEDTEXT1, 0, 0);
    grid->addWidget(MBM_EDIT, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OPBTAMAM);
    buttons->addWidget(OPBIPTAL);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    setMinimumWidth(440);
    // The filter is installed before number_ is emplaced, which is why eventFilter tests number_
    // before calling normalise.
    MBM_EDIT->installEventFilter(this);
    MBM_EDIT->setFocus();
    // Nutrient values may be below zero. A value with more decimals than its
    // nutrient keeps is refused as its cell refuses it, never stored cut or
    // rounded; SDAYA shows the value taken with the cell's four decimals.
    number_.emplace(MBM_EDIT, text::NumberSign::Signed, width, decimals);
}

bool MBM_WIND::normalise(NumberField::Tell tell) {
    // Cleared before the read, so the same text is not read again by the next focus-out or by Ok,
    // whether it was taken or refused.
    MBM_EDIT->setModified(false);
    const std::optional<std::string> number = number_->read(tell);
    if (!number) return false;
    // A taken number is rewritten with four decimals, and keep records that text as the one to
    // return to.
    MBM_EDIT->setText(gui::toQ(SDAYA(*number, 4)));
    number_->keep(MBM_EDIT->text());
    return true;
}

bool MBM_WIND::eventFilter(QObject* watched, QEvent* event) {
    // Unchanged text is not re-read; focus-out asks with Tell::Later, while PBTAMAM uses
    // Tell::Now.
    if (watched == MBM_EDIT && event->type() == QEvent::FocusOut && MBM_EDIT->isModified() && number_)
        normalise(NumberField::Tell::Later);
    return QDialog::eventFilter(watched, event);
}

void MBM_WIND::PBTAMAM() {
    if (number_->pending()) return;
    // Text that was never edited is stored exactly as shown, so Ok on an untouched field returns
    // the given value.
    if (MBM_EDIT->isModified() && !normalise(NumberField::Tell::Now)) return;
    CTXTVAL = gui::fromQ(MBM_EDIT->text());
    done(1);
}

void MBM_WIND::PBIPTAL() { done(0); }

// ---------------------------------------------------------------- COLONMATHS

std::string operandClass(const std::string& textIn, const std::vector<std::string>& fields) {
    const std::string text = trimBlanks(textIn);
    if (text.empty()) return {};
    // The column test comes first, so a column whose name is all digits still classes as "A".
    if (std::find(fields.begin(), fields.end(), text) != fields.end()) return "A";
    const auto counted = std::count_if(text.begin(), text.end(), [](char c) {
        return c == '.' || (c >= '0' && c <= '9');
    });
    // Only digits and points count, so "12.5" and even "1.2.3" are "N", "12kg" is "L" and "abc" is
    // "U".
    if (counted == static_cast<long>(text.size())) return "N";
    return counted > 0 ? "L" : "U";
}

COLONMATHS::COLONMATHS(QWidget* owner, const std::vector<std::string>& fields) : QDialog(owner) {
    setObjectName("COLONMATHS");
    setWindowTitle("Column Arithmetic");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);
    // These columns are never offered as operands.
    static const char* const notOffered[] = {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU", "WEIGHT"};
    for (const std::string& f : fields)
        if (std::none_of(std::begin(notOffered), std::end(notOffered), [&](const char* n) { return f == n; }))
            fields_.push_back(f);

    FIXEDTEXT1 = gui::label(this, "FIXEDTEXT1", "The value to be applied to the selected column:");
    FIXEDTEXT1->setWordWrap(true);
    CBVALAP = new QOCOMBOBOX(this);
    CBVALAP->setObjectName("CBVALAP");
    // With NoInsert, typed text is never added to the column list.
    CBVALAP->setEditable(true);
    CBVALAP->setInsertPolicy(QComboBox::NoInsert);
    CBVALAP->setToolTip("Insert value or select field");
    // A column name counts only as written: "cp" is not the column CP, and
    // the combo box must not quietly pick CP for it.
    if (QCompleter* c = CBVALAP->completer()) c->setCaseSensitivity(Qt::CaseSensitive);
    for (const auto& f : fields_) CBVALAP->addItem(gui::toQ(f));
    // The dialog starts with no column chosen and an empty edit, which the operator buttons treat
    // as Cancel.
    CBVALAP->setCurrentIndex(-1);
    CBVALAP->setEditText(QString());

    auto opButton = [this](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFont(fontOf("MS Sans Serif", 10, true));
        // With autoDefault off on every operator button, Enter goes to Cancel, which is the
        // default.
        b->setAutoDefault(false);
        return b;
    };
    OPBARTI = opButton("PBARTI", "+", "Plus");
    OPBEKSI = opButton("PBEKSI", "--", "Minus");
    OPBCARPI = opButton("PBCARPI", "*", "Times");
    OPBBOLU = opButton("PBBOLU", "/", "Divide");
    OPBKOP = opButton("PBKOP", "K", "Copy");
    OPBKOP->setFont(fontOf("Microsoft Sans Serif", 8, true));
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    OPBIPTAL->setDefault(true);
    connect(OPBARTI, &QPushButton::clicked, this, &COLONMATHS::PBARTI);
    connect(OPBEKSI, &QPushButton::clicked, this, &COLONMATHS::PBEKSI);
    connect(OPBCARPI, &QPushButton::clicked, this, &COLONMATHS::PBCARPI);
    connect(OPBBOLU, &QPushButton::clicked, this, &COLONMATHS::PBBOLU);
    connect(OPBKOP, &QPushButton::clicked, this, &COLONMATHS::PBKOP);
    connect(OPBIPTAL, &QPushButton::clicked, this, &COLONMATHS::PBIPTAL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FIXEDTEXT1, 0, 0, 1, 2);
    grid->addWidget(CBVALAP, 0, 2, 1, 2);
    grid->addWidget(OPBARTI, 1, 0);
    grid->addWidget(OPBEKSI, 1, 1);
    grid->addWidget(OPBCARPI, 1, 2);
    grid->addWidget(OPBBOLU, 1, 3);
    grid->addWidget(OPBKOP, 2, 0);
    grid->addWidget(OPBIPTAL, 2, 1, 1, 2, Qt::AlignCenter);
    setMinimumWidth(330);

    CBVALAP->installEventFilter(this);
    // Focus events reach the combo's line edit, so both the combo and its line edit are watched.
    if (CBVALAP->lineEdit()) CBVALAP->lineEdit()->installEventFilter(this);
    CBVALAP->setFocus();
    // Operands are read unsigned, with four decimals, in kNumberTextWidth characters.
    number_.emplace(CBVALAP->lineEdit(), text::NumberSign::Unsigned, kNumberTextWidth, 4);
}

std::string COLONMATHS::text() const { return trimBlanks(gui::fromQ(CBVALAP->currentText())); }

// The class is stored even when it is refused, so "-3" leaves CVTYPE as "L" and returns false;
// only "N" and "A" pass.
bool COLONMATHS::NUMORFLD() {
    const std::string cls = operandClass(text(), fields_);
    if (cls.empty()) return false;
    CVTYPE = cls;
    return CVTYPE == "N" || CVTYPE == "A";
}

void COLONMATHS::apply(const char* op) {
    if (number_->pending()) return;
    // An empty operand on an operator button acts as Cancel.
    if (text().empty()) {
        PBIPTAL();
        return;
    }
    if (!NUMORFLD()) {
        CBVALAP->setFocus();
        return;
    }
    CVALUEX = text();
    COPERAT = op;
    done(1);
}

// Copy takes its operand as the operator buttons do: a column or a number.
void COLONMATHS::PBKOP() {
    // Unlike the operator buttons, Copy answers an empty operand by returning the focus rather
    // than cancelling.
    if (number_->pending()) return;
    if (text().empty() || !NUMORFLD()) {
        CBVALAP->setFocus();
        return;
    }
    CVALUEX = text();
    COPERAT = "K";
    done(1);
}

// Resets the results to the "nothing to do" state the header describes.
void COLONMATHS::PBIPTAL() {
    CVALUEX.clear();
    COPERAT.clear();
    CVTYPE = "U";
    done(0);
}

bool COLONMATHS::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CBVALAP || watched == CBVALAP->lineEdit()) {
        // The text at focus-in is what EDITFOCUSCHANGE compares against and what it restores on a
        // refusal.
        if (event->type() == QEvent::FocusIn) textAtFocus_ = gui::fromQ(CBVALAP->currentText());
        if (event->type() == QEvent::FocusOut) EDITFOCUSCHANGE();
    }
    return QDialog::eventFilter(watched, event);
}

void COLONMATHS::EDITFOCUSCHANGE() {
    const std::string now = gui::fromQ(CBVALAP->currentText());
    // Text that is unchanged since focus-in, or blank, is not checked.
    if (now == textAtFocus_ || text().empty()) return;
    // A column is taken by its name as written; anything else is one number
    // taken whole, or refused with the text before it back in the field.
    if (std::find(fields_.begin(), fields_.end(), text()) != fields_.end()) {
        textAtFocus_ = now;
        NUMORFLD();
        return;
    }
    // keep gives the number field the text to return to if this read is refused.
    number_->keep(gui::toQ(textAtFocus_));
    const std::optional<std::string> number = number_->read(NumberField::Tell::Later);
    if (!number) return;
    // For example, if SDAYA writes "2.5" as "2.5000", that text becomes both the edit's text and
    // the new reference, so leaving the field again unchanged is not re-read.
    const std::string cleaned = SDAYA(*number, 4);
    CBVALAP->setEditText(gui::toQ(cleaned));
    textAtFocus_ = cleaned;
    NUMORFLD();
}

}  // namespace tarvo
