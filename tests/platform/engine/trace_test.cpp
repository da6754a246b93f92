// The trace file: text that is not valid UTF-8 (a log line, an object name) is written with
// each bad byte as U+FFFD, and the run goes on.
#include <fstream>

#include "support/engine_fixture.h"

using namespace testing_support;

TEST_F(EngineTest, InvalidUtf8IsWrittenAsReplacementCharactersAndTheRunGoesOn) {
    TempDir out;
    const std::string tracePath = out.str() + "/t.jsonl";
    MakeTraced(tracePath);
    eng::Debug::Log("byte \xFF here");
    eng::Trace("ui", {{"path", "Canvas/btn\xC3"}, {"active", true}});  // a cut-off two-byte letter
    harness->Step(3);
    eng::Debug::Log("after");
    harness->Finish();

    std::ifstream in(tracePath);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) {
        ASSERT_NO_THROW(lines.push_back(nlohmann::json::parse(l))) << l;
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["text"], "byte \xEF\xBF\xBD here");
    EXPECT_EQ(lines[1]["path"], "Canvas/btn\xEF\xBF\xBD");
    EXPECT_EQ(lines[2]["text"], "after");
    EXPECT_EQ(lines[2]["frame"], 3);
    EXPECT_EQ(lines[3]["kind"], "end");
}
