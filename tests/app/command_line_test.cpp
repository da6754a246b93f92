// The tarvex binary's command line: a bad value is refused before anything runs, with a
// message that names the option and exit status 2; values at the edges of each range run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/sqlite_file.h"

using testing_support::TempDir;

namespace {

// The defaults describe a program that could not be started: RunGame returns them untouched in
// that case. Since -1 equals neither the 0 nor the 2 the tests expect, such a run fails its check
// and cannot pass by accident.
struct GameRun {
    int status = -1;     // exit status, -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the built game (or `binary`, built beside it) with the arguments; "{dir}" in an
// argument is replaced by `dir`. Output goes to a file in `dir`.
GameRun RunGame(std::vector<std::string> args, const std::string& dir, const std::string& binary = "tarvex") {
    // The arguments come by value, so the placeholder is replaced in place without touching the
    // caller's list or the test parameter. Only the first "{dir}" of each argument is replaced, 5
    // being its length: with dir "/tmp/a", "{dir}/data" becomes "/tmp/a/data".
    for (std::string& a : args)
        if (auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir);
    testing_support::ProcessOptions o;
    // Only the file name changes: the folder is taken from the path of the built game, so
    // "tarvex_measure" has to lie in the same folder as the game.
    o.binary = (testing_support::GameBinary().parent_path() / binary).string();
    // With both streams in one file, a check can look for its text without knowing which stream
    // the program wrote it to.
    o.standardOutputToo = true;
    testing_support::GameProcess game(args, dir + "/output.txt", o);
    GameRun r;
    if (!game.started()) return r;
    const int code = game.Wait();
    // Every negative code is folded into -1, so the tests meet just one value for a run without an
    // exit status.
    r.status = code >= 0 ? code : -1;
    // Despite its name the call returns both streams here, because of standardOutputToo. It comes
    // after Wait, when the program has ended and written its last line.
    r.output = game.StandardError();
    return r;
}

// The cases fill this in by position, so the order of the fields matters: a case for
// tarvex_measure must also write out `true` for headless to reach the fourth field. A new field
// belongs at the end, with a default, or the existing cases shift.
struct BadCase {
    std::vector<std::string> args;
    std::string says;      // part of the message
    bool headless = true;  // run with --headless
    // The program run: the game, or the measurement build (tarvex_measure), which alone has
    // the measurement's hidden options.
    std::string binary = "tarvex";
};

// GoogleTest finds this operator through the parameter's type and prints a failing case as its
// arguments, such as "--seconds -1 ". Without it the report would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const BadCase& c) {
    for (const auto& a : c.args) os << a << ' ';
    return os;
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// Three checks together show a refusal: the exit status, the message, and the absence of the line
// a headless run prints. The status alone would not tell whether the option under test or some
// other argument was refused.
TEST_P(BadCommandLine, IsRefusedWithExitStatusTwoBeforeAnythingRuns) {
    TempDir dir;
    // These files and the folder below are the targets of the "{dir}/file.txt", "{dir}/nan.script"
    // and "{dir}/empty" cases. They must exist, or the program would report an absent path and not
    // the wrong kind of path or the bad content. "{dir}/missing" is deliberately not created.
    dir.Write("file.txt", "not a folder\n");
    dir.Write("nan.script", "at nan tap\n");
    std::filesystem::create_directories(dir.path() / "empty");
    const std::vector<std::string>& given = GetParam().args;
    std::vector<std::string> args;
    // A few cases must go without --headless to reach their own message. With it, --wall-seconds
    // is answered by "limits the window; with --headless use --seconds" and --screenshot by "needs
    // the window", whatever value was given.
    if (GetParam().headless) args.push_back("--headless");
    // The default data folder lies in the temporary directory, which keeps a run that is not
    // refused from writing elsewhere. It is left out when the case brings its own, so that the
    // option is not given twice. The search wants the exact word: a case written as "--data-dir=x"
    // would not be recognised.
    if (std::find(given.begin(), given.end(), "--data-dir") == given.end())
        args.insert(args.end(), {"--data-dir", "{dir}/data"});
    args.insert(args.end(), given.begin(), given.end());
    const GameRun r = RunGame(args, dir.str(), GetParam().binary);
    EXPECT_EQ(r.status, 2) << r.output;
    std::string says = GetParam().says;
    // The program names the real path, so the expected text needs the same replacement as the
    // arguments: "--content-dir: '{dir}/missing' is not a folder". Again only the first "{dir}"
    // counts, so an expected text may hold it once.
    if (auto at = says.find("{dir}"); at != std::string::npos) says.replace(at, 5, dir.str());
    EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
    // The colon matters: the refusal of --wall-seconds itself contains "--headless use --seconds",
    // which a search for "headless" alone would take for a run.
    EXPECT_EQ(r.output.find("headless:"), std::string::npos) << "the game ran: " << r.output;
}

// The prefixes end just before the refused value, which each case appends. They are plain
// pointers, so a case must wrap them in std::string before using +. The upper bound belongs to the
// range, which is why the case just above it is 1000000.5.
const char* kSeconds = "--seconds: a run lasts more than 0 and at most 1000000 seconds; got ";
// Only values that are too large get this text. For 0 and -3 the cases expect the shorter "levels
// are numbered from 1; got ...". The largest level, 2147483646, is run in GoodCommandLine, and
// 2147483647 is the first one refused.
const char* kLevels = "--level: levels are numbered from 1 to 2147483646; got ";
// Both ends share this message, as -1 and 4294967296 show, while "abc" is refused earlier as not a
// whole number. The two limits themselves, 0 and 4294967295, run in GoodCommandLine.
const char* kSeeds = "--seed: seeds are whole numbers from 0 to 4294967295; got ";
const char* kShotAt = "--screenshot-at: from 0 to 1000000 seconds after start; got ";
// One message serves a wrong shape ("540", "540x960x2") and a size out of range ("0x0",
// "16385x960"). It quotes the value, so the cases append it with its quotation marks.
const char* kWindow = "--window: expects WIDTHxHEIGHT, each from 1 to 16384, e.g. 540x960; got ";

// The number cases pin which complaint comes first. "0x10" is not a decimal number, "1e3" has an
// exponent, "nan" is not finite, and only then does the range count; "1e400" is therefore refused
// for its exponent and not its size, which a 1 with 400 zeros covers. Options that depend on
// another are given with it, as --bot-miss with --bot, or the "requires --bot" message would hide
// the one under test. GoogleTest numbers the cases by position, so inserting one renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{{"--seconds", "-1"}, std::string(kSeconds) + "-1"},
        BadCase{{"--seconds", "0"}, std::string(kSeconds) + "0"},
        BadCase{{"--seconds", "1000000.5"}, std::string(kSeconds) + "1000000.5"},
        BadCase{{"--seconds", "nan"}, "--seconds: 'nan' is not a finite number"},
        BadCase{{"--seconds", "inf"}, "--seconds: 'inf' is not a finite number"},
        BadCase{{"--seconds", "1" + std::string(400, '0')}, "is too large or too small a number"},
        BadCase{{"--seconds", "1e400"}, "--seconds: '1e400' is not a plain decimal number"},
        BadCase{{"--seconds", "1e3"}, "--seconds: '1e3' is not a plain decimal number (no exponent"},
        BadCase{{"--bot", "--bot-miss", "5E-1"}, "--bot-miss: '5E-1' is not a plain decimal number"},
        BadCase{{"--seconds", "0x10"}, "--seconds: '0x10' is not a decimal number"},
        BadCase{{"--seconds", "2s"}, "--seconds: '2s' is not a decimal number"},
        BadCase{{"--wall-seconds", "0"},
                "--wall-seconds: a run lasts more than 0 and at most 1000000 seconds; got 0",
                false},
        BadCase{{"--wall-seconds", "-2"},
                "--wall-seconds: a run lasts more than 0 and at most 1000000 seconds; got -2",
                false},
        BadCase{{"--wall-seconds", "1000001"},
                "--wall-seconds: a run lasts more than 0 and at most 1000000 seconds; got 1000001",
                false},
        BadCase{{"--wall-seconds", "nan"}, "--wall-seconds: 'nan' is not a finite number", false},
        BadCase{{"--wall-seconds", "1m"}, "--wall-seconds: '1m' is not a decimal number", false},
        BadCase{{"--wall-seconds", "5"}, "--wall-seconds limits the window; with --headless use --seconds"},
        BadCase{{"--level", "0"}, "--level: levels are numbered from 1; got 0"},
        BadCase{{"--level", "-3"}, "--level: levels are numbered from 1; got -3"},
        BadCase{{"--level", "2147483647"}, std::string(kLevels) + "2147483647"},
        BadCase{{"--level", "99999999999999999999"}, std::string(kLevels) + "99999999999999999999"},
        BadCase{{"--level", "1.5"}, "--level: '1.5' is not a whole number"},
        BadCase{{"--seed", "-1"}, std::string(kSeeds) + "-1"},
        BadCase{{"--seed", "4294967296"}, std::string(kSeeds) + "4294967296"},
        BadCase{{"--seed", "abc"}, "--seed: 'abc' is not a whole number"},
        BadCase{{"--screenshot", "{dir}/s.png", "--screenshot-at", "-1"}, std::string(kShotAt) + "-1"},
        BadCase{{"--screenshot", "{dir}/s.png", "--screenshot-at", "nan"},
                "--screenshot-at: 'nan' is not a finite number"},
        BadCase{{"--screenshot-at", "1"}, "--screenshot-at requires --screenshot"},
        BadCase{{"--screenshot", "{dir}/s.png"}, "--screenshot needs the window"},
        BadCase{{"--screenshot", "{dir}/s.png", "--screenshot-at", "5", "--seconds", "1"},
                "--screenshot-at 5 is after the run ends (--seconds 1)",
                false},
        BadCase{{"--window", "0x0"}, std::string(kWindow) + "'0x0'"},
        BadCase{{"--window", "540"}, std::string(kWindow) + "'540'"},
        BadCase{{"--window", "540x960x2"}, std::string(kWindow) + "'540x960x2'"},
        BadCase{{"--window", "540x960px"}, std::string(kWindow) + "'540x960px'"},
        BadCase{{"--window", "-540x960"}, std::string(kWindow) + "'-540x960'"},
        BadCase{{"--window", "16385x960"}, std::string(kWindow) + "'16385x960'"},
        BadCase{{"--content-dir", "{dir}/missing"}, "--content-dir: '{dir}/missing' is not a folder"},
        BadCase{{"--content-dir", "{dir}/empty"}, "--content-dir: '{dir}/empty' holds no scenes/build.json"},
        BadCase{{"--data-dir", "{dir}/file.txt"}, "--data-dir: '{dir}/file.txt' is not a folder"},
        BadCase{{"--script", "{dir}/missing.script"}, "--script: File does not exist"},
        BadCase{{"--script", "{dir}/nan.script"},
                "SCRIPT: {dir}/nan.script, line 1: time: 'nan' is not a finite number"},
        BadCase{{"--trace", "{dir}/missing/t.jsonl"}, "cannot write the trace file {dir}/missing"},
        BadCase{{"--frames", "-1"}, "--frames: '-1' is not from 0 to", true, "tarvex_measure"},
        BadCase{{"--launch-ns", "-5"}, "--launch-ns: '-5' is not from 0 to", true, "tarvex_measure"},
        // The game itself has no measurement options.
        BadCase{{"--frames", "10"}, "The following arguments were not expected: 10 --frames"},
        BadCase{{"--bench-scene"}, "The following argument was not expected: --bench-scene"},
        BadCase{{"--launch-ns", "5"}, "The following arguments were not expected: 5 --launch-ns"},
        BadCase{{"--measure-from", "1"}, "The following arguments were not expected: 1 --measure-from"},
        BadCase{{"--now", "-5"}, "--now: expects Unix seconds or a local date-time YYYY-MM-DDTHH:MM[:SS]"},
        BadCase{{"--now", "253402300800"}, "--now: Unix seconds run from 0 to 253402300799; got 253402300800"},
        BadCase{{"--now", "2026-02-30T10:00"}, "--now: '2026-02-30T10:00' is no moment of the local calendar"},
        BadCase{{"--now", "2026-12-24 10:30"}, "--now: expects Unix seconds or a local date-time"},
        BadCase{{"--now", "2026-12-24T25:00"}, "--now: expects Unix seconds or a local date-time"},
        BadCase{{"--remote-config", "{dir}/missing.json"}, "--remote-config: '{dir}/missing.json' is not a file"},
        BadCase{{"--remote-config", "ftp://example.org/c.json"},
                "--remote-config: 'ftp://example.org/c.json': only files and http:// or https:// addresses"},
        BadCase{{"--remote-config", "http://:8080/c.json"},
                "--remote-config: 'http://:8080/c.json': the address names no host"},
        BadCase{{"--remote-config", "http://127.0.0.1:99999/c"}, "the port must be a whole number from 1 to 65535"},
        BadCase{{"--analytics-url", "127.0.0.1/events"},
                "--analytics-url: '127.0.0.1/events': the address must start with http:// or https://"},
        BadCase{{"--analytics-url", "http://user@127.0.0.1/e"}, "the address may not hold a user name"},
        BadCase{{"--analytics-fail", "Available"}, "--analytics-fail: expects one of UnavailableDisabled,"},
        BadCase{{"--analytics-fail", "broken"}, "--analytics-fail: expects one of UnavailableDisabled,"},
        BadCase{{"--set", "TOTAL_COIN_KEY"},
                "--set: expects KEY=VALUE, e.g. TOTAL_COIN_KEY=5000; got 'TOTAL_COIN_KEY'"},
        BadCase{{"--set", "=1000"}, "--set: expects KEY=VALUE, e.g. TOTAL_COIN_KEY=5000; got '=1000'"},
        BadCase{{"--set", "TOTAL_COIN_KEY=lots"},
                "--set: TOTAL_COIN_KEY holds a whole number from -2147483648 to 2147483647; got 'lots'"},
        BadCase{{"--set", "CUR_LEVEL_KEY=1e3"}, "--set: CUR_LEVEL_KEY holds a whole number"},
        BadCase{{"--set", "SETTING_SFX_KEY=yes"}, "--set: SETTING_SFX_KEY holds 1 (on) or 0 (off); got 'yes'"},
        BadCase{{"--set", "DateInitialized=soon"}, "--set: DateInitialized holds a whole number (64-bit); got 'soon'"},
        BadCase{{"--bot", "--bot-miss", "1.5"}, "--bot-miss: a chance from 0 to 1; got 1.5"},
        BadCase{{"--bot", "--bot-miss", "-0.1"}, "--bot-miss: a chance from 0 to 1; got -0.1"},
        BadCase{{"--bot", "--bot-late", "2"}, "--bot-late: from 0 to 1 seconds; got 2"},
        BadCase{{"--bot", "--bot-late", "nan"}, "--bot-late: 'nan' is not a finite number"},
        BadCase{{"--bot", "--bot-revive", "7"}, "--bot-revive: a chance from 0 to 1; got 7"},
        BadCase{{"--bot-miss", "0.1"}, "--bot-miss requires --bot"},
        BadCase{{"--bot-play-on"}, "--bot-play-on requires --bot"},
        BadCase{{"--preview", "coins"}, "--preview: unknown preview 'coins'; known: coin-fly"},
        BadCase{{"--preview", ""}, "--preview: unknown preview ''; known: coin-fly"}, BadCase{{"--bogus"}, "--bogus"},
        BadCase{{"extra"}, "extra"}));

