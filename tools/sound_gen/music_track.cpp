/*
 * Builds the background loop by adding tones and noise hits into one looping buffer.
 * RenderMusicLoop goes through the bars laying bass, chords and drums, then lays the whole melody
 * with its echo, and scales the finished mix to a fixed peak. Positions are written as bar and
 * beat and turned into seconds by At, so they follow the tempo. Noise seeds are derived from the
 * bar number, which makes each render repeat the last.
 */
#include "music_track.h"

#include <cstdint>

#include "noise_hit.h"
#include "timbres.h"
#include "tone.h"

namespace tarvex::soundgen {

namespace {

// At tempo 120 a beat is 0.5 s and a bar 2 s, so 16 bars fill 32 s.
constexpr double beat = 60.0 / musicTempo;  // seconds
constexpr double bar = 4.0 * beat;          // seconds

// One entry serves one bar. If musicBars grows without new table entries, the code still compiles
// and the extra bars get these defaults.
struct Chord {
    int root = 36;        // MIDI note of the bass root
    int voicing[3] = {};  // MIDI notes of the middle-register triad
};

// I V vi IV twice, then IV V iii vi IV V I V, which turns back to the opening I.
const Chord progression[musicBars] = {
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {41, {60, 65, 69}}, {43, {59, 62, 67}}, {40, {59, 64, 67}}, {45, {60, 64, 69}},
    {41, {60, 65, 69}}, {43, {59, 62, 67}}, {36, {60, 64, 67}}, {43, {59, 62, 67}},
};

// Bars count from 0 here, while the headings inside the table count from 1.
struct MelodyNote {
    int bar = 0;
    double beat = 0.0;    // beats into the bar
    double length = 1.0;  // beats
    int note = 72;        // MIDI
};

// One bar a line, as the score reads.
// clang-format off
const MelodyNote melody[] = {
    // bars 1-4: the call
    {0, 0, 1, 76}, {0, 1, 1, 79}, {0, 2, 1.5, 84}, {0, 3.5, 0.5, 79},
    {1, 0, 1, 74}, {1, 1, 1, 79}, {1, 2, 1.5, 83}, {1, 3.5, 0.5, 81},
    {2, 0, 1, 84}, {2, 1, 1, 81}, {2, 2, 1.5, 76}, {2, 3.5, 0.5, 79},
    {3, 0, 1.5, 81}, {3, 1.5, 0.5, 79}, {3, 2, 1, 77}, {3, 3, 1, 76},
    // bars 5-8: the answer
    {4, 0, 0.5, 76}, {4, 0.5, 0.5, 79}, {4, 1, 1, 84}, {4, 2, 0.5, 86}, {4, 2.5, 0.5, 84}, {4, 3, 1, 79},
    {5, 0, 1, 83}, {5, 1, 1, 86}, {5, 2, 0.5, 83}, {5, 2.5, 0.5, 81}, {5, 3, 1, 79},
    {6, 0, 0.5, 81}, {6, 0.5, 0.5, 84}, {6, 1, 1.5, 88}, {6, 2.5, 0.5, 86}, {6, 3, 1, 84},
    {7, 0, 2, 81}, {7, 2, 1, 79},
    // bars 9-12: the lift
    {8, 0, 1, 84}, {8, 1, 0.5, 81}, {8, 1.5, 0.5, 84}, {8, 2, 2, 89},
    {9, 0, 1, 86}, {9, 1, 0.5, 83}, {9, 1.5, 0.5, 86}, {9, 2, 2, 91},
    {10, 0, 1, 88}, {10, 1, 0.5, 86}, {10, 1.5, 0.5, 83}, {10, 2, 1, 79}, {10, 3, 1, 83},
    {11, 0, 1.5, 84}, {11, 1.5, 0.5, 83}, {11, 2, 2, 81},
    // bars 13-16: the way home
    {12, 0, 0.5, 81}, {12, 0.5, 0.5, 84}, {12, 1, 1, 89}, {12, 2, 0.5, 88}, {12, 2.5, 0.5, 86}, {12, 3, 1, 84},
    {13, 0, 0.5, 83}, {13, 0.5, 0.5, 86}, {13, 1, 1, 91}, {13, 2, 0.5, 89}, {13, 2.5, 0.5, 86}, {13, 3, 1, 83},
    {14, 0, 1, 84}, {14, 1, 1, 79}, {14, 2, 1, 76}, {14, 3, 1, 79},
    {15, 0, 1, 83}, {15, 1, 0.5, 81}, {15, 1.5, 0.5, 79}, {15, 2, 1, 74},
};
// clang-format on

double At(int barIndex, double beats) { return barIndex * bar + beats * beat; }

void Bass(SampleBuffer& out, int barIndex, const Chord& chord) {
    // Each row holds the start in beats, the length in beats and the semitones above the root. In
    // bar 0, with root 36, the row {2.0, 0.9, 7} starts at 1.0 s, holds for 0.45 s and plays note
    // 43.
    const double pattern[][3] = {{0.0, 0.9, 0}, {1.5, 0.4, 0}, {2.0, 0.9, 7}, {3.0, 0.4, 12}, {3.5, 0.4, 7}};
    for (const auto& p : pattern) {
        Tone t;
        t.start = At(barIndex, p[0]);
        t.gate = p[1] * beat;
        t.freq = MidiToHz(chord.root + p[2]);
        t.env = {0.006, 0.25, 0.45f, 0.06};
        t.timbre = timbres::Bass();
        t.gain = 0.45f;
        RenderTone(out, t);
    }
}

void Chords(SampleBuffer& out, int barIndex, const Chord& chord) {
    for (int note : chord.voicing) {
        for (double offBeat : {0.5, 1.5, 2.5, 3.5}) {
            Tone stab;
            stab.start = At(barIndex, offBeat);
            // Given in seconds, unlike the bass lengths, so a stab keeps its length when the tempo
            // changes.
            stab.gate = 0.16;
            stab.freq = MidiToHz(note);
            stab.env = {0.004, 0.12, 0.25f, 0.08};
            stab.timbre = timbres::EPiano();
            stab.gain = 0.09f;
            RenderTone(out, stab);
        }
        Tone pad;
        pad.start = At(barIndex, 0.0);
        // The gate closes at 1.9 s and the release runs to 2.35 s, so the pad fades out during the
        // 0.35 s attack of the next bar's pad. In the last bar that tail wraps round to the
        // opening chord.
        pad.gate = bar - 0.1;
        pad.freq = MidiToHz(note - 12);
        pad.env = {0.35, 1.0, 0.7f, 0.45};
        pad.timbre = {{1.0, 1.0f, 0.0}, {2.0, 0.2f, 0.0}};
        pad.vibratoRate = 0.4;
        pad.vibratoDepth = 0.05;
        pad.gain = 0.05f;
        RenderTone(out, pad);
    }
}

void Melody(SampleBuffer& out) {
    // The melody, then a quiet dotted-eighth echo of it.
    const double echoes[][2] = {{0.0, 0.3}, {0.75 * beat, 0.09}};
    // The echo comes 0.375 s late at 0.09 against 0.3, and plays the same notes with the same
    // envelope.
    for (const auto& echo : echoes) {
        for (const MelodyNote& m : melody) {
            Tone t;
            t.start = At(m.bar, m.beat) + echo[0];
            // A one-beat note closes its gate after 0.425 s of its 0.5 s; the 0.12 s release then
            // overlaps the next note by 0.045 s.
            t.gate = m.length * beat * 0.85;
            t.freq = MidiToHz(m.note);
            t.env = {0.012, 0.35, 0.5f, 0.12};
            t.timbre = timbres::Lead();
            t.vibratoRate = 5.0;
            // Only notes of at least 1.5 beats get vibrato; shorter ones stay steady.
            t.vibratoDepth = m.length >= 1.5 ? 0.1 : 0.0;
            t.gain = static_cast<float>(echo[1]);
            RenderTone(out, t);
        }
    }
}

void Kick(SampleBuffer& out, double start) {
    Tone t;
    t.start = start;
    t.freq = 150.0;
    t.freqEnd = 48.0;
    t.glide = 0.08;
    t.gate = 0.06;
    // Sustain is 0, so the thump is already dying while the gate is open, and it is silent 0.16 s
    // after the start.
    t.env = {0.002, 0.12, 0.0f, 0.1};
    t.gain = 0.7f;
    RenderTone(out, t);
}

// The end cutoff is left at 0, which keeps the band at 1900 Hz. The tone under the noise follows
// at half the gain passed in.
void Clap(SampleBuffer& out, double start, float gain, std::uint32_t seed) {
    NoiseHit n;
    n.start = start;
    n.gate = 0.02;
    n.env = {0.001, 0.05, 0.0f, 0.12};
    n.mode = FilterMode::Band;
    n.cutoffStart = 1900.0;
    n.q = 0.8;
    n.gain = gain;
    n.seed = seed;
    RenderNoiseHit(out, n);
    Tone body;
    body.start = start;
    body.freq = 210.0;
    body.freqEnd = 170.0;
    body.glide = 0.05;
    body.gate = 0.02;
    body.env = {0.001, 0.04, 0.0f, 0.05};
    body.gain = gain * 0.5f;
    RenderTone(out, body);
}

void Hat(SampleBuffer& out, double start, float gain, std::uint32_t seed) {
    NoiseHit n;
    n.start = start;
    n.gate = 0.008;
    n.env = {0.0005, 0.015, 0.0f, 0.03};
    n.mode = FilterMode::High;
    n.cutoffStart = 7500.0;
    n.q = 0.7;
    n.gain = gain;
    n.seed = seed;
    RenderNoiseHit(out, n);
}

void Drums(SampleBuffer& out, int barIndex) {
    // Bars are 100 seeds apart, claps add 1 to 4 and hats 10 to 17, so no two hits in the loop
    // share a seed and repeat the same noise.
    const std::uint32_t seed = 1000u + 100u * static_cast<std::uint32_t>(barIndex);
    const bool isSecondHalf = barIndex >= musicBars / 2;
    Kick(out, At(barIndex, 0.0));
    Kick(out, At(barIndex, 2.0));
    // An extra kick in bars 9, 11, 13 and 15, counted from 0.
    if (isSecondHalf && barIndex % 2 == 1) Kick(out, At(barIndex, 2.5));
    Clap(out, At(barIndex, 1.0), 0.35f, seed + 1);
    Clap(out, At(barIndex, 3.0), 0.35f, seed + 2);
    if (barIndex == musicBars - 1) {  // a small fill into the loop's start
        Clap(out, At(barIndex, 3.5), 0.18f, seed + 3);
        Clap(out, At(barIndex, 3.75), 0.24f, seed + 4);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Odd eighths fall between the beats and are twice as loud as those on them.
        const float gain = eighth % 2 == 1 ? 0.14f : 0.07f;
        Hat(out, At(barIndex, 0.5 * eighth), gain, seed + 10 + static_cast<std::uint32_t>(eighth));
    }
}

}  // namespace

SampleBuffer RenderMusicLoop() {
    // The looping flag makes tails past the last bar land on the first one.
    SampleBuffer out(musicBars * bar, true);
    for (int i = 0; i < musicBars; ++i) {
        Bass(out, i, progression[i]);
        Chords(out, i, progression[i]);
        Drums(out, i);
    }
    // Kept outside the loop over bars because each melody note carries its own bar; inside, the
    // tune would be added 16 times.
    Melody(out);
    out.Normalise(0.8f);
    return out;
}

const std::vector<MusicTrack>& MusicTracks() {
    // Built on the first call. The list header is included with TARVEX_MUSIC defined to turn each
    // entry into a name string and a function pointer, so a listed function must be declared by
    // this point.
    static const std::vector<MusicTrack> tracks = {
#define TARVEX_MUSIC(name, render) {#name, render},
#include "sound_list.h"
    };
    return tracks;
}

}  // namespace tarvex::soundgen
