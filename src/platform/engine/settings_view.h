// SettingsView: every setting of a settings store in memory, as the game last set it, by key
// (its nodes, keys and texts on the store's SettingsPool).
#pragma once

#include <functional>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/engine/stored_value.h"

namespace eng {

using SettingsView = std::pmr::map<std::pmr::string, StoredValue, std::less<>>;

// The setting of `key`, made when it is new (its node and key on the view's memory).
inline StoredValue& SettingOf(SettingsView& view, std::string_view key) {
    auto it = view.lower_bound(key);
    if (it == view.end() || it->first != key)
        it = view.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
    return it->second;
}

}  // namespace eng
