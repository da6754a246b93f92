// The installed game: it finds its files from its own folder (the build tree's binary reads
// the build's folders), refuses a missing or damaged install with one message, and the real
// `cmake --install` tree plays a level wherever it is moved.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "build_config.h"
#include "platform/engine/game_files.h"
#include "support/engine_fixture.h"
#include "support/game_binary.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A small installed tree: <root>/bin/tarvex and <root>/share/tarvex with two files and the
// MANIFEST that lists them.
class FakeInstall {
  public:
    FakeInstall() {
        dir.Write("bin/tarvex", "");
        dir.Write("share/tarvex/content/scenes/build.json", "[0, 1]");
        dir.Write("share/tarvex/generated/audio/Click.wav", "RIFF....");
        dir.Write("share/tarvex/MANIFEST", "# sizes\n6 content/scenes/build.json\n8 generated/audio/Click.wav\n");
    }
    fs::path exe() const { return dir.path() / "bin" / "tarvex"; }
    fs::path data() const { return dir.path() / "share" / "tarvex"; }
    eng::GameFiles Locate() const { return eng::LocateGameFiles(exe(), TARVEX_BUILD_DIR); }

    // Public, as the damage cases compare the error text with its path.
    TempDir dir;
};

}  // namespace

TEST(GameFiles, TheBuildTreesBinaryReadsTheSourceContentAndTheBuildsGeneratedFiles) {
    // Same lookup as for an install, but with a binary path inside the build folder.
    const eng::GameFiles f = eng::LocateGameFiles(fs::path(TARVEX_BUILD_DIR) / "tarvex", TARVEX_BUILD_DIR);
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.contentDir, TARVEX_CONTENT_DIR);
    EXPECT_EQ(f.generatedDir, TARVEX_GENERATED_DIR);
}

TEST(GameFiles, AnInstalledBinaryReadsShareTarvexBesideItsOwnFolder) {
    FakeInstall install;
    const eng::GameFiles f = install.Locate();
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_TRUE(f.installed);
    EXPECT_EQ(fs::path(f.contentDir), install.data() / "content");
    EXPECT_EQ(fs::path(f.generatedDir), install.data() / "generated");
}

TEST(GameFiles, AMissingOrDamagedInstallIsOneMessageNamingWhatIsWrong) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain pointer. The install is const because the
        // damage is done to files on disk, not to the object.
        void (*damage)(const FakeInstall&);
        const char* named;  // text the message must hold (besides the install's own path)
    };
    // Each case breaks one thing. "[0]" is 3 bytes where the manifest says 6. The path out of the
    // tree leads from share/tarvex to bin/tarvex, which exists and is 0 bytes as listed, so
    // neither a missing file nor a wrong size can explain the refusal. Opening MANIFEST without
    // app truncates it, leaving just the remark.
    const std::vector<Case> cases = {
        {"no data folder", [](const FakeInstall& i) { fs::remove_all(i.data()); }, "share/tarvex"},
        {"no manifest", [](const FakeInstall& i) { fs::remove(i.data() / "MANIFEST"); }, "MANIFEST is missing"},
        {"a listed file gone", [](const FakeInstall& i) { fs::remove(i.data() / "generated/audio/Click.wav"); },
         "generated/audio/Click.wav is missing"},
        {"a file of another size",
         [](const FakeInstall& i) { std::ofstream(i.data() / "content/scenes/build.json") << "[0]"; },
         "build.json has 3 bytes, the install wrote 6"},
        {"a line that is not SIZE PATH",
         [](const FakeInstall& i) { std::ofstream(i.data() / "MANIFEST", std::ios::app) << "big content/x\n"; },
         "MANIFEST line 4"},
        {"a path out of the tree",
         [](const FakeInstall& i) { std::ofstream(i.data() / "MANIFEST", std::ios::app) << "0 ../../bin/tarvex\n"; },
         "MANIFEST line 4"},
        {"an empty manifest", [](const FakeInstall& i) { std::ofstream(i.data() / "MANIFEST") << "# nothing\n"; },
         "lists no files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round, so the damage doesn't add up. The streams in the lambdas are
        // temporaries, closed and written out before Locate reads the files.
        FakeInstall install;
        c.damage(install);
        const eng::GameFiles f = install.Locate();
        EXPECT_FALSE(f.ok());
        EXPECT_NE(f.error.find(c.named), std::string::npos) << f.error;
        // The path in the message tells the player which install is meant, even when the named
        // text is relative.
        EXPECT_NE(f.error.find(install.dir.str()), std::string::npos) << f.error;
        EXPECT_NE(f.error.find("reinstall"), std::string::npos) << f.error;
    }
}

TEST(GameFiles, AListedFileThatIsAFolderIsCalledOneNotMissing) {
    FakeInstall install;
    // The file has to go first, as a folder can't be made under a name in use.
    fs::remove(install.data() / "generated/audio/Click.wav");
    fs::create_directory(install.data() / "generated/audio/Click.wav");
    const eng::GameFiles f = install.Locate();
    EXPECT_FALSE(f.ok());
    EXPECT_NE(f.error.find("Click.wav is listed as a file, but it is a directory"), std::string::npos) << f.error;
    // Something does exist at that path, so "missing" would send the reader the wrong way.
    EXPECT_EQ(f.error.find("missing"), std::string::npos) << f.error;
}

