// JsonLine: one line of JSON written into a text buffer that is kept from line to line, so
// that an event line costs no allocation once the buffer has grown to the longest line.
// The text is byte for byte what nlohmann's dump() (compact, UTF-8 kept, invalid UTF-8
// replaced by U+FFFD) writes for the same values in the same order: strings escape `"`,
// `\`, \b \f \n \r \t and the other control characters as \u00xx; numbers are written as
// dump() writes them (NaN and infinities as null). A string that is not valid UTF-8 goes
// through nlohmann itself, so the replacement rules are exactly its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::local {

class JsonLine {
  public:
    JsonLine() { text_.reserve(512); }

    // Starts a new line (the storage stays).
    void Clear() {
        text_.clear();
        first_ = true;
    }
    // Objects and arrays; a comma goes before each member or element after the first.
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The key of the next member.
    void Key(std::string_view key);
    void String(std::string_view value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Double(double value);

    const std::string& text() const { return text_; }

  private:
    void Open(char c);
    void Close(char c);
    void Separate();
    void Escaped(std::string_view s);

    std::string text_;
    bool first_ = true;  // nothing written yet in the innermost object or array
};

}  // namespace eng::local
