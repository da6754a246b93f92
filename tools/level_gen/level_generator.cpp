#include "level_generator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "accent_palette.h"
#include "core/ring_geometry.h"

namespace tarvex::levelgen {

namespace {

constexpr float firstAngle = 318.0f;  // first object met 1.2 s after the run starts
constexpr float lastAngle = 22.0f;    // last object met 9.4 s after the run starts
constexpr float sameLaneGap = 8.0f;   // degrees between bodies in one lane
constexpr int maxAttempts = 400;

float Round(double v, double unit) { return static_cast<float>(std::round(v / unit) * unit); }

float Difficulty(int index) { return static_cast<float>(index) / static_cast<float>(levelRecordCount - 1); }

// Angular reach of an object along the track, either side of its angle.
float Reach(const ObjectData& d) { return d.type == ObjectType::QuadObstacle ? ring::swingAngle : 0.0f; }

int MovingCount(const LevelData& level) {
    return static_cast<int>(std::count_if(level.listObjectData.begin(), level.listObjectData.end(),
                                          [](const ObjectData& o) { return IsMoving(o.type); }));
}

// Once a kind of motion has been introduced, every level keeps some of it.
int MinimumMoving(int index) { return index < 5 ? 0 : (index < 30 ? 1 : (index < 70 ? 3 : 4)); }

}  // namespace

bool SpacingOk(const LevelData& level) {
    const auto& list = level.listObjectData;
    for (size_t i = 0; i < list.size(); ++i) {
        const ObjectData& a = list[i];
        if (a.angleSpawn - Reach(a) < lastAngle - 4.0f || a.angleSpawn + Reach(a) > firstAngle + 4.0f) return false;
        for (size_t j = i + 1; j < list.size(); ++j) {
            const ObjectData& b = list[j];
            bool shareLane =
                a.isDown == b.isDown || a.type == ObjectType::SphereObstacle || b.type == ObjectType::SphereObstacle;
            if (shareLane && std::fabs(a.angleSpawn - b.angleSpawn) < Reach(a) + Reach(b) + sameLaneGap) return false;
            if (!shareLane && a.angleSpawn == b.angleSpawn && IsObstacle(a.type) && IsObstacle(b.type)) return false;
        }
    }
    return true;
}

eng::Color LevelGenerator::Accent(int index) const {
    Rng rng(seed_ * 31u + static_cast<uint32_t>(index) * 104729u + 7u);
    // Golden-angle steps keep neighbouring levels apart; ambers and olives look brown at this
    // lightness, so that band of hues is skipped.
    // Hues run over 128 .. 360 .. 62 degrees (OKLCH), evenly.
    const float step = std::fmod(117.0f + 137.508f * static_cast<float>(index), 360.0f);
    const float hue = std::fmod(128.0f + step * (294.0f / 360.0f), 360.0f);
    for (int tries = 0; tries < 50; ++tries) {
        float chroma = static_cast<float>(rng.Uniform(0.11, 0.145));
        float luminance = static_cast<float>(rng.Uniform(0.235, 0.285));
        eng::Color c = AccentFromHue(hue, chroma, luminance);
        if (ContrastRatio(c, eng::Color::White()) >= minWhiteContrast && ContrastRatio(c, darkText) >= minDarkContrast)
            return c;
    }
    throw std::runtime_error("no readable accent colour for level " + std::to_string(index + 1));
}

LevelData LevelGenerator::FirstLevel() {
    LevelData level;
    auto add = [&](ObjectType t, float angle, bool inner) { level.listObjectData.emplace_back(t, angle, inner, 1.0f); };
    // Each obstacle sits on the runner's lane, the key behind it on the other lane, so
    // following the guide's three stops collects the three keys.
    const bool start = ring::Authored().runnerStartsInner;
    add(ObjectType::TrisObstacle, 290.0f, start);
    add(ObjectType::Key, 262.0f, !start);
    add(ObjectType::TrisObstacle, 210.0f, !start);
    add(ObjectType::Key, 182.0f, start);
    add(ObjectType::TrisObstacle, 130.0f, start);
    add(ObjectType::Key, 102.0f, !start);
    return level;
}

LevelData LevelGenerator::Layout(int index, Rng& rng) const {
    const float d = Difficulty(index);
    LevelData level;
    auto& list = level.listObjectData;

    // Which kinds may appear, and how often: static only at first, then swinging, then sliding.
    double wStatic = 1.0, wZigzag = index >= 3 ? 0.5 + 0.5 * d : 0.0;
    double wSwing = index >= 5 ? 0.45 + 0.55 * d : 0.0;
    double wSlide = index >= 12 ? 0.35 + 0.65 * d : 0.0;
    if (index >= 5 && index < 9) wSwing = 1.2;    // introduce the swing on its own levels
    if (index >= 12 && index < 16) wSlide = 1.3;  // and the slider
    wStatic = std::max(0.35, 1.0 - 0.6 * d);
    const double total = wStatic + wZigzag + wSwing + wSlide;

    // Motion speeds up from 0.9 to about 2; gaps between objects shrink from ~46 to ~18 degrees.
    auto speed = [&]() {
        double s = 0.9 + 1.1 * std::pow(d, 1.1) + rng.Uniform(-0.08, 0.08);
        return Round(std::clamp(s, 0.8, 2.05), 0.05);
    };
    const double gapMean = 46.0 - 28.0 * std::pow(d, 0.6);

    float a = firstAngle;
    while (true) {
        double pick = rng.Uniform(0.0, total);
        bool inner = rng.Chance(0.5);
        if ((pick -= wStatic) < 0.0) {
            if (a < lastAngle) break;
            list.emplace_back(ObjectType::TrisObstacle, Round(a, 0.5), inner, 1.0f);
        } else if ((pick -= wZigzag) < 0.0) {
            float z = Round(rng.Uniform(13.0, 22.0 - 6.0 * d), 0.5);
            if (a - z < lastAngle) break;
            list.emplace_back(ObjectType::TrisObstacle, Round(a, 0.5), inner, 1.0f);
            list.emplace_back(ObjectType::TrisObstacle, Round(a - z, 0.5), !inner, 1.0f);
            a -= z;
        } else if ((pick -= wSwing) < 0.0) {
            a -= ring::swingAngle;
            if (a - ring::swingAngle < lastAngle) break;
            list.emplace_back(ObjectType::QuadObstacle, Round(a, 0.5), inner, speed());
            a -= ring::swingAngle;
        } else {
            if (a < lastAngle) break;
            list.emplace_back(ObjectType::SphereObstacle, Round(a, 0.5), true, speed());
        }
        a -= static_cast<float>(gapMean * rng.Uniform(0.75, 1.25));
    }

    // Three keys, one in each third of the round: in the gap after an obstacle, or beside a
    // static obstacle on the other lane (the flip that dodges it also takes the key).
    std::vector<ObjectData> obstacles = list;
    for (int third = 0; third < 3; ++third) {
        double span = firstAngle - lastAngle;
        float target = static_cast<float>(firstAngle - span * (third + rng.Uniform(0.25, 0.85)) / 3.0);
        const ObjectData* nearest = nullptr;
        for (const ObjectData& o : obstacles)
            if (!nearest || std::fabs(o.angleSpawn - target) < std::fabs(nearest->angleSpawn - target)) nearest = &o;
        if (nearest && nearest->type == ObjectType::TrisObstacle && rng.Chance(0.5)) {
            list.emplace_back(ObjectType::Key, nearest->angleSpawn, !nearest->isDown, 1.0f);
        } else {
            // Middle of the widest gap between bodies around the target.
            float best = target, bestRoom = -1.0f;
            for (float cand = target - 12.0f; cand <= target + 12.0f; cand += 0.5f) {
                float room = 1e9f;
                for (const ObjectData& o : list) room = std::min(room, std::fabs(o.angleSpawn - cand) - Reach(o));
                if (room > bestRoom) bestRoom = room, best = cand;
            }
            list.emplace_back(ObjectType::Key, Round(best, 0.5), rng.Chance(0.5), 1.0f);
        }
    }
    // Spawn order follows the runner's path.
    std::stable_sort(list.begin(), list.end(),
                     [](const ObjectData& x, const ObjectData& y) { return x.angleSpawn > y.angleSpawn; });
    return level;
}

GeneratedLevel LevelGenerator::Generate(int index) const {
    GeneratedLevel out;
    if (index == 0) {
        out.data = FirstLevel();
        out.data.accentColor = Accent(0);
        out.proof = solver_.Solve(out.data);
        out.attempts = 1;
        RunOutcome guided = solver_.PlayGuided(out.data);
        if (!out.proof.winnable || guided.kind != RunOutcome::Kind::Win)
            throw std::runtime_error("the first level does not win by following the guide");
        return out;
    }
    Rng rng(seed_ + static_cast<uint32_t>(index) * 7919u);
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        LevelData level = Layout(index, rng);
        if (!SpacingOk(level) || MovingCount(level) < MinimumMoving(index)) continue;
        // A level the runner wins without a single tap teaches nothing.
        if (solver_.Replay(level, {}).kind == RunOutcome::Kind::Win) continue;
        SolveResult proof = solver_.Solve(level);
        if (!proof.winnable || proof.winTime >= ring::Authored().timePerRound) continue;
        level.accentColor = Accent(index);
        out.data = std::move(level);
        out.proof = std::move(proof);
        out.attempts = attempt;
        return out;
    }
    throw std::runtime_error("no winnable layout for level " + std::to_string(index + 1) + " in " +
                             std::to_string(maxAttempts) + " attempts");
}

}  // namespace tarvex::levelgen
