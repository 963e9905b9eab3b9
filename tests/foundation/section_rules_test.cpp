/*
 * Checks the section rules that decide how a typed or pasted number lands in a limit, fixed, price
 * or content cell, reading each CellOutcome for whether the entry is stored, as what text, which
 * neighbouring cells are emptied and which message is shown. Further tests cover the up and down
 * result icons, ingredient ordering, the stock view, writing an edited copy back into the shared
 * problem model, the clipboard a paste reads, and per-nutrient decimals. The model and GUCLIPCELL
 * are shared across tests, so the write-back fixture resets the model before and after each test,
 * and the clipboard tests reset GUCLIPCELL when done so later tests start with no own copy.
 */
#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "support/scripted_ui.h"

namespace tarvo::rules {
namespace {

// The blank cell text. As an input it means an empty cell, and as an expected result it means the
// cell is emptied. The row {B, B, B} has no fixed value and no limits, so no limit can clash with
// an entry.
const std::string B = blankNumberText();

// Share rules: the cases show these cells stored at three decimals, so "12,5" becomes "
// 12.500", and a price under them keeps three decimals.
LimitRules entryShares() { return {Normaliser::Share3}; }

// One typedEntry case; the expected fields mirror the CellOutcome fields the loop compares.
struct TypedCase {
    const char* what;
    LimitRules rules;
    CellRole role;
    std::string entry;
    // The row before the entry: the fixed value first, then the lower and the upper limit, as the
    // fixed-value cases show.
    LimitCells row;
    bool store;
    // Expected stored text; refused cases carry "" and it is never compared.
    std::string text;
    // Whether the lower and upper are to be emptied, and whether tone is set; in this table only
    // the limit typed beside a fixed value expects tone.
    bool emptyLower, emptyUpper, tone;
    LimitMessage message;
};

TEST(SectionRules, TypedLimitEntries) {
    // A fixed value entered where both limits are set stores 5.000 and empties both. A limit typed
    // beside a fixed value is stored as B with FixedFirst and tone, so the row never holds a fixed
    // value and a limit together.
    const TypedCase cases[] = {
        // "12,5" is 12.5, not 12: below 12.600 it is taken, above 12.300
        // it is refused.
        {"a comma entry is read as the stored value", entryShares(), CellRole::Lower, "12,5", {B, B, "     12.600"},
         true, "     12.500", false, false, false, LimitMessage::None},
        {"a comma entry above the upper", entryShares(), CellRole::Lower, "12,5", {B, B, "     12.300"}, false, "",
         false, false, false, LimitMessage::Incompatible},
        {"comma entry stored with three decimals", entryShares(), CellRole::Lower, "12,5", {B, B, B}, true,
         "     12.500", false, false, false, LimitMessage::None},
        // What the cell cannot take whole is refused, never made into
        // another number (3, 115, 1.23, 2.535 or an emptied cell).
        {"a minus where no value is below zero", entryShares(), CellRole::Upper, "-3", {B, B, B}, false, "", false,
         false, false, LimitMessage::Incompatible},
        {"a letter between digits", entryShares(), CellRole::Price, "1e15", {B, B, B}, false, "", false, false,
         false, LimitMessage::Incompatible},
        {"two decimal marks", entryShares(), CellRole::Fixed, "1.2.3", {B, B, B}, false, "", false, false, false,
         LimitMessage::Incompatible},
        {"a pasted column of numbers", entryShares(), CellRole::Lower, "2.5\n3.5\n4.5", {B, B, B}, false, "",
         false, false, false, LimitMessage::Incompatible},
        {"letters only", entryShares(), CellRole::Price, "abc", {B, B, B}, false, "", false, false, false,
         LimitMessage::Incompatible},
        {"a minus in a signed cell", {Normaliser::Signed}, CellRole::Content, "-3", {B, B, B}, true,
         "    -3.0000", false, false, false, LimitMessage::None},
        {"a limit never takes a minus, whatever its normaliser", {Normaliser::Signed},
         CellRole::Lower, "-3", {B, B, B}, false, "", false, false, false, LimitMessage::Incompatible},
        {"a minus inside a signed number", {Normaliser::Signed}, CellRole::Content, "3-1", {B, B, B},
         false, "", false, false, false, LimitMessage::Incompatible},
        {"a limit beside a fixed value", entryShares(), CellRole::Lower, "3", {"      5.000", B, B}, true, B, false,
         false, true, LimitMessage::FixedFirst},
        {"a fixed value empties both limits", entryShares(), CellRole::Fixed, "5", {B, "      1.000", "      9.000"},
         true, "      5.000", true, true, false, LimitMessage::None},
        {"an emptied cell holds 11 blanks", entryShares(), CellRole::Lower, "", {B, "      1.000", B}, true, B,
         false, false, false, LimitMessage::None},
        {"an over-wide entry is refused", entryShares(), CellRole::Upper, "123456789", {B, B, B}, false, "", false,
         false, false, LimitMessage::Width},
        // More decimals than the cell keeps would be stored cut (1.23,
        // 0.1234, 21.12): refused whole, the message naming the decimals.
        {"nutrient with 2 decimals, 4 typed", {Normaliser::Nutrient}, CellRole::Lower, "1.2359",
         {B, B, B}, false, "", false, false, false, LimitMessage::Decimals},
        {"nutrient with 2 decimals, 3 typed", {Normaliser::Nutrient}, CellRole::Lower, "21.125",
         {B, B, B}, false, "", false, false, false, LimitMessage::Decimals},
        {"nutrient with 2 decimals, 2 typed", {Normaliser::Nutrient}, CellRole::Lower, "21.12",
         {B, B, B}, true, "    21.1200", false, false, false, LimitMessage::None},
        {"zeros after the kept decimals change nothing", {Normaliser::Nutrient}, CellRole::Lower,
         "21.1200", {B, B, B}, true, "    21.1200", false, false, false, LimitMessage::None},
        {"ratio entry, five decimals", {Normaliser::Plain4}, CellRole::Fixed, "0,12345", {B, B, B},
         false, "", false, false, false, LimitMessage::Decimals},
        {"ratio entry, four decimals", {Normaliser::Plain4}, CellRole::Fixed, "2,3999", {B, B, B},
         true, "     2.3999", false, false, false, LimitMessage::None},
        {"price, four decimals", entryShares(), CellRole::Price, "12.34567\n", {B, B, B}, false, "", false, false,
         false, LimitMessage::Decimals},
        {"a signed content with more decimals than its row", {Normaliser::Signed},
         CellRole::Content, "-0.000123", {B, B, B}, false, "", false, false, false, LimitMessage::Decimals},
    };
    for (const TypedCase& c : cases) {
        // Decimals handed to typedEntry are 2 for a Nutrient row and 4 for every other normaliser,
        // so "21.125" under Nutrient meets a row that keeps two and is refused, while "21.12" is
        // taken and written with four.
        const int d = c.rules.normaliser == Normaliser::Nutrient ? 2 : 4;
        const CellOutcome o = typedEntry(c.rules, c.role, c.entry, c.row, d);
        EXPECT_EQ(o.store, c.store) << c.what;
        // Only a stored outcome's text is compared, since a refusal writes nothing.
        if (c.store) {
            EXPECT_EQ(o.text, c.text) << c.what;
        }
        EXPECT_EQ(o.emptyLower, c.emptyLower) << c.what;
        EXPECT_EQ(o.emptyUpper, c.emptyUpper) << c.what;
        EXPECT_EQ(o.tone, c.tone) << c.what;
        EXPECT_EQ(o.message, c.message) << c.what;
        // A Decimals refusal also reports how many decimals the cell keeps: 3 for any Price (as
        // with "12.34567\n"), 2 for Nutrient here since d was 2, and 4 otherwise.
        if (c.message == LimitMessage::Decimals) {
            EXPECT_EQ(o.keptDecimals, c.role == CellRole::Price ? 3 : c.rules.normaliser == Normaliser::Nutrient ? 2 : 4)
                << c.what;
        }
        // Every Price case in this table is refused, and none is marked as a typed price; the
        // stored price in TypedPriceIsMarkedAndNormalised is marked.
        EXPECT_FALSE(o.priceTyped) << c.what;
    }
}

// A limit typed or pasted that meets or crosses the row's other limit is
// refused with "Incompatible data entry..." and the row keeps both: it was
// emptied without a word (crossing) or emptied the other limit (meeting),
// and the next solve lost a requirement the user had set (a layer feed of
// 0.22 % calcium). Typed and pasted take one rule, in every normaliser.
TEST(SectionRules, ALimitMeetingOrCrossingTheOtherIsRefusedAndBothKept) {
    // Calcium limits as four-decimal cell text, 3.25 and 4.2; the cases compare entries with these
    // values, so "3,25" meets "     3.2500".
    const std::string calciumLower = "     3.2500", calciumUpper = "     4.2000";
    // decimals is the row's decimal count passed to both roads; one case passes 2 to show the
    // meeting rule holds there too.
    struct Case {
        const char* what;
        LimitRules rules;
        CellRole role;
        std::string entry;
        LimitCells row;
        int decimals;
    };
    // Equal counts as meeting: a lower of 4.2 against the upper 4.2000 is refused like 4.5, and an
    // upper "3,25" meets the lower 3.2500 once the comma is read as a decimal mark. The
    // blank-upper case shows a lower alone still bounds a new upper.
    const Case cases[] = {
        {"lower above the upper", {Normaliser::Nutrient}, CellRole::Lower, "4.5", {B, calciumLower, calciumUpper}, 4},
        {"lower equal to the upper", {Normaliser::Nutrient}, CellRole::Lower, "4.2", {B, calciumLower, calciumUpper},
         2},
        {"upper equal to the lower", {Normaliser::Nutrient}, CellRole::Upper, "3,25", {B, calciumLower, calciumUpper},
         4},
        {"upper below the lower", {Normaliser::Nutrient}, CellRole::Upper, "3", {B, calciumLower, calciumUpper}, 4},
        {"upper below the lower, the upper blank", {Normaliser::Nutrient}, CellRole::Upper, "3", {B, calciumLower, B},
         4},
        {"a share's lower equal to the upper", entryShares(), CellRole::Lower, "10", {B, B, "     10.000"}, 4},
        {"a share's lower above the upper", entryShares(), CellRole::Lower, "12", {B, B, "     10.000"}, 4},
        {"a share's upper equal to the lower", entryShares(), CellRole::Upper, "5", {B, "      5.000", B}, 4},
        {"a share's upper below the lower", entryShares(), CellRole::Upper, "4", {B, "      5.000", B}, 4},
        {"a comma entry equal to the upper", entryShares(), CellRole::Lower, "10,0", {B, B, "     10.000"}, 4},
        {"a ratio's upper equal to the lower", {Normaliser::Plain4}, CellRole::Upper, "0.5", {B, "     0.5000", B}, 4},
        {"a compact nutrient's lower above the upper", {Normaliser::Signed}, CellRole::Lower, "20",
         {B, B, "    18.0000"}, 4},
        // Beside a fixed value the crossing is said first: the row keeps
        // its cells either way.
        {"crossing beside a fixed value", entryShares(), CellRole::Lower, "12", {"      5.000", B, "     10.000"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs twice, typed then pasted, and the nested traces name the case and the
        // road on any failure.
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(pasted ? "pasted" : "typed");
            const CellOutcome o = pasted ? pastedEntry(c.rules, c.role, c.entry, c.row, c.decimals)
                                         : typedEntry(c.rules, c.role, c.entry, c.row, c.decimals);
            EXPECT_FALSE(o.store);
            EXPECT_EQ(o.message, LimitMessage::Incompatible);
            EXPECT_EQ(o.refusal, "");  // the plain "Incompatible data entry..."
            // ...with the limit it met named under it.
            const std::string& met = c.role == CellRole::Lower ? c.row.upper : c.row.lower;
            // otherLimit must hold that value with its padding trimmed, between ", " and ".", e.g.
            // ", 4.2000." when a lower of 4.5 crosses the calcium upper.
            EXPECT_NE(o.otherLimit.find(", " + trimBlanks(met) + "."), std::string::npos) << o.otherLimit;
            // No cell is emptied and tone stays off, even beside a fixed value, where a typed
            // limit that clashes with nothing gets tone and FixedFirst.
            EXPECT_FALSE(o.emptyFixed);
            EXPECT_FALSE(o.emptyLower);
            EXPECT_FALSE(o.emptyUpper);
            EXPECT_FALSE(o.tone);
        }
    }
    // Inside the other limit both roads take the value, written as the
    // cell keeps it.
    for (const bool pasted : {false, true}) {
        // 3.5 lies strictly between 3.25 and 4.2, so it is stored padded to four decimals and the
        // upper is left alone.
        const LimitCells row{B, calciumLower, calciumUpper};
        const LimitRules nutrient{Normaliser::Nutrient};
        const CellOutcome lower = pasted ? pastedEntry(nutrient, CellRole::Lower, "3.5", row, 4)
                                         : typedEntry(nutrient, CellRole::Lower, "3.5", row, 4);
        EXPECT_TRUE(lower.store);
        EXPECT_EQ(lower.text, "     3.5000");
        EXPECT_EQ(lower.message, LimitMessage::None);
        EXPECT_FALSE(lower.emptyUpper);
    }
}

// A cell shows four decimals whatever the nutrient's own: six typed would
// be rounded to four, so they are refused; four are taken.
TEST(SectionRules, NutrientDecimalsSixKeepsFour) {
    const LimitRules nutrient{Normaliser::Nutrient};
    const CellOutcome six = typedEntry(nutrient, CellRole::Fixed, "1.234567", {B, B, B}, 6);
    EXPECT_FALSE(six.store);
    EXPECT_EQ(six.message, LimitMessage::Decimals);
    // The refusal reports 4 as the count kept, not the 6 passed as the nutrient's own.
    EXPECT_EQ(six.keptDecimals, 4);
    EXPECT_EQ(typedEntry(nutrient, CellRole::Fixed, "1.2346", {B, B, B}, 6).text, "     1.2346");
}

// A row that keeps no decimals takes "12.0" and "12,00" as 12 (the mark
// was dropped: 120 and 1200), and a cell keeps a number in its 11
// characters at the decimals it keeps: one wider was stored with fewer
// decimals or blank, one of 310 digits as 0. Refused whole, the message
// naming the largest number the cell holds.
TEST(SectionRules, ANumberIsStoredAsTypedAtTheRowsDecimalsOrRefusedWhole) {
    const LimitRules nutrient{Normaliser::Nutrient};
    const LimitRules signedValues{Normaliser::Signed};
    // A one followed by 309 zeros: 310 digits, far beyond the 11 characters a cell holds, tried
    // both unsigned and with a minus.
    const std::string digits310 = "1" + std::string(309, '0');
    struct Case {
        LimitRules rules;
        CellRole role;
        std::string entry;
        int decimals;
        std::string stored;  // empty: refused
        LimitMessage message;
        // The exact refusal text expected, built by the same text helpers; empty when the entry is
        // taken.
        std::string refusal;
    };
    // At zero decimals "12,00" is 12 and is written with four, "    12.0000", while "13500000" is
    // written "13500000.00": eight integer digits leave room for only two decimals in 11
    // characters. "99999999.99" at two fits exactly and "123456789.12" does not. A price refused
    // for width is told its three kept decimals whatever decimals were passed, and the signed
    // refusal passes true to widthRefusal.
    const Case cases[] = {
        {nutrient, CellRole::Lower, "12.0", 0, "    12.0000", LimitMessage::None, ""},
        {nutrient, CellRole::Upper, "12,00", 0, "    12.0000", LimitMessage::None, ""},
        {nutrient, CellRole::Fixed, "13500.00", 0, " 13500.0000", LimitMessage::None, ""},
        {nutrient, CellRole::Lower, "22.0", 0, "    22.0000", LimitMessage::None, ""},
        {nutrient, CellRole::Lower, "13500000", 0, "13500000.00", LimitMessage::None, ""},
        {signedValues, CellRole::Content, "-12,00", 0, "   -12.0000", LimitMessage::None, ""},
        {nutrient, CellRole::Lower, "4.5", 0, "", LimitMessage::Decimals, text::decimalsRefusal(0)},
        {nutrient, CellRole::Lower, "123456789012", 0, "", LimitMessage::Width, text::widthRefusal(11, 0)},
        {nutrient, CellRole::Lower, "123456789.12", 2, "", LimitMessage::Width, text::widthRefusal(11, 2)},
        {nutrient, CellRole::Lower, "99999999.99", 2, "99999999.99", LimitMessage::None, ""},
        {nutrient, CellRole::Upper, digits310, 4, "", LimitMessage::Width, text::widthRefusal(11, 4)},
        {signedValues, CellRole::Content, "-" + digits310, 4, "", LimitMessage::Width,
         text::widthRefusal(11, 4, true)},
        {entryShares(), CellRole::Price, "12345678.12", 4, "", LimitMessage::Width, text::widthRefusal(11, 3)},
        {entryShares(), CellRole::Price, digits310 + "\n", 4, "", LimitMessage::Width, text::widthRefusal(11, 3)},
        // A nutrient's limit of four decimals copied onto a price.
        {entryShares(), CellRole::Price, "    16.5000", 4, "     16.500", LimitMessage::None, ""},
        {entryShares(), CellRole::Price, "    16.5555", 4, "", LimitMessage::Decimals, text::decimalsRefusal(3)},
        {entryShares(), CellRole::Lower, "7,5", 4, "      7.500", LimitMessage::None, ""},
        {signedValues, CellRole::Content, "      7.250", 4, "     7.2500", LimitMessage::None, ""},
    };
    for (const Case& c : cases) {
        // Only the first 20 characters go into the trace, as digits310 would flood it.
        SCOPED_TRACE(c.entry.substr(0, 20) + " at " + std::to_string(c.decimals));
        // An empty row, so no limit can clash and only reading, decimals and width decide.
        const CellOutcome o = typedEntry(c.rules, c.role, c.entry, {B, B, B}, c.decimals);
        EXPECT_EQ(o.store, !c.stored.empty());
        if (o.store) {
            EXPECT_EQ(o.text, c.stored);
        }
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.refusal, c.refusal);
        // Pasted, whoever copied it, the text is taken or refused as typed.
        const CellOutcome pasted = pastedEntry(c.rules, c.role, c.entry, {B, B, B}, c.decimals);
        EXPECT_EQ(pasted.store, o.store);
        if (pasted.store) {
            EXPECT_EQ(pasted.text, o.text);
        }
        EXPECT_EQ(pasted.message, o.message);
        EXPECT_EQ(pasted.refusal, o.refusal);
    }
}

TEST(SectionRules, TypedPriceIsMarkedAndNormalised) {
    // "250,75" is stored at the share's three decimals and marked as a typed price; an empty price
    // entry is not marked.
    const CellOutcome o = typedEntry(entryShares(), CellRole::Price, "250,75", {B, B, B});
    EXPECT_TRUE(o.priceTyped);
    EXPECT_EQ(o.text, "    250.750");
    EXPECT_FALSE(typedEntry(entryShares(), CellRole::Price, "", {B, B, B}).priceTyped);
}

TEST(SectionRules, PastedEntries) {
    // clip is the raw clipboard text: padded, short, or ending in a line break.
    struct Case {
        const char* what;
        LimitRules rules;
        CellRole role;
        std::string clip;
        LimitCells row;
        bool store;
        std::string text;
        LimitMessage message;
    } cases[] = {
        {"meeting the upper is refused", entryShares(), CellRole::Lower, "     10.000", {B, B, "     10.000"}, false,
         "", LimitMessage::Incompatible},
        {"meeting the lower is refused", entryShares(), CellRole::Upper, "      2.000", {B, "      2.000", B}, false,
         "", LimitMessage::Incompatible},
        {"beside a fixed value the limit is pasted blank", entryShares(), CellRole::Upper, "      7.000",
         {"      5.000", B, B}, true, B, LimitMessage::FixedFirst},
        {"stored with the cell's decimals", entryShares(), CellRole::Lower, "  1.5", {B, B, "     10.000"}, true,
         "      1.500", LimitMessage::None},
        {"blank clipboard does nothing", entryShares(), CellRole::Lower, B, {B, B, B}, false, "",
         LimitMessage::None},
        {"a clipboard that is no number is refused", entryShares(), CellRole::Price, "abc", {B, B, B}, false, "",
         LimitMessage::Incompatible},
        {"a negative clipboard into a cell without negatives", entryShares(), CellRole::Fixed, "     -2.000",
         {B, B, B}, false, "", LimitMessage::Incompatible},
        // A ratio's four decimals would be stored where three are kept.
        {"more decimals than the cell keeps", entryShares(), CellRole::Lower, "     2.3999", {B, B, B}, false, "",
         LimitMessage::Decimals},
        {"zeros after the kept decimals", entryShares(), CellRole::Lower, "     2.3000", {B, B, B}, true,
         "      2.300", LimitMessage::None},
        {"a spreadsheet's cell with its line end", entryShares(), CellRole::Upper, "4.25\r\n", {B, B, B}, true,
         "      4.250", LimitMessage::None},
    };
    for (const Case& c : cases) {
        // The row's limits weigh on a paste as on typing, so 10.000 into a Lower meets an upper of
        // 10.000 and is refused. "  1.5" is stored "      1.500", "4.25\r\n" as "      4.250", and
        // a blank clip stores nothing and shows no message.
        const CellOutcome o = pastedEntry(c.rules, c.role, c.clip, c.row);
        EXPECT_EQ(o.store, c.store) << c.what;
        if (c.store) {
            EXPECT_EQ(o.text, c.text) << c.what;
        }
        EXPECT_EQ(o.message, c.message) << c.what;
        // No price is stored in this table, so none is marked.
        EXPECT_FALSE(o.priceTyped) << c.what;
    }
    // A pasted price asks the price question as a typed one does.
    const CellOutcome price = pastedEntry(entryShares(), CellRole::Price, "      9.500", {B, B, B});
    EXPECT_TRUE(price.store);
    EXPECT_EQ(price.text, "      9.500");
    EXPECT_TRUE(price.priceTyped);
    // A pasted fixed value flags only the limit that holds something: the lower of 1.000 is to be
    // emptied, the already blank upper is not.
    const CellOutcome fixed = pastedEntry(entryShares(), CellRole::Fixed, "      4.000", {B, "      1.000", B});
    EXPECT_TRUE(fixed.emptyLower);
    EXPECT_FALSE(fixed.emptyUpper);
}

TEST(SectionRules, ResultIcons) {
    // The ingredient and nutrient icon rules; the cases show only the ingredient rule turning a
    // maximum price into an icon.
    const IconRule ym = iconRule(Section::Ingredients);
    const IconRule bm = iconRule(Section::Nutrients);
    // cells run solution, maximum price, fixed, lower, upper, as the cases show; count and state
    // are passed to GETPIX unchanged.
    struct Case {
        const char* what;
        IconRule rule;
        IconCells cells;
        int count;
        std::string state;
        ResultIcon icon;
    } cases[] = {
        {"at the lower of 10/20", ym, {"     10.000", B, B, "     10.000", "     20.000"}, 1, "E", ResultIcon::Down},
        {"between 10/20", ym, {"     15.000", B, B, "     10.000", "     20.000"}, 1, "E", ResultIcon::None},
        {"at the upper of 10/20", ym, {"     20.000", B, B, "     10.000", "     20.000"}, 1, "E", ResultIcon::Up},
        {"both limits equal: up wins", ym, {"     20.000", B, B, "     20.000", "     20.000"}, 1, "E",
         ResultIcon::Up},
        {"upper only", ym, {"      5.000", B, B, B, "      5.000"}, 1, "E", ResultIcon::Up},
        {"fixed met", ym, {"      5.000", B, "      5.000", B, B}, 1, "E", ResultIcon::Down},
        {"marked solution read without the mark", ym, {"    *20.000", B, B, B, "     20.000"}, 1, "E",
         ResultIcon::Up},
        {"out of the mix with a maximum price", ym, {B, "     12.000", B, B, B}, 1, "E", ResultIcon::Down},
        {"out of the mix at a maximum price beyond its cell", ym, {B, "> 9999999.9", B, B, B}, 1, "E",
         ResultIcon::Down},
        {"a share beyond its cell meets no limit", ym, {">9999999999", B, B, "      0.000", B}, 1, "E",
         ResultIcon::None},
        {"out of the mix without a maximum price", ym, {B, B, B, B, B}, 1, "E", ResultIcon::None},
        {"nutrients ignore the maximum price rule", bm, {B, "     12.000", B, B, B}, 1, "E", ResultIcon::None},
        {"no solution: no icon", ym, {"     20.000", B, B, B, "     20.000"}, 1, "H", ResultIcon::None},
        {"no solve yet", ym, {"     20.000", B, B, B, "     20.000"}, 0, "E", ResultIcon::None},
    };
    // Down when the solution sits on the lower or a met fixed value, Up on the upper, and Up when
    // lower and upper are both 20. A leading * on the solution is ignored, and an ingredient with
    // no solution but a maximum price, even one shown as "> 9999999.9", gets Down. With count 0 or
    // state "H" no icon shows.
    for (const Case& c : cases) EXPECT_EQ(GETPIX(c.rule, c.cells, c.count, c.state), c.icon) << c.what;
}

// Builds an ingredient row of kYmCells cells with the code, the name in cell 2, the solution in
// cell 7 and the saved value in cell 11; the other cells keep what the ModelRow constructor gives
// them.
ModelRow ymRow(long code, const std::string& name, const std::string& solution, const std::string& saved) {
    ModelRow r(kYmCells);
    r.code = code;
    r.cell(2) = name;
    r.cell(7) = solution;
    r.cell(11) = saved;
    return r;
}

TEST(SectionRules, IngredientOrderIsStableAndStrict) {
    // Row B's solution carries a * mark and is read as 30, A and C tie at 10, and D has only a
    // saved value.
    std::vector<ModelRow> rows{ymRow(1, "A", "     10.000", "     50.000"), ymRow(2, "B", "    *30.000", B),
                               ymRow(3, "C", "     10.000", B), ymRow(4, "D", B, "     60.000")};
    std::vector<ModelRow> bySolution = rows;
    // Sorting on the solution (1) puts 2 at 30 first, then the tie 1 and 3 in their old order,
    // then 4 with no solution.
    ASSERT_TRUE(SORTYMGIR(bySolution, 1, true));
    std::vector<long> codes;
    for (const auto& r : bySolution) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<long>{2, 1, 3, 4}));

