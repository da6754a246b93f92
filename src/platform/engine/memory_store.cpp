#include <map>
#include <variant>

#include "platform/engine/key_value_store.h"

namespace eng {

namespace {
class MemoryStore final : public KeyValueStore {
  public:
    std::optional<int> FindInt(const std::string& k) const override {
        auto it = m_.find(k);
        if (it == m_.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
        return std::get<int>(it->second);
    }
    std::optional<std::string> FindString(const std::string& k) const override {
        auto it = m_.find(k);
        if (it == m_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
        return std::get<std::string>(it->second);
    }
    void SetInt(const std::string& k, int v) override { m_[k] = v; }
    void SetString(const std::string& k, const std::string& v) override { m_[k] = v; }
    bool HasKey(const std::string& k) const override { return m_.count(k) != 0; }
    void DeleteKey(const std::string& k) override { m_.erase(k); }
    void DeleteAll() override { m_.clear(); }

  private:
    std::map<std::string, std::variant<int, std::string>> m_;
};
}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace eng