// There is no choice of program or window here: each of these cases runs the game itself with
// --headless.
struct GoodCase {
    std::vector<std::string> args;
    std::string says;  // part of the output
};

std::ostream& operator<<(std::ostream& os, const GoodCase& c) {
    for (const auto& a : c.args) os << a << ' ';
    return os;
}

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, Runs) {
    TempDir dir;
    // The data folder is fixed here, so a case must not pass --data-dir itself. Each case has its
    // own TempDir and starts without settings left by another.
    std::vector<std::string> args{"--headless", "--data-dir", "{dir}/data"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const GameRun r = RunGame(args, dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

// The expected frame counts follow from 60 frames a second: 0.05 s gives 3 frames and 1 s gives
// 60. "+0.050" must give the same 3 as "0.05", which shows that a sign and a trailing zero are
// accepted. The --version case ends in a space and leaves the version number open, so a new
// version does not break it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodCommandLine,
    ::testing::Values(GoodCase{{"--seconds", "0.05"}, "headless: 3 frames"},
                      GoodCase{{"--seconds", "+0.050"}, "headless: 3 frames"},
                      GoodCase{{"--seconds", "0.05", "--seed", "4294967295"}, "headless: 3 frames"},
                      GoodCase{{"--seconds", "0.05", "--seed", "0"}, "headless: 3 frames"},
                      GoodCase{{"--seconds", "0.05", "--window", "1x1"}, "headless: 3 frames"},
                      GoodCase{{"--seconds", "0.05", "--window", "16384X16384"}, "headless: 3 frames"},
                      GoodCase{{"--seconds", "1", "--play-now", "--level", "2147483646"}, "headless: 60 frames"},
                      GoodCase{{"--seconds", "0.05", "--log-overlay"}, "---------------GUI Log Start"},
                      GoodCase{{"--seconds", "4", "--preview", "coin-fly"}, "CoinFlyPreview: round 2"},
                      GoodCase{{"--help"}, "--level"}, GoodCase{{"--help"}, "--log-overlay"},
                      GoodCase{{"--help"}, "--preview"}, GoodCase{{"--version"}, "tarvex "}));

// A log line with a byte that is not UTF-8 (a click on a name with byte 0xFF) is traced and
// the run goes on to the script's quit.
TEST(CommandLineTrace, AnInvalidUtf8LogLineIsWrittenAndTheRunGoesOn) {
    TempDir dir;
    // The hex escape must be followed by something that is not a hexadecimal digit, since C++ lets
    // it take as many digits as it finds. Here the \n ends it.
    dir.Write("click.script", "at 0.1 click btn\xFF\nat 0.5 quit\n");
    const GameRun r = RunGame({"--headless", "--seconds", "2", "--data-dir", "{dir}/data", "--script",
                               "{dir}/click.script", "--trace", "{dir}/t.jsonl"},
                              dir.str());
    EXPECT_EQ(r.status, 0) << r.output;
    // The quit at 0.5 s gives 0.5 x 60 = 30 frames. Had the script stopped at the bad byte, the
    // run would have gone on to its limit of 2 s, or 120 frames.
    EXPECT_NE(r.output.find("headless: 30 frames"), std::string::npos) << r.output;
    std::ifstream in(dir.path() / "t.jsonl");
    bool sawClick = false;
    std::string last;
    for (std::string l; std::getline(in, l);) {
        nlohmann::json j;
        // The parser throws on text that is not valid UTF-8, so a raw 0xFF in the trace would fail
        // here, as would a line cut short.
        ASSERT_NO_THROW(j = nlohmann::json::parse(l)) << l;
        // EF BF BD is the UTF-8 form of U+FFFD, the replacement character: the bad byte is
        // replaced and the rest of the name survives. Lines without a "text" field yield an empty
        // string and do not match.
        if (j.value("text", "").find("click btn\xEF\xBF\xBD") != std::string::npos) sawClick = true;
        last = j.value("kind", "");
    }
    EXPECT_TRUE(sawClick);
    // After the loop this is the kind of the final line, so the trace was written through to its
    // closing record and did not break off after the click.
    EXPECT_EQ(last, "end");
}

}  // namespace

// --set writes each pair before the game starts, as the key's kind says; a later pair for
// the same key wins.
TEST(CommandLineSet, EachPairIsStoredAsItsKeysKind) {
    TempDir dir;
    const GameRun r = RunGame({"--headless", "--seconds",
                               "0.05",       "--data-dir",
                               "{dir}/data",  //
                               "--set",      "TOTAL_COIN_KEY=+5000",
                               "--set",      "USE_SKIN_ID_KEY=07",  //
                               "--set",      "SETTING_MUSIC_KEY=0",
                               "--set",      "LAST_TIME_SHOW_RATE=1700000000123",  //
                               "--set",      "MY_NUMBER=-12",
                               "--set",      "MY_NAME=Ann Lee",
                               "--set",      "MY_EMPTY=",  //
                               "--set",      "UNLOCKED_SKIN_ID_KEY05=1",
                               "--set",      "UNLOCKED_SKIN_ID_KEY05=0"},
                              dir.str());
    // An ASSERT, because after a failed run the database read below might not exist or might not
    // hold the values.
    ASSERT_EQ(r.status, 0) << r.output;
    testing_support::SqliteFile save(dir.str() + "/data/settings.db");
    auto stored = [&](const std::string& key) {
        // The type and the value come back as one text, such as "integer:5000", so a number stored
        // as text cannot pass for a number. "<absent>" stands for a key without a row, which keeps
        // it apart from an empty text, "text:". The key is pasted into the statement, so it must
        // not contain a single quote.
        return save.Text("SELECT typeof(value) || ':' || value FROM kv WHERE key='" + key + "'").value_or("<absent>");
    };
    EXPECT_EQ(stored("TOTAL_COIN_KEY"), "integer:5000");
    EXPECT_EQ(stored("USE_SKIN_ID_KEY"), "text:07") << "a text key keeps its digits as text";
    EXPECT_EQ(stored("SETTING_MUSIC_KEY"), "integer:0");
    // The value is all digits and still expected as text, so the key decides here and not the look
    // of the value.
    EXPECT_EQ(stored("LAST_TIME_SHOW_RATE"), "text:1700000000123");
    EXPECT_EQ(stored("MY_NUMBER"), "integer:-12");
    EXPECT_EQ(stored("MY_NAME"), "text:Ann Lee");
    EXPECT_EQ(stored("MY_EMPTY"), "text:");
    // The pair with 1 comes first and the one with 0 second, so 0 shows that the later pair
    // replaced the earlier one.
    EXPECT_EQ(stored("UNLOCKED_SKIN_ID_KEY05"), "integer:0");
}