    std::vector<ModelRow> bySaved = rows;
    // On the saved value (0): 4 at 60, 1 at 50, then the blank 2 and 3 in their old order.
    ASSERT_TRUE(SORTYMGIR(bySaved, 0, true));
    codes.clear();
    for (const auto& r : bySaved) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<long>{4, 1, 2, 3}));

    std::vector<ModelRow> unsorted = rows;
    // With false it reports no sort and leaves the rows as they were.
    EXPECT_FALSE(SORTYMGIR(unsorted, 0, false));
    EXPECT_EQ(unsorted[0].code, 1);
}

TEST(SectionRules, StockViewFollowsNames) {
    // The first row's name carries trailing blanks and begins with the second's; stockViewOf still
    // pairs each row with its whole name, so the result follows the rows: CORN GLUTEN false, CORN
    // true.
    std::vector<ModelRow> rows{ymRow(1, "CORN GLUTEN                   ", B, B), ymRow(2, "CORN", B, B)};
    EXPECT_EQ(stockViewOf(rows, {"CORN", "CORN GLUTEN"}, {true, false}), (std::vector<bool>{false, true}));
}

// Rebuilds the shared model with two ingredients whose names share a prefix, both in stock, and
// resets it afterward so no test sees another's edits.
class SectionWriteBack : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        ProblemModel& m = model();
        m.GAYM.assign({ymRow(1, "CORN", B, B), ymRow(2, "CORN GLUTEN", B, B)});
        m.GAYMNAMES.assign({"CORN", "CORN GLUTEN"});
        m.GAYMSTOK.assign({true, true});
    }
    void TearDown() override { resetProblemModel(); }
};

