/*
 * Stateless helpers that turn a coin's index into a distance and a content value into a mode
 * number; both distance formulas build on IndexRatio.
 */
#include "feedback/coin_spread.h"

namespace tarvex {

namespace {

constexpr const char* kModes = "DYNAMIC_EXPAND_POSITION (0) or STATIC_EXPAND_POSITION (1)";

}  // namespace

float CoinSpread::IndexRatio(int i, int n) {
    if (n < 2) return 0.0f;
    return static_cast<float>(i) / static_cast<float>(n - 1);
}

float CoinSpread::ExpandDistance(int i, int n, float maxDistance) {
    // For n = 5 and a maximum of 100 the coins get 30, 47.5, 65, 82.5 and 100.
    return 0.3f * maxDistance + 0.7f * maxDistance * IndexRatio(i, n);
}

float CoinSpread::FirstDistance(int i, int n, float maxDistance) {
    return 0.3f * maxDistance + 0.5f * maxDistance * IndexRatio(i, n);
}

float CoinSpread::RandomSign() { return eng::Random::Range(0, 2) == 0 ? -1.0f : 1.0f; }
float CoinSpread::RandomSign(eng::RandomSource& random) { return random.Range(0, 2) == 0 ? -1.0f : 1.0f; }

int32_t CoinSpread::ReadMode(eng::ContentValue j, const eng::LinkContext& c) {
    if (j.IsString()) {
        const std::string name = j.AsString();
        if (name == "DYNAMIC_EXPAND_POSITION") return 0;
        if (name == "STATIC_EXPAND_POSITION") return 1;
        c.Fail(std::string(kModes) + ", not \"" + name + "\"");
    }
    if (j.IsInteger()) {
        const std::optional<int32_t> v = j.NumberAs<int32_t>();
        if (v && (*v == 0 || *v == 1)) return *v;
    }
    // Integers other than 0 and 1 end up here too. No value is returned after this call, so the
    // function relies on Fail not returning.
    c.Fail(kModes);
}

}  // namespace tarvex
