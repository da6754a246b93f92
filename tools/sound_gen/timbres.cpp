/*
 * Supplies the note colours as fresh lists of ratio, amplitude and decay, which RenderTone sums
 * into one wave. Each list opens with a full-strength partial at the note's own pitch without a
 * fade of its own, so the pitch stays heard while the others colour it.
 */
#include "timbres.h"

namespace tarvex::soundgen::timbres {

// The 2.76 partial drops to about 37% after 0.12 s and 14% after 0.24 s, leaving nearly a pure
// sine.
Timbre Bell() { return {{1.0, 1.0f, 0.0}, {2.76, 0.45f, 0.12}, {5.4, 0.22f, 0.06}, {8.93, 0.1f, 0.03}}; }

Timbre Coin() { return {{1.0, 1.0f, 0.0}, {2.4, 0.5f, 0.03}, {4.1, 0.25f, 0.015}}; }

Timbre Marimba() { return {{1.0, 1.0f, 0.0}, {4.0, 0.3f, 0.04}, {9.9, 0.08f, 0.015}}; }

Timbre Muted() { return {{1.0, 1.0f, 0.0}, {2.0, 0.45f, 0.0}, {3.0, 0.25f, 0.0}, {4.0, 0.1f, 0.0}, {5.0, 0.05f, 0.0}}; }

Timbre Brass() {
    return {{1.0, 1.0f, 0.0}, {2.0, 0.6f, 0.0},  {3.0, 0.45f, 0.0}, {4.0, 0.3f, 0.0},
            {5.0, 0.2f, 0.0}, {6.0, 0.12f, 0.0}, {7.0, 0.06f, 0.0}};
}

Timbre SoftSquare() { return {{1.0, 1.0f, 0.0}, {3.0, 0.28f, 0.0}, {5.0, 0.12f, 0.0}, {7.0, 0.05f, 0.0}}; }

Timbre Hollow() { return {{1.0, 1.0f, 0.0}, {3.0, 0.3f, 0.02}, {5.0, 0.1f, 0.01}}; }

Timbre EPiano() { return {{1.0, 1.0f, 0.0}, {2.0, 0.35f, 0.15}, {3.0, 0.12f, 0.08}, {7.0, 0.04f, 0.02}}; }

Timbre Bass() { return {{1.0, 1.0f, 0.0}, {2.0, 0.4f, 0.12}, {3.0, 0.15f, 0.05}}; }

Timbre Lead() { return {{1.0, 1.0f, 0.0}, {2.0, 0.25f, 0.0}, {3.0, 0.18f, 0.3}, {4.0, 0.06f, 0.2}}; }

}  // namespace tarvex::soundgen::timbres
