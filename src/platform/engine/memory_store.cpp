#include <map>
#include <memory_resource>
#include <string>
#include <variant>

#include "platform/engine/key_value_store.h"
#include "platform/engine/settings_pool.h"

namespace eng {

namespace {
// Keys and texts live on the store's pool, so that a first write of a key in play, and a
// look-up by any kind of string, take nothing from the heap.
class MemoryStore final : public KeyValueStore {
  public:
    MemoryStore() { pool_.ReserveEntries<Map>(); }

    std::optional<int> FindInt(std::string_view k) const override {
        auto it = m_.find(k);
        if (it == m_.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
        return std::get<int>(it->second);
    }
    std::optional<std::string> FindString(std::string_view k) const override {
        auto it = m_.find(k);
        if (it == m_.end() || !std::holds_alternative<std::pmr::string>(it->second)) return std::nullopt;
        return std::string(std::get<std::pmr::string>(it->second));
    }
    void SetInt(std::string_view k, int v) override { Entry(k) = v; }
    void SetString(std::string_view k, std::string_view v) override {
        Value& value = Entry(k);
        if (auto* text = std::get_if<std::pmr::string>(&value))
            text->assign(v);
        else
            value.emplace<std::pmr::string>(v, pool_.resource());
    }
    bool HasKey(std::string_view k) const override { return m_.find(k) != m_.end(); }
    void DeleteKey(std::string_view k) override {
        if (auto it = m_.find(k); it != m_.end()) m_.erase(it);
    }
    void DeleteAll() override { m_.clear(); }

  private:
    using Value = std::variant<int, std::pmr::string>;
    using Map = std::pmr::map<std::pmr::string, Value, std::less<>>;

    Value& Entry(std::string_view k) {
        auto it = m_.lower_bound(k);
        if (it == m_.end() || it->first != k)
            it = m_.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(k), std::forward_as_tuple());
        return it->second;
    }

    SettingsPool pool_;  // before the map: outlives its nodes
    Map m_{pool_.resource()};
};
}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace eng
