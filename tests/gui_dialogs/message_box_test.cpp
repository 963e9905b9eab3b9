#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <functional>
#include <set>

#include "foundation/messages.h"
#include "foundation/reference_changes.h"
#include "modal.h"
#include "dialogs/qt_ui_service.h"

namespace tarvo {
namespace {

struct Seen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::set<int> buttons;
    int defaultButton = 0;
};

// Shows what `show` puts up, reads the box back and presses `press`.
Seen capture(const std::function<void()>& show, QMessageBox::StandardButton press) {
    Seen seen;
    test::onModal([&seen, press](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons.insert(box->standardButton(b));
        if (box->defaultButton()) seen.defaultButton = box->standardButton(box->defaultButton());
        box->button(press)->click();
    });
    show();
    return seen;
}

class MessageBoxes : public ::testing::Test {
protected:
    gui::QtUiService service;
    ui::ScopedService installed{service};
};

TEST_F(MessageBoxes, ProgramMessageFunctionsShowTheirCaptionAndIcon) {
    struct Case {
        std::function<void()> show;
        QString caption;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {[] { ERRMESS("Table could not be opened"); }, "Error...", QMessageBox::Critical},
        {[] { ERRMESS(nullptr, std::string(), "x"); }, "", QMessageBox::Critical},
        {[] { ERRMESS(nullptr, std::string("Login..."), "x"); }, "Login...", QMessageBox::Critical},
        {[] { MESS2("x"); }, "Hata...", QMessageBox::Critical},
        {[] { MESS("x"); }, "Mesage...", QMessageBox::Information},
        {[] { UYARI(nullptr, std::nullopt, "x"); }, "Warning...", QMessageBox::Warning},
        {[] { UYARI2("x"); }, "Warning...", QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        Seen seen = capture(c.show, QMessageBox::Ok);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, std::set<int>{QMessageBox::Ok});
    }
}

TEST_F(MessageBoxes, ButtonSetsAndAnswers) {
    struct Case {
        ui::Buttons buttons;
        std::set<int> shown;
        QMessageBox::StandardButton press;
        ui::Answer answer;
    };
    const Case cases[] = {
        {ui::Buttons::Ok, {QMessageBox::Ok}, QMessageBox::Ok, ui::Answer::Ok},
        {ui::Buttons::OkCancel, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel,
         ui::Answer::Cancel},
        {ui::Buttons::YesNo, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No, ui::Answer::No},
        {ui::Buttons::YesNo, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::Yes, ui::Answer::Yes},
        {ui::Buttons::YesNoCancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Cancel, ui::Answer::Cancel},
        {ui::Buttons::RetryCancel, {QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Retry,
         ui::Answer::Retry},
    };
    for (const Case& c : cases) {
        ui::Answer answer{};
        Seen seen = capture(
            [&] { answer = ui::current().message({"Exit...", "Save?", ui::Icon::Question, c.buttons}); },
            c.press);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(answer, c.answer);
    }
}

// The first button is the default unless the message names another one.
TEST_F(MessageBoxes, TheNamedDefaultButtonIsTheOneEnterPresses) {
    const struct {
        ui::Buttons buttons;
        std::optional<ui::Answer> preferred;
        int expected;
    } cases[] = {
        {ui::Buttons::YesNoCancel, std::nullopt, QMessageBox::Yes},
        {ui::Buttons::YesNoCancel, ui::Answer::No, QMessageBox::No},
        {ui::Buttons::YesNo, ui::Answer::No, QMessageBox::No},
        {ui::Buttons::OkCancel, ui::Answer::Cancel, QMessageBox::Cancel},
    };
    for (const auto& c : cases) {
        ui::Message m{"Warning...", "Save?", ui::Icon::Question, c.buttons};
        m.defaultAnswer = c.preferred;
        Seen seen = capture([&] { ui::current().message(m); }, QMessageBox::StandardButton(c.expected));
        EXPECT_EQ(seen.defaultButton, c.expected);
    }
}

// Escape and the title bar's close box take a box's way out: Ok for a
// notice, Cancel where there is one, and No for a question with Yes and
// No only ("Remove the formula code ...?" left alone keeps the code),
// also where Yes is the button Enter presses. A save question names its
// own way out (below).
TEST_F(MessageBoxes, EscapeAndTheCloseBoxTakeTheWayOut) {
    enum class Road { Escape, CloseBox };
    const struct {
        ui::Buttons buttons;
        std::optional<ui::Answer> preferred;
        ui::Answer answer;
    } cases[] = {
        {ui::Buttons::YesNo, ui::Answer::No, ui::Answer::No},
        {ui::Buttons::YesNo, std::nullopt, ui::Answer::No},
        {ui::Buttons::YesNoCancel, std::nullopt, ui::Answer::Cancel},
        {ui::Buttons::OkCancel, std::nullopt, ui::Answer::Cancel},
        {ui::Buttons::RetryCancel, std::nullopt, ui::Answer::Cancel},
        {ui::Buttons::Ok, std::nullopt, ui::Answer::Ok},
    };
    for (const auto& c : cases) {
        for (Road road : {Road::Escape, Road::CloseBox}) {
            SCOPED_TRACE(int(c.buttons) * 100 + int(c.preferred.has_value()) * 10 + int(road));
            bool open = false;
            test::onModal([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box) {
                    w->close();
                    return;
                }
                if (road == Road::Escape) {
                    QWidget* focused = QApplication::focusWidget();
                    test::pressKey(focused && box->isAncestorOf(focused) ? focused : box, Qt::Key_Escape);
                } else {
                    box->close();
                }
                QCoreApplication::processEvents();
                open = box->isVisible();
                if (open) box->buttons().first()->click();  // no box is left behind
            });
            ui::Message m{"Warning...", "Remove the formula code HAFTA5?", ui::Icon::Warning, c.buttons};
            m.defaultAnswer = c.preferred;
            const ui::Answer answer = ui::current().message(m);
            EXPECT_FALSE(open);
            EXPECT_EQ(answer, c.answer);
        }
    }
}

// A save question keeps the box the user knows (Yes and No, Yes pressed by
// Enter), but No there throws the edits away: Escape and the close box
// answer Keep, and the window that asked stays open with its work. The
// report editor's question also shows its Cancel.
TEST_F(MessageBoxes, EscapeAndTheCloseBoxKeepTheWorkAtASaveQuestion) {
    enum class Road { Escape, CloseBox, Return, No };
    const struct {
        CancelButton cancel;
        std::set<int> shown;
    } boxes[] = {
        {CancelButton::Hidden, {QMessageBox::Yes, QMessageBox::No}},
        {CancelButton::Shown, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}},
    };
    const struct {
        Road road;
        SaveAnswer answer;
    } roads[] = {
        {Road::Escape, SaveAnswer::Keep},
        {Road::CloseBox, SaveAnswer::Keep},
        {Road::Return, SaveAnswer::Save},
        {Road::No, SaveAnswer::Discard},
    };
    for (const auto& b : boxes) {
        for (const auto& r : roads) {
            SCOPED_TRACE(int(b.cancel) * 10 + int(r.road));
            std::set<int> shown;
            int preferred = 0;
            bool open = false;
            test::onModal([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box) {
                    w->close();
                    return;
                }
                for (QAbstractButton* button : box->buttons())
                    if (button->isVisibleTo(box)) shown.insert(box->standardButton(button));
                if (box->defaultButton()) preferred = box->standardButton(box->defaultButton());
                QWidget* focused = QApplication::focusWidget();
                QWidget* keys = focused && box->isAncestorOf(focused) ? focused : box;
                switch (r.road) {
                    case Road::Escape: test::pressKey(keys, Qt::Key_Escape); break;
                    case Road::CloseBox: box->close(); break;
                    case Road::Return: test::pressKey(keys, Qt::Key_Return); break;
                    case Road::No: box->button(QMessageBox::No)->click(); break;
                }
                QCoreApplication::processEvents();
                open = box->isVisible();
                if (open) box->button(QMessageBox::Yes)->click();  // no box is left behind
            });
            const SaveAnswer answer =
                askToSave(nullptr, "Warning...", "LAYING_HEN.VQD file's data changed!\n\nDo you want to save?",
                          ui::Icon::Question, b.cancel);
            EXPECT_FALSE(open);
            EXPECT_EQ(answer, r.answer);
            EXPECT_EQ(shown, b.shown);
            EXPECT_EQ(preferred, int(QMessageBox::Yes));
        }
    }
}

