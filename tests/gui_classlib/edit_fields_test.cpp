// The date, search and timer fields on RIGHTSLE.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <memory>

#include "classlib/calendar.h"
#include "classlib/calendar_dialog.h"
#include "classlib/edit_fields.h"
#include "gui_dialogs/modal.h"
#include "platform/clock/clock.h"

namespace tarvo {
namespace {

// Given a 100-wide rectangle, the field keeps only 70 pixels and a 30-wide button takes the rest,
// parented to the owner rather than to the field, so both sit side by side in the owner.
TEST(DateSle, ButtonBesideTheFieldOpensTheCalendar) {
    QWidget owner;
    owner.resize(300, 100);
    auto* field = new DATESLE(&owner, QRect(10, 20, 100, 22));
    EXPECT_EQ(field->geometry(), QRect(10, 20, 70, 22));
    ASSERT_NE(field->button(), nullptr);
    // x = 10 + 72 leaves a two-pixel gap after the 70-wide field, and y 19 with height 23 sets the
    // button one pixel above the field and one pixel taller.
    EXPECT_EQ(field->button()->geometry(), QRect(10 + 72, 19, 30, 23));
    EXPECT_EQ(field->button()->parentWidget(), &owner);
    EXPECT_EQ(field->button()->property("controlId").toInt(), 10101);
    EXPECT_FALSE(field->button()->HBITMAPUP.isNull());
    EXPECT_EQ(field->button()->HBITMAPUP.size(), QSize(26, 21));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->isDateField());
    EXPECT_EQ(field->FIRSTDAYOFTHEWEEK, 1u);
    owner.show();

    int opened = 0;
    // The hook is set on RIGHTSLE itself and captures `opened` and `field` by reference, so it has
    // to be cleared before the test returns or it would outlive both.
    RIGHTSLE::setCalendarHook([&](RIGHTSLE& f) -> std::optional<QDate> {
        ++opened;
        EXPECT_EQ(&f, field);
        // The first opening answers with a date and the second with nullopt, which stands for a
        // calendar closed without a choice.
        return opened == 1 ? std::optional<QDate>(QDate(2024, 5, 12)) : std::nullopt;
    });
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(field->text(), "12/05/2024");
    QTest::mouseClick(field->button(), Qt::LeftButton);  // closed without a date
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(field->text(), "12/05/2024");
    field->setReadOnly(true);
    // Once the field is read-only, the button no longer reaches the hook, so the count stays at 2.
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_EQ(opened, 2);
    RIGHTSLE::setCalendarHook(nullptr);
}

// An owner with the search method, recording its calls.
class SearchOwner : public QWidget {
    Q_OBJECT
public:
    std::vector<std::pair<QObject*, QString>> calls;
public slots:
    // The test only relies on a public slot of this exact name; SYMMETHOD changes which name the
    // field looks for.
    void sleSearch(QObject* field, const QString& text) { calls.emplace_back(field, text); }
};

TEST(SearchSle, CallsTheOwnersMethodByName) {
    SearchOwner owner;
    auto* field = new SEARCHSLE(&owner, QRect(0, 0, 120, 22));
    EXPECT_EQ(field->button()->property("controlId").toInt(), 10103);
    EXPECT_EQ(field->button()->HBITMAPUP.size(), QSize(22, 21));
    // 120 - 30 = 90 here too, so the 30-pixel width taken for the button holds even though this
    // button's bitmap is 22 wide.
    EXPECT_EQ(field->width(), 90);
    owner.show();
    // A double click with empty text still calls the owner, giving the first entry ("").
    QTest::mouseDClick(field, Qt::LeftButton);  // empty text too
    field->setText("barley");
    int clicks = 0;
    QObject::connect(field->button(), &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(field->button(), Qt::LeftButton);
    ASSERT_EQ(owner.calls.size(), 2u);
    EXPECT_EQ(owner.calls[0].first, field);
    EXPECT_EQ(owner.calls[0].second, "");
    EXPECT_EQ(owner.calls[1].second, "barley");
    // Each click on the button calls the search once and still emits clicked once, so other
    // receivers see nothing unusual.
    EXPECT_EQ(clicks, 1);  // the button still clicks as usual
    // Another method name the owner lacks: nothing, no error.
    field->SYMMETHOD = "find";
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_EQ(owner.calls.size(), 2u);

    QWidget plain;
    auto* orphan = new SEARCHSLE(&plain, QRect(0, 0, 120, 22));
    // The owner here is a plain QWidget, so nothing is called; the call must simply return.
    orphan->MOUSEBUTTONDOUBLECLICK();  // an owner without the method
}

// Installing the fake clock makes TIMERSLE read time only through `fake`; TearDown takes it out
// again before `fake` is destroyed.
struct TimerFixture : ::testing::Test {
    clock::FakeClock fake;
    void SetUp() override { clock::install(&fake); }
    void TearDown() override { clock::install(nullptr); }
};

// Trace: 5 s running, then 3 s stopped that do not count, then 2 s running, giving 5 + 2 = 7.
TEST_F(TimerFixture, StopwatchSeconds) {
    TIMERSLE t;
    t.START();
    EXPECT_EQ(t.text(), "0");
    fake.advance(5000);
    t.STOP();
    fake.advance(3000);
    t.START();
    fake.advance(2000);
    t.TIMER();
    EXPECT_EQ(t.text(), "7");
    t.STOP();
    fake.advance(4000);
    t.TIMER();
    EXPECT_EQ(t.text(), "7");  // stopped: the value stays
    t.RESET();
    EXPECT_EQ(t.text(), "0");
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.accumulatedSeconds(), 0);
    // Past 65,535 s and past midnight nothing wraps.
    t.START();
    // 70,000 s is past both 65,535 and one day, and the text still reads the full count.
    fake.advance(70000LL * 1000);
    t.TIMER();
    EXPECT_EQ(t.text(), "70000");
}

TEST_F(TimerFixture, MinutesStyles) {
    TIMERSLE t;
    t.STYLE(2);
    t.START();
    fake.advance(59000);
    t.TIMER();
    EXPECT_EQ(t.text(), "0");
    fake.advance(1000);
    t.TIMER();
    EXPECT_EQ(t.text(), "1");
    t.RESET();
    t.STYLE(3);
    t.START();
    fake.advance(30000);
    t.TIMER();
    EXPECT_EQ(t.text(), "0.5");
    t.STYLE(9);
    fake.advance(30000);
    t.TIMER();
    EXPECT_EQ(t.text(), "0.5");
    // Style 0: the time of day on the clock's wall time.
    t.STYLE(0);
    fake.setWall(std::chrono::system_clock::from_time_t(0));
    t.TIMER();
    // The expected text is built from the fake clock's own milliseconds in local time, so the
    // check holds in any time zone.
    EXPECT_EQ(t.text(), QDateTime::fromMSecsSinceEpoch(fake.nowMs()).time().toString("hh:mm:ss"));
}

}  // namespace
}  // namespace tarvo

#include "edit_fields_test.moc"
