// One stored setting as the settings store keeps it in memory, and how it reads as an
// integer or a text.
//
// In the game's own table (STRICT, value ANY) the storage class is exactly what was set: an
// integer is an integer, a text is a text, even "12" (PlayerPrefX keeps 64-bit numbers as
// decimal texts). A table of another shape says nothing about the kind: a TEXT column turns
// every integer into text, an INTEGER column every numeric text into an integer. Values read
// from such a table are `loose` and read as an integer wherever that is unambiguous.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class StoredValue {
  public:
    StoredValue() = default;
    static StoredValue Int(int64_t v, bool loose = false) { return StoredValue(v, loose); }
    static StoredValue Real(double v, bool loose = false) { return StoredValue(v, loose); }
    // A text on `memory` (the heap unless given).
    static StoredValue Text(std::string_view v, bool loose = false,
                            std::pmr::memory_resource* memory = std::pmr::get_default_resource()) {
        return StoredValue(std::pmr::string(v, memory), loose);
    }
    static StoredValue Other(bool loose = false) { return StoredValue(std::monostate{}, loose); }

    // Sets a value the game wrote (never loose). A text goes into the storage of the text held
    // before when there is one, else on `memory`.
    void SetInt(int64_t v) {
        value_ = v;
        loose_ = false;
    }
    void SetText(std::string_view v, std::pmr::memory_resource* memory) {
        if (auto* text = std::get_if<std::pmr::string>(&value_))
            text->assign(v);
        else
            value_.emplace<std::pmr::string>(v, memory);
        loose_ = false;
    }

    // The value as an int when it is one without doubt: an integer in range, a whole real,
    // or (loose values only) a text of one decimal integer. Otherwise none, and `problem`
    // says why when the value looks meant as a number but is not one (empty for a text in
    // the game's own table: that one is simply no integer).
    std::optional<int> AsInt(std::string* problem = nullptr) const;
    // The value as a 64-bit whole number, by the same rules but for the range.
    std::optional<int64_t> AsWholeNumber() const;
    // The value as a text: a text, or (loose values only) an integer in decimal.
    std::optional<std::string> AsText() const;
    // How the value looks, for messages: 12, 12.5, '12abc', NULL or blob.
    std::string Describe() const;

  private:
    using Value = std::variant<std::monostate, int64_t, double, std::pmr::string>;
    StoredValue(Value v, bool loose) : value_(std::move(v)), loose_(loose) {}

    Value value_;         // monostate: NULL or a blob
    bool loose_ = false;  // read from a table whose column types may have changed the kind
};

}  // namespace eng
