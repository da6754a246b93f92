// The lobby's settings panel: its button folds the panel out and in, and each toggle flips
// one stored setting at once, shows its overlay while the setting is off, and samples it
// (a buzz, a click, the music from its start).
#include "economy/player_pref_x.h"
#include "feedback/audio_fixture.h"
#include "screens/screen_fixture.h"
#include "screens/ui_setting.h"
#include "screens/widgets/animated_button.h"

using namespace screens_testing;
using namespace feedback_testing;
using namespace tarvex;

namespace {

// These paths build on one another, and strings in one file are initialised from top to bottom, so
// each must stay below the one it starts with.
const std::string kSettings = "Canvas/UILobby/groupHolder/UISetting";
const std::string kBtnSetting = kSettings + "/btnSetting";
const std::string kPanel = kSettings + "/Panel";
const std::string kBtnVibrate = kPanel + "/btnVibrate";
const std::string kBtnSound = kPanel + "/btnSound";
const std::string kBtnMusic = kPanel + "/btnMusic";

constexpr double kHandlerDelay = 0.1;  // seconds from the click to an animated button's handler

// Timing checks here count frames instead of reading the clock when an assertion runs: the trace
// gives the frame of the click, the audio recording gives the frame of the effect, and the
// difference becomes seconds.
class SettingTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Set before any test boots the lobby, so every later release passes through here. The
        // defaults given to value() let records without these fields go by unnoticed.
        engine().tracer().SetSink([this](const nlohmann::json& j) {
            if (j.value("kind", "") == "input" && j.value("what", "") == "up") releaseFrame = j.value("frame", 0ull);
        });
    }
    // Seconds of the virtual clock from the latest pointer release (the click) to a frame.
    double SinceRelease(uint64_t frame) const { return static_cast<double>(frame - releaseFrame) * kFrame; }
    // Scans the whole recording and keeps the last match; an empty clip matches any clip. The
    // result is 0 when nothing matched, and SinceRelease subtracts unsigned frames, so make sure
    // that the action was recorded after the release before passing its frame on.
    static uint64_t LastFrameOf(const char* action, const std::string& clip = "") {
        uint64_t frame = 0;
        for (const eng::AudioRecord& r : Recording().Find(action))
            if (clip.empty() || r.clip == clip) frame = r.frame;
        return frame;
    }
    UISetting* settings() { return Find<UISetting>(); }
    // Reads through the controller's Instance, so call it only after BootToLobby.
    eng::AudioSource* music() { return AudioController::Instance->bgSource.Get(); }

    // A click, then the frames up to and including the one in which its handler ran.
    void Press(const std::string& path) {
        Click(path);
        const double clicked = Now();
        // The extra half frame is a margin against rounding, so that the frame at 0.1 s is among
        // those run; the assertion below confirms it.
        RunSeconds(kHandlerDelay + kFrame / 2);
        ASSERT_GE(Now() - clicked, kHandlerDelay - kEps);
    }
    // The settings button, then the frames until the fold-out has ended.
    void OpenPanel() {
        Press(kBtnSetting);
        // The toggles are children of the panel and are hidden with it, so tests that press them
        // open it first.
        RunSeconds(0.4);
        ASSERT_TRUE(Shown(kPanel));
    }
    // The -1 default tells a setting that was never stored from one stored as off, which is 0.
    static int Stored(const char* key) { return eng::StoredSettings::GetInt(key, -1); }

    uint64_t releaseFrame = 0;  // frame of the latest pointer release
};

struct ToggleCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Full path of the toggle; its overlay is looked up at this path plus "/Off".
    std::string button;
    const char* key;
    // The game's own reading of the setting, checked beside the raw stored number so that the two
    // can't drift apart.
    bool (*isOn)();
};

class SettingToggleTest : public SettingTest, public ::testing::WithParamInterface<ToggleCase> {};

}  // namespace

