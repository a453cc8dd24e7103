/*
 * Adds names to namespace std that pass their work to helpers in railleap_compat or to the classic
 * iterator algorithms. Writing a number without a precision goes through Shortest, which takes its
 * digits from ShortestDigits and picks a layout; with a precision it goes through WithPrecision to
 * snprintf. Both hand the finished text to Put, which alone touches the caller's buffer. Reading
 * goes through Parse, which checks the syntax itself and leaves the conversion to ParseBack. Since
 * the C functions follow the locale, the code relies on '.' being the decimal point.
 */
#pragma once

// The pieces of the C++20 library that the web toolchain's libc++ lacks, forced into every
// file of the web build only: coroutines under their standard names, floating-point
// to_chars/from_chars with the same text as the native build (the shortest round trip,
// exact integers in fixed form), and the ranges algorithms the code uses.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

}  // namespace std

namespace railleap_compat {

// Reads text at the precision of T. Going through strtod for a float would round twice and could
// land on a neighbouring float, which would spoil the round-trip test in ShortestDigits.
template <class T>
T ParseBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The digits of the shortest decimal that reads back as `value` (positive, finite), with
// no trailing zeros, and the power of ten of the first digit. Among equally short ones the
// nearest to the value wins, like the native library.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 for float and 17 for double, enough for a correctly rounded decimal to read back as the
    // same value, so the loop is expected to return by its last pass.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char text[64];
    // Tries one significant digit, then two, and so on, so the first precision with a match is the
    // shortest. For 0.1 the first pass prints 1e-01, which reads back, giving digits "1" and
    // exponent -1.
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        // %e prints one digit before the point, hence precision - 1 after it.
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        // The rounded candidate, and its neighbours in the last digit: near a power of two
        // the interval that reads back is lopsided, and a neighbour may fit where it does not.
        char* e = std::strchr(text, 'e');
        std::string mantissa(text, e);
        int exp10 = std::atoi(e + 1);
        // The digits without their point, so that a step in the last digit can carry across all of
        // them.
        std::string plain;
        for (char c : mantissa)
            if (c != '.') plain += c;
        // long double represents every float and double exactly, so the distances below are
        // measured from the true value.
        const long double exact = value;
        bool found = false;
        long double bestDistance = 0;
        std::string best;
        int bestExp = 0;
        // Zero comes first because a match there ends the search; the neighbours matter only when
        // it fails.
        for (int step : {0, -1, 1}) {
            std::string d = plain;
            int x = exp10;
            if (step != 0) {
                // The last digit one up or down, carrying through the digits before it.
                size_t i = d.size();
                if (step > 0) {
                    // Trailing nines turn to zeros and the digit before them goes up: 199 becomes
                    // 200. If all are nines, 999 becomes 1000, is cut back to 100 to keep the
                    // length, and the exponent grows by one.
                    while (i > 0 && d[i - 1] == '9')
                        d[--i] = '0';
                    if (i == 0) {
                        d.insert(d.begin(), '1');
                        d.pop_back();
                        ++x;
                    } else {
                        ++d[i - 1];
                    }
                } else {
                    // The reverse borrow: 200 becomes 199.
                    while (i > 0 && d[i - 1] == '0')
                        d[--i] = '9';
                    if (i == 0) continue;
                    --d[i - 1];
                    if (d[0] == '0') continue;  // a shorter number, tried at a lower precision
                }
            }
            std::string candidate = d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(x);
            // A candidate counts only if it gives exactly the same T.
            if (ParseBack<T>(candidate.c_str()) != value) continue;
            if (step == 0) {  // the correctly rounded one is the nearest
                found = true;
                best = d;
                bestExp = x;
                break;
            }
            long double distance = std::fabs(std::strtold(candidate.c_str(), nullptr) - exact);
            // When both neighbours read back, the nearer wins; at equal distance the lower one,
            // tried first, stays.
            if (!found || distance < bestDistance) {
                found = true;
                bestDistance = distance;
                best = d;
                bestExp = x;
            }
        }
        if (found) {
            // Shortest takes the length as the number of significant digits, so a zero left at the
            // end would make 2 come out as "2.0". The exponent belongs to the first digit and does
            // not change. One digit always remains.
            while (best.size() > 1 && best.back() == '0')
                best.pop_back();
            digits = best;
            exponent = bestExp;
            return;
        }
    }
    digits = "0";
    exponent = 0;
}

// Writes all of text or nothing. If it does not fit, the result is last with value_too_large and
// the buffer is untouched. No terminating null is added, so callers must use the returned pointer
// as the end.
inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size()))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T>
std::string Special(T value) {
    // signbit is used because a NaN compares false with everything, so value < 0 could not find
    // its sign.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return std::signbit(value) ? "-inf" : "inf";
}

