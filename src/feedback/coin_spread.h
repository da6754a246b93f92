// CoinSpread: the arithmetic the two coin-fly effects share. Coin i of n spreads out from the
// start point S to a distance along x and y that grows with its index; the first coin stays
// closest and the last goes farthest. Also reads the spread mode from content.
//
// Depends on eng (random numbers, content values).
#pragma once

#include <cstdint>

#include "platform/engine.h"

namespace tarvex {

class CoinSpread {
  public:
    // Where coin i stands in the row of n: i / (n - 1), from 0 for the first to 1 for the last.
    // A single coin (or none) counts as the first, so it is placed as coin 0 of any row is,
    // and nothing divides by zero.
    static float IndexRatio(int i, int n);
    // Expand distance along each axis: 0.3 E for the first coin up to E for the last.
    static float ExpandDistance(int i, int n, float maxDistance);
    // First (appearing) distance of the UI variant: 0.3 E for the first coin up to 0.8 E.
    static float FirstDistance(int i, int n, float maxDistance);
    // -1 or +1 with equal chance, from the engine's random generator.
    static float RandomSign();
    // The same from a generator of the caller's.
    static float RandomSign(eng::RandomSource& random);
    // A spread mode as content gives it: "DYNAMIC_EXPAND_POSITION" or 0,
    // "STATIC_EXPAND_POSITION" or 1. Anything else fails with a message naming the field.
    static int32_t ReadMode(eng::ContentValue j, const eng::LinkContext& c);
};

}  // namespace tarvex