TEST_F(SettingTest, TheLobbyStartsFoldedInAndTheSettingsButtonFoldsTheRestOut) {
    BootToLobby();
    UISetting* s = settings();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isSettingOpened);
    ASSERT_TRUE(s->anim);
    EXPECT_EQ(s->anim->gameObject(), s->gameObject()) << "the animator is the panel's own";
    EXPECT_EQ(s->goVibrateDisative->transform()->parent(), s->btnVibrate->transform());
    EXPECT_EQ(s->goSoundDisative.Get(), eng::GameObject::Find(kBtnSound + "/Off"));
    EXPECT_EQ(s->goMusicDisative.Get(), eng::GameObject::Find(kBtnMusic + "/Off"));
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown(kBtnSetting));

    Press(kBtnSetting);
    EXPECT_TRUE(s->isSettingOpened);
    EXPECT_TRUE(s->anim->GetBool(UISetting::IS_OPEN));
    RunSeconds(0.4);
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_NEAR(eng::GameObject::Find(kPanel)->transform()->localScale().y, 1.0f, 1e-4f) << "fully folded out";
    EXPECT_FALSE(gm()->isPlayingGame) << "a press on the panel's button is not a tap to play";
    EXPECT_TRUE(Shown(lobby()));
}

TEST_F(SettingTest, TwoPressesOfTheSettingsButtonLeaveThePanelFoldedIn) {
    BootToLobby();
    UISetting* s = settings();
    OpenPanel();
    Press(kBtnSetting);
    EXPECT_FALSE(s->isSettingOpened);
    EXPECT_FALSE(s->anim->GetBool(UISetting::IS_OPEN));
    RunSeconds(0.3);
    EXPECT_FALSE(Shown(kPanel));
    // Two quick presses (the second before the fold-out has ended) end folded in too.
    Click(kBtnSetting);
    Click(kBtnSetting);
    RunSeconds(0.6);
    EXPECT_FALSE(s->isSettingOpened);
    EXPECT_FALSE(s->anim->GetBool(UISetting::IS_OPEN));
    EXPECT_FALSE(Shown(kPanel));
}

TEST_F(SettingTest, OverlaysWaitForTheFirstPressOfAnyButton) {
    // Stored before the boot, so the lobby comes up with both settings already off.
    PlayerPrefX::SetBool(AudioController::SETTING_SFX_KEY, false);
    PlayerPrefX::SetBool(AudioController::SETTING_MUSIC_KEY, false);
    BootToLobby();
    UISetting* s = settings();
    RunSeconds(1.0);
    // activeSelf, because the folded panel makes activeInHierarchy false whatever the overlay's
    // own state is.
    EXPECT_FALSE(s->goSoundDisative->activeSelf()) << "nothing updates the overlays before a press";
    EXPECT_FALSE(s->goMusicDisative->activeSelf());
    Press(kBtnSetting);
    EXPECT_TRUE(s->goSoundDisative->activeSelf());
    EXPECT_TRUE(s->goMusicDisative->activeSelf());
    // Vibration was never stored, and a setting with no stored value counts as on.
    EXPECT_FALSE(s->goVibrateDisative->activeSelf());
}

