#include "core/level_data.h"

#include <build_config.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine_context.h"

namespace tarvex {

namespace {

constexpr const char* typeNames[objectTypeCount] = {"TrisObstacle", "QuadObstacle",
                                                    "SphereObstacle", "Key"};

[[noreturn]] void Fail(const std::string& file, const std::string& field,
                       const std::string& expected) {
    throw eng::ContentError("CONTENT: " + file + ", field '" + field + "': " + expected);
}

std::string Shown(const nlohmann::json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

float ReadNumber(const nlohmann::json& v, const std::string& file, const std::string& field) {
    if (!v.is_number()) Fail(file, field, "expected a number, got " + Shown(v));
    double d = v.get<double>();
    // A float holds what the record keeps: a larger number would turn into infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(file, field, "expected a finite number a float can hold, got " + Shown(v));
    return static_cast<float>(d);
}

// Refuses keys the record format does not know, so that a misspelt field is not ignored.
void RefuseUnknownKeys(const nlohmann::json& obj, std::initializer_list<const char*> known,
                       const std::string& file, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!ok) Fail(file, where + it.key(), "unknown field");
    }
}

const nlohmann::json& Require(const nlohmann::json& obj, const char* key, const std::string& file,
                              const std::string& field) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(file, field, "missing");
    return *it;
}

eng::Color ReadColor(const nlohmann::json& v, const std::string& file) {
    const std::string field = "accentColor";
    if (!v.is_array() || v.size() != 4)
        Fail(file, field, "expected [r, g, b, a] with four numbers from 0 to 1, got " + Shown(v));
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        std::string f = field + "[" + std::to_string(i) + "]";
        c[i] = ReadNumber(v[i], file, f);
        if (c[i] < 0.0f || c[i] > 1.0f)
            Fail(file, f, "expected a number from 0 to 1, got " + Shown(v[i]));
    }
    return {c[0], c[1], c[2], c[3]};
}

ObjectType ReadType(const nlohmann::json& v, const std::string& file, const std::string& field) {
    const std::string expected =
        "expected one of TrisObstacle, QuadObstacle, SphereObstacle, Key (or 0..3)";
    if (v.is_string()) {
        if (auto t = ObjectTypeFromName(v.get<std::string>())) return *t;
        Fail(file, field, expected + ", got " + Shown(v));
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i >= 0 && i < objectTypeCount) return static_cast<ObjectType>(i);
    }
    Fail(file, field, expected + ", got " + Shown(v));
}

ObjectData ReadObject(const nlohmann::json& v, const std::string& file, const std::string& where) {
    if (!v.is_object())
        Fail(file, where, "expected an object {type, angleSpawn, isDown, speedFactor}");
    const std::string p = where + ".";
    RefuseUnknownKeys(v, {"type", "angleSpawn", "isDown", "speedFactor"}, file, p);
    ObjectData d;
    d.type = ReadType(Require(v, "type", file, p + "type"), file, p + "type");
    d.angleSpawn =
        ReadNumber(Require(v, "angleSpawn", file, p + "angleSpawn"), file, p + "angleSpawn");
    const auto& down = Require(v, "isDown", file, p + "isDown");
    if (!down.is_boolean()) Fail(file, p + "isDown", "expected true or false, got " + Shown(down));
    d.isDown = down.get<bool>();
    d.speedFactor =
        ReadNumber(Require(v, "speedFactor", file, p + "speedFactor"), file, p + "speedFactor");
    if (IsMoving(d.type) && !(d.speedFactor > 0.0f))
        Fail(file, p + "speedFactor",
             "expected a number above 0 for a moving object, got " + Shown(v["speedFactor"]));
    if (d.speedFactor < 0.0f) Fail(file, p + "speedFactor", "expected a number of 0 or more");
    return d;
}

// The shortest decimal that reads back as the same float, as a JSON number.
double Exact(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

}  // namespace

const char* ObjectTypeName(ObjectType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < objectTypeCount ? typeNames[i] : "?";
}

std::optional<ObjectType> ObjectTypeFromName(std::string_view name) {
    for (int i = 0; i < objectTypeCount; ++i)
        if (name == typeNames[i]) return static_cast<ObjectType>(i);
    return std::nullopt;
}

