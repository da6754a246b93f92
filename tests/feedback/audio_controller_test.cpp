// The audio controller: the three stored settings gate sound effects, music and vibration;
// one-shots overlap; the first controller survives and a later copy removes itself.
#include "feedback/audio_controller.h"

#include "app/component_table.h"
#include "core/game_manager.h"
#include "economy/player_pref_x.h"
#include "feedback/audio_fixture.h"

using namespace testing_support;
using namespace feedback_testing;
using eng::StoredSettings;
using tarvex::AudioController;
using tarvex::SoundFX;

namespace {

const char* const kSettingKeys[] = {AudioController::SETTING_SFX_KEY, AudioController::SETTING_MUSIC_KEY,
                                    AudioController::SETTING_VIBRATE};

// Uses a settings file on disk in place of the memory store, so a second harness with the same
// options finds what the first one wrote.
eng::HarnessOptions StoredOptions(const TempDir& content, const TempDir& data) {
    eng::HarnessOptions o;
    o.contentDir = content.str();
    o.memoryStore = false;
    o.dataDir = data.str();
    return o;
}

}  // namespace

using AudioControllerTest = EngineTest;

// These tests use plain TEST because they build their own harness. The fixture's engine would be a
// second one and could not be closed and reopened at will.
TEST(AudioControllerStoreTest, AFreshInstallReadsEverySettingOnAndWritesNothing) {
    TempDir content, data;
    eng::Harness h(StoredOptions(content, data));
    // Read once before a controller exists and once after, since the static getters take their
    // answer from the store in the first case and from the controller in the second.
    EXPECT_TRUE(AudioController::IsSettingSfxOn());
    EXPECT_TRUE(AudioController::IsSettingMusicOn());
    EXPECT_TRUE(AudioController::IsSettingVibrateOn());
    AudioController* ac = MakeAudioController();
    h.Step(3);
    EXPECT_TRUE(ac->isSettingSfxOn);
    EXPECT_TRUE(ac->isSettingMusicOn);
    EXPECT_TRUE(ac->isSettingVibrateOn);
    EXPECT_TRUE(AudioController::IsSettingSfxOn());
    EXPECT_TRUE(AudioController::IsSettingMusicOn());
    EXPECT_TRUE(AudioController::IsSettingVibrateOn());
    // A missing key reads as on, so only HasKey can show that the defaults were not written.
    for (const char* key : kSettingKeys) EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
}

TEST(AudioControllerStoreTest, SettingsAreStoredAtOnceAndReadBackAfterAnEngineRestart) {
    TempDir content, data;
    // The three engines below share these options and so the same file; the scopes close one
    // before the next opens.
    const eng::HarnessOptions o = StoredOptions(content, data);
    {
        eng::Harness h(o);
        MakeAudioController();
        // Music is set to its default value on purpose: the stored 1 shows that the setter writes
        // even when nothing changes.
        AudioController::SetSettingSfxOn(false);
        AudioController::SetSettingMusicOn(true);
        AudioController::SetSettingVibrateOn(false);
        // The fallback -1 tells a missing key from a stored 0.
        EXPECT_EQ(StoredSettings::GetInt(AudioController::SETTING_SFX_KEY, -1), 0);
        EXPECT_EQ(StoredSettings::GetInt(AudioController::SETTING_MUSIC_KEY, -1), 1);
        EXPECT_EQ(StoredSettings::GetInt(AudioController::SETTING_VIBRATE, -1), 0);
        h.Step();
    }
    {
        eng::Harness h(o);
        EXPECT_FALSE(AudioController::Instance) << "the old controller died with its engine";
        EXPECT_FALSE(AudioController::IsSettingSfxOn()) << "without a controller the stored value is read";
        EXPECT_TRUE(AudioController::IsSettingMusicOn());
        EXPECT_FALSE(AudioController::IsSettingVibrateOn());
        AudioController* ac = MakeAudioController();
        EXPECT_TRUE(AudioController::Instance == ac);
        EXPECT_FALSE(ac->isSettingSfxOn);
        EXPECT_TRUE(ac->isSettingMusicOn);
        EXPECT_FALSE(ac->isSettingVibrateOn);
        // The restored settings gate requests as before.
        ac->PlayOneHit(SoundFX::Click);
        ac->Vibrate();
        // Music was stored as on, so it plays while the effect and the vibration before it are
        // dropped.
        ac->PlayMusicBackground(0);
        EXPECT_TRUE(OneShots().empty());
        EXPECT_EQ(Vibrations(), 0);
        EXPECT_TRUE(ac->bgSource->isPlaying());
        // Changed in the second engine and checked in the third, so a stored "off" is shown to be
        // replaceable.
        AudioController::SetSettingSfxOn(true);
        h.Step();
    }
    eng::Harness h(o);
    AudioController* ac = MakeAudioController();
    EXPECT_TRUE(ac->isSettingSfxOn) << "switching back on is stored too";
    ac->PlayOneHit(SoundFX::Click);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"Click"});
}

