/*
 * Reads and writes the window's size, position and full-screen flag as JSON. Load starts from the
 * defaults, replaces a value only after it has passed its check, and gathers the refusals into one
 * warning. Save writes a temporary file beside the target and renames it into place.
 */
#include "app/window_geometry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

// A whole number from lo to hi, or none. A number beyond 64 bits is an unsigned one in the
// document: read as such, it is never taken for a small negative one.
std::optional<int> WholeNumber(const nlohmann::json& v, int lo, int hi) {
    // Fractions are refused, and so is 540.0, which the parser holds as a floating-point number.
    if (!v.is_number_integer()) return std::nullopt;
    // Read as int64_t, 18446744073709551615 would become -1, which the coordinate range accepts.
    // The cast of `hi` needs it to be non-negative.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) return std::nullopt;
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

std::string WindowGeometry::PathIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "window.json").string();
}

WindowGeometry WindowGeometry::Load(const std::string& path, std::string& warning) {
    warning.clear();
    WindowGeometry g;
    std::ifstream in(path, std::ios::binary);
    // A file that exists but cannot be opened also ends here, without a warning.
    if (!in) return g;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        // Any failure of the document: malformed text, a number beyond a double ("1e400", an
        // out_of_range error thrown while parsing), invalid UTF-8.
        warning = path + ": not JSON (" + e.what() + "); the window opens at its default size, centred";
        return g;
    }
    // Text such as [] or 3 parses well, but value() below throws on anything but an object, and no
    // try block surrounds it.
    if (!j.is_object()) {
        warning = path + ": not a JSON object; the window opens at its default size, centred";
        return g;
    }
    std::vector<std::string> refused;
    const std::string side = "a whole number from 1 to " + std::to_string(kMaxSide);
    const std::string coordinate =
        "a whole number from -" + std::to_string(kMaxCoordinate) + " to " + std::to_string(kMaxCoordinate);
    // A missing key becomes null, which WholeNumber refuses. A width of 800 without a height is
    // therefore refused as a pair, and the size stays 540 by 960.
    const auto width = WholeNumber(j.value("width", nlohmann::json()), 1, kMaxSide);
    const auto height = WholeNumber(j.value("height", nlohmann::json()), 1, kMaxSide);
    if (j.contains("width") || j.contains("height")) {
        if (width && height)
            g.size = {*width, *height};
        else
            refused.push_back("'width' and 'height' must each be " + side);
    }
    const auto x = WholeNumber(j.value("x", nlohmann::json()), -kMaxCoordinate, kMaxCoordinate);
    const auto y = WholeNumber(j.value("y", nlohmann::json()), -kMaxCoordinate, kMaxCoordinate);
    // With both keys absent nothing is refused: the position stays empty, which is how Save
    // records a centred window.
    if (j.contains("x") || j.contains("y")) {
        if (x && y)
            g.position = glm::ivec2(*x, *y);
        else
            refused.push_back("'x' and 'y' must each be " + coordinate);
    }
    if (j.contains("fullscreen")) {
        if (j["fullscreen"].is_boolean())
            g.fullscreen = j["fullscreen"].get<bool>();
        else
            refused.push_back("'fullscreen' must be true or false");
    }
    if (!refused.empty()) {
        warning = path + ":";
        for (size_t i = 0; i < refused.size(); ++i) warning += (i ? "; " : " ") + refused[i];
        warning += "; those keep their defaults";
    }
    return g;
}

bool WindowGeometry::Save(const std::string& path, std::string& error) const {
    nlohmann::json j = {{"width", size.x}, {"height", size.y}, {"fullscreen", fullscreen}};
    if (position) {
        j["x"] = position->x;
        j["y"] = position->y;
    }
    const std::string temp = path + ".new";
    {
        // The inner block closes the stream before the rename, since some platforms will not
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        // Pushes the buffered bytes out now, so that a full disk shows in the stream's state at
        // the check below.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before remove() reuses `ec`.
        error = "cannot replace " + path + " (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