// Builds both the fixed and the scientific text from the same digits, then returns the one asked
// for, or the shorter if neither flag is set.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, bool fixedOnly, bool sciOnly) {
    if (!std::isfinite(value)) return Put(first, last, Special(value));
    // Taken from the sign bit so that negative zero keeps its minus; the rest works on the
    // absolute value.
    std::string sign = std::signbit(value) ? "-" : "";
    // Zero has no significant digit for ShortestDigits to find, so it is written here.
    if (value == 0) return Put(first, last, sign + (sciOnly ? "0e+00" : "0"));
    std::string digits;
    int x = 0;
    ShortestDigits(std::fabs(value), digits, x);
    const int n = static_cast<int>(digits.size());
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char exp[16];
    // The exponent has a sign and at least two digits: 5 gives e+05, -7 gives e-07 and 308 gives
    // e+308.
    std::snprintf(exp, sizeof exp, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    sci += exp;
    std::string fixed;
    // x is the power of ten of the first digit, so the last of n digits stands at x - (n - 1); if
    // that is not negative, there is no fraction. The double nearest to 1e23 has the single digit
    // 1, yet its fixed form is 99999999999999991611392.
    if (x >= n - 1) {
        // An integer: its exact value, which may differ from the digits padded with zeros.
        char text[400];
        // The largest double has 309 digits before the point, which fits in 400 characters with
        // the terminator.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = text;
    } else if (x >= 0) {
        // The point goes after x + 1 digits: "1234" with x = 1 gives 12.34.
        const size_t point = static_cast<size_t>(x) + 1;
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    } else {
        // Puts -x - 1 zeros between the point and the first digit: "5" with x = -3 gives 0.005.
        fixed = "0." + std::string(static_cast<size_t>(-x - 1), '0') + digits;
    }
    if (fixedOnly) return Put(first, last, sign + fixed);
    if (sciOnly) return Put(first, last, sign + sci);
    // A tie goes to fixed: 0.001 and 1e-03 both take five characters, so 0.001 is written. 100000
    // is longer than 1e+05, so the latter wins.
    return Put(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

template <class T>
std::to_chars_result WithPrecision(char* first, char* last, T value, std::chars_format fmt,
                                   int precision) {
    if (!std::isfinite(value)) return Put(first, last, Special(value));
    // The same default that printf uses when no precision is given.
    if (precision < 0) precision = 6;
    const char* pattern = fmt == std::chars_format::fixed        ? "%.*f"
                          : fmt == std::chars_format::scientific ? "%.*e"
                                                                 : "%.*g";
    // The first call only measures, since a fixed text can run to hundreds of characters. The
    // buffer has one more for the null that snprintf writes, and pop_back removes it before Put.
    int size = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    text.pop_back();
    return Put(first, last, text);
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// word must be in lower case, as only the text has its case bit set. The end is tested before each
// read because the input need not be null-terminated.
inline bool StartsWithNoCase(const char* p, const char* end, const char* word) {
    for (; *word; ++word, ++p)
        if (p == end || (*p | 0x20) != *word) return false;
    return true;
}

// Decimal text only, as the native library reads chars_format::general: no leading blanks,
// no plus sign, no hexadecimal; a value too large or too small for T is out of range and
// leaves `value` untouched.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWithNoCase(p, last, "inf")) {
        // "infinity" is taken whole; anything shorter, such as "infin", is read as "inf" and the
        // rest is left to the caller.
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc{}};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        // A tag in brackets belongs to the NaN only if it is closed: "nan(1)" is consumed whole,
        // while "nan(1" stops after "nan".
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (IsDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value =
            negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc{}};
    }
    const char* digitsStart = p;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "-" and "." are
    // invalid. A leading plus or blank also ends here with no digits.
    int count = 0;
    while (p != last && IsDigit(*p))
        ++p, ++count;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p))
            ++p, ++count;
    }
    if (count == 0) return {first, std::errc::invalid_argument};
    const bool exponentAllowed = fmt != std::chars_format::fixed;
    if (exponentAllowed && p != last && (*p == 'e' || *p == 'E')) {
        // Looks ahead with q and moves p only once a digit follows. Thus "2e5" is read whole, but
        // "2em" and "2e+" give 2 and stop at the e.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q))
                ++q;
            p = q;
        }
    }
    if (fmt == std::chars_format::scientific && (p == digitsStart || (p[-1] | 0x20) == '.'))
        return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminated string. The copy also keeps them from reading past p, as
    // they would with "0x10", of which only the 0 is taken here.
    std::string text(first, p);
    // The C functions set errno on a range error but do not clear it on success, so an old ERANGE
    // would otherwise be taken for this call's.
    errno = 0;
    T result = ParseBack<T>(text.c_str());
    // ERANGE alone is not enough, because it may also be set for a subnormal result, which is
    // kept. For float, "1e39" overflows to infinity and "1e-60" falls to zero, so both are
    // refused, with p still past the number.
    if (errno == ERANGE && (std::isinf(result) || result == 0))
        return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc{}};
}

}  // namespace railleap_compat