TEST_F(AudioControllerTest, EachSettingGatesOnlyItsOwnRequests) {
    struct Case {
        bool sfx, music, vibrate;
    };
    const Case cases[] = {
        {true, true, true}, {false, true, true}, {true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " music " << c.music << " vibrate " << c.vibrate);
        // A fresh engine for each case empties the recording, so the counts below can be exactly 0
        // or 1.
        Make();
        AudioController* ac = MakeAudioController();
        // A setter changes both the living controller and the store, and the checks below look at
        // both sides.
        AudioController::SetSettingSfxOn(c.sfx);
        AudioController::SetSettingMusicOn(c.music);
        AudioController::SetSettingVibrateOn(c.vibrate);
        EXPECT_EQ(AudioController::IsSettingSfxOn(), c.sfx);
        EXPECT_EQ(AudioController::IsSettingMusicOn(), c.music);
        EXPECT_EQ(AudioController::IsSettingVibrateOn(), c.vibrate);

        ac->PlayOneHit(SoundFX::GetKey);
        ac->PlayMusicBackground(0);
        ac->Vibrate();
        EXPECT_EQ(OneShotsOf("GetKey"), c.sfx ? 1 : 0);
        EXPECT_EQ(ac->bgSource->isPlaying(), c.music);
        // Effects are recorded as "oneshot" and not as "play", so this counts the music alone.
        EXPECT_EQ(Recording().Find("play").size(), c.music ? 1u : 0u);
        EXPECT_EQ(Vibrations(), c.vibrate ? 1 : 0);
        EXPECT_EQ(StoredSettings::GetInt(AudioController::SETTING_SFX_KEY, -1), c.sfx ? 1 : 0);
        EXPECT_EQ(StoredSettings::GetInt(AudioController::SETTING_MUSIC_KEY, -1), c.music ? 1 : 0);
        EXPECT_EQ(StoredSettings::GetInt(AudioController::SETTING_VIBRATE, -1), c.vibrate ? 1 : 0);
    }
}

TEST_F(AudioControllerTest, TheFirstControllerLoadsStoredSettingsAndSurvivesSceneLoads) {
    // Written before the controller exists, because it loads the settings as it wakes. The effects
    // key is left out and therefore reads as on.
    tarvex::PlayerPrefX::SetBool(AudioController::SETTING_MUSIC_KEY, false);
    tarvex::PlayerPrefX::SetBool(AudioController::SETTING_VIBRATE, false);
    AudioController* ac = MakeAudioController();
    EXPECT_TRUE(AudioController::Instance == ac);
    EXPECT_TRUE(ac->isSettingSfxOn);
    EXPECT_FALSE(ac->isSettingMusicOn);
    EXPECT_FALSE(ac->isSettingVibrateOn);
    EXPECT_EQ(ac->gameObject()->sceneIndex(), -1) << "marked to survive scene loads";
}

