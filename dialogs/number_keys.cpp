/*
 * Implements the number field's key rules as plain functions, plus checks and steps for dd/MM/yyyy
 * dates. PROCESSNUM splits the text at kDecimalSep into an integer part A and a decimal part B and
 * changes one of them for the key. It then rebuilds the whole text through SETFIELD, which drops
 * thousands separators, reads the leading number with numberValue and lays it out with transform.
 * The caret is tracked as P. The flags live only in the NumberState that goes in and comes out, so
 * the caller feeds each outcome's state into the next key.
 */
#include "dialogs/number_keys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tarvo::numkeys {
namespace {

int sepPos(const std::string& t) {  // 1-based, 0 when absent
    const auto p = t.find(kDecimalSep);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string ltrim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

std::string left(const std::string& s, int n) { return s.substr(0, static_cast<std::size_t>(std::max(0, n))); }

std::string right(const std::string& s, int n) {
    return static_cast<int>(s.size()) <= n ? s : s.substr(s.size() - static_cast<std::size_t>(n));
}

bool isMovement(int code) { return code == kEnd || code == kHome || code == kLeft || code == kRight; }

}  // namespace

// Reading stops at the first character that is not a digit or the one separator, so " - 12.5x"
// gives -12.5 and a comma ends the number. Skipping blanks after the sign lets "-" put before a
// blank-padded integer part still read.
double numberValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
        while (i < text.size() && text[i] == ' ') ++i;
    }
    double value = 0.0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == kDecimalSep) {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    if (!any) return 0.0;
    return negative ? -value : value;
}

// Example, length 8 and 2 decimals: 3.14159 gives "    3.14". In length 6, 1234.567 rounds to
// 1234.57, which is seven characters, so the result is six stars.
std::string transform(const FieldSpec& spec, double value) {
    const int d = std::max(0, spec.decimals);
    const double scale = std::pow(10.0, d);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0.00"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", spec.length, d, rounded);
    std::string s = buf;
    if (static_cast<int>(s.size()) > spec.length) return std::string(static_cast<std::size_t>(spec.length), '*');
    return s;
}

// "1,234.5" in length 8 with 2 decimals gives " 1234.50". A factor of -1 is how '+' drops a minus.
std::string SETFIELD(const FieldSpec& spec, std::string_view text, double factor) {
    std::string plain;
    for (char c : text)
        if (c != kThousandSep) plain += c;
    return transform(spec, numberValue(plain) * factor);
}

// The cast drops the decimals toward zero: "12.9" in length 5 gives "00012". A minus takes one of
// the width's places, so "-12" gives "-0012".
std::string ZEROPAD(const FieldSpec& spec, std::string_view text) {
    const long long whole = static_cast<long long>(numberValue(text));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*lld", spec.length, whole);
    return buf;
}

