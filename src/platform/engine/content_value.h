// ContentValue: a read-only view of one value of a parsed content file (scene, template,
// level record ...), so that content readers need no JSON library of their own.
// ContentDocument owns a parsed file; its values live as long as the document.
//
//   ContentDocument doc = ContentDocument::Load(path);   // ContentError naming the file
//   ContentValue list = doc.Root().Find("listObjectData");
//   for (size_t i = 0; i < list.Size(); ++i) Read(list[i]);
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// A content file that cannot be used as written. The message names file, object and field.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A number narrowed to T, or nothing when it does not fit: a float that is not finite once
// narrowed, an integer outside T's range, a fraction for an integer type.
template <class T>
std::optional<T> NarrowNumber(double d) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!std::isfinite(d)) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        const T t = static_cast<T>(d);
        if (!std::isfinite(t)) return std::nullopt;
        return t;
    } else {
        if (d != std::floor(d)) return std::nullopt;
        // Both ends as doubles: the top of a 64-bit range rounds up to 2^63 or 2^64.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            return std::nullopt;
        return static_cast<T>(d);
    }
}
template <class T>
std::optional<T> NarrowNumber(int64_t i) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(i);
    } else if constexpr (std::is_signed_v<T>) {
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(i);
    } else {
        if (i < 0 || static_cast<uint64_t>(i) > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(i);
    }
}
template <class T>
std::optional<T> NarrowNumber(uint64_t u) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(u);
    } else {
        if (u > static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(u);
    }
}
// What a number read into T must be, for messages: "a number (at most 3.4e+38 either way)".
template <class T>
std::string NumberRangeText() {
    if constexpr (std::is_floating_point_v<T>) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "a number (at most %.2g either way)",
                      static_cast<double>(std::numeric_limits<T>::max()));
        return buf;
    } else {
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
}

class ContentValue {
  public:
    ContentValue() = default;  // absent (a missing key, or past the end of a list)
    explicit ContentValue(const void* node) : node_(node) {}

    bool IsPresent() const { return node_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;   // a number written without fraction or exponent
    bool IsUnsigned() const;  // an integer written without a sign
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // The value as each kind; a value of another kind reads as false, 0 or "".
    bool AsBool() const;
    double AsDouble() const;
    int64_t AsInt64() const;  // integers beyond int64 read as its limits
    uint64_t AsUInt64() const;
    // The number as T; nothing when it is not a number or does not fit T (a float that is
    // not finite once narrowed, an integer outside T's range, a fraction for an integer).
    template <class T>
    std::optional<T> NumberAs() const {
        if (IsUnsigned()) return NarrowNumber<T>(AsUInt64());
        if (IsInteger()) return NarrowNumber<T>(AsInt64());
        if (IsNumber()) return NarrowNumber<T>(AsDouble());
        return std::nullopt;
    }
    const std::string& AsString() const;

    size_t Size() const;  // elements of a list, members of an object, 0 otherwise
    ContentValue operator[](size_t i) const;
    ContentValue Find(std::string_view key) const;  // absent when missing or not an object
    void ForEachMember(const std::function<void(const std::string& key, ContentValue value)>& fn) const;

    // The value as compact JSON text, cut to about maxLength characters, for messages.
    std::string Shown(size_t maxLength = 40) const;

    const void* node() const { return node_; }

  private:
    const void* node_ = nullptr;
};

class ContentDocument {
  public:
    // Parses text; `file` names it in the ContentError raised for malformed text.
    static ContentDocument Parse(std::string_view text, const std::string& file);
    // Reads and parses a file; a missing or unreadable file is a ContentError naming it.
    static ContentDocument Load(const std::string& path);

    ContentValue Root() const;

  private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// A number as content files write it: the shortest text that reads back as the same
// double ("0.1", "1.0", "1e-05").
std::string ContentNumberText(double value);

}  // namespace eng
