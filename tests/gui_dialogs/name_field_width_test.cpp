// A name, code or password typed in a dialog stops at the width of the
// field that keeps it. A longer paste is taken whole into the field and
// refused at Ok with a message naming the width, nothing taken and the text
// left for mending: a length limit of the field would have cut it to
// another name (or another password) without a word. One spreadsheet cell's
// line end pasted with a name is dropped; a password is taken as it came.
// Driven as the user does: keys typed, Ctrl+V from the real clipboard, a
// mouse click on Ok, and the program's real message boxes closed by a
// timer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/group_dialog.h"
#include "dialogs/komb_belir_dlg.h"
#include "dialogs/password_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "foundation/users.h"
#include "gui_pickers/reference_data.h"
#include "platform/dbf/table.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/array_server.h"
#include "platform/paths/paths.h"
#include "refdata/bm_ekle_dlg.h"
#include "support/refused_edit.h"

namespace tarvo::test {
namespace {

// The session user of the password dialog and its current password, which
// fills the current password's field to the width.
const std::string kSessionPassword(kPasswordMaxLength, 'C');

// What the dialogs read: the animal types and the feed catalogue, the
// problem's ingredients, and the users table with the session user and the
// users the logon rows log in as.
class Surroundings {
public:
    Surroundings() {
        ref_.animalTypes({{1, "BROILER"}});
        ref_.feedCatalogue({{"LAMB 1", "LAMB.VQD"}});
        model().GAYMNAMES.assign({"ARPA", "MISIR", "KEPEK"});
        program_ = ref_.path("program");
        std::filesystem::create_directories(program_.fs());
        paths::folders().GCPROGDIR = program_;
        resetSessionUser();
        sessionUser().GCUSERID = "BQWX";
        const paths::Path table = program_ / kUsersTableName;
        EXPECT_TRUE(dbf::Table::create(
            table, {{"KULL_ID", 'C', kUserNameWidth, 0}, {"PASSWORD", 'C', kPasswordFieldWidth, 0}}));
        dbf::Table t;
        EXPECT_TRUE(t.open(table, dbf::Share::Exclusive));
        for (const auto& [name, password] : {std::pair{std::string("BQWX"), kSessionPassword},
                                             {std::string(kUserNameWidth, 'L'), std::string("PM63")},
                                             {std::string("LLLL"), std::string("PM63")},
                                             {std::string("PASS"), std::string(kPasswordMaxLength, 'W')}}) {
            EXPECT_TRUE(t.append());
            t.put("KULL_ID", name);
            t.put("PASSWORD", hashPassword(password));
        }
        t.close();
    }
    ~Surroundings() { resetSessionUser(); }

