/*
 * Converts JSON level records to LevelData and back, and maps a level counter to a record index.
 * File and text input both end in ParseRecord, which checks a value before using it and throws
 * through Fail at the first problem, naming the file and the field path. LoadFolder orders the
 * record files by number and loads them into one library. Shared and ReadSharedAhead both go
 * through one mutex-guarded cache keyed by folder, so whichever thread comes first does the
 * reading and the other waits for its result.
 */
#include "core/level_data.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "platform/engine.h"

namespace tarvex {

namespace {

// Indexed by the numeric value of ObjectType, so the order must follow the enum. A list shorter
// than objectTypeCount would still compile and leave null entries.
constexpr const char* typeNames[objectTypeCount] = {"TrisObstacle", "QuadObstacle", "SphereObstacle", "Key"};

// Made before main, so that it outlives the helper thread that reads records ahead: that
// thread is joined when the shared records go, which are made later and so destroyed first.
const std::regex recordNamePattern(R"(level_(\d+)\.json)");

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& expected) {
    throw eng::ContentError("CONTENT: " + file + ", field '" + field + "': " + expected);
}

std::string Shown(eng::ContentValue v) { return v.Shown(40); }

float ReadNumber(eng::ContentValue v, const std::string& file, const std::string& field) {
    if (!v.IsNumber()) Fail(file, field, "expected a number, got " + Shown(v));
    const std::optional<float> f = v.NumberAs<float>();
    if (!f) Fail(file, field, "expected " + eng::NumberRangeText<float>() + ", got " + Shown(v));
    return *f;
}

// Refuses keys the record format does not know, so that a misspelt field is not ignored.
void RefuseUnknownKeys(eng::ContentValue obj, std::initializer_list<const char*> known, const std::string& file,
                       const std::string& where) {
    obj.ForEachMember([&](const std::string& key, eng::ContentValue) {
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!ok) Fail(file, where + key, "unknown field");
    });
}

eng::ContentValue Require(eng::ContentValue obj, const char* key, const std::string& file, const std::string& field) {
    eng::ContentValue v = obj.Find(key);
    if (!v.IsPresent()) Fail(file, field, "missing");
    return v;
}

eng::Color ReadColor(eng::ContentValue v, const std::string& file) {
    const std::string field = "accentColor";
    if (!v.IsArray() || v.Size() != 4)
        Fail(file, field, "expected [r, g, b, a] with four numbers from 0 to 1, got " + Shown(v));
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        std::string f = field + "[" + std::to_string(i) + "]";
        c[i] = ReadNumber(v[i], file, f);
        if (c[i] < 0.0f || c[i] > 1.0f) Fail(file, f, "expected a number from 0 to 1, got " + Shown(v[i]));
    }
    return {c[0], c[1], c[2], c[3]};
}

// Takes either a name or a number: "SphereObstacle" and 2 give the same type. The range is checked
// before the cast, so 4 or -1 falls through to the final Fail.
ObjectType ReadType(eng::ContentValue v, const std::string& file, const std::string& field) {
    const std::string expected = "expected one of TrisObstacle, QuadObstacle, SphereObstacle, Key (or 0..3)";
    if (v.IsString()) {
        if (auto t = ObjectTypeFromName(v.AsString())) return *t;
        Fail(file, field, expected + ", got " + Shown(v));
    }
    if (v.IsInteger()) {
        auto i = v.AsInt64();
        if (i >= 0 && i < objectTypeCount) return static_cast<ObjectType>(i);
    }
    Fail(file, field, expected + ", got " + Shown(v));
}

