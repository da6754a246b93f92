/*
 * Drives audio sources inside a test engine and checks three views of the result: the requests
 * logged by the recording device, the entries sent to the tracer, and each source's own state.
 * Most cases build a source, give it a clip, call it directly and then let the harness advance
 * time before looking again. Clip lengths are checked against decoded Ogg data and against small
 * WAV files written on the spot. The last test needs no engine: it fills a bare device past its
 * cap to check which requests the log keeps.
 */
#include <fstream>

#include "build_config.h"
#include "support/engine_fixture.h"
#include "support/ogg_reader.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// A 16-bit mono PCM WAV file of the given length.
void WriteWav(const std::string& path, int sampleRate, int samples) {
    // Binary mode keeps the stream from translating bytes that look like line ends. The integers
    // below go out in the machine's own byte order, which matches the WAV layout on a
    // little-endian host.
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample, so 2000 samples make 4000 data bytes. The RIFF size is then 4036: the
    // 36 covers "WAVE" (4), the fmt chunk (8 + 16) and the data chunk's header (8).
    const uint32_t data = static_cast<uint32_t>(samples) * 2u;
    f << "RIFF";
    u32(36 + data);
    f << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second for one 16-bit channel. At 8000 Hz this is 16000, and 4000 data bytes at
    // that rate last 0.25 s.
    u32(static_cast<uint32_t>(sampleRate) * 2u);
    u16(2);
    u16(16);
    f << "data";
    u32(data);
    for (int i = 0; i < samples; ++i) u16(0);
}

class AudioTest : public EngineTest {
  protected:
    // Dereferences the recording device directly, so a test may call this only when the engine was
    // made with one.
    eng::RecordingAudioDevice& rec() { return *engine().audio().recording(); }
    eng::AudioSource* Source(const char* name) {
        auto* s = GameObject::Create(name)->AddComponent<eng::AudioSource>();
        // Turned off so that the play requests in the log come from the test's own calls.
        s->playOnAwake = false;
        return s;
    }
};

}  // namespace

TEST_F(AudioTest, TwoOneShotsInOneFrameAreBothPlayedAndTraced) {
    std::vector<nlohmann::json> trace;
    // The sink holds a reference to the local vector, so it is taken off again at the end of the
    // test, before the vector goes.
    engine().tracer().SetSink([&](const nlohmann::json& j) { trace.push_back(j); });
    eng::AudioSource* sfx = Source("sfx");
    Step();
    sfx->PlayOneShot(eng::AudioClip::Create("GetKey", 0.4f));
    sfx->PlayOneShot(eng::AudioClip::Create("HitObstacle", 0.4f));
    const auto shots = rec().Find("oneshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "GetKey");
    EXPECT_EQ(shots[1].clip, "HitObstacle");
    // No step runs between the two calls, so both requests carry the same frame number and neither
    // replaces the other.
    EXPECT_EQ(shots[0].frame, shots[1].frame);
    EXPECT_EQ(sfx->oneShotCount(), 2);
    EXPECT_FALSE(sfx->isPlaying()) << "one-shots are not the source's clip";
    // Half a second outlasts both 0.4 s clips, which brings the count of running one-shots from 2
    // back to 0.
    harness->RunSeconds(0.5);
    EXPECT_EQ(sfx->oneShotCount(), 0);

    int sounds = 0;
    // Entries of other kinds may be in the trace as well. The default "" lets an entry without a
    // kind be passed over.
    for (const auto& j : trace)
        if (j.value("kind", "") == "sound") {
            ++sounds;
            EXPECT_EQ(j["action"], "oneshot");
        }
    EXPECT_EQ(sounds, 2);
    engine().tracer().SetSink(nullptr);
}

TEST_F(AudioTest, MusicPausesInPlaceResumesAndPlayStartsOver) {
    eng::AudioSource* bg = Source("bg");
    bg->clip = eng::AudioClip::Create("Music", 4.0f);
    bg->loop = true;
    bg->Play();
    harness->RunSeconds(1.0);
    EXPECT_NEAR(bg->time(), 1.0f, 0.02f);
    bg->Pause();
    EXPECT_FALSE(bg->isPlaying());
    // A second passes while paused and the position stays at 1.0. The half second after UnPause
    // then leads to 1.5, not 2.5.
    harness->RunSeconds(1.0);
    EXPECT_NEAR(bg->time(), 1.0f, 0.02f);
    bg->UnPause();
    harness->RunSeconds(0.5);
    EXPECT_NEAR(bg->time(), 1.5f, 0.02f);
    EXPECT_TRUE(bg->isPlaying());
    // Play on a source that is already playing goes back to 0. The log shows this as a second
    // "play" with no "stop" before it.
    bg->Play();
    EXPECT_FLOAT_EQ(bg->time(), 0.0f);
    bg->Stop();
    bg->Stop();  // stopping a stopped source asks nothing more of the device

    std::vector<std::string> actions;
    // The whole log is compared, so an extra request fails the test too: six calls were made and
    // five records are expected.
    for (const auto& r : rec().records()) actions.push_back(r.action + ":" + r.clip);
    EXPECT_EQ(actions,
              (std::vector<std::string>{"play:Music", "pause:Music", "resume:Music", "play:Music", "stop:Music"}));
}

TEST_F(AudioTest, ClipLengthOfAShippedOggVorbisSoundIsItsDecodedLength) {
    const std::string path = std::string(TARVEX_GENERATED_DIR) + "/audio/Click.ogg";
    const WavData decoded = ReadOgg(path);
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    // The same sound is reached by explicit path and by content name, and both must give the
    // decoded length.
    EXPECT_NEAR(eng::AudioClip::FromFile("Click", path)->length(), decoded.Seconds(), 1e-4);
    EXPECT_NEAR(eng::AudioClip::Load("Click")->length(), decoded.Seconds(), 1e-4);
    // A file that starts like Ogg but holds no Vorbis stream counts as one second of silence.
    std::ofstream(content.path() / "broken.ogg") << "OggS and nothing else";
    // The temporary stream above closes at the end of its statement, so the bytes are written
    // before the clip reads them.
    EXPECT_FLOAT_EQ(eng::AudioClip::FromFile("broken", (content.path() / "broken.ogg").string())->length(), 1.0f);
}

TEST_F(AudioTest, ClipLengthComesFromTheWavHeaderAndAClipEndsAfterIt) {
    WriteWav((content.path() / "blip.wav").string(), 8000, 2000);
    const eng::AudioClipPtr blip = eng::AudioClip::FromFile("blip", (content.path() / "blip.wav").string());
    EXPECT_NEAR(blip->length(), 0.25f, 1e-6f);
    std::ofstream(content.path() / "junk.wav") << "not a sound";
    EXPECT_FLOAT_EQ(eng::AudioClip::FromFile("junk", (content.path() / "junk.wav").string())->length(), 1.0f);
    // A missing file gets the same one-second length as an unreadable one, and neither throws.
    EXPECT_FLOAT_EQ(eng::AudioClip::FromFile("gone", (content.path() / "gone.wav").string())->length(), 1.0f);

    eng::AudioSource* s = Source("s");
    s->clip = blip;
    s->Play();
    // The clip lasts 0.25 s: at 0.2 s it is still playing, at 0.3 s it has ended by itself because
    // the source does not loop.
    harness->RunSeconds(0.2);
    EXPECT_TRUE(s->isPlaying());
    harness->RunSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SoundRunsOnRealTimeAndDisablingStops) {
    eng::AudioSource* s = Source("s");
    s->clip = eng::AudioClip::Create("Music", 10.0f);
    s->Play();
    // Scaled time stands still from here, yet the source still advances by the full second.
    eng::Time::SetTimeScale(0.0f);
    harness->RunSeconds(1.0);
    EXPECT_NEAR(s->time(), 1.0f, 0.02f);
    s->SetEnabled(false);
    // Checked without a step in between: disabling takes effect at once and sends the device a
    // "stop".
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().records().back().action, "stop");
}

