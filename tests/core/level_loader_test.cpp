// The level loader: the shipped records load; malformed records and folders are refused
// with a message naming the file and the field.
#include <build_config.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/level_data.h"
#include "platform/engine/component_registry.h"
#include "support/engine_fixture.h"

using namespace tarvex;
using testing_support::TempDir;

namespace {

const std::string shippedFolder = std::string(TARVEX_CONTENT_DIR) + "/levels";

// A small valid record used as filler, so that in the folder tests only the file changed on
// purpose can be the reason for a refusal.
std::string GoodRecord() {
    return R"({"accentColor": [0.3, 0.5, 0.8, 1.0], "listObjectData": [
        {"type": "TrisObstacle", "angleSpawn": 290.0, "isDown": true, "speedFactor": 1.0},
        {"type": "Key", "angleSpawn": 262.0, "isDown": false, "speedFactor": 1.0}]})";
}

// Both count and skip are zero-based indices, while file names count from 1: skip = 4 leaves out
// level_005.json. The default of -1 matches no index, so nothing is skipped.
void WriteRecords(const TempDir& dir, int count, int skip = -1) {
    for (int i = 0; i < count; ++i)
        if (i != skip) dir.Write(LevelLibrary::RecordFileName(i), GoodRecord());
}

// The message of the ContentError thrown by fn, or "" when it does not throw.
template <class Fn>
std::string ErrorOf(Fn fn) {
    // Only ContentError is turned into text. Any other exception passes through and fails the
    // test, so a refusal of the wrong kind is not mistaken for a proper one.
    try {
        fn();
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(LevelLoader, LoadsEveryShippedRecordInOrder) {
    LevelLibrary lib = LevelLibrary::LoadFolder(shippedFolder);
    // An ASSERT, because front() and records()[109] below need the records to be there.
    ASSERT_EQ(lib.records().size(), 110u);
    // Spot check the first record against its file.
    const LevelData& first = lib.records().front();
    EXPECT_EQ(first, LevelLibrary::LoadRecord(shippedFolder + "/level_001.json"));
    // Together with the first record this pins the order at both ends: index i holds the file
    // numbered i + 1.
    EXPECT_EQ(lib.records()[109], LevelLibrary::LoadRecord(shippedFolder + "/level_110.json"));
    EXPECT_FALSE(first.listObjectData.empty());
}

TEST(LevelLoader, SharedLibraryReadsTheBuildContentFolderWithoutAnEngine) {
    // An engine left over from another test could supply its own content folder, and then this
    // would not test the case without one.
    ASSERT_FALSE(eng::Engine::Exists());
    EXPECT_EQ(LevelLibrary::Shared().records().size(), 110u);
    // Equal addresses show that repeated calls hand out one library and not a fresh copy each
    // time.
    EXPECT_EQ(&LevelLibrary::Shared(), &LevelLibrary::Shared());
}

// The first object gives its type as a number and the second as a name; 2 must come out as
// SphereObstacle. The second also writes 90 and 2 without a fraction, so whole numbers have to be
// accepted for the float fields.
TEST(LevelLoader, ReadsFieldsAndAcceptsTypeNumbers) {
    LevelData d = LevelLibrary::ParseRecordText(R"({"accentColor": [0.1, 0.2, 0.3, 0.4],
        "listObjectData": [{"type": 2, "angleSpawn": -45.5, "isDown": false, "speedFactor": 1.75},
                           {"type": "QuadObstacle", "angleSpawn": 90, "isDown": true, "speedFactor": 2}]})",
                                                "x.json");
    EXPECT_EQ(d.accentColor, eng::Color(0.1f, 0.2f, 0.3f, 0.4f));
    ASSERT_EQ(d.listObjectData.size(), 2u);
    EXPECT_EQ(d.listObjectData[0], ObjectData(ObjectType::SphereObstacle, -45.5f, false, 1.75f));
    EXPECT_EQ(d.listObjectData[1], ObjectData(ObjectType::QuadObstacle, 90.0f, true, 2.0f));
}

// An empty list is valid, whereas leaving the field out is refused (MissingList in the table
// below).
TEST(LevelLoader, AnEmptyObjectListIsARecord) {
    LevelData d = LevelLibrary::ParseRecordText(R"({"accentColor": [1, 1, 1, 1], "listObjectData": []})", "e.json");
    EXPECT_TRUE(d.listObjectData.empty());
}