NumberOutcome PROCESSNUM(const NumberState& in, const Key& key, const FieldSpec& spec) {
    NumberOutcome out;
    NumberState st = in;
    const int D = spec.decimals;
    const int code = key.code;
    const char ch = static_cast<char>(code);
    const std::string sep(1, kDecimalSep);
    std::string T = in.text;
    int S = in.selStart;
    const int F = in.selEnd;
    int P = S;
    bool update = true;
    bool removed = false;
    bool inDec = false;

    // S is 0-based and sepPos 1-based, so a caret at or after the character following the
    // separator counts as in the decimals. With no separator sepPos is 0, and every caret counts
    // as in the decimals.
    if (D >= 1) inDec = sepPos(T) <= S;
    // A partial selection is cut out of T before the key applies. Delete or Backspace then counts
    // as already done, so the later handler takes no second character. A typed character also sets
    // removed, which keeps the caret from advancing after a decimal digit.
    if (S != F && !st.allSelected) {
        if (S == 0 && F == static_cast<int>(T.size())) {
            st.allSelected = true;
        } else {
            T.erase(static_cast<std::size_t>(S), static_cast<std::size_t>(F - S));
            P = F;
        }
        if (code == kDelete || code == kBackspace) {
            S = S + 1;
            removed = true;
        } else {
            removed = !key.keyDown;
        }
    }
    // Moving or tabbing away from a selection drops the cut. The original text comes back, and the
    // caret lands on the separator's index, just before it, or at the selection's end when there
    // are no decimals.
    if ((isMovement(code) || code == kTab) && (st.allSelected || S != F)) {
        T = in.text;
        st.allSelected = false;
        if (D >= 1) {
            S = sepPos(T) - 1;
            P = S;
        } else {
            S = F;
            P = F;
        }
    }

    std::string A, B;
    int k = 0;
    // k is the caret's place in the decimals: 1 directly after the separator, 2 after the first
    // decimal, and so on.
    if (D >= 1) {
        if (sepPos(T) == 0 || T.empty()) {
            A = "0";
            B = "0";
        } else {
            A = left(T, sepPos(T) - 1);
            B = T.substr(static_cast<std::size_t>(sepPos(T)));
        }
        if (inDec) k = std::max(0, S - static_cast<int>(A.size()));
    } else {
        A = T;
    }
    const std::string zeros(static_cast<std::size_t>(std::max(D, 0)), '0');

    // Every path returns through finish, which collapses the selection to P clamped into the new
    // text. A P left past the end by a cut is still a valid caret.
    auto finish = [&] {
        out.state = st;
        out.state.text = T;
        out.state.selStart = out.state.selEnd = std::clamp(P, 0, static_cast<int>(T.size()));
        return out;
    };

    // Example, length 8 with 2 decimals: typing 7 with everything selected gives "    7.00" with
    // the caret at 5, before the separator, ready for more integer digits.
    if (st.allSelected) {
        if (ch == kDecimalSep) {
            if (inDec) {
                update = false;
            } else {
                inDec = true;
                A = "0";
                B = zeros;
            }
        } else if (ch == '-') {
            st.negativePending = true;
            A = "0";
            B = zeros;
        } else {
            A = std::string(1, ch);
            B = zeros;
        }
        if (update) {
            T = SETFIELD(spec, A + sep + B);
            st.allSelected = false;
            if (D >= 1) P = inDec ? sepPos(T) : sepPos(T) - 1;
            else P = static_cast<int>(T.size());
            out.modified = true;
        }
        return finish();
    }

    // Delete acts like Backspace and removes the character before the caret. Example: in "
    // 1.57" with the caret at the end, k is 3. Backspace makes k 2 and B becomes "5" plus one zero
    // of padding, giving "    1.50" with the caret one place back.
    if ((code == kBackspace || code == kDelete) && key.keyDown) {
        if (!removed) {
            if (inDec) {
                k = k - 1;
                // k 0: the caret stands right after the separator; nothing to remove.
                if (k == 1) B.erase(0, 1);
                else if (k > 1) B = left(B, k - 1) + (static_cast<int>(B.size()) > k ? B.substr(static_cast<std::size_t>(k)) : "") +
                                    std::string(static_cast<std::size_t>(std::max(D - 1, 0)), '0');
                P = P - 1;
            } else if (S >= 1 && S <= static_cast<int>(A.size())) {
                A.erase(static_cast<std::size_t>(S - 1), 1);
            }
        }
        T = SETFIELD(spec, A + sep + left(B, D));
        // A value that has become zero puts the caret back before the separator, as after a fresh
        // first key.
        if (numberValue(T) == 0.0) P = D >= 1 ? sepPos(T) - 1 : static_cast<int>(T.size());
        out.modified = true;
        return finish();
    }

    if (isMovement(code)) return finish();
    // A '-' typed while everything was selected is held in negativePending until the next digit,
    // which is built with the sign in front and clears it.
    const std::string sign = st.negativePending ? "-" : "";
    if (!key.keyDown && ch == '-' && T.find('-') == std::string::npos) {
        T = SETFIELD(spec, "-" + A + sep + left(B, D));
        out.modified = true;
    } else if (!key.keyDown && ch == '+' && T.find('-') != std::string::npos) {
        T = SETFIELD(spec, A + sep + left(B, D), -1);
        out.modified = true;
    } else if (!key.keyDown && ch == kDecimalSep) {
        // The separator key only moves the caret from just before the separator to just after it.
        if (!inDec && D >= 1) P = P + 1;
    } else if (!key.keyDown && ch >= '0' && ch <= '9') {
        const std::string digit(1, ch);
        if (inDec) {
            // Example: in "    1.50" with the caret after the separator (k 1), typing 3 makes B
            // "350", cut to "35", giving "    1.35". With the caret after the 5 (k 2), typing 7
            // gives "    1.57".
            if (k <= 1) B = digit + B;
            else B = left(B, k - 1) + digit;
            T = SETFIELD(spec, sign + A + sep + left(B, D));
            st.negativePending = false;
            if (!removed) P = P + 1;
        } else {
            const int len = static_cast<int>(A.size());
            // A caret among the leading blanks moves to the first digit, so the new digit goes in
            // front of the number rather than into the padding.
            if (S >= 1 && S <= len && A[static_cast<std::size_t>(S - 1)] == ' ') {
                while (S < len && A[static_cast<std::size_t>(S - 1)] == ' ') ++S;
                S = S - 1;
                P = S;
            } else if (S < 1) {
                // The caret before the text: the digit goes in front of the first digit.
                S = static_cast<int>(A.find_first_not_of(' '));
                if (S < 0) S = len;
                P = S;
            }
            const int L = spec.length;
            // With length 8 and 2 decimals, the trimmed text must be under 8 characters before the
            // digit. Four integer digits still take a fifth ("12345.00"); a sixth only beeps, and
            // the text is rebuilt unchanged.
            const bool fits = D >= 1 ? static_cast<int>((ltrim(A) + sep + left(B, D)).size()) < L
                                     : static_cast<int>(ltrim(A).size()) < L;
            if (fits) A.insert(static_cast<std::size_t>(std::clamp(S, 0, len)), digit);
            else out.beep = true;
            // Only the rightmost L characters are kept, so padding blanks fall off first as the
            // number grows.
            const std::string N = D >= 1 ? right(A + sep + left(B, D), L) : right(A, L);
            T = SETFIELD(spec, sign + N);
            st.negativePending = false;
        }
        out.modified = true;
    }
    return finish();
}

