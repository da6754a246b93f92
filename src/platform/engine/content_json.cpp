#include "platform/engine/content_json.h"

#include <fstream>
#include <sstream>

#include "platform/engine/content_value.h"

namespace eng {

using nlohmann::json;

json ParseContentJson(const std::string& text, const std::string& file) {
    const std::string where = "CONTENT: " + file + ": ";
    // The callback sees every value as it starts; throwing there stops the parser before a
    // deeper level is entered.
    auto bound = [&where](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxContentJsonDepth)
            throw ContentError(where + "JSON nested deeper than " + std::to_string(kMaxContentJsonDepth) + " levels");
        return true;
    };
    try {
        return json::parse(text, bound);
    } catch (const json::parse_error& e) {
        throw ContentError(where + "malformed JSON (" + e.what() + ")");
    } catch (const json::exception& e) {
        // A number too large for a double ("1e999") is out_of_range, thrown while parsing.
        throw ContentError(where + "malformed JSON (" + e.what() + ")");
    }
}

json ReadContentJsonFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError("CONTENT: cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseContentJson(ss.str(), path);
}

}  // namespace eng
