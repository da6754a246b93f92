// The persistent key-value store of integers and texts behind StoredSettings. Reads see every set at
// once. A set is committed before it returns when the file is free, and the sets of a batch
// together when it ends; when the file is busy (locked by another connection, a full disk)
// the changes wait in memory and Flush, called once a frame, tries again without waiting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    // Keys and texts are taken as views: a look-up or a set builds no string of its own.
    virtual std::optional<int> FindInt(std::string_view key) const = 0;
    virtual std::optional<std::string> FindString(std::string_view key) const = 0;
    // A whole number of 64 bits at most, without a report of a value that is none.
    virtual std::optional<int64_t> FindWholeNumber(std::string_view key) const { return FindInt(key); }
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // An integer that only ever rises: merging into a file that opened late keeps the larger.
    virtual void SetCounter(std::string_view key, int value) { SetInt(key, value); }
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Sets between BeginBatch and the matching EndBatch (they nest) are committed together,
    // in one transaction, when the outermost batch ends.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Tries once more to save changes that met a busy store, and to open a file that could
    // not be opened at the start; never waits. `nowSeconds` is real time since the start
    // (it paces the tries to open).
    virtual void Flush(double nowSeconds) { (void)nowSeconds; }
};

// In memory only (tests, or when the data folder cannot be written).
std::unique_ptr<KeyValueStore> MakeMemoryStore();
// SQLite file in WAL mode (see sqlite_store.cpp and settings_file.h): a file that is no database or malformed is
// set aside and a fresh store started; one that cannot be opened for other reasons is left
// alone, the game goes on with an in-memory copy of what could be read, and the store keeps
// trying to open it; once it opens, the session's changes are merged into it and saved.
std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path);

}  // namespace eng
