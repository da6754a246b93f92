// Content paths: every file content names is read from inside its folder. A build-list entry,
// a template, an animator or a sound that leads out of the folder (by "..", an absolute path or
// a symbolic link) is refused with a message naming the file that holds it and the entry.
#include "platform/engine/content_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/anim/animator_controller.h"
#include "platform/engine/audio/audio_clip.h"
#include "support/engine_fixture.h"

using namespace testing_support;
namespace fs = std::filesystem;

// None of the named files exist in the empty folder, so a path can be resolved without its file
// being there.
TEST(ContentPath, ANameInsideTheFolderIsItsFileInNormalForm) {
    TempDir dir;
    // Starts with text in it to show that a successful call clears the reason.
    std::string why = "stale";
    // Results come back in normal form, so the expected paths are built from a root in the same
    // form.
    const fs::path root = dir.path().lexically_normal();
    EXPECT_EQ(eng::ContentPathIn(dir.str(), "scenes/game.json", why), (root / "scenes/game.json").string());
    EXPECT_EQ(why, "");
    EXPECT_EQ(eng::ContentPathIn(dir.str(), "./a/../b.json", why), (root / "b.json").string());
    EXPECT_EQ(eng::ContentPathIn(dir.str() + "/", "b.json", why), (root / "b.json").string());
}