TEST(LevelLoader, WrittenTextReadsBackExactly) {
    LevelData d;
    // 1/3 has no finite decimal form, so the exact comparison below holds only if enough digits
    // are written to get the same float back.
    d.accentColor = eng::Color(0.3061f, 0.1f, 1.0f / 3.0f, 1.0f);
    d.listObjectData = {ObjectData(ObjectType::Key, 262.3f, false, 1.0f),
                        ObjectData(ObjectType::QuadObstacle, 0.1f, true, 1.95f)};
    std::string text = LevelLibrary::RecordText(d);
    EXPECT_EQ(LevelLibrary::ParseRecordText(text, "t.json"), d);
    // The comma in the search text marks the end of the number; without it a longer form such as
    // 262.30001 would match as well.
    EXPECT_NE(text.find("262.3,"), std::string::npos) << text;  // shortest form, not 262.299988
    EXPECT_LT(text.find("\"type\""), text.find("\"angleSpawn\"")) << "fields keep the record order";
}

namespace {

// The json member is a bare pointer that is read only when the test runs, so it must point to text
// with static lifetime.
struct BadRecord {
    const char* name;
    const char* json;
    const char* field;  // the field the message must name
};

class LevelLoaderRefuses : public ::testing::TestWithParam<BadRecord> {};

}  // namespace

