/*
 * Defines the sound effects as functions that layer tones, noise hits and voice blips into a
 * buffer. RenderEffect creates the buffer with the listed length, runs the effect's function and
 * scales the result to the listed peak, so the gains in these functions set only the balance
 * between layers. The buffer does not loop, so whatever rings past its end is cut off, and the
 * listed length has to cover the latest layer. Seeds are constants, which keeps the noise the same
 * on each run.
 */
#include "sound_effects.h"

#include "noise_hit.h"
#include "timbres.h"
#include "tone.h"
#include "voice_blip.h"

namespace tarvex::soundgen {

namespace {

// With sustain 0 the sound decays even while the gate is open. Mind the argument order: decay,
// release, attack, unlike the fields of Envelope.
Envelope Pluck(double decay, double release, double attack = 0.002) { return {attack, decay, 0.0f, release}; }

// A pitched blip that glides, the body of the popup sounds.
void Pop(SampleBuffer& out, double from, double to) {
    Tone t;
    t.freq = from;
    t.freqEnd = to;
    t.glide = 0.07;
    t.gate = 0.05;
    t.env = Pluck(0.05, 0.1, 0.003);
    t.timbre = {{1.0, 1.0f, 0.0}, {2.0, 0.18f, 0.03}};
    t.gain = 0.8f;
    RenderTone(out, t);
    // A puff of noise lasting 0.03 s against the blip's 0.15 s, so it colours only the onset.
    NoiseHit air;
    air.gate = 0.01;
    air.env = Pluck(0.01, 0.02, 0.001);
    air.mode = FilterMode::Band;
    air.cutoffStart = 2500.0;
    air.q = 0.8;
    air.gain = 0.08f;
    air.seed = 7;
    RenderNoiseHit(out, air);
}

// Opening and closing differ only in direction: the pitch rises from 380 to 840 Hz here and falls
// from 760 to 320 Hz below.
void PopupOpen(SampleBuffer& out) { Pop(out, 380.0, 840.0); }
void PopupClose(SampleBuffer& out) { Pop(out, 760.0, 320.0); }

void Click(SampleBuffer& out) {
    Tone t;
    t.freq = 1900.0;
    t.freqEnd = 1300.0;
    t.glide = 0.02;
    t.gate = 0.01;
    t.env = Pluck(0.012, 0.03, 0.001);
    t.timbre = {{1.0, 1.0f, 0.0}, {2.3, 0.2f, 0.008}};
    RenderTone(out, t);
    // The tick is over after 0.014 s, while the tone under it lasts 0.04 s.
    NoiseHit tick;
    tick.gate = 0.004;
    tick.env = Pluck(0.004, 0.01, 0.0005);
    tick.mode = FilterMode::High;
    tick.cutoffStart = 4000.0;
    tick.gain = 0.25f;
    tick.seed = 11;
    RenderNoiseHit(out, tick);
}

// Quick metallic ticks climbing in pitch, as long as the coin count-up.
void CountCoin(SampleBuffer& out) {
    constexpr int ticks = 12;
    for (int i = 0; i < ticks; ++i) {
        const bool isLast = i == ticks - 1;
        Tone t;
        // The last tick starts at 1.1 s and, with its longer gate and release, ends at 1.33 s.
        // Changing the count or the spacing moves that end, and the listed length must follow.
        t.start = 0.1 * i;
        // Half a semitone a step: from note 86 up to 91.5 at the twelfth tick.
        t.freq = MidiToHz(86.0 + 0.5 * i);
        t.gate = isLast ? 0.08 : 0.03;
        t.env = Pluck(isLast ? 0.18 : 0.045, isLast ? 0.15 : 0.05, 0.001);
        t.timbre = timbres::Coin();
        // Loud and soft alternate. The last index, 11, is odd, so its gain is 0.7 x 1.1 = 0.77.
        t.gain = (i % 2 == 0 ? 0.9f : 0.7f) * (isLast ? 1.1f : 1.0f);
        RenderTone(out, t);
    }
}

// A soft "bonk": a falling low thump under a short muffled knock.
void HitObstacle(SampleBuffer& out) {
    Tone thump;
    thump.freq = 150.0;
    thump.freqEnd = 55.0;
    thump.glide = 0.14;
    thump.gate = 0.14;
    thump.env = Pluck(0.1, 0.14);
    thump.timbre = {{1.0, 1.0f, 0.0}, {2.0, 0.3f, 0.04}};
    RenderTone(out, thump);
    Tone knock;
    knock.freq = 340.0;
    knock.freqEnd = 250.0;
    knock.glide = 0.06;
    knock.gate = 0.03;
    knock.env = Pluck(0.04, 0.06, 0.001);
    knock.timbre = timbres::Hollow();
    knock.gain = 0.35f;
    RenderTone(out, knock);
    // The low-pass closes from 1800 to 250 Hz over the whole 0.12 s, release included, so the
    // noise grows duller as it fades. The thump outlasts it, ending at 0.28 s.
    NoiseHit thud;
    thud.gate = 0.04;
    thud.env = Pluck(0.03, 0.08, 0.001);
    thud.mode = FilterMode::Low;
    thud.cutoffStart = 1800.0;
    thud.cutoffEnd = 250.0;
    thud.gain = 0.6f;
    thud.seed = 23;
    RenderNoiseHit(out, thud);
}

// A bright bell arpeggio with a shimmer on top.
void GetKey(SampleBuffer& out) {
    const double notes[] = {84.0, 88.0, 91.0, 96.0};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start = 0.06 * i;
        t.freq = MidiToHz(notes[i]);
        t.gate = 0.1;
        t.env = Pluck(i == 3 ? 0.4 : 0.22, 0.3);
        t.timbre = timbres::Bell();
        t.gain = i == 3 ? 0.8f : 0.6f;
        RenderTone(out, t);
    }
    Tone shimmer;
    // Equals the start of the fourth bell, 3 x 0.06 s, so both enter together; change the two as
    // one. The shimmer ends last, at 0.68 s.
    shimmer.start = 0.18;
    shimmer.freq = MidiToHz(103.0);
    shimmer.gate = 0.25;
    shimmer.vibratoRate = 9.0;
    shimmer.vibratoDepth = 0.3;
    shimmer.env = {0.05, 0.3, 0.3f, 0.25};
    shimmer.gain = 0.12f;
    RenderTone(out, shimmer);
}

// Three falling "wah"s and a long wobbling last one.
void LoseEndGame(SampleBuffer& out) {
    const double notes[] = {67.0, 66.0, 65.0, 64.0};
    for (int i = 0; i < 4; ++i) {
        const bool isLast = i == 3;
        Tone t;
        // Each of the first three notes lasts 0.22 + 0.07 = 0.29 s, which leaves 0.03 s of silence
        // before the next. The fourth starts at 0.96 s and ends at 1.71 s.
        t.start = 0.32 * i;
        t.freq = MidiToHz(notes[i]);
        t.gate = isLast ? 0.55 : 0.22;
        t.env = {0.04, isLast ? 0.6 : 0.25, 0.55f, isLast ? 0.2 : 0.07};
        t.timbre = timbres::Muted();
        if (isLast) {
            t.vibratoRate = 5.0;
            t.vibratoDepth = 0.35;
        }
        t.gain = 0.6f;
        RenderTone(out, t);
    }
}

// A paper pop followed by a few tiny sparkles.
void PopConfesti(SampleBuffer& out) {
    Tone pop;
    pop.freq = 620.0;
    pop.freqEnd = 180.0;
    pop.glide = 0.04;
    pop.gate = 0.02;
    pop.env = Pluck(0.025, 0.04, 0.001);
    pop.gain = 0.7f;
    RenderTone(out, pop);
    NoiseHit burst;
    burst.gate = 0.015;
    burst.env = Pluck(0.02, 0.05, 0.001);
    burst.mode = FilterMode::Band;
    burst.cutoffStart = 3000.0;
    burst.cutoffEnd = 1200.0;
    burst.q = 0.7;
    burst.gain = 0.9f;
    burst.seed = 31;
    RenderNoiseHit(out, burst);
    // Each row holds a start in seconds and a MIDI note. The first sparkle enters at 0.05 s, just
    // before the burst dies at 0.065 s, and the last ends at 0.3 s.
    const double sparkles[][2] = {{0.05, 98.0}, {0.09, 103.0}, {0.14, 100.0}, {0.19, 105.0}, {0.24, 101.0}};
    for (const auto& s : sparkles) {
        Tone t;
        t.start = s[0];
        t.freq = MidiToHz(s[1]);
        t.gate = 0.01;
        t.env = Pluck(0.03, 0.05, 0.001);
        t.gain = 0.12f;
        RenderTone(out, t);
    }
}

// A short airy whoosh for a lane flip: noise through a rising band filter.
void Touch(SampleBuffer& out) {
    NoiseHit whoosh;
    whoosh.gate = 0.08;
    // Sustain is 1, so the decay time has no effect: the level climbs for 0.06 s, holds until the
    // gate closes at 0.08 s, then falls for 0.12 s.
    whoosh.env = {0.06, 1.0, 1.0f, 0.12};
    whoosh.mode = FilterMode::Band;
    whoosh.cutoffStart = 450.0;
    // The sweep spans all 0.2 s, not just the gate, so the cutoff is only at about 1308 Hz after
    // 0.1 s and reaches the top as the sound fades out.
    whoosh.cutoffEnd = 3800.0;
    whoosh.q = 1.4;
    whoosh.gain = 1.0f;
    whoosh.seed = 41;
    RenderNoiseHit(out, whoosh);
    Tone body;
    body.freq = 300.0;
    body.freqEnd = 620.0;
    body.glide = 0.12;
    body.gate = 0.06;
    body.env = {0.03, 0.08, 0.0f, 0.08};
    body.gain = 0.06f;
    RenderTone(out, body);
}

// A quick rising major arpeggio whose top note rings.
void WinInGame(SampleBuffer& out) {
    const double notes[] = {72.0, 76.0, 79.0, 84.0, 88.0};
    for (int i = 0; i < 5; ++i) {
        const bool isLast = i == 4;
        Tone t;
        t.start = 0.07 * i;
        t.freq = MidiToHz(notes[i]);
        t.gate = isLast ? 0.2 : 0.06;
        t.env = Pluck(isLast ? 0.35 : 0.12, isLast ? 0.3 : 0.1);
        t.timbre = timbres::Marimba();
        t.gain = isLast ? 0.8f : 0.6f;
        RenderTone(out, t);
    }
    NoiseHit sparkle;
    // Matches the start of the top note, 4 x 0.07 s. The note rings until 0.78 s, longer than this
    // noise, which ends at 0.63 s.
    sparkle.start = 0.28;
    sparkle.gate = 0.15;
    sparkle.env = {0.02, 0.1, 0.0f, 0.2};
    sparkle.mode = FilterMode::High;
    sparkle.cutoffStart = 7000.0;
    sparkle.gain = 0.06f;
    sparkle.seed = 53;
    RenderNoiseHit(out, sparkle);
}

// "Ta-ta-ta-taaa": three brass-like stabs, then a held major chord under bell sparkles.
void WinEndGame(SampleBuffer& out) {
    const double stabs[] = {67.0, 72.0, 76.0};
    for (int i = 0; i < 3; ++i) {
        Tone t;
        t.start = 0.14 * i;
        t.freq = MidiToHz(stabs[i]);
        t.gate = 0.08;
        t.env = {0.01, 0.1, 0.5f, 0.05};
        t.timbre = timbres::Brass();
        t.gain = 0.45f;
        RenderTone(out, t);
    }
    const double chord[] = {48.0, 60.0, 64.0, 67.0, 72.0, 79.0};
    for (double note : chord) {
        Tone t;
        // The next step of the stabs' rhythm, 3 x 0.14 s; a new spacing there needs a new start
        // here. The chord ends last of all layers, at 1.77 s.
        t.start = 0.42;
        t.freq = MidiToHz(note);
        t.gate = 0.85;
        t.vibratoRate = 5.5;
        // Only the two top notes, 72 and 79, waver; the lower ones hold the chord steady.
        t.vibratoDepth = note > 70.0 ? 0.12 : 0.0;
        t.env = {0.02, 0.5, 0.55f, 0.5};
        t.timbre = timbres::Brass();
        // Singles out the bass note 48, the only one below 50.
        t.gain = note < 50.0 ? 0.5f : 0.3f;
        RenderTone(out, t);
    }
    const double bells[] = {84.0, 88.0, 91.0, 96.0};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        // The bells enter 0.08 s after the chord, and the last one ends at 1.09 s, well inside it.
        t.start = 0.5 + 0.08 * i;
        t.freq = MidiToHz(bells[i]);
        t.gate = 0.05;
        t.env = Pluck(0.3, 0.3);
        t.timbre = timbres::Bell();
        t.gain = 0.25f;
        RenderTone(out, t);
    }
}

