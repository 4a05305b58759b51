#include "platform/Preferences.h"

namespace mh {

std::int32_t Preferences::getInt(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return 0;
}

float Preferences::getFloat(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return 0.0f;
}

std::string Preferences::getString(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

void Preferences::set(std::string_view key, PrefValue value)
{
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void Preferences::deleteKey(std::string_view key)
{
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::replaceAll(std::map<std::string, PrefValue, std::less<>>&& values)
{
    values_ = std::move(values);
    dirty_ = true;
}

void Preferences::replaceAll(const std::map<std::string, PrefValue, std::less<>>& values)
{
    values_ = values;
    dirty_ = true;
}

void Preferences::adoptLoaded(StoreLoaded loaded, std::map<std::string, PrefValue, std::less<>> read)
{
    const bool wasRead = loaded == StoreLoaded::Current || loaded == StoreLoaded::LastGood;
    replaceAll(wasRead ? std::move(read) : std::map<std::string, PrefValue, std::less<>>{});
    if (loaded == StoreLoaded::LastGood) flush();
    else markClean();
}

bool Preferences::flush()
{
    if (!write()) return false;
    dirty_ = false;
    return true;
}

bool Preferences::flushSoon()
{
    if (!writeSoon()) return false;
    dirty_ = false;
    return true;
}

}  // namespace mh