TEST_P(LevelLoaderRefuses, NamingFileAndField) {
    TempDir dir;
    // The record goes through a real file because the message has to carry the file's name, which
    // LoadRecord takes from the path.
    dir.Write("level_007.json", GetParam().json);
    std::string msg = ErrorOf([&] { LevelLibrary::LoadRecord(dir.str() + "/level_007.json"); });
    // ErrorOf gives "" for an accepted record. Stopping here reports that plainly, before the two
    // searches fail on an empty message.
    ASSERT_FALSE(msg.empty()) << "record accepted";
    EXPECT_NE(msg.find("level_007.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().field), std::string::npos) << msg;
}

// An accent colour of 100000 nested lists (the message quoting it once overflowed the stack).
const char* DeepColour() {
    // Static, since the table keeps only the pointer from c_str(); a local string would be gone
    // before the test reads it.
    static const std::string text =
        R"({"accentColor": )" + std::string(100000, '[') + std::string(100000, ']') + R"(, "listObjectData": []})";
    return text.c_str();
}

// A macro and not a function, because adjacent string literals are joined at compile time and the
// result lives as long as the program, as BadRecord needs.
#define OBJ(body) R"({"accentColor": [0.3, 0.5, 0.8, 1.0], "listObjectData": [)" body "]}"
// Ends in a comma so that another object can follow. Each GOOD in front moves the bad object up by
// one index: one gives listObjectData[1], two give listObjectData[2].
#define GOOD R"({"type": "Key", "angleSpawn": 10, "isDown": true, "speedFactor": 1}, )"

// The number cases fail at different stages. 1e999 does not fit a double, so the expected text is
// only "JSON" and names no field. 1e300, 1e39 and 3.5e38 do fit a double but exceed the largest
// float, about 3.4e38, so their field is named. MisspeltField expects the unknown name in the
// message, not the angleSpawn that is missing as a result. For cases that break the JSON or the
// outer shape, the last member holds a piece of the message instead of a field path.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelLoaderRefuses,
    ::testing::Values(
        BadRecord{"AngleIsText", OBJ(GOOD R"({"type": "Key", "angleSpawn": "ten", "isDown": true, "speedFactor": 1})"),
                  "listObjectData[1].angleSpawn"},
        BadRecord{"IsDownIsNumber", OBJ(R"({"type": "Key", "angleSpawn": 10, "isDown": 1, "speedFactor": 1})"),
                  "listObjectData[0].isDown"},
        BadRecord{"SpeedIsNull", OBJ(R"({"type": "Key", "angleSpawn": 10, "isDown": true, "speedFactor": null})"),
                  "listObjectData[0].speedFactor"},
        BadRecord{"ObjectIsList", OBJ(R"([3, 10, true, 1])"), "listObjectData[0]"},
        BadRecord{"ListIsObject", R"({"accentColor": [0.3, 0.5, 0.8, 1.0], "listObjectData": {}})", "listObjectData"},
        BadRecord{"MissingColour", R"({"listObjectData": []})", "accentColor"},
        BadRecord{"MissingList", R"({"accentColor": [0.3, 0.5, 0.8, 1.0]})", "listObjectData"},
        BadRecord{"MissingType", OBJ(GOOD GOOD R"({"angleSpawn": 10, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[2].type"},
        BadRecord{"MissingSpeed", OBJ(R"({"type": "Key", "angleSpawn": 10, "isDown": true})"),
                  "listObjectData[0].speedFactor"},
        BadRecord{"ColourHasThreeParts", R"({"accentColor": [0.3, 0.5, 0.8], "listObjectData": []})", "accentColor"},
        BadRecord{"ColourAboveOne", R"({"accentColor": [0.3, 1.5, 0.8, 1], "listObjectData": []})", "accentColor[1]"},
        BadRecord{"ColourNegative", R"({"accentColor": [0.3, 0.5, 0.8, -0.1], "listObjectData": []})",
                  "accentColor[3]"},
        BadRecord{"ColourIsName", R"({"accentColor": "red", "listObjectData": []})", "accentColor"},
        BadRecord{"ColourPartIsText", R"({"accentColor": ["0.3", 0.5, 0.8, 1], "listObjectData": []})",
                  "accentColor[0]"},
        BadRecord{"UnknownTypeName", OBJ(R"({"type": "Triangle", "angleSpawn": 10, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[0].type"},
        BadRecord{"TypeNumberTooLarge", OBJ(R"({"type": 4, "angleSpawn": 10, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[0].type"},
        BadRecord{"TypeNumberNegative", OBJ(R"({"type": -1, "angleSpawn": 10, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[0].type"},
        BadRecord{"MisspeltField", OBJ(R"({"type": "Key", "angelSpawn": 10, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[0].angelSpawn"},
        BadRecord{"UnknownTopField", R"({"accentColor": [0, 0, 0, 1], "listObjectData": [], "music": 2})", "music"},
        BadRecord{"StillSwing", OBJ(R"({"type": "QuadObstacle", "angleSpawn": 10, "isDown": true, "speedFactor": 0})"),
                  "listObjectData[0].speedFactor"},
        BadRecord{"BackwardsSlider",
                  OBJ(R"({"type": "SphereObstacle", "angleSpawn": 10, "isDown": true, "speedFactor": -1})"),
                  "listObjectData[0].speedFactor"},
        BadRecord{"NotAnObject", R"([1, 2, 3])", "record"},
        BadRecord{"MalformedJson", R"({"accentColor": [0.3, 0.5,)", "malformed JSON"},
        BadRecord{"AngleOverflowsAFloat",
                  OBJ(R"({"type": "Key", "angleSpawn": 1e300, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[0].angleSpawn"},
        BadRecord{"SpeedOverflowsAFloat",
                  OBJ(R"({"type": "QuadObstacle", "angleSpawn": 1, "isDown": true, "speedFactor": 3.5e38})"),
                  "listObjectData[0].speedFactor"},
        BadRecord{"NumberOverflowsADouble",
                  OBJ(R"({"type": "Key", "angleSpawn": 1e999, "isDown": true, "speedFactor": 1})"), "JSON"},
        BadRecord{"ColourNestedVeryDeep", DeepColour(), "JSON nested deeper than"},
        BadRecord{"AngleBeyondAFloat", OBJ(R"({"type": "Key", "angleSpawn": 1e39, "isDown": true, "speedFactor": 1})"),
                  "listObjectData[0].angleSpawn"},
        BadRecord{"TextAfterTheRecord", R"({"accentColor": [0, 0, 0, 1], "listObjectData": []} x)", "malformed JSON"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

#undef OBJ
#undef GOOD

TEST(LevelLoader, RefusesAFolderWithFewerThan110Records) {
    TempDir dir;
    // Indices 0 to 108, so level_110.json is the one not there. The message must give both the
    // number found and the number needed.
    WriteRecords(dir, 109);
    std::string msg = ErrorOf([&] { LevelLibrary::LoadFolder(dir.str()); });
    EXPECT_NE(msg.find("109"), std::string::npos) << msg;
    EXPECT_NE(msg.find("110"), std::string::npos) << msg;
    // Adding just that file makes the same folder load, which shows that the count was the only
    // objection.
    dir.Write(LevelLibrary::RecordFileName(109), GoodRecord());
    EXPECT_EQ(LevelLibrary::LoadFolder(dir.str()).records().size(), 110u);
}

TEST(LevelLoader, RefusesAGapInTheNumbering) {
    TempDir dir;
    // 111 indices less one still leave 110 files, so the minimum count is met and only the gap can
    // cause the refusal.
    WriteRecords(dir, 111, /*skip=*/4);
    std::string msg = ErrorOf([&] { LevelLibrary::LoadFolder(dir.str()); });
    EXPECT_NE(msg.find("level_005.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("missing"), std::string::npos) << msg;
}

TEST(LevelLoader, RefusesABadRecordInsideAFolderNamingItsFile) {
    TempDir dir;
    WriteRecords(dir, 110);
    // Replaces one of the valid files. The object also lacks its other fields, but the message is
    // expected to name the unknown type.
    dir.Write("level_042.json", R"({"accentColor": [0, 0, 0, 1], "listObjectData": [{"type": "Coin"}]})");
    std::string msg = ErrorOf([&] { LevelLibrary::LoadFolder(dir.str()); });
    EXPECT_NE(msg.find("level_042.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("listObjectData[0].type"), std::string::npos) << msg;
}

TEST(LevelLoader, RefusesAMisnumberedFileAndAMissingFolder) {
    TempDir dir;
    WriteRecords(dir, 110);
    // All 110 proper files are present, so the refusal can only come from this extra file, whose
    // number is not padded to three digits.
    dir.Write("level_7.json", GoodRecord());
    EXPECT_NE(ErrorOf([&] { LevelLibrary::LoadFolder(dir.str()); }).find("level_7.json"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { LevelLibrary::LoadFolder(dir.str() + "/nowhere"); }).find("nowhere"), std::string::npos);
}

// A ring holds only so many objects before they overlap, and every overlapping pair costs
// each physics step: a record is refused beyond 256 objects (the shipped ones have 18 at most).
TEST(LevelLoader, RefusesARecordWithMoreThan256Objects) {
    // Builds a record of n valid objects, with a separator before each one but the first, so that
    // the count is all that differs between the two calls.
    auto record = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i)
            list += std::string(i ? ", " : "") + R"({"type": "Key", "angleSpawn": )" + std::to_string(i) +
                    R"(, "isDown": true, "speedFactor": 1})";
        return R"({"accentColor": [0.3, 0.5, 0.8, 1.0], "listObjectData": [)" + list + "]}";
    };
    // The limit is inclusive: 256 objects load, 257 do not.
    EXPECT_EQ(LevelLibrary::ParseRecordText(record(256), "big.json").listObjectData.size(), 256u);
    const std::string msg = ErrorOf([&] { LevelLibrary::ParseRecordText(record(257), "big.json"); });
    // No file exists here; the name in the message is the one passed to ParseRecordText.
    EXPECT_NE(msg.find("big.json, field 'listObjectData'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("at most 256 objects, got 257"), std::string::npos) << msg;
}

// The start-up scene reads the records on a helper thread; the game's later read gets those
// records, and a broken folder is still reported by that read, naming the file.
TEST(LevelLoader, RecordsReadAheadAreTheFolderAndABrokenFolderIsStillReported) {
    // Two complete folders that differ from the filler in one file each: level_003.json in good is
    // valid with a red accent, level_042.json in broken has an unknown type.
    TempDir good, broken;
    for (int i = 0; i < 110; ++i) {
        // The records go one folder down because the engine is given the parent as its content
        // folder and the library reads "levels" inside it.
        const std::string name = "levels/" + LevelLibrary::RecordFileName(i);
        good.Write(name, i == 2 ? R"({"accentColor": [1, 0, 0, 1], "listObjectData": []})" : GoodRecord());
        broken.Write(name,
                     i == 41 ? R"({"accentColor": [0, 0, 0, 1], "listObjectData": [{"type": "Coin"}]})" : GoodRecord());
    }
    {
        // The harness lives in its own block so that it is gone before the next one is built on
        // the other folder.
        eng::HarnessOptions o;
        o.contentDir = good.str();
        eng::Harness h(o);
        // Called before Shared(), as the start-up scene does, so that the read below can pick up
        // what the helper thread loaded.
        LevelLibrary::ReadSharedAhead();
        const LevelLibrary& lib = LevelLibrary::Shared();
        EXPECT_EQ(lib.records(), LevelLibrary::LoadFolder(good.str() + "/levels").records());
        // The shipped folder also holds 110 records, so a count would not tell the two apart. The
        // red accent at index 2 shows that the records came from this folder.
        EXPECT_EQ(lib.records()[2].accentColor, eng::Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    {
        eng::HarnessOptions o;
        o.contentDir = broken.str();
        eng::Harness h(o);
        // Called outside ErrorOf: the broken record must not throw here, where it would fail the
        // test, but only in the Shared() call that follows.
        LevelLibrary::ReadSharedAhead();
        // The library loaded in the first block must not be served again: Shared() has to go by
        // the content folder of the engine now running, or no error would appear.
        const std::string msg = ErrorOf([] { LevelLibrary::Shared(); });
        EXPECT_NE(msg.find("level_042.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("listObjectData[0].type"), std::string::npos) << msg;
    }
}