ObjectData ReadObject(eng::ContentValue v, const std::string& file, const std::string& where) {
    if (!v.IsObject()) Fail(file, where, "expected an object {type, angleSpawn, isDown, speedFactor}");
    const std::string p = where + ".";
    // Checked before the required fields, so a misspelt angleSpwan is reported as unknown rather
    // than angleSpawn as missing.
    RefuseUnknownKeys(v, {"type", "angleSpawn", "isDown", "speedFactor"}, file, p);
    ObjectData d;
    d.type = ReadType(Require(v, "type", file, p + "type"), file, p + "type");
    d.angleSpawn = ReadNumber(Require(v, "angleSpawn", file, p + "angleSpawn"), file, p + "angleSpawn");
    const eng::ContentValue down = Require(v, "isDown", file, p + "isDown");
    if (!down.IsBool()) Fail(file, p + "isDown", "expected true or false, got " + Shown(down));
    d.isDown = down.AsBool();
    d.speedFactor = ReadNumber(Require(v, "speedFactor", file, p + "speedFactor"), file, p + "speedFactor");
    // Quad and sphere obstacles divide their motion times by this factor when they spawn, so zero
    // is refused for them; writing the test as a negated comparison refuses NaN too. Tris
    // obstacles and keys may have 0.
    if (IsMoving(d.type) && !(d.speedFactor > 0.0f))
        Fail(file, p + "speedFactor",
             "expected a number above 0 for a moving object, got " + Shown(v.Find("speedFactor")));
    if (d.speedFactor < 0.0f) Fail(file, p + "speedFactor", "expected a number of 0 or more");
    return d;
}

// The shortest decimal that reads back as the same float, as a JSON number.
std::string Exact(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    // Read back as a double so that the short digits survive: 0.1f becomes the text 0.1 and then
    // the double 0.1, while widening the float directly would give 0.10000000149.
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return eng::ContentNumberText(d);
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
    // Without this case a count of 10 would make the cycle below 0 and the remainder a division by
    // zero. With 8 records, counter 19 plays 19 % 8 = 3.
    if (recordCount <= introRecordCount) return storedLevel % recordCount;
    const int cycle = recordCount - introRecordCount;
    // With 110 records the cycle is 100, so counter 215 gives 10 + 205 % 100 = 15.
    return introRecordCount + (storedLevel - introRecordCount) % cycle;
}

LevelData LevelLibrary::ParseRecord(eng::ContentValue j, const std::string& file) {
    if (!j.IsObject()) Fail(file, "(record)", "expected an object {accentColor, listObjectData}");
    RefuseUnknownKeys(j, {"accentColor", "listObjectData"}, file, "");
    LevelData level;
    level.accentColor = ReadColor(Require(j, "accentColor", file, "accentColor"), file);
    const eng::ContentValue list = Require(j, "listObjectData", file, "listObjectData");
    if (!list.IsArray()) Fail(file, "listObjectData", "expected a list of objects, got " + Shown(list));
    // Tested before anything is reserved or read, so an oversized list is refused at once. An
    // empty list is accepted.
    if (list.Size() > static_cast<size_t>(maxLevelObjectCount))
        Fail(
            file, "listObjectData",
            "expected at most " + std::to_string(maxLevelObjectCount) + " objects, got " + std::to_string(list.Size()));
    level.listObjectData.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); ++i)
        level.listObjectData.push_back(ReadObject(list[i], file, "listObjectData[" + std::to_string(i) + "]"));
    return level;
}

LevelData LevelLibrary::LoadRecord(const std::string& path) {
    const eng::ContentDocument doc = eng::ContentDocument::Load(path);
    return ParseRecord(doc.Root(), path);
}

LevelData LevelLibrary::ParseRecordText(const std::string& text, const std::string& file) {
    const eng::ContentDocument doc = eng::ContentDocument::Parse(text, file);
    return ParseRecord(doc.Root(), file);
}

