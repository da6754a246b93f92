// EventParam: one item of an analytics event's parameter list. The list is flat: item 0 is
// the first key, item 1 its value, item 2 the second key, and so on. A value is a text, a
// 32- or 64-bit signed integer, a 32- or 64-bit float, a boolean, or absent; unsigned
// integers are accepted into the list but have no event form (FirebaseManager.LogEvent
// leaves them out with "Wrong type").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarvex {

class EventParam {
  public:
    using Value = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool, uint32_t, uint64_t>;

    EventParam() = default;  // absent
    EventParam(std::nullopt_t) {}
    EventParam(const char* text) : value(text ? Value(std::string(text)) : Value()) {}
    EventParam(std::string text) : value(std::move(text)) {}
    EventParam(int32_t v) : value(v) {}
    EventParam(int64_t v) : value(v) {}
    EventParam(float v) : value(v) {}
    EventParam(double v) : value(v) {}
    EventParam(bool v) : value(v) {}
    EventParam(uint32_t v) : value(v) {}
    EventParam(uint64_t v) : value(v) {}
    template <class T>
    EventParam(const std::optional<T>& v) : EventParam(v ? EventParam(*v) : EventParam()) {}

    bool absent() const { return std::holds_alternative<std::monostate>(value); }
    // The item as text: a text as itself, numbers in decimal, booleans "True" or "False",
    // absent as the empty text.
    std::string Text() const;
    // Appends that text to `out`.
    void AppendText(std::string& out) const;

    Value value;
};

using EventParams = std::vector<EventParam>;

}  // namespace tarvex
