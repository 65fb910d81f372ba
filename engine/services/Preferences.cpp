#include "engine/services/Preferences.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace engine {

int Preferences::GetInt(std::string_view key, int defaultValue) const {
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

bool Preferences::ParseSavedText(std::string_view text, std::map<std::string, int, std::less<>>& values,
                                 std::vector<std::string>& dropped) {
    values.clear();
    dropped.clear();
    // a NUL never belongs in the text we write: a file holding one was overwritten by something else
    if (text.find('\0') != std::string_view::npos)
        return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object())
        return false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        bool ok = false;
        if (v.is_number_unsigned())
            ok = v.get<uint64_t>() <= uint64_t(INT_MAX);
        else if (v.is_number_integer())
            ok = v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (ok)
            values.emplace(it.key(), int(v.get<int64_t>()));
        else
            dropped.push_back(it.key());
    }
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

void Preferences::DeleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

} // namespace engine