// "Die": a short "d" burst, then "ah" gliding into "ee" while the pitch falls.
void BoyDie(SampleBuffer& out) {
    NoiseHit d;
    d.gate = 0.01;
    d.env = Pluck(0.01, 0.015, 0.001);
    d.mode = FilterMode::Band;
    d.cutoffStart = 3500.0;
    d.q = 2.0;
    d.gain = 0.15f;
    d.seed = 61;
    RenderNoiseHit(out, d);
    VoiceBlip v;
    // The burst lasts 0.025 s, so the voice starts under its tail and the consonant runs into the
    // vowel without a gap.
    v.start = 0.008;
    v.gate = 0.3;
    v.pitchStart = 310.0;
    v.pitchEnd = 185.0;
    v.formantScale = 1.2;
    v.env = {0.02, 0.3, 0.6f, 0.09};
    // Each row starts with a time, followed by formant frequencies. The last time, 0.3, equals the
    // gate, so a change to one calls for a change to the other.
    v.vowels = {{0.0, 750.0, 1250.0, 2600.0}, {0.14, 720.0, 1300.0, 2600.0}, {0.3, 320.0, 2250.0, 2950.0}};
    v.gain = 0.5f;
    RenderVoiceBlip(out, v);
}

// "Yeah!": from "ee" through "eh" to "ah" with a rising, excited pitch.
void BoyYeah(SampleBuffer& out) {
    VoiceBlip v;
    v.gate = 0.36;
    v.pitchStart = 240.0;
    v.pitchEnd = 350.0;
    // The same scale as in BoyDie, so both calls keep one voice character.
    v.formantScale = 1.2;
    v.env = {0.03, 0.4, 0.7f, 0.1};
    v.vowels = {{0.0, 300.0, 2300.0, 3000.0},
                {0.07, 560.0, 1900.0, 2600.0},
                {0.24, 760.0, 1450.0, 2500.0},
                {0.36, 720.0, 1250.0, 2500.0}};
    v.gain = 0.5f;
    RenderVoiceBlip(out, v);
}

