#pragma once
// FT_DATE: fiscal periods of a date. The configuration is the day the
// fiscal year begins ("yyyy.mm.dd"; only month and day count) and the first
// day of the week (1 Sunday .. 7 Saturday). Fiscal periods follow the
// calendar from that start day; accounting periods are the same periods
// moved to whole weeks (a start up to 3 days into a week snaps back, later
// ones forward; ends agree with the next start), so an accounting year has
// 52 or 53 whole weeks.
//
// A period is a new list {identifier text, first day, last day}. The
// identifier is the fiscal year (the calendar year the fiscal year ends in)
// as 4 characters, then the period's number as 2 digits (3 for a day).
// Arguments are loose values: where a date is missing (or, where a method
// allows, is a number or logical standing for another argument) today is
// used. Pure: no file, no window; today comes from the program's clock.
#include <string>

#include "classlib/core/value.h"

namespace tarvo::classlib {

class FT_DATE {
public:
    // {start text, first weekday}, a copy. A start text is read in the
    // current date format; one that reads as no date changes nothing, and
    // 29 February becomes 28 February. A weekday outside 1..7 changes nothing.
    Value CNFG(const Value& start = {}, const Value& firstWeekday = {});

    int DAYTOBOW(const Value& date = {}) const;
    Date ACCTADJ(const Value& date = {}, const Value& end = {}) const;
    Date MADD(const Value& date = {}, const Value& months = {}, const Value& monthEnd = {}) const;

    Value YEAR(const Value& date = {}) const;
    Value MONTH(const Value& date = {}, const Value& month = {}) const;
    Value QTR(const Value& dateOrQuarter = {}, const Value& quarter = {}) const;
    Value WEEK(const Value& dateOrWeek = {}, const Value& week = {}) const;
    Value DAYOFYR(const Value& dateOrDay = {}, const Value& day = {}, const Value& accounting = {}) const;
    Value ACCTYEAR(const Value& date = {}) const;
    Value ACCTMONTH(const Value& date = {}, const Value& month = {}) const;
    Value ACCTQTR(const Value& dateOrQuarter = {}, const Value& quarter = {}) const;
    Value ACCTWEEK(const Value& dateOrWeek = {}, const Value& week = {}) const;

    static Date today();

private:
    struct Period {
        std::string id;
        Date first, last;
    };
    int dayToBow(Date d) const;
    Date acctAdj(Date d, bool end) const;
    static Date madd(Date d, long months, bool monthEnd);
    Period year(Date d) const;
    Period month(Date d, const Value& number) const;
    Period quarter(Date d, const Value& number) const;
    Period week(Date d, const Value& number) const;
    Period acctYear(Date d) const;
    Period acctPart(Date d, const Value& number, bool quarters) const;
    static Value toValue(const Period& p);

    std::string start_ = "1980.01.01";
    int firstWeekday_ = 1;
};

}  // namespace tarvo::classlib
