// Fuzzes the level record reader. A record it takes is written back by RecordText and reads
// back as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/level_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tarvex::LevelData;
    using tarvex::LevelLibrary;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    try {
        level = LevelLibrary::ParseRecordText(text, "level_fuzz.json");
    } catch (const std::runtime_error& e) {
        fuzz_support::CheckRefusal(e, "level_fuzz.json");
        return 0;
    }
    const std::string written = LevelLibrary::RecordText(level);
    try {
        if (LevelLibrary::ParseRecordText(written, "written.json") != level)
            fuzz_support::Finding("the written record reads back differently:\n" + written);
    } catch (const std::runtime_error& e) {
        fuzz_support::Finding(std::string("the written record is refused: ") + e.what() + "\n" + written);
    }
    return 0;
}
