// The build list as the game needs it: the start-up scene at index 0, the game scene at 1, no
// file twice and none outside content/scenes. Any other list stops the real game with exit
// code 2 and one message naming build.json, instead of a run where no level ever plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "build_config.h"
#include "support/engine_fixture.h"
#include "support/game_binary.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct ListRun {
    int status = -1;
    std::string output;
};

// The game headless for a second on a copy of the shipped content whose build list is `list`.
ListRun RunWithBuildList(const std::string& list, const TempDir& dir) {
    fs::copy(TARVEX_CONTENT_DIR, dir.path() / "content", fs::copy_options::recursive);
    dir.Write("content/scenes/build.json", list);
    ProcessOptions o;
    o.standardOutputToo = true;
    GameProcess game(
        {"--headless", "--seconds", "1", "--content-dir", dir.str() + "/content", "--data-dir", dir.str() + "/data"},
        dir.str() + "/output.txt", o);
    ListRun r;
    r.status = game.Wait();
    r.output = game.StandardError();
    return r;
}

}  // namespace

TEST(BuildList, AListOfTheWrongShapeStopsTheGameNamingTheFileAndWhatIsWrong) {
    struct Case {
        const char* list;
        const char* says;
    };
    for (const Case& c :
         {Case{R"({"scenes": ["game.json"]})", "build index 0 must be the start-up scene \"startup.json\""},
          Case{R"({"scenes": ["game.json", "startup.json"]})", "build index 0 must be the start-up scene"},
          Case{R"({"scenes": ["startup.json"]})", "build index 1 must be the game scene \"game.json\", the list ends"},
          Case{R"({"scenes": ["startup.json", "startup.json"]})", "scenes[1] 'startup.json' is listed twice"},
          Case{R"({"scenes": ["startup.json", "../../../../etc/passwd"]})",
               "scenes[1] '../../../../etc/passwd' leads outside"}}) {
        SCOPED_TRACE(c.list);
        TempDir dir;
        const ListRun r = RunWithBuildList(c.list, dir);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find((dir.path() / "content" / "scenes" / "build.json").string()), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("headless: 60 frames"), std::string::npos) << "the game ran on: " << r.output;
    }
}

TEST(BuildList, TheShippedShapeStartsTheGame) {
    TempDir dir;
    const ListRun r = RunWithBuildList(R"({"scenes": ["startup.json", "./game.json"]})", dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("headless: 60 frames"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("CONTENT:"), std::string::npos) << r.output;
}
