// The persistent key-value store of integers and texts behind PlayerPrefs. Every set is
// committed before it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<int> FindInt(const std::string& key) const = 0;
    virtual std::optional<std::string> FindString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

// In memory only (tests, or when the data folder cannot be written).
std::unique_ptr<KeyValueStore> MakeMemoryStore();
// SQLite file in WAL mode; a corrupt file is moved aside and a fresh store is started.
std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path);


}  // namespace eng
