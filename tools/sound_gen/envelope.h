// Sound generator: the amplitude envelope every note and noise hit is shaped by.
#pragma once

namespace tarvex::soundgen {

// Attack, exponential decay towards a sustain level while the gate is open, then a smooth
// release that reaches exactly zero, so no note starts or ends with a click.
struct Envelope {
    double attack = 0.005;  // seconds from silence to full level
    double decay = 0.2;     // seconds, time constant of the fall from full level to sustain
    float sustain = 0.0f;   // level held while the gate is open, 0..1
    double release = 0.05;  // seconds from the gate closing to silence

    // Level at t seconds after the note starts, for a gate open for gate seconds.
    float Level(double t, double gate) const;
    // Seconds from the note start to silence.
    double Length(double gate) const { return gate + release; }
};

}  // namespace tarvex::soundgen