int LevelRecordIndex(int storedLevel, int recordCount) {
    if (recordCount <= 0 || storedLevel <= 0) return 0;
    if (storedLevel < recordCount) return storedLevel;
    if (recordCount <= introRecordCount) return storedLevel % recordCount;
    const int cycle = recordCount - introRecordCount;
    return introRecordCount + (storedLevel - introRecordCount) % cycle;
}

LevelData LevelLibrary::ParseRecord(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) Fail(file, "(record)", "expected an object {accentColor, listObjectData}");
    RefuseUnknownKeys(j, {"accentColor", "listObjectData"}, file, "");
    LevelData level;
    level.accentColor = ReadColor(Require(j, "accentColor", file, "accentColor"), file);
    const auto& list = Require(j, "listObjectData", file, "listObjectData");
    if (!list.is_array())
        Fail(file, "listObjectData", "expected a list of objects, got " + Shown(list));
    for (size_t i = 0; i < list.size(); ++i)
        level.listObjectData.push_back(
            ReadObject(list[i], file, "listObjectData[" + std::to_string(i) + "]"));
    return level;
}

LevelData LevelLibrary::ParseRecordText(const std::string& text, const std::string& file) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw eng::ContentError("CONTENT: " + file + ": malformed JSON (" + e.what() + ")");
    }
    return ParseRecord(j, file);
}

LevelData LevelLibrary::LoadRecord(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw eng::ContentError("CONTENT: cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseRecordText(text.str(), path);
}

nlohmann::ordered_json LevelLibrary::ToJson(const LevelData& level) {
    const eng::Color& c = level.accentColor;
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const ObjectData& d : level.listObjectData)
        objects.push_back({{"type", ObjectTypeName(d.type)},
                           {"angleSpawn", Exact(d.angleSpawn)},
                           {"isDown", d.isDown},
                           {"speedFactor", Exact(d.speedFactor)}});
    nlohmann::ordered_json j;
    j["accentColor"] = {Exact(c.r), Exact(c.g), Exact(c.b), Exact(c.a)};
    j["listObjectData"] = objects;
    return j;
}

std::string LevelLibrary::RecordText(const LevelData& level) {
    nlohmann::ordered_json j = ToJson(level);
    std::string text =
        "{\n  \"accentColor\": " + j["accentColor"].dump() + ",\n  \"listObjectData\": [";
    const auto& list = j["listObjectData"];
    for (size_t i = 0; i < list.size(); ++i) text += (i ? ",\n    " : "\n    ") + list[i].dump();
    text += list.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

std::string LevelLibrary::RecordFileName(int recordIndex) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%03d.json", recordIndex + 1);
    return buf;
}

LevelLibrary LevelLibrary::LoadFolder(const std::string& folder, int minimumCount) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw eng::ContentError("CONTENT: level folder " + folder + " not found");
    static const std::regex pattern(R"(level_(\d+)\.json)");
    std::map<int, std::string> byNumber;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, pattern)) continue;
        int n = std::stoi(m[1].str());
        if (n < 1 || RecordFileName(n - 1) != name)
            throw eng::ContentError("CONTENT: " + entry.path().string() +
                                    ": expected a name level_NNN.json numbered from 001");
        byNumber[n] = entry.path().string();
    }
    LevelLibrary lib;
    lib.folder_ = folder;
    int expect = 1;
    for (const auto& [n, path] : byNumber) {
        if (n != expect)
            throw eng::ContentError(
                "CONTENT: " + (fs::path(folder) / RecordFileName(expect - 1)).string() +
                " missing: level records must be numbered without gaps");
        lib.records_.push_back(LoadRecord(path));
        ++expect;
    }
    if (static_cast<int>(lib.records_.size()) < minimumCount)
        throw eng::ContentError("CONTENT: " + folder + ": " + std::to_string(lib.records_.size()) +
                                " level records, the game needs at least " +
                                std::to_string(minimumCount));
    return lib;
}

const LevelLibrary& LevelLibrary::Shared() {
    static std::mutex mutex;
    static std::map<std::string, LevelLibrary> cache;
    std::string content = TARVEX_CONTENT_DIR;
    if (eng::Engine::Exists() && !eng::Engine::Get().config().contentDir.empty())
        content = eng::Engine::Get().config().contentDir;
    const std::string folder = (std::filesystem::path(content) / "levels").string();
    std::lock_guard lock(mutex);
    auto it = cache.find(folder);
    if (it == cache.end()) it = cache.emplace(folder, LoadFolder(folder)).first;
    return it->second;
}

}  // namespace tarvex
