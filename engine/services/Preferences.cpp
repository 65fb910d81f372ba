#include "engine/services/Preferences.h"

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

void Preferences::DeleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

} // namespace engine