// ---------------------------------------------------------------- dates

namespace {

bool parseDate(std::string_view t, std::chrono::year_month_day& out) {
    int d = 0, m = 0, y = 0;
    // Only exactly dd/MM/yyyy with digits in all eight places is read. ok() then refuses days a
    // month lacks, such as 30 in February.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[static_cast<std::size_t>(i)] < '0' || t[static_cast<std::size_t>(i)] > '9') return false;
    d = (t[0] - '0') * 10 + (t[1] - '0');
    m = (t[3] - '0') * 10 + (t[4] - '0');
    y = (t[6] - '0') * 1000 + (t[7] - '0') * 100 + (t[8] - '0') * 10 + (t[9] - '0');
    out = std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                      std::chrono::day{static_cast<unsigned>(d)}};
    return out.ok();
}

}  // namespace

bool isValidDate(std::string_view text) {
    std::chrono::year_month_day ymd;
    return parseDate(text, ymd);
}

std::string stepDate(std::string_view text, int days) {
    std::chrono::year_month_day ymd;
    if (!parseDate(text, ymd)) return {};
    // Stepping through sys_days carries across months and years, so the last day of a year plus
    // one gives the first day of the next.
    const std::chrono::year_month_day next{std::chrono::sys_days{ymd} + std::chrono::days{days}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(next.day()),
                  static_cast<unsigned>(next.month()), static_cast<int>(next.year()));
    return buf;
}

unsigned firstDayCode(int isoDayOfWeek) {
    if (isoDayOfWeek == 1) return 2;
    if (isoDayOfWeek == 7) return 1;
    return 0;
}

}  // namespace tarvo::numkeys
