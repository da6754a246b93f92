/*
 * Feeds made-up SDL events to a real window and checks what the game's input and pause state make
 * of them. Each test pushes events into SDL's queue and calls Frame, which takes them in and moves
 * the state on by one step, so presses, phases and pauses are read between frames. Positions go in
 * the way SDL reports them, with y running down, and come out in pixels with y running up from the
 * bottom of a 540 x 960 window.
 */
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;

namespace {

using InputWindowTest = WindowTest;

void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }

// Builds a click in window pixels, with y counted from the top as SDL does. A `which` of 0 marks
// it as coming from a real mouse; the touch test overwrites that field to make a copy of a finger.
SDL_Event MouseButton(uint32_t window, bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = window;
    ev.button.which = 0;
    ev.button.button = button;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, with y from the top. The
// default device only has to differ from SDL_MOUSE_TOUCHID, which marks fingers made from a mouse.
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = device;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

SDL_Event WindowEvent(uint32_t window, uint8_t what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = window;
    ev.window.event = what;
    return ev;
}

}  // namespace

TEST_F(InputWindowTest, ScreenIsTheDrawableSizeOfThePortraitWindow) {
    engine().Frame(1.0 / 60.0);
    EXPECT_EQ(sdl().ScreenSize(), glm::ivec2(540, 960));
    EXPECT_EQ(engine().input().screenSize(), glm::ivec2(540, 960));
    EXPECT_FLOAT_EQ(engine().input().dpi(), 160.0f);  // Xvfb reports no DPI
}

TEST_F(InputWindowTest, AClickArrivesAsMouseButtonZeroWithTheOriginAtTheBottomLeft) {
    Push(MouseButton(WindowId(), true, 100, 200));
    engine().Frame(1.0 / 60.0);
    // The reference stays bound to the engine's input, so the checks after the second Frame read
    // the new state through it.
    const eng::Input& in = engine().input();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(100.0f, 960.0f - 200.0f));
    EXPECT_EQ(in.touchCount(), 0);

    Push(MouseButton(WindowId(), false, 100, 200));
    engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST_F(InputWindowTest, ATouchGoesThroughItsPhasesAndItsMouseCopyIsDropped) {
    Push(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.75f));
    SDL_Event copy = MouseButton(WindowId(), true, 135, 720);
    copy.button.which = SDL_TOUCH_MOUSEID;  // what SDL synthesises from the finger
    Push(copy);
    engine().Frame(1.0 / 60.0);
    const eng::Input& in = engine().input();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, eng::TouchPhase::Began);
    // 0.25 * 540 = 135 across; 0.75 * 960 = 720 from the top, which is 960 - 720 = 240 from the
    // bottom. The mouse copy above was given the same point.
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(135.0f, 240.0f));
    EXPECT_FALSE(in.GetMouseButtonDown(0));

    Push(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.75f));
    engine().Frame(1.0 / 60.0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, eng::TouchPhase::Moved);
    // The finger moved from 0.25 to 0.5 of the width: 0.25 * 540 = 135 pixels, with no change in
    // y.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(135.0f, 0.0f));

    // A frame without a finger event: the touch stays listed, but is no longer moving.
    engine().Frame(1.0 / 60.0);
    EXPECT_EQ(in.GetTouch(0).phase, eng::TouchPhase::Stationary);

    Push(Finger(SDL_FINGERUP, 42, 0.5f, 0.75f));
    engine().Frame(1.0 / 60.0);
    // A lifted finger is still listed for one frame, so the game can see it end; the frame after
    // that drops it.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, eng::TouchPhase::Ended);
    engine().Frame(1.0 / 60.0);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputWindowTest, FingerCopiesOfMouseEventsAreIgnored) {
    // The opposite case to the mouse copy of a finger: were it let through, one click would count
    // as both mouse and touch.
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    engine().Frame(1.0 / 60.0);
    EXPECT_EQ(engine().input().touchCount(), 0);
}

