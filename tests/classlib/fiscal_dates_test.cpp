// Fiscal and accounting periods.
#include <gtest/gtest.h>
#include <ctime>

#include "classlib/core/fiscal_dates.h"
#include "platform/clock/clock.h"

namespace tarvo::classlib {
namespace {

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }
Value dv(int y, int m, int d) { return Value(ymd(y, m, d)); }

// {identifier, first, last} of a period, for comparing in one go.
struct P {
    std::string id;
    Date first, last;
    bool operator==(const P&) const = default;
};
P period(const Value& v) { return {v.items()[0].text(), v.items()[1].date(), v.items()[2].date()}; }
std::ostream& operator<<(std::ostream& o, const P& p) {
    int y1, m1, d1, y2, m2, d2;
    p.first.toYmd(y1, m1, d1);
    p.last.toYmd(y2, m2, d2);
    return o << p.id << " " << y1 << "-" << m1 << "-" << d1 << ".." << y2 << "-" << m2 << "-" << d2;
}

// Today is fixed through the program's clock.
class FiscalDates : public ::testing::Test {
protected:
    void SetUp() override {
        setDateFormat("dd/mm/yyyy");
        std::tm tm{};
        tm.tm_year = 2024 - 1900;
        tm.tm_mon = 4;  // May
        tm.tm_mday = 10;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        clock_.setWall(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
        clock::install(&clock_);
    }
    void TearDown() override { clock::install(nullptr); }
    clock::FakeClock clock_;
};

TEST_F(FiscalDates, MonthArithmetic) {
    FT_DATE f;
    struct Case {
        Date from;
        int months;
        bool monthEnd;
        Date to;
    };
    const Case cases[] = {
        {ymd(2023, 1, 31), 1, false, ymd(2023, 2, 28)},  {ymd(2023, 2, 28), 1, false, ymd(2023, 3, 28)},
        {ymd(2023, 2, 28), 1, true, ymd(2023, 3, 31)},   {ymd(2023, 3, 15), -2, false, ymd(2023, 1, 15)},
        {ymd(2023, 3, 15), 0, false, ymd(2023, 3, 15)},  {ymd(2023, 12, 31), 2, false, ymd(2024, 2, 29)},
        {ymd(2023, 3, 15), 0, true, ymd(2023, 3, 15)},   {ymd(2024, 1, 10), -13, false, ymd(2022, 12, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.MADD(Value(c.from), Value(c.months), Value(c.monthEnd)), c.to) << c.months;
    EXPECT_EQ(f.MADD(), ymd(2024, 5, 10));  // today
}

TEST_F(FiscalDates, YearMonthQuarterWeekAndDay) {
    FT_DATE f;
    EXPECT_EQ(period(f.YEAR(dv(2024, 3, 15))), (P{"2024", ymd(2024, 1, 1), ymd(2024, 12, 31)}));
    Value cfg = f.CNFG(Value("01/04/2020"));
    EXPECT_EQ(cfg.items()[0].text(), "2020.04.01");
    EXPECT_EQ(period(f.YEAR(dv(2024, 3, 15))), (P{"2024", ymd(2023, 4, 1), ymd(2024, 3, 31)}));
    EXPECT_EQ(period(f.MONTH(dv(2024, 2, 10))), (P{"202411", ymd(2024, 2, 1), ymd(2024, 2, 29)}));
    EXPECT_EQ(period(f.MONTH(dv(2024, 2, 10), Value(0))), (P{"202412", ymd(2024, 3, 1), ymd(2024, 3, 31)}));
    EXPECT_EQ(period(f.MONTH(dv(2024, 2, 10), Value(13))).id, "202412");
    EXPECT_EQ(period(f.QTR(dv(2023, 11, 5))), (P{"202403", ymd(2023, 10, 1), ymd(2023, 12, 31)}));
    EXPECT_EQ(period(f.QTR(dv(2023, 11, 5), Value(9))).id, "202404");
    // Today is 10 May 2024: quarter 2 of the fiscal year 2025 (April 2024 - March 2025).
    EXPECT_EQ(period(f.QTR(Value(2))), (P{"202502", ymd(2024, 7, 1), ymd(2024, 9, 30)}));

    // 1 April 2023 is a Saturday: the first week is clipped to that one day.
    EXPECT_EQ(period(f.WEEK(dv(2023, 4, 1))), (P{"202401", ymd(2023, 4, 1), ymd(2023, 4, 1)}));
    EXPECT_EQ(period(f.WEEK(dv(2023, 4, 5))), (P{"202402", ymd(2023, 4, 2), ymd(2023, 4, 8)}));
    EXPECT_EQ(period(f.WEEK(dv(2023, 4, 5), Value(99))),
              (P{"202454", ymd(2024, 3, 31), ymd(2024, 3, 31)}));  // the last week, clipped

    EXPECT_EQ(period(f.DAYOFYR(dv(2023, 5, 30))).id, "2024060");
    Value sixtieth = f.DAYOFYR(dv(2023, 9, 9), Value(60));
    EXPECT_EQ(sixtieth.items()[0].date(), ymd(2023, 5, 30));
    EXPECT_EQ(f.DAYOFYR(dv(2023, 9, 9), Value(500)).items()[0].date(), ymd(2024, 3, 31));
    Value acctToday = f.DAYOFYR(Value(true));
    EXPECT_EQ(acctToday.items()[0].text().substr(0, 4), "2025");
}

TEST_F(FiscalDates, ConfigurationAndWeekBoundaries) {
    FT_DATE f;
    EXPECT_EQ(f.CNFG(Value("29/02/2024")).items()[0].text(), "2024.02.28");
    EXPECT_EQ(f.CNFG(Value("31/02/2024")).items()[0].text(), "2024.02.28");  // no date: unchanged
    EXPECT_EQ(f.CNFG(Value(), Value(0)).items()[1].number(), 1);
    EXPECT_EQ(f.CNFG(Value(), Value(8)).items()[1].number(), 1);
    Value copy = f.CNFG();
    copy.items()[1] = Value(5);
    EXPECT_EQ(f.CNFG().items()[1].number(), 1);  // a copy

    // 12 May 2024 is a Sunday, 16 May a Thursday.
    EXPECT_EQ(f.DAYTOBOW(dv(2024, 5, 12)), 0);
    EXPECT_EQ(f.ACCTADJ(dv(2024, 5, 16)), ymd(2024, 5, 19));               // forward to Sunday
    EXPECT_EQ(f.ACCTADJ(dv(2024, 5, 16), Value(true)), ymd(2024, 5, 18));  // Saturday of the week
    EXPECT_EQ(f.ACCTADJ(dv(2024, 5, 15)), ymd(2024, 5, 12));               // Wednesday: back
    f.CNFG(Value(), Value(2));
    EXPECT_EQ(f.DAYTOBOW(dv(2024, 5, 12)), 6);
    EXPECT_EQ(f.DAYTOBOW(dv(2024, 5, 13)), 0);
}

// For every weekday that a fiscal year can start on, and every first day of
// the week: accounting years are whole weeks, 52 or 53 of them, following
// each other without gap, and their weeks are numbered 1..N.
TEST_F(FiscalDates, AccountingYearsAreWholeWeeks) {
    for (int weekday = 1; weekday <= 7; ++weekday) {
        for (const char* start : {"01/01/2000", "01/04/2000", "15/07/2000"}) {
            FT_DATE f;
            f.CNFG(Value(start), Value(weekday));
            for (int year = 2015; year <= 2029; ++year) {  // the start falls on every weekday
                SCOPED_TRACE(std::to_string(weekday) + " " + start + " " + std::to_string(year));
                Value ay = f.ACCTYEAR(dv(year, 9, 1));
                const Date first = ay.items()[1].date(), last = ay.items()[2].date();
                EXPECT_EQ(f.DAYTOBOW(Value(first)), 0);
                EXPECT_EQ(f.DAYTOBOW(Value(Date{last.day + 1})), 0);
                const int weeks = (last.day - first.day + 1) / 7;
                EXPECT_EQ((last.day - first.day + 1) % 7, 0);
                EXPECT_TRUE(weeks == 52 || weeks == 53) << weeks;
                // The next accounting year starts the day after.
                EXPECT_EQ(f.ACCTYEAR(Value(Date{last.day + 1})).items()[1].date(), Date{last.day + 1});
                EXPECT_EQ(f.ACCTYEAR(Value(last)).items()[0].text(), ay.items()[0].text());
                Value lastWeek = f.ACCTWEEK(Value(last));
                EXPECT_EQ(lastWeek.items()[0].text(), ay.items()[0].text() + (weeks == 52 ? "52" : "53"));
                EXPECT_EQ(lastWeek.items()[2].date(), last);
                EXPECT_EQ(period(f.ACCTWEEK(Value(first), Value(99))), period(lastWeek));
                // Accounting months tile the year.
                Value m1 = f.ACCTMONTH(Value(first));
                EXPECT_EQ(m1.items()[0].text(), ay.items()[0].text() + "01");
                EXPECT_EQ(m1.items()[1].date(), first);
                Value m12 = f.ACCTMONTH(Value(last));
                EXPECT_EQ(m12.items()[0].text(), ay.items()[0].text() + "12");
                EXPECT_EQ(m12.items()[2].date(), last);
                EXPECT_EQ(f.ACCTQTR(Value(last)).items()[0].text(), ay.items()[0].text() + "04");
            }
        }
    }
}

}  // namespace
}  // namespace tarvo::classlib
