// RemoteDocument: the remote configuration document, a JSON object of keys and values, and
// the values it gives each key once checked against the kinds of the registered defaults.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace eng::local {

class RemoteDocument {
  public:
    // The document in `text`, or none with the reason in `why`: not JSON (a number beyond a
    // double included), nested deeper than content may be (kMaxContentJsonDepth), or not an
    // object. Never throws.
    static std::optional<RemoteDocument> Parse(const std::string& text, std::string* why);

    // The values to hand out: every key whose value has the kind of its default (an integer
    // default takes a whole number, a float with no fraction too; a boolean default a JSON
    // boolean; a text default a JSON string), and every key without a default whose value is
    // a number, boolean or text. A key whose value is of another kind keeps its default and
    // adds one line to `warnings`, naming the key, the kind found and the kind expected.
    std::map<std::string, ConfigBox> Resolve(const std::map<std::string, ConfigBox>& defaults,
                                             std::vector<std::string>& warnings) const;

    size_t size() const { return entries_.size(); }

  private:
    enum class Kind { Integer, Fraction, Boolean, Text, Null, List, Object };
    struct Entry {
        Kind kind = Kind::Null;
        ConfigBox value;
    };
    static const char* KindName(Kind k);
    static RemoteDocument FromObject(const nlohmann::json& j);

    std::map<std::string, Entry> entries_;
};

}  // namespace eng::local
