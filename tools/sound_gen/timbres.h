// Sound generator: the instrument colours (sets of partials) shared by effects and music.
#pragma once

#include "tone.h"

namespace tarvex::soundgen::timbres {

Timbre Bell();        // glockenspiel: inharmonic partials that die away fast
Timbre Coin();        // short metallic ping
Timbre Marimba();     // woody pluck with a fading fourth harmonic
Timbre Muted();       // soft, muted-horn colour for the lose sting
Timbre Brass();       // bright, full harmonics for fanfares
Timbre SoftSquare();  // odd harmonics, rounded off: a chiptune-like but gentle lead
Timbre Hollow();      // odd harmonics only, low: a hollow knock
Timbre EPiano();      // electric-piano-like chord stab
Timbre Bass();        // round bass with a little bite at the start
Timbre Lead();        // singing melody voice

}  // namespace tarvex::soundgen::timbres
