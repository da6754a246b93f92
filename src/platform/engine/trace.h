// Trace lines from game and engine code: Trace("result", {{"win", true}, {"level", 3}}) adds
// one line of that kind with those fields to the run's trace (--trace FILE), after the
// frame, t and rt fields. Costs nothing when nobody traces; guard field building that costs
// with TraceEnabled().
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// A list of [key, value] texts, written as a JSON list of pairs.
using TracePairs = std::vector<std::pair<std::string, std::string>>;

struct TraceField {
    using Value = std::variant<bool, int64_t, double, std::string, TracePairs>;
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
    TraceField(std::string_view k, int v) : key(k), value(static_cast<int64_t>(v)) {}
    TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, uint64_t v) : key(k), value(static_cast<int64_t>(v)) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, const std::string& v) : key(k), value(v) {}
    TraceField(std::string_view k, TracePairs v) : key(k), value(std::move(v)) {}

    std::string_view key;
    Value value;
};

void Trace(std::string_view kind, std::initializer_list<TraceField> fields = {});
bool TraceEnabled();

}  // namespace eng