// Return presses the default button of a real box: Yes for a plain
// question, No for one whose Yes deletes or overwrites the user's work.
TEST_F(MessageBoxes, ReturnAnswersNoWhereYesWouldLoseTheUsersWork) {
    const struct {
        const char* what;
        std::function<bool()> ask;
        bool yes;
    } cases[] = {
        {"plain", [] { return askYesNo(nullptr, "Exit...", "Are you sure you want to quit?"); }, true},
        {"loss", [] { return askBeforeLoss(nullptr, "Warning...", "Selected Feed Item is Deleted!"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        test::onModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                w->close();
                return;
            }
            seen = true;
            QWidget* focused = QApplication::focusWidget();
            test::pressKey(focused && box->isAncestorOf(focused) ? focused : box, Qt::Key_Return);
        });
        EXPECT_EQ(c.ask(), c.yes);
        EXPECT_TRUE(seen);
    }
}

TEST_F(MessageBoxes, AskYesNoIsTrueOnlyForYes) {
    bool yes = false;
    capture([&] { yes = askYesNo(nullptr, "Exit...", "Quit?"); }, QMessageBox::Yes);
    EXPECT_TRUE(yes);
    capture([&] { yes = askYesNo(nullptr, "Exit...", "Quit?"); }, QMessageBox::No);
    EXPECT_FALSE(yes);
}