// The real install of this build, into a scratch prefix.
class InstalledTree : public ::testing::Test {
  protected:
    // Runs before each test on a new fixture, so a test may move or damage its tree without
    // touching another's. If the install fails, the test body is skipped and the log is shown.
    void SetUp() override {
        // The single quotes keep a path with spaces as one word for the shell. Standard output and
        // errors both go to install.log.
        const std::string cmd = std::string("'") + TARVEX_CMAKE_COMMAND + "' --install '" + TARVEX_BUILD_DIR +
                                "' --prefix '" + (scratch.path() / "usr").string() + "' > '" +
                                (scratch.path() / "install.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadBytes((scratch.path() / "install.log").string());
    }
    // Runs the binary under `prefix` instead of the build's and returns its exit code. The error
    // text is copied out only when `err` is given, and after Wait, when it is complete.
    int Run(const fs::path& prefix, std::vector<std::string> args, std::string* err = nullptr) {
        ProcessOptions o;
        o.binary = (prefix / "bin" / "tarvex").string();
        GameProcess game(args, (scratch.path() / "err.txt").string(), o);
        const int code = game.Wait();
        if (err) *err = game.StandardError();
        return code;
    }
    TempDir scratch;
};

TEST_F(InstalledTree, PlaysALevelToItsResultWhereverTheTreeIsMoved) {
    const fs::path moved = scratch.path() / "elsewhere";
    // A rename, not a copy: nothing remains under usr, so a path fixed at install time would lead
    // nowhere.
    fs::rename(scratch.path() / "usr", moved);
    const fs::path trace = scratch.path() / "trace.jsonl";
    std::string err;
    ASSERT_EQ(Run(moved,
                  {"--headless", "--play-now", "--bot", "--seconds", "30", "--data-dir",
                   (scratch.path() / "data").string(), "--trace", trace.string()},
                  &err),
              0)
        << err;
    const std::string lines = ReadBytes(trace.string());
    // A result line shows the level was played to its end, which exit code 0 alone would not. The
    // failure message is cut to 2000 characters.
    EXPECT_NE(lines.find("\"kind\":\"result\""), std::string::npos) << lines.substr(0, 2000);
    EXPECT_EQ(err.find("AUDIO:"), std::string::npos) << "every sound is found in the install: " << err;
}

TEST_F(InstalledTree, ReadsItsOwnContentNotTheSourceTrees) {
    // The installed start-up scene is broken where the source tree's is whole; the same
    // number of bytes, so the install still matches its MANIFEST.
    const fs::path prefix = scratch.path() / "usr";
    const fs::path scene = prefix / TARVEX_INSTALL_DATADIR / "content/scenes/startup.json";
    std::string text = ReadBytes(scene.string());
    // Swapping the first character breaks the JSON only if it opens an object, which then ends
    // with a brace that doesn't match.
    ASSERT_EQ(text.front(), '{');
    text.front() = '[';
    // Binary mode keeps the byte count as it was. The temporary stream closes at the semicolon,
    // before the game starts.
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;
    std::string err;
    EXPECT_EQ(Run(prefix, {"--headless", "--seconds", "3", "--data-dir", (scratch.path() / "data").string()}, &err), 2);
    // The full path in the message proves which of the two trees was read.
    EXPECT_NE(err.find(scene.string() + ": malformed JSON"), std::string::npos) << err;
}

TEST_F(InstalledTree, ADeletedSoundStopsTheGameWithExitCodeTwoBeforeAnythingStarts) {
    const fs::path prefix = scratch.path() / "usr";
    const fs::path sound = prefix / TARVEX_INSTALL_DATADIR / "generated/audio/Click.ogg";
    // remove returns false when there was nothing to delete, so a sound that was never installed
    // fails here instead of passing as deleted.
    ASSERT_TRUE(fs::remove(sound)) << sound;
    std::string err;
    EXPECT_EQ(Run(prefix, {"--headless", "--seconds", "1", "--data-dir", (scratch.path() / "data").string()}, &err), 2);
    EXPECT_NE(err.find(sound.string() + " is missing"), std::string::npos) << err;
    // One newline means one message, with no further errors from systems started afterwards.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_FALSE(fs::exists(scratch.path() / "data" / "settings.db")) << "nothing started";
}

TEST_F(InstalledTree, TheBinaryAloneSaysWhereItLookedForItsFiles) {
    // The copy keeps its place in a bin folder, so its files would belong in alone/share/tarvex.
    // The whole install still stands under usr, and the game must not find its way back to it.
    const fs::path alone = scratch.path() / "alone";
    fs::create_directories(alone / "bin");
    fs::copy_file(scratch.path() / "usr/bin/tarvex", alone / "bin/tarvex");
    std::string err;
    EXPECT_EQ(Run(alone, {"--headless", "--seconds", "1", "--data-dir", (scratch.path() / "data").string()}, &err), 2);
    EXPECT_NE(err.find((alone / "share/tarvex").string()), std::string::npos) << err;
}