TEST_F(SectionWriteBack, ByNameMatchesWholeNames) {
    // The grid lists the ingredients in the other order and adds GONE, which the model lacks.
    std::vector<ModelRow> grid{ymRow(2, "CORN GLUTEN", B, B), ymRow(1, "CORN", B, B), ymRow(9, "GONE", B, B)};
    grid[0].cell(3) = "     20.000";
    grid[1].cell(3) = "     10.000";
    // Cells go to the model row with the same whole name, so the 20.000 of CORN GLUTEN does not
    // land on CORN, and GONE is dropped rather than appended. The stock flags follow the grid's
    // rows, so CORN GLUTEN's false and CORN's true end up as {true, false} in model order.
    EXPECT_EQ(writeBackByName(grid, {false, true, true}), SectionFlag::Ingredients);
    EXPECT_EQ(model().GAYM[0].cell(3), "     10.000");
    EXPECT_EQ(model().GAYM[1].cell(3), "     20.000");
    EXPECT_EQ(model().GAYMSTOK.get(), (std::vector<bool>{true, false}));
    EXPECT_EQ(model().GAYM.size(), 2u);
}

TEST_F(SectionWriteBack, ByNameWithinACellRange) {
    std::vector<ModelRow> grid{ymRow(1, "CORN", "     99.000", B)};
    grid[0].cell(4) = "      5.000";
    // With the range 3 and 6, cell 4 is written while cell 7, outside it, keeps the model's blank
    // solution instead of 99.000.
    writeBackByName(grid, {true}, 3, 6);
    EXPECT_EQ(model().GAYM[0].cell(4), "      5.000");
    EXPECT_EQ(model().GAYM[0].cell(7), B);
}

