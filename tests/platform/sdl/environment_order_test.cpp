// The game changes its environment only while it has one thread: Xlib and the GL driver read
// the environment on the driver's warm-up thread as the window opens, and glibc's setenv may
// free the array such a concurrent getenv is reading. The game runs in its window with a
// preloaded probe that reports any setenv, putenv or unsetenv once a second thread exists.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"
#include "support/game_binary.h"

using testing_support::GameProcess;
using testing_support::TempDir;

TEST(EnvironmentOrder, TheGameSetsItsEnvironmentBeforeAnyThreadStarts) {
    TempDir dir;
    testing_support::ProcessOptions o;
    o.standardOutputToo = true;
    // The probe, the dummy sound device, and variables that make the environment grow as the
    // game's own entries are added (the grown array is the one a concurrent reader loses).
    o.extraEnv = {std::string("LD_PRELOAD=") + TARVEX_ENVIRONMENT_ORDER_PROBE, "SDL_AUDIODRIVER=dummy",
                  "TARVEX_PROBE_A=1", "TARVEX_PROBE_B=2", "TARVEX_PROBE_C=3"};
    o.unsetEnv = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS", "SDL_VIDEODRIVER"};
    GameProcess game({"--data-dir", dir.str() + "/data", "--wall-seconds", "1"}, dir.str() + "/out.txt", o);
    ASSERT_EQ(game.Wait(), 0) << game.StandardError();
    const std::string out = game.StandardError();
    ASSERT_NE(out.find("environment-order-probe: watching"), std::string::npos) << "the probe did not load:\n" << out;
    EXPECT_EQ(out.find("running headless"), std::string::npos) << "the window did not open:\n" << out;
    EXPECT_EQ(out.find("after a thread started"), std::string::npos) << out;
}