std::string LevelLibrary::RecordText(const LevelData& level) {
    const eng::Color& c = level.accentColor;
    std::string text = "{\n  \"accentColor\": [" + Exact(c.r) + "," + Exact(c.g) + "," + Exact(c.b) + "," + Exact(c.a) +
                       "],\n  \"listObjectData\": [";
    bool first = true;
    for (const ObjectData& d : level.listObjectData) {
        // The comma goes in front of each object but the first, so that no trailing comma, which
        // JSON forbids, is left after the last.
        text += first ? "\n    " : ",\n    ";
        first = false;
        text += std::string("{\"type\":\"") + ObjectTypeName(d.type) + "\",\"angleSpawn\":" + Exact(d.angleSpawn) +
                ",\"isDown\":" + (d.isDown ? "true" : "false") + ",\"speedFactor\":" + Exact(d.speedFactor) + "}";
    }
    text += level.listObjectData.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

std::string LevelLibrary::RecordFileName(int recordIndex) {
    char buf[32];
    // %03d pads to at least three digits, so index 999 gives level_1000.json. LoadFolder depends
    // on this spelling to test file names.
    std::snprintf(buf, sizeof buf, "level_%03d.json", recordIndex + 1);
    return buf;
}

LevelLibrary LevelLibrary::LoadFolder(const std::string& folder, int minimumCount) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw eng::ContentError("CONTENT: level folder " + folder + " not found");
    // Keyed by number because directory order is unspecified, and sorting by name would put
    // level_1000 before level_101.
    std::map<int, std::string> byNumber;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, recordNamePattern)) continue;
        int n = std::stoi(m[1].str());
        // Rebuilding the name from its number refuses level_1.json, level_0001.json and
        // level_000.json, so two files cannot claim the same number.
        if (n < 1 || RecordFileName(n - 1) != name)
            throw eng::ContentError("CONTENT: " + entry.path().string() +
                                    ": expected a name level_NNN.json numbered from 001");
        // A record is read only from inside the folder (a link out of it is refused).
        byNumber[n] = eng::RequireContentPath(folder, name, folder, "level record");
    }
    LevelLibrary lib;
    lib.folder_ = folder;
    int expect = 1;
    for (const auto& [n, path] : byNumber) {
        // With files 1, 2 and 4, n is 4 while expect is 3, and the message names level_003.json.
        // This keeps record index i equal to file number i + 1.
        if (n != expect)
            throw eng::ContentError("CONTENT: " + (fs::path(folder) / RecordFileName(expect - 1)).string() +
                                    " missing: level records must be numbered without gaps");
        lib.records_.push_back(LoadRecord(path));
        ++expect;
    }
    if (static_cast<int>(lib.records_.size()) < minimumCount)
        throw eng::ContentError("CONTENT: " + folder + ": " + std::to_string(lib.records_.size()) +
                                " level records, the game needs at least " + std::to_string(minimumCount));
    return lib;
}

namespace {

// The records read so far, by folder, and the helper thread that reads ahead. The thread is
// declared last so that it is joined before the cache it fills goes away at exit.
struct SharedLibraries {
    std::mutex mutex;
    // Map nodes do not move and no entry is erased, so the reference Read returns stays valid
    // after the lock is released.
    std::map<std::string, LevelLibrary> cache;
    std::atomic<bool> reading = false;  // the helper thread is reading
    std::jthread reader;                // started and joined by the game thread only

    static SharedLibraries& Get() {
        static SharedLibraries s;
        return s;
    }
    // The records of `folder`, read on the first call; the lock is held while reading.
    const LevelLibrary& Read(const std::string& folder) {
        std::lock_guard lock(mutex);
        auto it = cache.find(folder);
        // LoadFolder runs before emplace, so a throw leaves no entry behind and the next call
        // reads the folder again.
        if (it == cache.end()) it = cache.emplace(folder, LevelLibrary::LoadFolder(folder)).first;
        return it->second;
    }
};

std::string SharedFolder() { return (std::filesystem::path(eng::Application::contentPath()) / "levels").string(); }

}  // namespace

const LevelLibrary& LevelLibrary::Shared() { return SharedLibraries::Get().Read(SharedFolder()); }

void LevelLibrary::ReadSharedAhead() {
    SharedLibraries& s = SharedLibraries::Get();
    // Tested before the join, which would otherwise block the caller until the read under way
    // ends.
    if (s.reading) return;
    if (s.reader.joinable()) s.reader.join();  // an earlier read, finished
    std::string folder = SharedFolder();
    {
        std::lock_guard lock(s.mutex);
        if (s.cache.contains(folder)) return;
    }
    // Set before the thread starts: set afterwards, it could overwrite the false of a read that
    // has already finished, and later calls would keep returning early.
    s.reading = true;
    s.reader = std::jthread([folder = std::move(folder)] {
        SharedLibraries& shared = SharedLibraries::Get();
        try {
            shared.Read(folder);
        } catch (...) {
            // A broken folder is reported by the game thread's own read, which tries again.
        }
        // Also reached after a failure, since the catch swallows the exception, which would
        // otherwise end the process. The folder is then still absent from the cache, so a later
        // call may try again.
        shared.reading = false;
    });
}

}  // namespace tarvex