// A two-note coin "cha-ching" and a sparkling arpeggio above it.
void ItemPurchase(SampleBuffer& out) {
    // Each row holds a start in seconds, a MIDI note and a gate in seconds. The first note is
    // short; the second holds until 0.35 s and dies at 0.55 s.
    const double coin[][3] = {{0.0, 83.0, 0.05}, {0.07, 88.0, 0.28}};
    for (const auto& c : coin) {
        Tone t;
        t.start = c[0];
        t.freq = MidiToHz(c[1]);
        t.gate = c[2];
        t.env = {0.002, 0.25, 0.3f, 0.2};
        t.timbre = timbres::SoftSquare();
        t.gain = 0.45f;
        RenderTone(out, t);
    }
    const double sparkle[] = {91.0, 96.0, 100.0, 103.0};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        // Starts while the second coin note is still held. The last sparkle begins at 0.45 s and
        // ends at 0.74 s, which makes it the end of the effect.
        t.start = 0.3 + 0.05 * i;
        t.freq = MidiToHz(sparkle[i]);
        t.gate = 0.04;
        t.env = Pluck(0.2, 0.25);
        t.timbre = timbres::Bell();
        t.gain = 0.3f;
        RenderTone(out, t);
    }
}

}  // namespace

const std::vector<SoundEffect>& SoundEffects() {
    // Each list entry supplies one name for two uses: as a string, which becomes the output file's
    // name, and as the function to call. An entry without a function of that name above does not
    // compile.
    static const std::vector<SoundEffect> effects = {
#define TARVEX_SOUND_EFFECT(name, seconds, peak) {#name, seconds, peak, name},
#include "sound_list.h"
    };
    return effects;
}

SampleBuffer RenderEffect(const SoundEffect& effect) {
    SampleBuffer out(effect.seconds, false);
    effect.render(out);
    // Has to follow the rendering, since the peak is measured over all layers together.
    out.Normalise(effect.peak);
    return out;
}

}  // namespace tarvex::soundgen
