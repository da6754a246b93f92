/*
 * Turns the text of a JSON object into a flat table of typed entries and then fits those entries
 * to the types of a set of defaults. Parse refuses malformed or too deeply nested text and passes
 * the parsed object to FromObject, which gives each top-level member a kind and a value. Resolve
 * reads that table without changing it, so one document can be resolved against several sets of
 * defaults. Wrong types are reported as warnings there, while Parse fails the document as a whole.
 */
#include "platform/local/remote_document.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/content_json.h"

namespace eng::local {

namespace {

// Thrown out of the parser's callback to abandon the parse. It is not a JSON library exception, so
// Parse can give it its own message.
struct TooDeep {};

// The cases rest on the order of ConfigBox's alternatives; reordering those would make the
// warnings name the wrong type.
const char* BoxKindName(const ConfigBox& box) {
    switch (box.index()) {
        case 0:
            return "a whole number";
        case 1:
            return "a boolean";
        case 2:
            return "a number";
        default:
            return "a text";
    }
}

// Text is written as a JSON string, so quotes and control characters show escaped in a warning,
// and invalid UTF-8 is replaced instead of making dump throw.
std::string BoxText(const ConfigBox& box) {
    if (const auto* s = std::get_if<std::string>(&box))
        return nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return ConfigValue(box, ValueSource::Default).StringValue();
}

}  // namespace

const char* RemoteDocument::KindName(Kind k) {
    switch (k) {
        case Kind::Integer:
            return "a whole number";
        case Kind::Fraction:
            return "a fraction";
        case Kind::Boolean:
            return "a boolean";
        case Kind::Text:
            return "a text";
        case Kind::Null:
            return "null";
        case Kind::List:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

// `why` may be null, and is written only on failure.
std::optional<RemoteDocument> RemoteDocument::Parse(const std::string& text, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<RemoteDocument> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // The parser calls this as each value starts; refusing there stops it before a deeper
    // level is entered, so nothing later (a copy, dump, the destructor) recurses that deep.
    auto bound = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost value starts at depth 0, so a limit of 2 would accept [[1]] and refuse
        // [[[1]]] at its third bracket.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxContentJsonDepth)
            throw TooDeep();
        // Returning false would only drop the value and let the parser read on, which is why the
        // depth check throws.
        return true;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text, bound);
    } catch (const TooDeep&) {
        return fail("nested deeper than " + std::to_string(kMaxContentJsonDepth) + " levels");
    } catch (const nlohmann::json::exception& e) {
        // parse_error, and out_of_range for a number beyond a double ("1e400").
        return fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!j.is_object())
        return fail(std::string("not a JSON object but ") + (j.is_array() ? "a list" : "a single value"));
    try {
        return FromObject(j);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not a usable document (") + e.what() + ")");
    }
}

RemoteDocument RemoteDocument::FromObject(const nlohmann::json& j) {
    RemoteDocument doc;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        Entry e;
        if (v.is_boolean()) {
            e = {Kind::Boolean, v.get<bool>()};
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            // Negative numbers such as -5 land here. The parser stores 5 as unsigned, and
            // is_number_integer() holds for both, hence the second test.
            e = {Kind::Integer, v.get<int64_t>()};
        } else if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            // 9223372036854775807 still fits; one more would turn negative in the cast, so it is
            // kept as a double.
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                e = {Kind::Integer, static_cast<int64_t>(u)};
            else
                e = {Kind::Fraction, static_cast<double>(u)};
        } else if (v.is_number_float()) {
            e = {Kind::Fraction, v.get<double>()};
        } else if (v.is_string()) {
            e = {Kind::Text, v.get<std::string>()};
        } else if (v.is_null()) {
            // The text is a mere placeholder; Resolve goes by the kind and does not use it.
            e = {Kind::Null, std::string()};
        } else {
            e = {v.is_array() ? Kind::List : Kind::Object,
                 v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
        }
        doc.entries_[it.key()] = std::move(e);
    }
    return doc;
}

// The result holds accepted document values only. A key that is missing from the document or
// refused is absent from it, so the caller must supply the default itself. Warnings are appended
// to what the vector already holds.
std::map<std::string, ConfigBox> RemoteDocument::Resolve(const std::map<std::string, ConfigBox>& defaults,
                                                         std::vector<std::string>& warnings) const {
    std::map<std::string, ConfigBox> out;
    for (const auto& [key, e] : entries_) {
        auto d = defaults.find(key);
        if (d == defaults.end()) {
            // Without a default there is no type to check against: plain values pass as they are,
            // and null, lists and objects are dropped without a warning.
            if (e.kind != Kind::Null && e.kind != Kind::List && e.kind != Kind::Object) out[key] = e.value;
            continue;
        }
        const ConfigBox& def = d->second;
        std::optional<ConfigBox> accepted;
        if (std::holds_alternative<int64_t>(def)) {
            if (e.kind == Kind::Integer) accepted = e.value;
            if (e.kind == Kind::Fraction) {
                const double x = std::get<double>(e.value);
                // 3.0 is accepted as 3, while 3.5 is refused. The bound lies just below 2^63
                // (about 9.223e18), beyond which the cast would be undefined, so 1e19 is refused
                // too.
                if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) < 9.2e18)
                    accepted = ConfigBox(static_cast<int64_t>(x));
            }
        } else if (std::holds_alternative<bool>(def)) {
            // Nothing is converted: neither 1 nor "true" counts as a boolean.
            if (e.kind == Kind::Boolean) accepted = e.value;
        } else if (std::holds_alternative<std::string>(def)) {
            if (e.kind == Kind::Text) accepted = e.value;
        } else if (e.kind == Kind::Integer || e.kind == Kind::Fraction) {
            // The default is a double here, so whole numbers are welcome too, though above 2^53
            // they may be rounded.
            accepted = ConfigBox(e.kind == Kind::Integer ? static_cast<double>(std::get<int64_t>(e.value))
                                                         : std::get<double>(e.value));
        }
        if (accepted) {
            out[key] = *accepted;
        } else {
            warnings.push_back("\"" + key + "\" holds " + KindName(e.kind) + " where " + BoxKindName(def) +
                               " belongs; keeping the default " + BoxText(def));
        }
    }
    return out;
}

}  // namespace eng::local
