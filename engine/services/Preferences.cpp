#include "engine/services/Preferences.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    ++reads_;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else if (it->second == value)
        return;
    else
        it->second = value;
    dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

namespace {

/// Walks the saved text, an object of keys and values, one member at a time. Only the object's shape is checked
/// here (quotes closed, brackets matched, commas and colons in place); each key and value is then read alone, so
/// one that cannot be read costs that key only.
class MemberScanner {
public:
    explicit MemberScanner(std::string_view text) : t_(text) {}

    /// Calls member(keyToken, valueToken) for each member, the tokens as written; false when the text is not one
    /// object.
    template <class F> bool Scan(F&& member) {
        SkipSpace();
        if (!Take('{'))
            return false;
        SkipSpace();
        if (Take('}'))
            return AtEnd();
        for (;;) {
            SkipSpace();
            size_t k = at_;
            if (!SkipString())
                return false;
            std::string_view key = t_.substr(k, at_ - k);
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
            size_t v = at_;
            if (!SkipValue())
                return false;
            member(key, t_.substr(v, at_ - v));
            SkipSpace();
            if (Take(','))
                continue;
            if (Take('}'))
                return AtEnd();
            return false;
        }
    }

private:
    bool AtEnd() {
        SkipSpace();
        return at_ == t_.size();
    }
    void SkipSpace() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r'))
            ++at_;
    }
    bool Take(char c) {
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool SkipString() {
        if (!Take('"'))
            return false;
        while (at_ < t_.size()) {
            char c = t_[at_++];
            if (c == '\\')
                ++at_;
            else if (c == '"')
                return true;
        }
        return false;
    }
    /// A string, a bracketed value (nested to any depth, counted rather than recursed) or a bare word.
    bool SkipValue() {
        if (at_ >= t_.size())
            return false;
        if (t_[at_] == '"')
            return SkipString();
        if (t_[at_] == '[' || t_[at_] == '{') {
            std::string open;
            while (at_ < t_.size()) {
                char c = t_[at_];
                if (c == '"') {
                    if (!SkipString())
                        return false;
                    continue;
                }
                ++at_;
                if (c == '[' || c == '{')
                    open.push_back(c);
                else if (c == ']' || c == '}') {
                    if (open.empty() || open.back() != (c == ']' ? '[' : '{'))
                        return false;
                    open.pop_back();
                    if (open.empty())
                        return true;
                }
            }
            return false;
        }
        size_t from = at_;
        while (at_ < t_.size() && std::strchr(",}] \t\n\r", t_[at_]) == nullptr)
            ++at_;
        return at_ > from;
    }

    std::string_view t_;
    size_t at_ = 0;
};

} // namespace

bool Preferences::ParseSavedText(std::string_view text, std::map<std::string, int, std::less<>>& values,
                                 std::vector<DroppedKey>& dropped) {
    values.clear();
    dropped.clear();
    // a NUL never belongs in the text we write: a file holding one was overwritten by something else
    if (text.find('\0') != std::string_view::npos)
        return false;
    std::map<std::string, int, std::less<>> read;
    std::vector<DroppedKey> left;
    bool whole = MemberScanner(text).Scan([&](std::string_view keyToken, std::string_view valueToken) {
        nlohmann::json key = nlohmann::json::parse(keyToken, nullptr, /*allow_exceptions=*/false);
        if (!key.is_string()) {
            // the key's bytes as far as they can be shown (quotes and escapes as written)
            std::string shown = nlohmann::json(std::string(keyToken.substr(1, keyToken.size() - 2)))
                                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            left.push_back({shown.substr(1, shown.size() - 2), "is not readable text", true});
            return;
        }
        const std::string& name = key.get_ref<const std::string&>();
        // a later value of the same key stands, as in any JSON reader
        read.erase(name);
        std::erase_if(left, [&](const DroppedKey& d) { return d.key == name; });
        nlohmann::json v = nlohmann::json::parse(valueToken, nullptr, /*allow_exceptions=*/false);
        bool ok = false;
        if (v.is_number_unsigned())
            ok = v.get<uint64_t>() <= uint64_t(INT_MAX);
        else if (v.is_number_integer())
            ok = v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (ok)
            read.emplace(name, int(v.get<int64_t>()));
        else
            left.push_back({name, v.is_discarded() ? "cannot be read as a number" : "is not a whole number"});
    });
    if (!whole)
        return false;
    std::sort(left.begin(), left.end(), [](const DroppedKey& a, const DroppedKey& b) { return a.key < b.key; });
    values = std::move(read);
    dropped = std::move(left);
    return true;
}

std::string Preferences::SavedText(const std::map<std::string, int, std::less<>>& values, bool indented) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values)
        doc[key] = value;
    // keys are text; a byte sequence that is not UTF-8 is written as U+FFFD rather than losing the save
    return doc.dump(indented ? 1 : -1, '\t', false, nlohmann::json::error_handler_t::replace) + (indented ? "\n" : "");
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    dirty_ = true;
}

namespace {

std::vector<PrefsMenders::Mend>& Menders() {
    static std::vector<PrefsMenders::Mend> menders;
    return menders;
}

} // namespace

PrefsMenders::PrefsMenders(Mend mend) {
    Menders().push_back(mend);
}

void PrefsMenders::MendAll(Preferences& prefs) {
    for (Mend m : Menders())
        m(prefs);
}

} // namespace engine