namespace std {

// Makes ordinary overloads for one type, so the templates stay out of namespace std and a float or
// double argument picks its own version by exact match.
#define RAILLEAP_COMPAT_FLOAT(T)                                                          \
    inline to_chars_result to_chars(char* first, char* last, T value) {                   \
        return railleap_compat::Shortest(first, last, value, false, false);               \
    }                                                                                     \
    inline to_chars_result to_chars(char* first, char* last, T value, chars_format fmt) { \
        return railleap_compat::Shortest(first, last, value, fmt == chars_format::fixed,  \
                                         fmt == chars_format::scientific);                \
    }                                                                                     \
    inline to_chars_result to_chars(char* first, char* last, T value, chars_format fmt,   \
                                    int precision) {                                      \
        return railleap_compat::WithPrecision(first, last, value, fmt, precision);        \
    }                                                                                     \
    inline from_chars_result from_chars(const char* first, const char* last, T& value,    \
                                        chars_format fmt = chars_format::general) {       \
        return railleap_compat::Parse(first, last, value, fmt);                           \
    }
RAILLEAP_COMPAT_FLOAT(float)
RAILLEAP_COMPAT_FLOAT(double)
#undef RAILLEAP_COMPAT_FLOAT

namespace ranges {

// The algorithms over whole ranges, with an optional projection like the standard's.
#define RAILLEAP_COMPAT_RANGE_PRED(name)                                                   \
    struct name##_fn {                                                                     \
        template <class R, class Pred, class Proj = identity>                              \
        auto operator()(R&& r, Pred pred, Proj proj = {}) const {                          \
            return std::name(std::begin(r), std::end(r), [&](auto&& x) {                   \
                return std::invoke(pred, std::invoke(proj, std::forward<decltype(x)>(x))); \
            });                                                                            \
        }                                                                                  \
    };                                                                                     \
    inline constexpr name##_fn name{};
// Each name becomes a constant function object, not a function template, so it can also be passed
// as an argument. The find functions return an iterator into the range, or its end if nothing
// matches, so the range must outlive the result.
RAILLEAP_COMPAT_RANGE_PRED(find_if)
RAILLEAP_COMPAT_RANGE_PRED(find_if_not)
RAILLEAP_COMPAT_RANGE_PRED(any_of)
RAILLEAP_COMPAT_RANGE_PRED(all_of)
RAILLEAP_COMPAT_RANGE_PRED(none_of)
RAILLEAP_COMPAT_RANGE_PRED(count_if)
#undef RAILLEAP_COMPAT_RANGE_PRED

struct find_fn {
    template <class R, class V, class Proj = identity>
    auto operator()(R&& r, const V& v, Proj proj = {}) const {
        // Uses find_if because std::find takes no projection. The projection applies to the
        // elements only, so v must be comparable with the projected value.
        return std::find_if(std::begin(r), std::end(r),
                            [&](auto&& x) { return std::invoke(proj, x) == v; });
    }
};
inline constexpr find_fn find{};

struct count_fn {
    template <class R, class V, class Proj = identity>
    auto operator()(R&& r, const V& v, Proj proj = {}) const {
        // As in find, only the element is projected; an empty range gives 0.
        return std::count_if(std::begin(r), std::end(r),
                             [&](auto&& x) { return std::invoke(proj, x) == v; });
    }
};
inline constexpr count_fn count{};

#define RAILLEAP_COMPAT_RANGE_ORDER(name)                                             \
    struct name##_fn {                                                                \
        template <class R, class Comp = std::less<>, class Proj = identity>           \
        auto operator()(R&& r, Comp comp = {}, Proj proj = {}) const {                \
            return std::name(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {    \
                return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b)); \
            });                                                                       \
        }                                                                             \
    };                                                                                \
    inline constexpr name##_fn name{};
// The projection is applied to both sides before comp, which must be a strict weak ordering. The
// two sorts return nothing, unlike the standard's range versions, so shared code must not use
// their result. On an empty range min_element and max_element return its end, which must not be
// dereferenced.
RAILLEAP_COMPAT_RANGE_ORDER(sort)
RAILLEAP_COMPAT_RANGE_ORDER(stable_sort)
RAILLEAP_COMPAT_RANGE_ORDER(min_element)
RAILLEAP_COMPAT_RANGE_ORDER(max_element)
RAILLEAP_COMPAT_RANGE_ORDER(is_sorted)
#undef RAILLEAP_COMPAT_RANGE_ORDER

struct reverse_fn {
    template <class R>
    void operator()(R&& r) const {
        // Works in place and needs iterators that can also step backwards.
        std::reverse(std::begin(r), std::end(r));
    }
};
inline constexpr reverse_fn reverse{};

struct fill_fn {
    template <class R, class V>
    void operator()(R&& r, const V& v) const {
        // Overwrites the elements that exist and never changes the size of the range.
        std::fill(std::begin(r), std::end(r), v);
    }
};
inline constexpr fill_fn fill{};

struct copy_fn {
    template <class R, class Out>
    auto operator()(R&& r, Out out) const {
        // Returns only the output position after the last element, where the standard returns a
        // pair of iterators. The destination must already have room, or be an inserting iterator.
        return std::copy(std::begin(r), std::end(r), out);
    }
};
inline constexpr copy_fn copy{};

struct equal_fn {
    template <class A, class B>
    bool operator()(A&& a, B&& b) const {
        // Passing both ends makes ranges of different length unequal; with three iterators a
        // shorter b would be read past its end.
        return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b));
    }
};
inline constexpr equal_fn equal{};

}  // namespace ranges
}  // namespace std