TEST_P(SettingToggleTest, EachPressFlipsTheStoredSettingAtOnceAndTheOverlayShowsWhileItIsOff) {
    const ToggleCase c = GetParam();
    BootToLobby();
    OpenPanel();
    eng::GameObject* overlay = eng::GameObject::Find(c.button + "/Off");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(eng::StoredSettings::HasKey(c.key)) << "nothing stored before a change";
    // Starts with off because an unstored setting is on. The third press shows that a stored 1
    // flips back as well.
    for (bool on : {false, true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        Press(c.button);
        EXPECT_EQ(c.isOn(), on);
        EXPECT_EQ(Stored(c.key), on ? 1 : 0);
        EXPECT_EQ(overlay->activeInHierarchy(), !on);
    }
    EXPECT_FALSE(gm()->isPlayingGame);
}

INSTANTIATE_TEST_SUITE_P(Toggles, SettingToggleTest,
                         ::testing::Values(ToggleCase{"Vibration", kBtnVibrate, AudioController::SETTING_VIBRATE,
                                                      AudioController::IsSettingVibrateOn},
                                           ToggleCase{"Sound", kBtnSound, AudioController::SETTING_SFX_KEY,
                                                      AudioController::IsSettingSfxOn},
                                           ToggleCase{"Music", kBtnMusic, AudioController::SETTING_MUSIC_KEY,
                                                      AudioController::IsSettingMusicOn}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingTest, TurningVibrationOnBuzzesOnceAndTurningItOffDoesNot) {
    BootToLobby();
    OpenPanel();
    const int before = Vibrations();
    Press(kBtnVibrate);  // off
    RunSeconds(0.5);
    EXPECT_EQ(Vibrations(), before);
    // Click instead of Press, so that the wait below stops at the buzz itself. Half a frame of
    // tolerance then accepts only 6 frames after the release: 6/60 is 0.1 s, while 5 or 7 frames
    // miss by a whole frame.
    Click(kBtnVibrate);  // on
    ASSERT_TRUE(harness->RunUntil([&] { return Vibrations() > before; }, 1.0));
    EXPECT_NEAR(SinceRelease(LastFrameOf("vibrate")), kHandlerDelay, kFrame / 2);
    // Leaves time for a second, unwanted buzz to show up in the count.
    RunSeconds(0.5);
    EXPECT_EQ(Vibrations(), before + 1);
}

TEST_F(SettingTest, TheSoundTogglesClickFollowsTheNewSetting) {
    BootToLobby();
    OpenPanel();
    // Off: the button's own click still sounds at the tap, the handler's click does not.
    int clicks = OneShotsOf("Click");
    Click(kBtnSound);
    EXPECT_EQ(OneShotsOf("Click"), clicks + 1) << "the tap's click, with effects still on";
    // The tap's click belongs to the release frame, before the handler has changed the setting, so
    // it still follows the old value.
    EXPECT_EQ(LastFrameOf("oneshot", "Click"), releaseFrame);
    RunSeconds(kHandlerDelay + 0.2);
    EXPECT_FALSE(AudioController::IsSettingSfxOn());
    EXPECT_EQ(OneShotsOf("Click"), clicks + 1) << "no click once effects are off";
    // On: the tap is silent, the handler's click is heard 0.1 s later.
    clicks = OneShotsOf("Click");
    Click(kBtnSound);
    EXPECT_EQ(OneShotsOf("Click"), clicks);
    ASSERT_TRUE(harness->RunUntil([&] { return OneShotsOf("Click") > clicks; }, 1.0));
    EXPECT_TRUE(AudioController::IsSettingSfxOn());
    EXPECT_NEAR(SinceRelease(LastFrameOf("oneshot", "Click")), kHandlerDelay, kFrame / 2);
    RunSeconds(0.3);
    EXPECT_EQ(OneShotsOf("Click"), clicks + 1);
}

TEST_F(SettingTest, MusicOffStopsAtOnceAndOnRestartsTheTrackFromItsStart) {
    BootToLobby();
    OpenPanel();
    ASSERT_TRUE(music()->isPlaying()) << "the lobby plays track 0";
    // Moves the track well past its start, so that a restart (under 0.1 s) can't be confused with
    // resuming near 2 s.
    RunSeconds(2.0);
    ASSERT_GT(music()->time(), 2.0f);
    Press(kBtnMusic);  // off
    EXPECT_FALSE(music()->isPlaying());
    RunSeconds(1.0);
    EXPECT_FALSE(music()->isPlaying());
    // The count before the press is also the index of the first action after it. The size check
    // below guards that index, and rfind at position 0 tests for the prefix "play:".
    const size_t actionsBefore = ActionsOf(music()).size();
    Press(kBtnMusic);  // on
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_LT(music()->time(), 0.1f) << "from the beginning, not where it stopped";
    const std::vector<std::string> actions = ActionsOf(music());
    ASSERT_GT(actions.size(), actionsBefore);
    EXPECT_EQ(actions[actionsBefore].rfind("play:", 0), 0u) << actions[actionsBefore];
}