TEST_F(SectionWriteBack, ByPositionKeepsTheModelsResultsAndChecksTheName) {
    // A group row of kYmgCells cells: name GRAINS, cell 6 holding 40.000.
    ModelRow g(kYmgCells);
    g.cell(2) = "GRAINS";
    g.cell(6) = "     40.000";
    model().GAYMG.assign({g});
    ModelRow edited = g;
    edited.cell(3) = "     30.000";
    edited.cell(6) = "      1.000";
    ModelRow other = g;
    other.cell(2) = "OTHER";
    // The copy is matched by position: the first row's cell 3 is taken but its cell 6 is not, so
    // the model keeps 40.000, and the second row, with no model row at its position, is not added.
    writeBackByPosition(Section::Groups, {edited, other});
    EXPECT_EQ(model().GAYMG[0].cell(3), "     30.000");
    EXPECT_EQ(model().GAYMG[0].cell(6), "     40.000");
    EXPECT_EQ(model().GAYMG.size(), 1u);
}

// A copy of the nutrient or ingredient list that no longer names the
// model's entries (a pane left behind by a change made outside it) would put
// every later nutrient's contents under the name above: it is refused, the
// user told, and the model keeps its lists. A copy in step goes back.
TEST_F(SectionWriteBack, ACopyOutOfStepWithItsNamesIsRefused) {
    // Messages shown during the test are collected in ui, so each case can count them.
    test::ScopedScriptedUi ui;
    ProblemModel& m = model();
    // A nutrient row of kBmCells cells, its name padded with five blanks in cell 2 and a lower
    // limit in cell 5.
    auto nutrient = [](const char* name, const std::string& lower) {
        ModelRow r(kBmCells);
        r.cell(2) = std::string(name) + "     ";
        r.cell(5) = lower;
        return r;
    };
    m.GABM.assign({nutrient("WEIGHT", B), nutrient("CP", B), nutrient("ME", B)});
    m.GABMNAMES.assign({"WEIGHT", "CP", "ME"});
    // Three rows of two values, the counts of the three nutrients and the fixture's two
    // ingredients.
    m.GAAMAT.assign({{"1", "1"}, {"8", "44"}, {"3.3", "2.4"}});
    const std::string edited = "    20.0000";
    struct Case {
        const char* what;
        Section section;
        bool byIdentity;
        std::vector<ModelRow> copy;
    };
    // Each copy breaks step with the model's names in its own way: an extra CF, CP renamed CPX, CP
    // and ME swapped (sent through writeBackByIdentity), and one ingredient missing. The nutrient
    // copies carry the edited lower under some name.
    const Case cases[] = {
        {"a nutrient the model removed comes back", Section::Nutrients, false,
         {nutrient("WEIGHT", B), nutrient("CF", B), nutrient("CP", edited), nutrient("ME", B)}},
        {"a nutrient renamed in the model keeps its old name", Section::Nutrients, false,
         {nutrient("WEIGHT", B), nutrient("CPX", edited), nutrient("ME", B)}},
        {"two nutrients swapped", Section::Nutrients, true,
         {nutrient("WEIGHT", B), nutrient("ME", B), nutrient("CP", edited)}},
        {"an ingredient short", Section::Ingredients, false, {ymRow(1, "CORN", B, B)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        // Messages and change flags are cleared per case, so one case's message is not counted for
        // the next.
        m.GLBMCHANGED = m.GLYMCHANGED = false;
        const SectionFlag flag = c.byIdentity ? writeBackByIdentity(c.section, c.copy)
                                              : writeBackReplace(c.section, c.copy);
        // Refused whole: listsOutOfStep stays empty (its text printed on failure), CP's lower is
        // not written, both ingredients remain, and exactly one message is shown.
        EXPECT_EQ(flag, SectionFlag::Refused);
        EXPECT_TRUE(listsOutOfStep(m).empty()) << listsOutOfStep(m);
        EXPECT_EQ(m.GABM.size(), 3u);
        EXPECT_EQ(m.GABM[1].cell(5), B);
        EXPECT_EQ(m.GAYM.size(), 2u);
        ASSERT_EQ(ui->messages().size(), 1u);
        EXPECT_NE(ui->messages()[0].text.find("no longer matches"), std::string::npos);
    }
    // The same edit in a copy that follows the names goes back.
    ui->clear();
    // The same edited lower under the model's own names and order is written, the Nutrients flag
    // returned, and nothing is shown.
    EXPECT_EQ(writeBackReplace(Section::Nutrients, {nutrient("WEIGHT", B), nutrient("CP", edited), nutrient("ME", B)}),
              SectionFlag::Nutrients);
    EXPECT_EQ(m.GABM[1].cell(5), edited);
    EXPECT_TRUE(ui->messages().empty());
}

TEST(SectionRules, ClipboardEmptiness) {
    // With no own copy, or an own copy of blanks, the clipboard counts as empty; only a value
    // makes it non-empty.
    GUCLIPCELL().reset();
    EXPECT_TRUE(clipboardEmpty());
    GUCLIPCELL() = B;
    EXPECT_TRUE(clipboardEmpty());
    GUCLIPCELL() = "      1.000";
    EXPECT_FALSE(clipboardEmpty());
    // Reset so later tests begin with no own copy.
    GUCLIPCELL().reset();
}

// The value copied last is pasted: the system clipboard's text, whoever put
// it there, whether the window it was copied in is open or not, and however
// many pastes took or refused it before. Only no value gives nothing.
TEST(SectionRules, APasteTakesTheValueCopiedLast) {
    struct Case {
        const char* what;
        // own is what GUCLIPCELL holds before the paste, system the system clipboard's text, and
        // pasted what pasteSource is expected to give.
        std::optional<std::string> own;  // GUCLIPCELL
        const char* system;
        std::optional<std::string> pasted;
    };
    // The system text wins over the own copy and comes back unchanged, line end included
    // ("7.75\n"), leaving its reading to pastedEntry. An empty or all-blank system text gives
    // nullopt, even with an own copy of blanks.
    const Case cases[] = {
        {"own copy", "      9.500", "9.500", "9.500"},
        {"another program copied since", "      9.500", "3.1", "3.1"},
        {"nothing copied here", std::nullopt, "7.75\n", "7.75\n"},
        {"own copy of blanks", B, "", std::nullopt},
        {"blanks copied elsewhere", std::nullopt, "   \n", std::nullopt},
        {"nothing anywhere", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUCLIPCELL() = c.own;
        EXPECT_EQ(pasteSource(c.system), c.pasted);
    }
    // Reset so later tests begin with no own copy.
    GUCLIPCELL().reset();
}

TEST(SectionRules, NutrientDecimalsByShortName) {
    // WEIGHT is not in the map and gets 4, "ME " matches ME despite its trailing blank and gets 0,
    // and CP gets 2: one count per name, in the names' order.
    EXPECT_EQ(GETAOFDECS({"WEIGHT", "ME ", "CP"}, {{"ME", 0}, {"CP", 2}}), (std::vector<int>{4, 0, 2}));
}

}  // namespace
}  // namespace tarvo::rules

namespace tarvo::rules {
namespace {

// A pane that is not rebuilt after a solve copies the result cells of the
// row with the same names and keeps its own other cells.
TEST(SectionRules, ResultCellsAreCopiedByMatchingRow) {
    // The model's CP holds a lower and three result cells, the pane's CP holds its own lower, and
    // ME has no matching model row.
    ModelRow fromModel(kBmCells), grid(kBmCells), other(kBmCells);
    fromModel.cell(2) = grid.cell(2) = "CP";
    other.cell(2) = "ME";
    fromModel.cell(5) = "     1.0000";
    grid.cell(5) = "     2.0000";
    fromModel.cell(7) = "    18.0000";
    fromModel.cell(9) = "    20.4545";
    fromModel.cell(13) = "     -1.000";
    std::vector<ModelRow> rows{grid, other};
    // Both model rows are CP; pane rows are matched by name, not position, so ME at position 1
    // receives nothing.
    copyResultCells(Section::Nutrients, {fromModel, fromModel}, rows);
    EXPECT_EQ(rows[0].cell(7), "    18.0000");
    EXPECT_EQ(rows[0].cell(9), "    20.4545");
    EXPECT_EQ(rows[0].cell(13), "     -1.000");
    // Cell 5, the pane's own lower, stays 2.0000: only result cells are taken.
    EXPECT_EQ(rows[0].cell(5), "     2.0000");
    // A freshly built row's cells compare equal to B, so the unmatched ME row is left untouched.
    EXPECT_EQ(rows[1].cell(7), B);
}

}  // namespace
}  // namespace tarvo::rules