TEST(ContentPath, ANameLeadingOutOfTheFolderIsRefusedWithAReason) {
    TempDir dir;
    fs::create_directories(dir.path() / "scenes");
    const std::string folder = dir.str() + "/scenes";
    struct Case {
        const char* entry;
        const char* says;
    };
    // Leading outside is judged after the dots are resolved: "a/../../x.json" enters one folder
    // and leaves two. "." and "a/.." end at the folder itself, which is refused in the same way
    // because it is no file inside it. A backslash is refused as such, whatever the path would
    // resolve to.
    for (const Case& c :
         {Case{"../../../../etc/passwd", "leads outside"}, Case{"a/../../x.json", "leads outside"},
          Case{"..", "leads outside"}, Case{".", "leads outside"}, Case{"a/..", "leads outside"},
          Case{"/etc/passwd", "is an absolute path"}, Case{"", "is empty"}, Case{"a\\..\\..\\x", "backslash"}}) {
        SCOPED_TRACE(c.entry);
        std::string why;
        EXPECT_EQ(eng::ContentPathIn(folder, c.entry, why), "");
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    try {
        // This variant throws where ContentPathIn returns "". The message is compared in full: the
        // holding file, the place in it, the entry as written, then the reason.
        eng::RequireContentPath(folder, "../../../../etc/passwd", "build.json", "scenes[1]");
        ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
        EXPECT_STREQ(e.what(),
                     ("CONTENT: build.json: scenes[1] '../../../../etc/passwd' leads outside " + folder).c_str());
    }
}

TEST(ContentPath, ASymbolicLinkOutOfTheFolderIsRefusedAndOneInsideIsFollowed) {
    TempDir dir, outside;
    // The target really exists, so the refusals below cannot come from a missing file.
    outside.Write("secret.json", "{}");
    dir.Write("scenes/real.json", "{}");
    fs::create_symlink(outside.path() / "secret.json", dir.path() / "scenes" / "out.json");
    fs::create_symlink(outside.path(), dir.path() / "scenes" / "elsewhere");
    fs::create_symlink(dir.path() / "scenes" / "real.json", dir.path() / "scenes" / "in.json");
    const std::string folder = dir.str() + "/scenes";
    std::string why;
    EXPECT_EQ(eng::ContentPathIn(folder, "out.json", why), "");
    EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
    // Here the link is a folder in the middle of the path and the last part is an ordinary file,
    // so checking the last part alone would let it through.
    EXPECT_EQ(eng::ContentPathIn(folder, "elsewhere/secret.json", why), "");
    // Only acceptance is checked, not whether the result names the link or its target.
    EXPECT_NE(eng::ContentPathIn(folder, "in.json", why), "") << why;
}

namespace {

// An engine on a content folder of this test's own, a file outside it that must never be read.
class ContentPathEngineTest : public EngineTest {
  protected:
    // Does not call Make, unlike a fixture whose content is fixed: each test first writes its own
    // build list, since making the engine is the step that may throw. The outside file is a
    // well-formed scene, so it would not be refused for its contents.
    void SetUp() override {
        outside.Write("secret.json", R"({"objects": [{"name": "Secret"}]})");
        content.Write("scenes/zero.json", R"({"objects": [{"name": "Boot"}]})");
    }
    // The entry that reaches the outside file from content/scenes.
    std::string Escape() const {
        // With content in /tmp/A and the outside folder in /tmp/B, this gives
        // "../../B/secret.json".
        return fs::relative(outside.path() / "secret.json", content.path() / "scenes").string();
    }
    // The message of the ContentError that making the engine throws; "" when there is none.
    std::string MakeError() {
        // An exception of another type is not caught here and fails the test.
        try {
            Make();
        } catch (const eng::ContentError& e) {
            return e.what();
        }
        return "";
    }
    TempDir outside;
};

}  // namespace

TEST_F(ContentPathEngineTest, ABuildListEntryOutsideTheScenesFolderIsRefusedNamingTheListAndTheEntry) {
    const std::string list = (content.path() / "scenes" / "build.json").string();
    // Three ways out: a relative climb, an absolute path, and "../build.json/..", which resolves
    // to the content folder, one level above scenes.
    for (const std::string& entry :
         {Escape(), (outside.path() / "secret.json").string(), std::string("../build.json/..")}) {
        SCOPED_TRACE(entry);
        content.Write("scenes/build.json", R"({"scenes": ["zero.json", ")" + entry + R"("]})");
        const std::string error = MakeError();
        // Searching backwards from position 0 makes this a prefix test. The reason that follows is
        // left open because it differs between the entries. The index is 1 since the valid
        // zero.json comes first.
        EXPECT_EQ(error.rfind("CONTENT: " + list + ": scenes[1] '" + entry + "'", 0), 0u) << error;
    }
}

TEST_F(ContentPathEngineTest, AFileListedTwiceIsRefusedNamingTheListAndTheEntry) {
    // Both spellings resolve to one file, so duplicates are found by resolved path, while the
    // message quotes the entry as it was written.
    content.Write("scenes/build.json", R"({"scenes": ["zero.json", "./zero.json"]})");
    const std::string error = MakeError();
    EXPECT_NE(error.find((content.path() / "scenes" / "build.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("scenes[1] './zero.json' is listed twice"), std::string::npos) << error;
}

TEST_F(ContentPathEngineTest, AnAnimatorOrASoundNamedOutsideItsFolderIsNotRead) {
    content.Write("scenes/build.json", R"({"scenes": ["zero.json"]})");
    outside.Write("ctl.json", R"({"name": "x", "states": []})");
    Make();
    // Animator names are resolved from the animators folder, so the climb is worked out from
    // there.
    const std::string up = fs::relative(outside.path(), content.path() / "animators").string();
    try {
        eng::AnimatorController::Load(up + "/ctl");
        ADD_FAILURE() << "an animator outside the content folder was read";
    } catch (const eng::ContentError& e) {
        // The message holds the name as asked for and again with ".json" added, which is the path
        // that was checked.
        EXPECT_NE(std::string(e.what()).find("'" + up + "/ctl': " + up + "/ctl.json leads outside"), std::string::npos)
            << e.what();
    }
    std::vector<std::string> warnings;
    engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Warning) warnings.push_back(t);
    });
    // Unlike the animator, a refused sound does not throw: the caller gets a usable clip with an
    // empty path, and the log gets exactly one warning.
    const eng::AudioClipPtr clip = eng::AudioClip::Load("../../../../etc/passwd");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->path(), "") << "no file behind the clip";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'../../../../etc/passwd': ../../../../etc/passwd.ogg leads outside"), std::string::npos)
        << warnings[0];
}