TEST_F(AudioTest, VibrationIsRecordedAndTraced) {
    std::vector<std::string> kinds;
    engine().tracer().SetSink([&](const nlohmann::json& j) { kinds.push_back(j.value("kind", "")); });
    eng::Haptics::Vibrate();
    ASSERT_EQ(rec().Find("vibrate").size(), 1u);
    EXPECT_EQ(kinds, (std::vector<std::string>{"vibrate"}));
    engine().tracer().SetSink(nullptr);
}

TEST_F(AudioTest, SourcesFromContentNameTheirClipsAndPlayOnAwake) {
    const auto tree = nlohmann::json::parse(R"({"name": "AudioController", "components": [
        {"type": "AudioSource", "clip": "Music0", "loop": true, "volume": 0.5}]})");
    GameObject* go = engine().scenes().BuildTree(tree, "audio.json", nullptr, 0);
    auto* s = go->GetComponent<eng::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip->name(), "Music0");
    EXPECT_NE(s->clip->path().find("audio/Music0.ogg"), std::string::npos) << s->clip->path();
    // No frame has run yet, so the source started while the tree was being built.
    EXPECT_TRUE(s->isPlaying());
    ASSERT_FALSE(rec().Find("play").empty());
    EXPECT_FLOAT_EQ(rec().Find("play")[0].volume, 0.5f);

    // A clip name that climbs out of its folder is an error when it comes from content, whereas
    // AudioClip::Load called from code only warns.
    const auto bad = nlohmann::json::parse(R"({"name": "X", "components": [{"type": "AudioSource", "clip": "../x"}]})");
    EXPECT_THROW(engine().scenes().BuildTree(bad, "bad.json", nullptr, 0), eng::ContentError);
}

namespace {

// The headless sound log of a long run keeps its latest requests, in order, and stops growing.
TEST(RecordingAudioDeviceLog, PastItsCapKeepsTheLatestRequestsInOrder) {
    eng::RecordingAudioDevice device;
    const size_t cap = eng::RecordingAudioDevice::kMaxRecords;
    // More than twice the cap, so old records have to be dropped along the way. The loop index is
    // passed as the source id and serves as a sequence number.
    const size_t total = cap * 2 + 7;
    for (size_t i = 0; i < total; ++i) device.SetVolume(i, 0.5f);
    const auto& records = device.records();
    ASSERT_LE(records.size(), cap);
    // The device may drop old records in batches, but at least half the cap must remain.
    ASSERT_GE(records.size(), cap / 2);
    EXPECT_EQ(records.back().source, total - 1) << "the newest request is kept";
    // Consecutive ids ending at total - 1 prove that what is left is exactly the newest run of
    // requests.
    for (size_t k = 1; k < records.size(); ++k)
        ASSERT_EQ(records[k].source, records[k - 1].source + 1) << "no gap or reordering at " << k;
}

}  // namespace
