// Level records: the authored data of one level (accent colour and the ordered ring objects),
// the rule that maps the stored level counter to a record, and the loader that reads every
// record from content/levels/level_NNN.json.
//
// Depends on the engine's Color, ContentError and content values; nothing of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

// Kind of a ring object; also the index of its template in the spawner's list.
enum class ObjectType : int32_t {
    TrisObstacle = 0,    // static obstacle
    QuadObstacle = 1,    // swings along the track
    SphereObstacle = 2,  // slides between the lanes
    Key = 3,             // spinning key to collect
};
inline constexpr int objectTypeCount = 4;

const char* ObjectTypeName(ObjectType type);
std::optional<ObjectType> ObjectTypeFromName(std::string_view name);
inline bool IsObstacle(ObjectType type) { return type != ObjectType::Key; }
inline bool IsMoving(ObjectType type) { return type == ObjectType::QuadObstacle || type == ObjectType::SphereObstacle; }

// One level: its accent colour and its objects in spawn order.
struct LevelData {
    // One object of the level, placed at an angle on one side of the ring.
    struct ObjectData {
        ObjectType type = ObjectType::TrisObstacle;
        float angleSpawn = 0.0f;   // degrees about the ring's axis
        bool isDown = false;       // true = inner side, false = outer side
        float speedFactor = 1.0f;  // motion durations are divided by it

        ObjectData() = default;
        ObjectData(ObjectType type_, float angleSpawn_, bool isDown_, float speedFactor_)
            : type(type_), angleSpawn(angleSpawn_), isDown(isDown_), speedFactor(speedFactor_) {}
        bool operator==(const ObjectData&) const = default;
    };

    eng::Color accentColor;                  // ring scenery and camera background
    std::vector<ObjectData> listObjectData;  // spawned in this order

    bool operator==(const LevelData&) const = default;
};
using ObjectData = LevelData::ObjectData;

// Number of records the game ships and needs: levels 0..109 play records 0..109.
inline constexpr int levelRecordCount = 110;
// Records played only once, on the way in; later cycles skip them.
inline constexpr int introRecordCount = 10;
// Most objects a record may have. The ring holds only so many before they overlap, and each
// overlapping pair costs every physics step (the shipped records have 18 at most).
inline constexpr int maxLevelObjectCount = 256;

// The record index of the 0-based stored level: levels below recordCount play their own
// record; from then on the game cycles through records 10..recordCount-1 in order
// (with 110 records: 110 -> 10, 199 -> 99, 200 -> 100, 210 -> 10). A negative counter
// (a corrupt store) plays the first record.
int LevelRecordIndex(int storedLevel, int recordCount = levelRecordCount);

// Reads and checks level records. Every malformed record is refused with an
// eng::ContentError naming the file and the field.
class LevelLibrary {
  public:
    // Reads folder/level_001.json .. level_NNN.json (numbered from 1 without gaps) and
    // refuses a folder with fewer than minimumCount records.
    static LevelLibrary LoadFolder(const std::string& folder, int minimumCount = levelRecordCount);
    // Reads one record file.
    static LevelData LoadRecord(const std::string& path);
    // Checks and converts one record; `file` names it in messages.
    static LevelData ParseRecord(eng::ContentValue j, const std::string& file);
    // Parses a record's text (malformed JSON is a ContentError naming `file` too).
    static LevelData ParseRecordText(const std::string& text, const std::string& file);
    // The record file's text: fields in record order, one object a line so that changes
    // read well in a diff, numbers in the shortest decimal form that reads back as the
    // same float.
    static std::string RecordText(const LevelData& level);
    static std::string RecordFileName(int recordIndex);  // 0 -> "level_001.json"

    // The records of the running game's content folder (the engine's, or the build's when no
    // engine exists), read once per folder and kept for the process.
    static const LevelLibrary& Shared();
    // Starts reading Shared()'s records on a helper thread and returns at once, so that the
    // frame that first needs them does not read 110 files. Shared() waits for a read under
    // way; a read that fails is done again, and reported, by Shared() itself.
    static void ReadSharedAhead();

    const std::vector<LevelData>& records() const { return records_; }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::vector<LevelData> records_;
};

}  // namespace tarvex
