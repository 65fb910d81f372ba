#include "engine/platform/PageArguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>

#include "engine/platform/CommandLine.h"

namespace engine {

namespace {

constexpr size_t kLongestName = 64; ///< a file or scene name longer than this is no name the game ships

/// What a query parameter turns into: the option, and for files the extension the name must have.
struct PageOption {
    std::string_view key;
    std::string_view option;
    std::string_view fileExt; ///< non-empty: the value is a file the page fetched into kPageFilesDir
};

// Only options that change nothing outside the page: no address to send anything to, no file to write.
constexpr std::array<PageOption, 7> kPageOptions = {{
    {"seed", "--seed", ""},
    {"seconds", "--seconds", ""},
    {"level", "--level", ""},
    {"scene", "--scene", ""},
    {"fast", "--fast", ""},
    {"script", "--script", ".script"},
    {"ad-sim", "--ad-sim", ".adsim"},
}};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return std::nullopt;
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Shown in the log as the page gave it, but never more than a short, printable piece of it.
std::string Shown(std::string_view text, size_t longest = kLongestName) {
    std::string out;
    for (char c : text.substr(0, longest))
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return text.size() > longest ? out + "..." : out;
}

} // namespace

bool IsPageFileName(std::string_view name, std::string_view ext) {
    if (name.size() <= ext.size() || name.size() > kLongestName || name.substr(name.size() - ext.size()) != ext)
        return false;
    std::string_view stem = name.substr(0, name.size() - ext.size());
    return std::all_of(stem.begin(), stem.end(), IsNameChar);
}

PageArguments ReadPageArguments(std::string_view query) {
    PageArguments out;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    std::set<std::string> seen;
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty())
            continue;
        size_t eq = pair.find('=');
        auto key = Decode(pair.substr(0, eq));
        auto value = Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!key || !value) {
            out.ignored.push_back("'" + Shown(pair) + "': not a well-formed parameter");
            continue;
        }
        auto known =
            std::find_if(kPageOptions.begin(), kPageOptions.end(), [&](const PageOption& o) { return o.key == *key; });
        if (known == kPageOptions.end()) {
            out.ignored.push_back("'" + Shown(*key) + "': not an option of the game");
            continue;
        }
        if (!seen.insert(*key).second) {
            out.ignored.push_back("'" + *key + "': given more than once, the first kept");
            continue;
        }
        std::string arg = *value;
        if (!known->fileExt.empty()) {
            if (!IsPageFileName(arg, known->fileExt)) {
                out.ignored.push_back("'" + *key + "': '" + Shown(arg) + "' is not a plain name ending in " +
                                      std::string(known->fileExt));
                continue;
            }
            arg = std::string(kPageFilesDir) + arg;
        } else if (known->key == "scene" &&
                   (arg.empty() || arg.size() > kLongestName || !std::all_of(arg.begin(), arg.end(), IsNameChar))) {
            out.ignored.push_back("'scene': '" + Shown(arg) + "' is not a scene name");
            continue;
        }
        // each value is checked by the command line's own rules, alone, so one bad value drops only itself
        std::vector<std::string> pairArgs = {std::string(known->option), arg};
        std::string error;
        if (!ParseCommandLine(pairArgs, error)) {
            out.ignored.push_back("'" + *key + "': " + Shown(error, 3 * kLongestName));
            continue;
        }
        out.args.insert(out.args.end(), pairArgs.begin(), pairArgs.end());
    }
    return out;
}

} // namespace engine