TEST_F(MessageBoxes, TextsAre1254AndLineBreaksAreKept) {
    Seen seen = capture(
        [] { ERRMESS(nullptr, std::string("Uyar\xFD..."), "Dosya a\xE7\xFDlamad\xFD!\r\rTekrar?\ryes"); },
        QMessageBox::Ok);
    EXPECT_EQ(seen.caption, QString::fromUtf8("Uyarı..."));
    EXPECT_EQ(seen.text, QString::fromUtf8("Dosya açılamadı!\n\nTekrar?\nyes"));
}

// A mill whose prices changed on 40 ingredients opens a saved ration: the
// box shows what fits and offers every change in its details.
TEST_F(MessageBoxes, ALongNoticeOffersEveryLineInItsDetails) {
    resetProblemModel();
    std::vector<ReferenceChange> changes;
    for (int i = 1; i <= 40; ++i)
        changes.push_back({"FEED " + std::to_string(i), "price", "1.000", std::to_string(i) + ".000"});
    QString text;
    QStringList details;
    test::onModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) {
            text = box->text();
            details = box->detailedText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        w->close();
    });
    tellReferenceChanges(nullptr, changes, paths::Path("/nowhere/BROILER.VQD"));
    EXPECT_TRUE(text.contains(QStringLiteral("\nFEED 20, price: 1.000 -> 20.000\n... and 20 more")))
        << text.toStdString();
    ASSERT_EQ(details.size(), 40);
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(details[i - 1], QStringLiteral("FEED %1, price: 1.000 -> %1.000").arg(i));
}

TEST(FileFilters, BothLetterCasesAreOffered) {
    EXPECT_EQ(gui::filterString({{"Data Files (*.VQD)", "*.VQD"}, {"All Files", "*.*"}}),
              "Data Files (*.VQD *.vqd);;All Files (*.*)");
}

}  // namespace
}  // namespace tarvo
