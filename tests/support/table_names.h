#pragma once
// Names typed where a table must keep them: letters and signs the tables
// have no byte for are refused whole, Turkish letters are kept.
namespace tarvo::test {

struct TableName {
    const char* typed;     // UTF-8, as Qt gives it
    const char* kept;      // 1254, as the tables keep it; nullptr: refused
    const char* fileName;  // the problem file it names (UTF-8), when kept
};

inline constexpr TableName kTableNames[] = {
    {"\u043a\u04341", nullptr, nullptr},       // Cyrillic letters and a digit
    {"\u0434\u043e\u043c", nullptr, nullptr},  // Cyrillic only
    {"yem \U0001F414", nullptr, nullptr},      // a sign outside every code page
    {"\u015eim\u015fek \u0131\u011f\u00fc", "\xDEim\xFE" "ek \xFD\xF0\xFC",
     "\u015e\u0130M\u015eEK I\u011e\u00dc.VQD"},  // Turkish letters are kept
};

}  // namespace tarvo::test