    // Whether `name` logs in with `password`.
    bool logsIn(const std::string& name, const std::string& password) const {
        return checkLogin(program_, name, password).ok;
    }

private:
    pickertest::ReferenceFolder ref_;
    paths::Path program_;
};

// A field of a dialog that keeps a name or a password, and how its dialog
// is filled in and left.
struct WidthField {
    const char* dialog;
    const char* field;  // the field's object name
    const char* what;   // as its refusal names it
    int width;
    char letter;  // the names and passwords entered here are made of it
    bool password;
    std::function<std::unique_ptr<QDialog>()> open;
    // The dialog's fields in the order they are filled, each with its text;
    // the field under test takes the case's text instead.
    std::vector<std::pair<const char*, QString>> fill;
    const char* ok;  // the button that takes the input
    // Whether the dialog took `text` for the field: into its results, the
    // users table or the logon.
    std::function<bool(QDialog&, const Surroundings&, const std::string& text)> took;
    // Going back to the field starts the dialog over, emptied (the current
    // password): what it holds after a refusal is the dialog's own affair.
    bool startsOver = false;
};

template <class D>
D& as(QDialog& d) {
    return static_cast<D&>(d);
}

std::vector<WidthField> widthFields() {
    const QString newPassword(kPasswordMaxLength, 'P');
    auto nutrient = [](const char* field, const char* what, int width, char letter,
                       std::string BM_EKLE_DLG::*result) {
        return WidthField{
            "nutrient definition", field, what, width, letter, false,
            [] { return std::make_unique<BM_EKLE_DLG>(nullptr, std::vector<std::string>{"", "", "", ""}, 11); },
            {{"SLE_BMADI", "Lysine"}, {"SLE_KISALTMA", "LYS"}, {"SLE_BRIM", "%"}, {"SLE_DESIM", "2"}}, "PB_OK",
            [result](QDialog& d, const Surroundings&, const std::string& t) {
                return d.result() == 1 && as<BM_EKLE_DLG>(d).*result == t;
            }};
    };
    // The password dialog changes the session user's password and name.
    auto account = [&](const char* field, const char* what, int width, char letter) {
        const bool password = std::string(field) != "SLENEWUSER";
        return WidthField{
            "password change", field, what, width, letter, password,
            [] { return std::make_unique<NEWPASSWORDDIALOG>(nullptr, "User Name and Pasword Change", false); },
            {{"CURRENTPASSWORDSLE", QString::fromStdString(kSessionPassword)},
             {"NEWPASSWORDSLE", newPassword},
             {"RETYPEPASSWORDSLE", newPassword},
             {"SLENEWUSER", "MERT"}},
            "PBTAMAM",
            [password, newPassword](QDialog& d, const Surroundings& s, const std::string& t) {
                return d.result() == QDialog::Accepted &&
                       (password ? s.logsIn("MERT", t) : s.logsIn(t, newPassword.toStdString()));
            }};
    };
    std::vector<WidthField> fields{
        {"New", "SLE_KYKODU", "code", 15, 'K', false, [] { return std::make_unique<YENIDOSYADLG>(nullptr); },
         {{"SLE_KYKODU", ""}, {"SLE_DADI", "feed 1"}}, "PBTAMAM",
         [](QDialog& d, const Surroundings&, const std::string& t) {
             return d.result() == 1 && as<YENIDOSYADLG>(d).CFEEDKOD == t;
         }},
        {"group", "SLE_GADI", "group name", 20, 'G', false,
         [] {
             auto d = std::make_unique<GRUP_BELIR_DLG>(nullptr);
             for (const int rec : {1, 2}) {
                 d->BROWSER->gotoRecord(rec);
                 d->CHKSELECT();
             }
             return d;
         },
         {{"SLE_GADI", ""}}, "PBKAYDET",
         [](QDialog& d, const Surroundings&, const std::string& t) {
             return as<GRUP_BELIR_DLG>(d).RESULT == 1 && as<GRUP_BELIR_DLG>(d).CGRPNAME == t;
         }},
        {"combination", "SLE_KADI", "combination name", 20, 'B', false,
         [] {
             auto d = std::make_unique<KOMB_BELIR_DLG>(nullptr, std::nullopt);
             gui::ArrayServer* rows = d->BROWSER->server();
             rows->put(1, "INGNAME", "ARPA");
             rows->put(1, "AGRKAT", "2");
             rows->put(2, "INGNAME", "MISIR");
             rows->put(2, "AGRKAT", "3");
             return d;
         },
         {{"SLE_KADI", ""}}, "PBTAMAM",
         [](QDialog& d, const Surroundings&, const std::string& t) {
             return as<KOMB_BELIR_DLG>(d).RESULT == 1 && as<KOMB_BELIR_DLG>(d).CKMBNAME == t;
         }},
        nutrient("SLE_BMADI", "nutrient name", 30, 'N', &BM_EKLE_DLG::SBMADI),
        nutrient("SLE_KISALTMA", "short name", 10, 'S', &BM_EKLE_DLG::SKISALTMA),
        nutrient("SLE_BRIM", "unit", 11, 'U', &BM_EKLE_DLG::SBRIM),
        account("NEWPASSWORDSLE", "new password", kPasswordMaxLength, 'P'),
        account("RETYPEPASSWORDSLE", "new password", kPasswordMaxLength, 'P'),
        account("SLENEWUSER", "user name", kUserNameWidth, 'M'),
        // The current password unlocks the dialog as it is entered; the
        // other fields wait for it.
        {"password change", "CURRENTPASSWORDSLE", "current password", kPasswordMaxLength, 'C', true,
         [] { return std::make_unique<NEWPASSWORDDIALOG>(nullptr, "User Name and Pasword Change", false); },
         {{"CURRENTPASSWORDSLE", ""}}, "PBTAMAM",
         [](QDialog& d, const Surroundings&, const std::string& t) {
             return d.findChild<QLabel*>("LOCKEDBMP")->isHidden() &&
                    d.findChild<QLineEdit*>("CURRENTPASSWORDSLE")->text().toStdString() == t;
         },
         true},
        {"logon", "NAME", "user name", kUserNameWidth, 'L', false,
         [] { return std::make_unique<LOGONDIALOG>(nullptr); }, {{"NAME", ""}, {"PASSWORD", "PM63"}}, "PBTAMAM",
         [](QDialog& d, const Surroundings&, const std::string& t) {
             return as<LOGONDIALOG>(d).LOGONOK() && as<LOGONDIALOG>(d).LOGONID() == t;
         }},
        {"logon", "PASSWORD", "password", kPasswordMaxLength, 'W', true,
         [] { return std::make_unique<LOGONDIALOG>(nullptr); }, {{"NAME", "PASS"}, {"PASSWORD", ""}}, "PBTAMAM",
         [](QDialog& d, const Surroundings& s, const std::string& t) {
             return as<LOGONDIALOG>(d).LOGONOK() && s.logsIn("PASS", t);
         }},
    };
    return fields;
}

// A text entered into a field of `width` characters made of `letter`, and
// what the dialog takes of it (nothing: refused whole).
struct WidthInput {
    std::string text;
    Entry how;
    std::optional<std::string> taken;
};

std::vector<WidthInput> widthInputs(const WidthField& f) {
    const std::string exact(static_cast<std::size_t>(f.width), f.letter);
    const std::string shorter(4, f.letter);
    using S = std::optional<std::string>;
    return {
        {exact, Entry::Pasted, exact},
        {exact + f.letter, Entry::Pasted, S()},   // was cut to `exact` and taken
        {exact + f.letter, Entry::Typed, exact},  // the last key does nothing
        // One spreadsheet cell: its line end is no part of a name; a
        // password is taken as it came, and holds a line break.
        {exact + "\n", Entry::Pasted, f.password ? S() : S(exact)},
        {shorter + "\r\n", Entry::Pasted, f.password ? S() : S(shorter)},
    };
}

struct Entered {
    QStringList boxes;  // the texts of the boxes shown, in order
    QString left;       // what the field holds after Ok
    bool open = false;  // the dialog is still open
};

// Fills the dialog's fields in order, each reached as Tab reaches it and
// typed over key by key, the field under test with `in` typed or pasted;
// then clicks Ok with the mouse.
Entered enter(QDialog& d, const WidthField& f, const WidthInput& in) {
    ShownBoxes shown;
    d.show();
    d.activateWindow();
    settleEvents();
    for (const auto& [name, text] : f.fill) {
        auto* field = d.findChild<QLineEdit*>(name);
        EXPECT_NE(field, nullptr) << name;
        if (!field) continue;
        field->setFocus(Qt::TabFocusReason);
        settleEvents();
        field->selectAll();
        const bool underTest = std::string(name) == f.field;
        const QString typed = underTest ? QString::fromStdString(in.text) : text;
        if (underTest && in.how == Entry::Pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(field, &paste);
            EXPECT_EQ(field->text().toStdString(), typed.toStdString());  // taken whole into the field, uncut
        } else {
            for (const QChar ch : typed) {
                QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(field, &press);
            }
        }
        settleEvents();
    }
    auto* ok = d.findChild<QPushButton*>(f.ok);
    EXPECT_NE(ok, nullptr) << f.ok;
    if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    settleEvents();
    Entered out;
    out.boxes = shown.texts();
    out.left = d.findChild<QLineEdit*>(f.field)->text();
    out.open = d.isVisible();
    d.hide();
    settleEvents();
    return out;
}

TEST(NameFieldWidthTest, ALongerPasteIsRefusedNamingTheWidthNeverCut) {
    for (const WidthField& f : widthFields()) {
        for (const WidthInput& in : widthInputs(f)) {
            SCOPED_TRACE(std::string(f.dialog) + " " + f.field + ": " + entryName(in.how) + " \"" + in.text + "\"");
            Surroundings s;
            std::unique_ptr<QDialog> d = f.open();
            const Entered e = enter(*d, f, in);
            const std::string cut = in.text.substr(0, static_cast<std::size_t>(f.width));
            if (in.taken) {
                EXPECT_TRUE(e.boxes.isEmpty()) << e.boxes.join('|').toStdString();
                EXPECT_TRUE(f.took(*d, s, *in.taken));
                continue;
            }
            const std::string refusal = *paths::tableNameRefusal(in.text, f.what, f.width);
            const QString box = e.boxes.join('|');
            EXPECT_EQ(box.toStdString(), gui::displayText(refusal).toStdString());
            if (in.text.find('\n') == std::string::npos) {
                EXPECT_TRUE(box.contains(QString("keeps %1 characters").arg(f.width))) << refusal;
            }
            if (f.password) {
                EXPECT_FALSE(box.contains(QString::fromStdString(cut)));  // never shown
            }
            EXPECT_TRUE(e.open);
            if (!f.startsOver) {
                EXPECT_EQ(e.left.toStdString(), in.text);  // left for mending
            }
            EXPECT_FALSE(f.took(*d, s, cut));
            EXPECT_FALSE(f.took(*d, s, in.text));
        }
    }
}

// Cells copied side by side from a spreadsheet come joined by a tab, which
// the field would keep unseen inside the name (or password): pasted, the
// text is refused whole at Ok in the number cells' words, the dialog left
// open with the text for mending and nothing taken.
TEST(NameFieldWidthTest, ATabJoinedPasteIsRefusedAsMoreThanOneCell) {
    for (const WidthField& f : widthFields()) {
        const std::string half(2, f.letter);
        for (const std::string& text : {half + "\t" + half, half + "\t", "\t" + half}) {
            SCOPED_TRACE(std::string(f.dialog) + " " + f.field + ": \"" + text + "\"");
            Surroundings s;
            std::unique_ptr<QDialog> d = f.open();
            const Entered e = enter(*d, f, {text, Entry::Pasted, std::nullopt});
            const std::optional<std::string> refusal = paths::tableNameRefusal(text, f.what, f.width);
            ASSERT_TRUE(refusal.has_value());
            EXPECT_NE(refusal->find(text::kMoreThanOneCellText), std::string::npos);
            EXPECT_EQ(e.boxes.join('|').toStdString(), gui::displayText(*refusal).toStdString());
            EXPECT_TRUE(e.open);
            if (!f.startsOver) {
                EXPECT_EQ(e.left.toStdString(), text);  // left for mending
            }
            EXPECT_FALSE(f.took(*d, s, text));
            EXPECT_FALSE(f.took(*d, s, half));
        }
    }
}

}  // namespace
}  // namespace tarvo::test
