#pragma once
// Floating-point std::from_chars and std::to_chars for the web build: the C++ library of Emscripten 3.1.6 has
// only the integer ones, and a double would otherwise pick its deleted bool overload. The build force-includes
// this header into every C++ file of the web build only. Locale-independent: Emscripten's C library runs in "C".
#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace frosting_charconv {

// strtod wants a terminated text; the range may be a view into a longer buffer. Hex floats, "inf" and "nan"
// words and leading spaces are not what from_chars takes either: refused.
template <class T, class Parse>
inline from_chars_result Parse1(const char* first, const char* last, T& value, Parse parse) {
    std::string text(first, last);
    const char* s = text.c_str();
    size_t skip = (s[0] == '-') ? 1 : 0;
    bool digit = s[skip] >= '0' && s[skip] <= '9';
    bool dot = s[skip] == '.' && s[skip + 1] >= '0' && s[skip + 1] <= '9';
    bool hex = s[skip] == '0' && (s[skip + 1] == 'x' || s[skip + 1] == 'X');
    if (!(digit || dot) || hex)
        return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    T v = parse(s, &end);
    if (end == s)
        return {first, errc::invalid_argument};
    const char* stop = first + (end - s);
    if (errno == ERANGE && std::isinf(v))
        return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}

// The shortest %g text that reads back as the same value, as to_chars gives.
template <class T, class Parse>
inline to_chars_result Shortest(char* first, char* last, T value, int maxDigits, Parse parse) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::isnan(value) || std::isinf(value) || parse(buf, nullptr) == value)
            break;
    }
    if (n < 0 || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc()};
}

} // namespace frosting_charconv

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return frosting_charconv::Parse1(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return frosting_charconv::Parse1(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return frosting_charconv::Shortest(first, last, value, 17,
                                       [](const char* s, char** e) { return std::strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return frosting_charconv::Shortest(first, last, value, 9,
                                       [](const char* s, char** e) { return std::strtof(s, e); });
}

} // namespace std
#endif // __EMSCRIPTEN__
