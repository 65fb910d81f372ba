/*
 * Reads an enumeration value from text in three steps: blanks are trimmed, the member names are
 * tried, and what is left must be a whole decimal number that fits 32 bits.
 */
#include "ads/AdEnums.h"

#include <charconv>
#include <limits>

namespace OrvaneStudio {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

std::optional<int32_t> ParseEnumValue(std::string_view text, const std::string_view* names, size_t count) {
    // the server's texts may carry stray blanks around a name or a number
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    for (size_t i = 0; i < count; ++i)
        if (EqualsIgnoringCase(text, names[i]))
            return int32_t(i);
    std::string_view digits = text;
    // from_chars takes a minus sign but no plus, so one plus is dropped first: "+5" gives 5, "++5"
    // gives nothing.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the whole text; "3x" stops at the x and gives nothing.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // Parsed in 64 bits so that the range is checked before narrowing: 2147483648 parses but is
    // refused.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

} // namespace OrvaneStudio
