// The desktop window's habits: the game's icon and window class, F11 for full screen (the
// window's key, never the game's), no frames and no sound while it is in the background, and
// the size and place it had last time.
#include <stb_image.h>

#include "build_config.h"
#include "platform/sdl/gui_fixture.h"
#include "support/game_binary.h"

using namespace testing_support;

namespace {

using WindowHabitsTest = WindowTest;

// SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative value
// on error, so only 1 passes. The event takes effect in the next Frame.
void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }

// Fields not set here stay zero, so the event carries no modifier keys and is not marked as a
// repeat.
SDL_Event KeyEvent(uint32_t window, bool down, SDL_Keycode sym) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.windowID = window;
    ev.key.keysym.sym = sym;
    return ev;
}

SDL_Event WindowEvent(uint32_t window, uint8_t what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = window;
    ev.window.event = what;
    return ev;
}

// stbi_info reads the size from the header without decoding the image. A missing or unreadable
// file gives {0, 0}, which matches no expected screenshot.
glm::ivec2 PngSize(const std::string& path) {
    glm::ivec2 size{0};
    int channels = 0;
    if (!stbi_info(path.c_str(), &size.x, &size.y, &channels)) return {0, 0};
    return size;
}

}  // namespace

TEST_F(WindowHabitsTest, F11TogglesFullScreenAndBackToTheSameWindowWithoutReachingTheGame) {
    ASSERT_FALSE(sdl().fullscreen());
    const glm::ivec2 windowed = sdl().windowedSize();
    Push(KeyEvent(WindowId(), true, SDLK_F11));
    engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(sdl().fullscreen());
    // Checked in the very frame that handled the press, since that is when a key passed on to the
    // game would show as down.
    EXPECT_FALSE(engine().input().anyKeyDown());
    EXPECT_FALSE(engine().input().GetKeyDown("f11"));
    // The release comes before the second press, as on a real keyboard, so the second F11 is a new
    // press and not a key still held.
    Push(KeyEvent(WindowId(), false, SDLK_F11));
    Push(KeyEvent(WindowId(), true, SDLK_F11));
    engine().Frame(1.0 / 60.0);
    EXPECT_FALSE(sdl().fullscreen());
    glm::ivec2 size;
    SDL_GetWindowSize(sdl().window(), &size.x, &size.y);
    EXPECT_EQ(size, windowed);
    EXPECT_EQ(sdl().windowedSize(), windowed);
}

TEST_F(WindowHabitsTest, EscapeIsTheBackButtonNotATap) {
    Push(KeyEvent(WindowId(), true, SDLK_ESCAPE));
    engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(engine().input().backButtonDown());
    EXPECT_FALSE(engine().input().anyKeyDown());
    Push(KeyEvent(WindowId(), false, SDLK_ESCAPE));
    engine().Frame(1.0 / 60.0);
    // The button counts as down only in the frame of the press, not in the one that sees the
    // release.
    EXPECT_FALSE(engine().input().backButtonDown());
}

TEST_F(WindowHabitsTest, TheWindowWearsTheGamesIconWhenTheSpritesHaveIt) {
    // The icon is read once the first frame is shown.
    engine().Frame(1.0 / 60.0);
    engine().Frame(1.0 / 60.0);
    EXPECT_FALSE(sdl().hasIcon()) << "the fixture's sprite folder is empty";
    EXPECT_EQ(LogCount("WINDOW: no icon"), 1);
    eng::SdlOptions o;
    o.spritesDir = std::string(TARVEX_GENERATED_DIR) + "/sprites";
    // A fatal failure inside Open would only leave Open itself; this macro also ends the test, so
    // nothing below runs on a window that did not open.
    ASSERT_NO_FATAL_FAILURE(Open(o));
    engine().Frame(1.0 / 60.0);
    engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(sdl().hasIcon());
    EXPECT_STREQ(SDL_GetWindowTitle(sdl().window()), "Tarvex");
}

TEST_F(WindowHabitsTest, InTheBackgroundNoFrameRunsAndTheSoundIsSilent) {
    auto* r = eng::GameObject::Create("rec")->AddComponent<Recorder>();
    // Focus is given first so that the loss that follows is a real change, whatever state the
    // window started in.
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    engine().Frame(1.0 / 60.0);
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_LOST));
    engine().Frame(1.0 / 60.0);
    ASSERT_TRUE(engine().applicationPaused());
    // Both values are taken after the frame that handled the loss, so the ten frames below are
    // measured from a game already paused.
    const int updates = r->updates;
    const double realtime = engine().time().realtime;
    for (int i = 0; i < 10; ++i) engine().Frame(1.0 / 60.0);
    EXPECT_EQ(r->updates, updates);
    EXPECT_EQ(engine().time().realtime, realtime);
    // Compared with ok() and not with true, so the test also holds on a machine where the mixer
    // could not open.
    EXPECT_EQ(sdl().mixer().silenced(), sdl().mixer().ok()) << "silent, where there is sound at all";
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    engine().Frame(1.0 / 60.0);
    EXPECT_FALSE(engine().applicationPaused());
    EXPECT_FALSE(sdl().mixer().silenced());
    // Exactly one more update: the ten skipped frames are not made up for.
    EXPECT_EQ(r->updates, updates + 1);
    EXPECT_EQ(engine().time().realtime, realtime) << "the frame that comes back plays no time of its own";
}

TEST(RememberedWindow, TheGameOpensAsItWasLeftAndTheCommandLineWins) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    std::filesystem::create_directories(data);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first game process reads it.
    std::ofstream(data + "/window.json") << R"({"width": 600, "height": 700, "x": 10, "y": 20, "fullscreen": false})";
    struct Run {
        std::vector<std::string> extra;
        glm::ivec2 shot;  // pixels of the screenshot
    };
    // The runs share one data folder and their order matters. The first takes 600 x 700 from the
    // file, the second is told 400 x 500, and the third, told nothing, must open at the 400 x 500
    // the second left behind.
    for (const Run& run : {Run{{}, {600, 700}}, Run{{"--window", "400x500"}, {400, 500}}, Run{{}, {400, 500}}}) {
        const std::string shot = dir.str() + "/shot.png";
        // The previous run's picture is removed, or a run that wrote none would be judged by the
        // old one.
        std::filesystem::remove(shot);
        std::vector<std::string> args = {"--data-dir", data, "--screenshot", shot, "--screenshot-at", "0.5"};
        args.insert(args.end(), run.extra.begin(), run.extra.end());
        GameProcess game(args, dir.str() + "/err.txt");
        ASSERT_EQ(game.Wait(), 0) << game.StandardError();
        EXPECT_EQ(PngSize(shot), run.shot);
    }
    std::ifstream in(data + "/window.json");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\"width\": 400"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"x\": 10"), std::string::npos) << "the place is kept: " << saved;
}
