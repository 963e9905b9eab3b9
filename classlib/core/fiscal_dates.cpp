/*
 * Fiscal calendar arithmetic over day-numbered Date values, configured by a fiscal-year start
 * stored as "YYYY.MM.DD" text and a first weekday. year() is the base: month, quarter and week
 * periods are cut from the fiscal year it returns, and the accounting variants move those bounds
 * to week boundaries with acctAdj and then correct the period number when the date falls outside
 * the moved bounds. The upper-case entry points take loosely typed Values, use today's local date
 * when no date is given, and return lists of id, first day and last day.
 */
#include "classlib/core/fiscal_dates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/clock/clock.h"

namespace tarvo::classlib {

namespace {
Date plus(Date d, long days) { return Date{std::int32_t(d.day + days)}; }
int monthOf(Date d) {
    int y, m, dd;
    d.toYmd(y, m, dd);
    return m;
}
int yearOf(Date d) {
    int y, m, dd;
    d.toYmd(y, m, dd);
    return y;
}
Date firstOfMonth(Date d) {
    int y, m, dd;
    d.toYmd(y, m, dd);
    return Date::fromYmd(y, m, 1);
}
Date lastOfMonth(Date d) {
    int y, m, dd;
    d.toYmd(y, m, dd);
    // The first of the following month minus one day, so month lengths and leap years come from
    // fromYmd alone.
    return plus(Date::fromYmd(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1), -1);
}
std::string digits(long n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", width, n);
    return buf;
}
std::string year4(long y) {
    char buf[32];
    // Padded with spaces, not zeros, to four characters; the callers split ids at position 4.
    std::snprintf(buf, sizeof buf, "%4ld", y);
    return buf;
}
Date dateOr(const Value& v, Date fallback) { return v.isDate() ? v.date() : fallback; }
}  // namespace

Date FT_DATE::today() {
    // Reads the platform clock's wall time and converts it to the local calendar day.
    const auto now = std::chrono::system_clock::to_time_t(clock::current().wallNow());
    std::tm tm{};
    localtime_r(&now, &tm);
    return Date::fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Value FT_DATE::CNFG(const Value& start, const Value& firstWeekday) {
    if (start.isText()) {
        Date d = textToDate(start.text());
        if (!d.empty()) {
            int y, m, dd;
            d.toYmd(y, m, dd);
            // A start of 29 February becomes the 28th, so fromYmd can build that start day in
            // every year.
            if (m == 2 && dd == 29) dd = 28;
            // year() reads the month at offset 5 and the day at offset 8 of this exact layout.
            start_ = digits(y, 4) + "." + digits(m, 2) + "." + digits(dd, 2);
        }
    }
    if (firstWeekday.isNumber() && firstWeekday.number() >= 1 && firstWeekday.number() <= 7)
        firstWeekday_ = int(firstWeekday.number());
    return Value::list({Value(start_), Value(firstWeekday_)});
}

int FT_DATE::dayToBow(Date d) const {
    int n = d.dow() - firstWeekday_;
    return n < 0 ? n + 7 : n;
}

Date FT_DATE::acctAdj(Date d, bool end) const {
    const int n = dayToBow(d);
    // A start moves to the nearest week start: 0 to 3 days in moves back, 4 to 6 moves forward.
    // The end rule is the start rule applied to the following day, minus one, so adjusted periods
    // abut with no gap.
    if (!end) return n > 3 ? plus(d, 7 - n) : plus(d, -n);
    return n > 2 ? plus(d, 7 - n - 1) : plus(d, -n - 1);
}

Date FT_DATE::madd(Date d, long months, bool monthEnd) {
    int y, m, dd;
    d.toYmd(y, m, dd);
    const int a = dd - 1;
    const bool endRule = monthEnd && d == lastOfMonth(d);
    Date at = firstOfMonth(d);
    // Steps one month at a time from the 1st: 31 days on always lands in the next month, and one
    // day back in the previous one. The loop runs |months| times.
    for (long i = 0; i < (months < 0 ? -months : months); ++i) at = firstOfMonth(plus(at, months > 0 ? 31 : -1));
    if (endRule) return lastOfMonth(at);
    // Clamps to the target month's end, so day 31 plus one month gives the last day of a 28-, 29-
    // or 30-day month.
    return Date{std::min(plus(at, a).day, lastOfMonth(at).day)};
}

FT_DATE::Period FT_DATE::year(Date d) const {
    const int sm = std::stoi(start_.substr(5, 2));
    const int sd = std::stoi(start_.substr(8, 2));
    // Only the month is compared: for a start month of 7 and a date in month 3 of year Y, the
    // fiscal year begins in month 7 of Y-1.
    const int y = yearOf(d) - (monthOf(d) < sm ? 1 : 0);
    Period p;
    p.first = Date::fromYmd(y, sm, sd);
    p.last = plus(madd(p.first, 12, false), -1);
    // The year is named after the calendar year of its last day.
    p.id = year4(yearOf(p.last));
    return p;
}

FT_DATE::Period FT_DATE::month(Date d, const Value& number) const {
    const Period fy = year(d);
    if (number.isNumber()) {
        long n = long(number.number());
        // Any number outside 1..12 selects the last month, not an error.
        if (n < 1 || n > 12) n = 12;
        d = madd(fy.first, n - 1, false);
    }
    int k = monthOf(d) - monthOf(fy.first);
    // The month's position in the fiscal year, 1..12: a start month of 7 and a date in month 3
    // give 3-7 = -4, then 9.
    k += k >= 0 ? 1 : 13;
    Period p;
    p.id = fy.id + digits(k, 2);
    p.first = madd(fy.first, k - 1, false);
    p.last = plus(madd(p.first, 1, false), -1);
    return p;
}

FT_DATE::Period FT_DATE::quarter(Date d, const Value& number) const {
    const Period fy = year(d);
    if (number.isNumber()) {
        long n = long(number.number());
        if (n < 1 || n > 4) n = 4;
        d = madd(fy.first, 3 * (n - 1), false);
    }
    int k = monthOf(d) - monthOf(fy.first);
    k += k >= 0 ? 1 : 13;
    // Zero-based quarter: k = 9 gives q = 2, id "03", starting six months into the year.
    const int q = (k - 1) / 3;
    Period p;
    p.id = fy.id + digits(q + 1, 2);
    p.first = madd(fy.first, 3 * q, false);
    p.last = plus(madd(p.first, 3, false), -1);
    return p;
}

FT_DATE::Period FT_DATE::week(Date d, const Value& number) const {
    const Period fy = year(d);
    // The week start on or before the fiscal year's first day, so week 1 may begin in the previous
    // year.
    const Date w = plus(fy.first, -dayToBow(fy.first));
    if (number.isNumber()) {
        const long weeks = (fy.last.day - w.day) / 7 + 1;
        long n = long(number.number());
        if (n < 1 || n > weeks) n = weeks;
        d = plus(w, 7 * (n - 1));
    }
    // Moves d to the last day of its week; the first and last weeks are then clipped to the fiscal
    // year's bounds.
    d = plus(d, 6 - dayToBow(d));
    Period p;
    p.id = fy.id + digits((d.day - w.day) / 7 + 1, 2);
    p.first = Date{std::max(plus(d, -6).day, fy.first.day)};
    p.last = Date{std::min(d.day, fy.last.day)};
    return p;
}

FT_DATE::Period FT_DATE::acctYear(Date d) const {
    Period fy = year(d);
    long y = std::stol(fy.id);
    auto adjust = [&](Period& p) {
        p.first = acctAdj(p.first, false);
        p.last = acctAdj(p.last, true);
    };
    adjust(fy);
    // Adjusting can move the bounds by up to three days, leaving d in the neighbouring fiscal
    // year. Shifting d by one month reaches that year, and its number is set one off from the
    // unadjusted year's.
    if (d.day < fy.first.day) {
        fy = year(madd(d, -1, false));
        adjust(fy);
        --y;
    } else if (d.day > fy.last.day) {
        fy = year(madd(d, 1, false));
        adjust(fy);
        ++y;
    }
    fy.id = year4(y);
    return fy;
}

FT_DATE::Period FT_DATE::acctPart(Date d, const Value& number, bool quarters) const {
    const int count = quarters ? 4 : 12;
    auto part = [&](Date at, const Value& n) { return quarters ? quarter(at, n) : month(at, n); };
    Period p = part(d, Value());
    // The id is four characters of year and two of part number, split here so the number can roll
    // over.
    long y = std::stol(p.id.substr(0, 4));
    long k = std::stol(p.id.substr(4));
    auto adjust = [&](Period& q) {
        q.first = acctAdj(q.first, false);
        q.last = acctAdj(q.last, true);
    };
    adjust(p);
    if (d.day < p.first.day) {
        d = madd(d, -1, false);
        p = part(d, Value());
        adjust(p);
        if (--k == 0) {
            k = count;
            --y;
        }
    } else if (d.day > p.last.day) {
        d = madd(d, 1, false);
        p = part(d, Value());
        adjust(p);
        if (++k == count + 1) {
            k = 1;
            ++y;
        }
    }
    if (number.isNumber()) {
        long n = long(number.number());
        if (n < 1 || n > count) n = count;
        // An explicit part number replaces the period found for d with that part of d's fiscal
        // year, and its id is reread.
        p = part(d, Value(std::int64_t(n)));
        y = std::stol(p.id.substr(0, 4));
        k = std::stol(p.id.substr(4));
        adjust(p);
    }
    p.id = year4(y) + digits(k, 2);
    return p;
}

Value FT_DATE::toValue(const Period& p) { return Value::list({Value(p.id), Value(p.first), Value(p.last)}); }

int FT_DATE::DAYTOBOW(const Value& date) const { return dayToBow(dateOr(date, today())); }

Date FT_DATE::ACCTADJ(const Value& date, const Value& end) const {
    return acctAdj(dateOr(date, today()), end.isLogical() && end.logical());
}

Date FT_DATE::MADD(const Value& date, const Value& months, const Value& monthEnd) const {
    return madd(dateOr(date, today()), months.isNumber() ? long(months.number()) : 0,
                monthEnd.isLogical() && monthEnd.logical());
}

Value FT_DATE::YEAR(const Value& date) const { return toValue(year(dateOr(date, today()))); }

Value FT_DATE::MONTH(const Value& date, const Value& n) const { return toValue(month(dateOr(date, today()), n)); }

Value FT_DATE::QTR(const Value& dateOrQuarter, const Value& n) const {
    // A number in first place is a quarter number of today's fiscal year.
    if (dateOrQuarter.isNumber()) return toValue(quarter(today(), dateOrQuarter));
    return toValue(quarter(dateOr(dateOrQuarter, today()), n));
}

Value FT_DATE::WEEK(const Value& dateOrWeek, const Value& n) const {
    if (dateOrWeek.isNumber()) return toValue(week(today(), dateOrWeek));
    return toValue(week(dateOr(dateOrWeek, today()), n));
}

Value FT_DATE::DAYOFYR(const Value& dateOrDay, const Value& dayArg, const Value& accountingArg) const {
    Date d = today();
    Value day = dayArg;
    bool accounting = accountingArg.isLogical() && accountingArg.logical();
    // The first argument may be a date, a day number or the accounting flag, chosen by its kind.
    if (dateOrDay.isDate()) d = dateOrDay.date();
    else if (dateOrDay.isNumber()) day = dateOrDay;
    else if (dateOrDay.isLogical()) accounting = dateOrDay.logical();
    const Period y = accounting ? acctYear(d) : year(d);
    if (day.isNumber()) {
        const long total = y.last.day - y.first.day + 1;
        long n = long(day.number());
        if (n < 1 || n > total) n = total;
        return Value::list({Value(plus(y.first, n - 1)), Value(y.first), Value(y.last)});
    }
    // Without a day number the id is the year id followed by the 1-based day of the year in three
    // digits.
    return Value::list({Value(y.id + digits(d.day - y.first.day + 1, 3)), Value(y.first), Value(y.last)});
}

Value FT_DATE::ACCTYEAR(const Value& date) const { return toValue(acctYear(dateOr(date, today()))); }

Value FT_DATE::ACCTMONTH(const Value& date, const Value& n) const {
    return toValue(acctPart(dateOr(date, today()), n, false));
}

Value FT_DATE::ACCTQTR(const Value& dateOrQuarter, const Value& n) const {
    if (dateOrQuarter.isNumber()) return toValue(acctPart(today(), dateOrQuarter, true));
    return toValue(acctPart(dateOr(dateOrQuarter, today()), n, true));
}

Value FT_DATE::ACCTWEEK(const Value& dateOrWeek, const Value& n) const {
    Date d = today();
    Value number = n;
    if (dateOrWeek.isNumber()) number = dateOrWeek;
    else d = dateOr(dateOrWeek, today());
    Period ay = acctYear(d);
    if (number.isNumber()) {
        // Adjusted accounting years begin on a week start and end on a week's last day, so they
        // hold whole weeks and none are clipped.
        const long weeks = (ay.last.day - ay.first.day) / 7 + 1;
        long k = long(number.number());
        if (k < 1 || k > weeks) k = weeks;
        d = plus(ay.first, 7 * (k - 1));
    }
    Period p;
    // Numbered before d moves to its week's end, counting from the accounting year's first day.
    p.id = ay.id + digits((d.day - ay.first.day) / 7 + 1, 2);
    d = plus(d, 6 - dayToBow(d));
    p.first = plus(d, -6);
    p.last = d;
    return toValue(p);
}

}  // namespace tarvo::classlib