TEST_F(InputWindowTest, TwoFingersGetTheLowestFreeIds) {
    Push(Finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
    Push(Finger(SDL_FINGERDOWN, 901, 0.9f, 0.9f));
    engine().Frame(1.0 / 60.0);
    const eng::Input& in = engine().input();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    // The release gets a frame of its own and so does the next press, so id 0 is free by the time
    // finger 902 asks for one.
    Push(Finger(SDL_FINGERUP, 900, 0.1f, 0.1f));
    engine().Frame(1.0 / 60.0);
    Push(Finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));
    engine().Frame(1.0 / 60.0);
    ASSERT_EQ(in.touchCount(), 2);
    // The place in the list is not the id: finger 901 has moved up to place 0 and keeps id 1,
    // while the new finger sits at place 1 with id 0.
    EXPECT_EQ(in.GetTouch(1).fingerId, 0);  // id 0 was free again
}

TEST_F(InputWindowTest, KeysArriveByLowerCaseName) {
    struct Case {
        SDL_Keycode sym;
        const char* name;
    };
    // SDLK_AC_BACK, the Back key on Android, shares the name "escape" with the Escape key, so the
    // game needs to ask for one name only.
    const Case cases[] = {{SDLK_SPACE, "space"},   {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},
                          {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "return"}, {SDLK_a, "a"},
                          {SDLK_z, "z"},           {SDLK_AC_BACK, "escape"}};
    for (const Case& c : cases) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.windowID = WindowId();
        ev.key.keysym.sym = c.sym;
        Push(ev);
        // Press and release are handled in separate frames, so that each of the two states can be
        // seen by itself.
        engine().Frame(1.0 / 60.0);
        EXPECT_TRUE(engine().input().GetKeyDown(c.name)) << c.name;
        ev.type = SDL_KEYUP;
        Push(ev);
        engine().Frame(1.0 / 60.0);
        EXPECT_TRUE(engine().input().GetKeyUp(c.name)) << c.name;
    }
}

TEST_F(InputWindowTest, FocusLossAndMinimisingPauseTheApplicationOnce) {
    eng::GameObject::Create("rec")->AddComponent<Recorder>();
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    engine().Frame(1.0 / 60.0);
    // Drops what was recorded while the scene started up, so the lists below hold only the pause
    // and resume calls under test.
    Calls().clear();
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_LOST));
    // Two reasons to pause arrive in the same frame, and the components must still hear of it
    // once.
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_MINIMIZED));
    engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(sdl().paused());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Pause"}));

    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_RESTORED));
    engine().Frame(1.0 / 60.0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Pause"}));  // still without focus
    // Both reasons have to be gone before the game resumes: the window was restored above, and now
    // it has focus again.
    Push(WindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    engine().Frame(1.0 / 60.0);
    EXPECT_FALSE(sdl().paused());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Pause", "r:Resume"}));
}

TEST_F(InputWindowTest, ClosingTheWindowAsksTheEngineToQuit) {
    // SDL_QUIT concerns the whole application, so no window id is filled in.
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    Push(ev);
    engine().Frame(1.0 / 60.0);
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(InputWindowTest, ForcedTouchscreenReadsTheMouseAsAFinger) {
    eng::SdlOptions o;
    o.forceTouchscreen = true;
    ASSERT_NO_FATAL_FAILURE(Open(o));
    EXPECT_TRUE(sdl().HasTouchscreen());
    EXPECT_TRUE(engine().app().isMobilePlatform);
    Push(MouseButton(WindowId(), true, 270, 480));
    engine().Frame(1.0 / 60.0);
    ASSERT_EQ(engine().input().touchCount(), 1);
    // The click is at the centre of the window, where y is 480 counted from either end (960 - 480
    // = 480).
    EXPECT_EQ(engine().input().GetTouch(0).position, glm::vec2(270.0f, 480.0f));
    // The click arrives as a touch instead of a mouse press, not as both.
    EXPECT_FALSE(engine().input().GetMouseButtonDown(0));
}