TEST_F(AudioControllerTest, TwoOneShotsInOneFrameBothPlayOverlapping) {
    AudioController* ac = MakeAudioController();
    Step();
    ac->PlayOneHit(SoundFX::GetKey);
    ac->PlayOneHit(SoundFX::Touch);
    const auto shots = Recording().Find("oneshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "GetKey");
    EXPECT_EQ(shots[1].clip, "Touch");
    EXPECT_EQ(shots[0].frame, shots[1].frame);
    // Both effects share one source, so they overlap there as one-shots and not by using a source
    // each.
    EXPECT_EQ(shots[0].source, ac->oneHitSource->InstanceId());
    EXPECT_EQ(shots[1].source, ac->oneHitSource->InstanceId());
    Step();
    // Counted after a step, when a clip that had been cut off would no longer be among the
    // sounding ones.
    EXPECT_EQ(ac->oneHitSource->oneShotCount(), 2) << "the second did not cut the first short";
    EXPECT_TRUE(Recording().Find("stop").empty());
}

TEST_F(AudioControllerTest, EveryEffectPlaysTheClipAtItsIndex) {
    AudioController* ac = MakeAudioController();
    std::vector<std::string> expected;
    // The enum value serves as the index into the clip list, so the order of SoundFX and the order
    // of the clips have to change together.
    for (int i = 0; i < tarvex::kSoundFXCount; ++i) {
        ac->PlayOneHit(static_cast<SoundFX>(i));
        expected.push_back(tarvex::SoundFXName(static_cast<SoundFX>(i)));
    }
    EXPECT_EQ(OneShots(), expected);
    // Two fixed names catch a reordering that moves the enum and its names together, which the
    // comparison above would let through.
    EXPECT_EQ(expected[7], "PopConfesti");
    EXPECT_EQ(expected[13], "ItemPurchase");
}

TEST_F(AudioControllerTest, MusicOffKeepsTheOldClipAndSwitchingOnStartsTrackZeroFromItsBeginning) {
    AudioController* ac = MakeAudioController();
    eng::AudioSource* bg = ac->bgSource.Get();
    ac->PlayMusicBackground(1);
    harness->RunSeconds(2.0);
    ac->StopBgMusic();
    EXPECT_FALSE(bg->isPlaying());

    AudioController::SetSettingMusicOn(false);
    // The setting is checked before the clip is exchanged, so the source still holds Music1 and
    // not Music0.
    ac->PlayMusicBackground(0);
    harness->RunSeconds(0.5);
    EXPECT_FALSE(bg->isPlaying());
    ASSERT_TRUE(bg->clip);
    EXPECT_EQ(bg->clip->name(), "Music1") << "a refused request leaves the clip alone";

    // Switched on while paused in the middle of the other track: track 0 starts over.
    AudioController::SetSettingMusicOn(true);
    ac->PlayMusicBackground(1);
    harness->RunSeconds(1.5);
    ac->Pause();
    // The source is paused 1.5 s into Music1. Changing the track has to start at 0, not carry that
    // position over.
    ac->PlayMusicBackground(0);
    EXPECT_EQ(bg->clip->name(), "Music0");
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_FLOAT_EQ(bg->time(), 0.0f);
    harness->RunSeconds(1.0);
    EXPECT_NEAR(bg->time(), 1.0f, 0.02f);
    // The log also shows what did not happen: the refused request left no entry, and no stop comes
    // between the pause and the new track.
    EXPECT_EQ(ActionsOf(bg),
              (std::vector<std::string>{"play:Music1", "stop:Music1", "play:Music1", "pause:Music1", "play:Music0"}));
}

TEST_F(AudioControllerTest, PauseKeepsThePlaceAndUnPauseGoesOnFromIt) {
    AudioController* ac = MakeAudioController();
    ac->PlayMusicBackground(0);
    harness->RunSeconds(1.0);
    ac->Pause();
    // The paused 2 s do not count: 1.0 s before and 0.5 s after give 1.5, not 3.5.
    harness->RunSeconds(2.0);
    EXPECT_FALSE(ac->bgSource->isPlaying());
    EXPECT_NEAR(ac->bgSource->time(), 1.0f, 0.02f);
    ac->UnPause();
    harness->RunSeconds(0.5);
    EXPECT_TRUE(ac->bgSource->isPlaying());
    EXPECT_NEAR(ac->bgSource->time(), 1.5f, 0.02f);
}

TEST_F(AudioControllerTest, ASecondControllerDisappearsAndTheFirstKeepsItsSettingsButStopsAndRewinds) {
    AudioController* first = MakeAudioController("first");
    AudioController::SetSettingSfxOn(false);
    AudioController::SetSettingVibrateOn(false);
    first->PlayMusicBackground(0);
    harness->RunSeconds(2.0);
    ASSERT_NEAR(first->bgSource->time(), 2.0f, 0.02f);

    // A copy reads the store only if it were the first: make the store disagree.
    StoredSettings::SetInt(AudioController::SETTING_SFX_KEY, 1);
    // Held in a Ref because the object is gone after the next step. The survivor's music is
    // stopped already while the copy wakes, so it is checked before that step.
    eng::Ref<AudioController> second = MakeAudioController("second");
    EXPECT_TRUE(AudioController::Instance == first);
    EXPECT_FALSE(first->bgSource->isPlaying()) << "the survivor's music stops";
    EXPECT_FLOAT_EQ(first->bgSource->time(), 0.0f) << "and rewinds";
    Step();
    EXPECT_FALSE(second) << "the copy's object is destroyed at the end of the frame";
    EXPECT_EQ(eng::GameObject::Find("second"), nullptr);
    EXPECT_TRUE(AudioController::Instance == first);
    EXPECT_FALSE(first->isSettingSfxOn);
    EXPECT_TRUE(first->isSettingMusicOn);
    EXPECT_FALSE(first->isSettingVibrateOn);
    // The store holds 1 by now, yet the getter answers false: while a controller lives, its own
    // value counts.
    EXPECT_FALSE(AudioController::IsSettingSfxOn());

    // The survivor still works; music starts again from the top.
    first->PlayMusicBackground(0);
    harness->RunSeconds(0.5);
    EXPECT_NEAR(first->bgSource->time(), 0.5f, 0.02f);
}

TEST_F(AudioControllerTest, TheControllerOfAReloadedSceneIsRemovedAndTheMusicRewinds) {
    // The build list gives the scene its index 0, which LoadScene uses below.
    content.Write("scenes/build.json", R"({"scenes": ["game.json"]})");
    content.Write("scenes/game.json", R"({"objects": [{"name": "AudioController",
        "components": [{"type": "AudioController", "bgSource": "AudioController/Bg",
                        "oneHitSource": "AudioController/Fx", "bgClip": ["Music0"]}],
        "children": [{"name": "Bg", "components": [{"type": "AudioSource", "playOnAwake": false, "loop": true}]},
                     {"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]}]})");
    // The component table lets the scene text name AudioController as a type. The files are
    // written before this engine starts.
    Make(RegisterGameComponents);
    harness->LoadScene(0);
    Step();
    AudioController* first = AudioController::Instance.Get();
    ASSERT_NE(first, nullptr);
    AudioController::SetSettingVibrateOn(false);
    first->PlayMusicBackground(0);
    harness->RunSeconds(0.5);
    ASSERT_TRUE(first->bgSource->isPlaying());

    // The first controller outlives this load, so the scene brings in a second one, and the step
    // after it lets the copy be destroyed.
    harness->LoadScene(0);
    Step();
    std::vector<AudioController*> all;
    // The second argument includes inactive objects, so a copy that was merely switched off would
    // be found as well.
    eng::GameObject::FindObjectsOfType(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_FALSE(first->bgSource->isPlaying());
    EXPECT_FLOAT_EQ(first->bgSource->time(), 0.0f);
    EXPECT_FALSE(first->isSettingVibrateOn);
}

TEST_F(AudioControllerTest, ALostRunVibratesWhateverTheSettingWhileVibrateHonoursIt) {
    AudioController* ac = MakeAudioController();
    AudioController::SetSettingVibrateOn(false);
    ac->Vibrate();
    EXPECT_EQ(Vibrations(), 0);

    auto* game = eng::GameObject::Create("GameManager")->AddComponent<tarvex::GameManager>();
    // The step lets the new game manager start before the run is ended.
    Step();
    game->GameOver(false);
    EXPECT_EQ(Vibrations(), 1) << "the loss vibrates the device directly";
    EXPECT_EQ(OneShotsOf("BoyDie"), 1);
    // The run is over already, so a repeated loss has no further effect and the count stays at 1.
    game->GameOver(false);
    EXPECT_EQ(Vibrations(), 1) << "one vibration per lost run";

    AudioController::SetSettingVibrateOn(true);
    ac->Vibrate();
    // One from the loss and one from this call; the request made while the setting was off left no
    // trace.
    EXPECT_EQ(Vibrations(), 2);
}

TEST_F(AudioControllerTest, TheRequestsForCallersWithoutAControllerGoToTheSurvivingOneOrDoNothing) {
    // No controller yet: nothing plays, nothing vibrates, nothing fails.
    tarvex::audio::PlayOneHit(SoundFX::Click);
    tarvex::audio::PlayMusicBackground(0);
    tarvex::audio::StopBgMusic();
    tarvex::audio::Vibrate();
    EXPECT_TRUE(OneShots().empty());
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_TRUE(Recording().Find("play").empty());

    AudioController* ac = MakeAudioController();
    // The free functions look for the controller at the time of the call, so the one made just now
    // answers although earlier calls found none.
    tarvex::audio::PlayOneHit(SoundFX::GetKey);
    tarvex::audio::PlayMusicBackground(1);
    tarvex::audio::Vibrate();
    EXPECT_EQ(OneShots(), std::vector<std::string>{"GetKey"});
    EXPECT_TRUE(ac->bgSource->isPlaying());
    ASSERT_TRUE(ac->bgSource->clip);
    EXPECT_EQ(ac->bgSource->clip->name(), "Music1");
    EXPECT_EQ(Vibrations(), 1);
    tarvex::audio::StopBgMusic();
    EXPECT_FALSE(ac->bgSource->isPlaying());

    // The settings still gate them, as they gate the controller's own requests.
    AudioController::SetSettingSfxOn(false);
    tarvex::audio::PlayOneHit(SoundFX::Click);
    EXPECT_EQ(OneShotsOf("Click"), 0);

    // Destroy takes effect at the end of the frame, so Instance is checked only after a step.
    eng::Destroy(ac->gameObject());
    Step();
    EXPECT_FALSE(AudioController::Instance);
    // Effects are switched on again so that the silence below comes from the missing controller
    // and not from the setting.
    AudioController::SetSettingSfxOn(true);
    tarvex::audio::PlayOneHit(SoundFX::Click);
    EXPECT_EQ(OneShotsOf("Click"), 0) << "a destroyed controller is none";
}
