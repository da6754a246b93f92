#include "autopilot/level_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tarvex {

namespace {

using ring::PolarPoint;

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// Degrees between two angles, folded into [0, 180], worked out roughly in double. Used only
// to skip exact tests that cannot pass: the spans it is compared with keep a wide margin over
// any rounding of the exact tests.
double RoughGap(double a, double b) {
    double q = (a - b) / 360.0;
    q -= static_cast<double>(static_cast<int64_t>(q >= 0.0 ? q + 0.5 : q - 0.5));
    return std::fabs(q) * 360.0;
}

// Degrees either side of an obstacle's spawn angle within which Nearby looks at it: its
// 10-degree window, its swing and a margin.
float NearSpan(ObjectType type) { return 11.0f + (type == ObjectType::QuadObstacle ? ring::swingAngle : 0.0f); }

// The run on the sample grid: runner radius per flip phase, obstacle contacts, key pickups.
// A runner state is (lane, phase, keys): phase counts samples since the last flip started
// and saturates once the flip is over and the runner has stayed long enough for a pickup.
class RunModel {
  public:
    // Works in the scratch's buffers: building a model allocates nothing once they have room.
    RunModel(const LevelData& level, const SolverOptions& o, const RunStart& start, SolverScratch& scratch)
        : keys(scratch.keys),
          obstacles(scratch.obstacles),
          level_(level),
          o_(o),
          start_(start),
          ignoredUntil_(scratch.ignoredUntil),
          held_(scratch.held) {
        flipSteps = static_cast<int>(std::lround(ring::timePerJump / o.step));
        lockSteps = flipSteps + 1;  // a tap is accepted when more than 0.15 s have passed
        holdSteps = static_cast<int>(std::ceil(o.keyHold / o.step - 1e-4f));
        maxPhase = std::max(lockSteps, flipSteps + holdSteps);
        samples = Samples(o);
        startLane = start.inner ? 1 : 0;
        startPhase = static_cast<int>(std::clamp<long>(std::lround(start.sinceFlip / o.step), 0, maxPhase));
        firstTapSample = std::max(0, static_cast<int>(std::ceil(start.firstTap / o.step - 1e-4f)));
        keys.clear();
        obstacles.clear();
        for (int i = 0; i < static_cast<int>(level.listObjectData.size()); ++i)
            (level.listObjectData[i].type == ObjectType::Key ? keys : obstacles).push_back(i);
        for (int p = 0; p <= flipSteps; ++p)
            for (int lane = 0; lane < 2; ++lane)
                radius_[lane][p] = p >= flipSteps ? ring::LaneRadius(lane == 1)
                                                  : ring::FlipRadius(lane != 1, static_cast<float>(p) * o.step);
        ignoredUntil_.assign(level.listObjectData.size(), 0);
        if (start.immortal) IgnoreStartContacts();
        BuildKeyHolds();
    }

    static int Samples(const SolverOptions& o) { return static_cast<int>(std::ceil(o.horizon / o.step)); }

    float Time(int k) const { return static_cast<float>(k) * o_.step; }
    float RunnerAngle(int k) const {
        return start_.runnerAngle + ring::runnerTurnDegrees * Time(k) / ring::Authored().timePerRound;
    }
    float ObjectTime(int k) const { return start_.objectTime + Time(k); }
    // lane 1 = inner, 0 = outer
    float RunnerRadius(int lane, int phase) const { return radius_[lane][std::min(phase, flipSteps)]; }

    // Obstacles near the runner at sample k, with their bodies, and for each the cosine of
    // its angle from the runner (every runner radius tested against it shares that cosine).
    // One far from its spawn angle is skipped before its body is worked out.
    void Nearby(int k, std::vector<std::pair<int, PolarPoint>>& out, std::vector<float>& cosines) const {
        out.clear();
        cosines.clear();
        const float runner = RunnerAngle(k);
        for (int i : obstacles) {
            if (k < ignoredUntil_[i]) continue;
            const ObjectData& d = level_.listObjectData[i];
            if (RoughGap(d.angleSpawn, runner) > NearSpan(d.type)) continue;
            PolarPoint b = ring::BodyAt(d, ObjectTime(k));
            if (std::fabs(WrapDegrees(b.angle - runner)) < 10.0f) {
                out.push_back({i, b});
                cosines.push_back(std::cos((runner - b.angle) * ring::degToRad));
            }
        }
    }

    // The obstacle a runner at this radius touches (with the clearance margin), or -1: the
    // distance of ring::DistanceSquared, with the cosines Nearby found.
    int Hit(float radius, const std::vector<std::pair<int, PolarPoint>>& near,
            const std::vector<float>& cosines) const {
        for (size_t n = 0; n < near.size(); ++n) {
            const auto& [i, b] = near[n];
            const float reach = Reach(i);
            const float d2 = radius * radius + b.radius * b.radius - 2.0f * radius * b.radius * cosines[n];
            if (d2 < reach * reach) return i;
        }
        return -1;
    }

    // Keys (bit per entry of `keys`) a runner in this state collects at sample k.
    uint32_t Pickups(int k, int lane, int phase) const { return phase < flipSteps + holdSteps ? 0 : Held(k, lane); }
    // Keys a runner settled in the lane long enough collects at sample k.
    uint32_t Held(int k, int lane) const {
        uint32_t bits = 0;
        for (size_t j = 0; j < keys.size(); ++j)
            if (held_[HeldIndex(j, lane, k)]) bits |= 1u << j;
        return bits;
    }

    int flipSteps = 0, lockSteps = 0, holdSteps = 0, maxPhase = 0, samples = 0;
    int startLane = 0, startPhase = 0, firstTapSample = 0;
    std::vector<int>& keys;  // indices of the keys in the level's objects
    std::vector<int>& obstacles;

  private:
    // Contact distance (world units) between the runner and obstacle i, with the margin.
    float Reach(int i) const {
        return ring::Authored().runnerColliderRadius + ring::ColliderRadius(level_.listObjectData[i].type) +
               o_.obstacleClearance;
    }

    // An obstacle the immortal runner touches at the first sample is left out until no
    // runner radius between the lanes can touch it any more.
    void IgnoreStartContacts() {
        const float r0 = RunnerRadius(startLane, startPhase);
        const float lo = ring::LaneRadius(true), hi = ring::LaneRadius(false);
        for (int i : obstacles) {
            const ObjectData& d = level_.listObjectData[i];
            const float reach = Reach(i);
            if (ring::DistanceSquared({r0, RunnerAngle(0)}, ring::BodyAt(d, ObjectTime(0))) >= reach * reach) continue;
            int k = 1;
            for (; k <= samples; ++k) {
                const PolarPoint b = ring::BodyAt(d, ObjectTime(k));
                const float c = std::cos((b.angle - RunnerAngle(k)) * ring::degToRad);
                // The runner radius nearest the body, within the band the runner can be in.
                const float r = std::clamp(b.radius * c, lo, hi);
                if (ring::DistanceSquared({r, RunnerAngle(k)}, b) >= reach * reach) break;
            }
            ignoredUntil_[i] = k;
        }
    }

    size_t HeldIndex(size_t key, int lane, int k) const {
        return (key * 2 + static_cast<size_t>(lane)) * static_cast<size_t>(samples + 1) + static_cast<size_t>(k);
    }

    // Degrees from a body's angle beyond which a runner at radius `runner` cannot come within
    // `reach` of a body at radius `body`, with a margin; 180 when no angle keeps it away. The
    // squared distance is (runner - body)^2 + 2 runner body (1 - cos gap), never below the
    // second term.
    static double ReachSpan(double runner, double body, double reach) {
        if (runner <= 0.0 || body <= 0.0) return 180.0;
        const double x = reach * reach / (2.0 * runner * body);
        if (x >= 2.0) return 180.0;
        return std::min(180.0, std::acos(1.0 - x) * 180.0 / 3.14159265358979 * 1.1 + 1.0);
    }

    // Calls visit(k0, k1) for each stretch [k0, k1] of samples, earliest first, in which the
    // runner passes within `span` degrees of `angle` (with two samples to spare either side);
    // at every sample outside them it is further away. One stretch of all samples when the
    // passes would run into each other.
    template <class Visit>
    void ForEachPass(double angle, double span, Visit visit) const {
        const double perSample = static_cast<double>(ring::runnerTurnDegrees) * static_cast<double>(o_.step) /
                                 static_cast<double>(ring::Authored().timePerRound);
        const double speed = std::fabs(perSample);
        if (span >= 170.0 || !(speed > 0.0) || speed > 1.0) {
            visit(0, samples);
            return;
        }
        const double a0 = RunnerAngle(0), a1 = a0 + perSample * samples;
        const double half = span / speed + 2.0;
        // Pass n: the runner's angle meets angle + 360 n at sample (angle + 360 n - a0) / perSample.
        const auto first = static_cast<int64_t>(std::floor((std::min(a0, a1) - span - angle) / 360.0)) - 1;
        const auto last = static_cast<int64_t>(std::ceil((std::max(a0, a1) + span - angle) / 360.0)) + 1;
        const bool down = perSample < 0.0;  // then later passes have smaller n
        for (int64_t step = 0; step <= last - first; ++step) {
            const int64_t n = down ? last - step : first + step;
            const double centre = (angle + 360.0 * static_cast<double>(n) - a0) / perSample;
            const double k0 = std::max(0.0, std::floor(centre - half));
            const double k1 = std::min(static_cast<double>(samples), std::ceil(centre + half));
            if (k0 <= k1) visit(static_cast<int>(k0), static_cast<int>(k1));
        }
    }

    // held_[key][lane][k]: a runner settled in the lane was deep inside the key's collider at
    // every sample of [k - holdSteps, k]. Only the samples where the runner passes near the
    // key are worked out: elsewhere it is outside, and the stretches start outside.
    void BuildKeyHolds() {
        held_.assign(keys.size() * 2 * static_cast<size_t>(samples + 1), 0);
        for (size_t j = 0; j < keys.size(); ++j) {
            const ObjectData& d = level_.listObjectData[keys[j]];
            float reach = ring::Authored().runnerColliderRadius + ring::Authored().keyColliderRadius - o_.keyDepth;
            // A key does not move: its body is the same at every sample.
            const PolarPoint body = ring::BodyAt(d, ObjectTime(0));
            for (int lane = 0; lane < 2; ++lane) {
                const float laneRadius = ring::LaneRadius(lane == 1);
                const double span = ReachSpan(laneRadius, body.radius, reach);
                ForEachPass(body.angle, span, [&](int k0, int k1) {
                    int run = 0;
                    for (int k = k0; k <= k1; ++k) {
                        PolarPoint r{laneRadius, RunnerAngle(k)};
                        bool inside = ring::DistanceSquared(r, ring::BodyAt(d, ObjectTime(k))) < reach * reach;
                        run = inside ? run + 1 : 0;
                        held_[HeldIndex(j, lane, k)] = run > holdSteps;
                    }
                });
            }
        }
    }

    const LevelData& level_;
    const SolverOptions& o_;
    const RunStart& start_;
    float radius_[2][64] = {};
    std::vector<int>& ignoredUntil_;  // per object: the first sample at which it counts
    std::vector<char>& held_;
};

// Keys in a mask of at most eight keys (std::popcount is a library call on this build's target).
constexpr auto kKeyCounts = [] {
    std::array<uint8_t, 256> counts{};
    for (int m = 0; m < 256; ++m)
        counts[static_cast<size_t>(m)] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(m)));
    return counts;
}();

// The search's state count: (lane, phase, keys collected) for a level with `keyCount` keys.
int StateCount(int phases, size_t keyCount) { return 2 * phases * (1 << keyCount); }

// Why the search cannot even start (too few keys, or more than it can track), into `why`.
bool OutOfReach(const RunModel& m, int keysToWin, char* why, size_t size) {
    if (m.keys.size() < static_cast<size_t>(keysToWin)) {
        std::snprintf(why, size, "only %zu keys; a win needs %d", m.keys.size(), keysToWin);
        return true;
    }
    if (m.keys.size() > 8 || m.flipSteps >= 63) {
        std::snprintf(why, size, "too many keys or too fine a step for the solver");
        return true;
    }
    return false;
}

// The tap times of the path that reaches state `s` at sample `k`, walking back through the
// parents (a state with phase 0 is a tap), earliest first.
void TapsLeadingTo(const RunModel& m, const std::vector<int16_t>& parent, int states, int phases, int startState, int s,
                   int k, std::vector<float>& taps) {
    int cur = s;
    for (int kk = k; kk >= 0; --kk) {
        if ((cur / 2) % phases == 0 && !(kk == 0 && cur == startState)) taps.push_back(m.Time(kk));
        cur = parent[static_cast<size_t>(kk) * static_cast<size_t>(states) + static_cast<size_t>(cur)];
    }
    std::reverse(taps.begin(), taps.end());
}

}  // namespace

SolveResult LevelSolver::Solve(const LevelData& level, const RunStart& start) const {
    SolverScratch scratch;
    SolveResult result;
    Solve(level, start, scratch, result);
    return result;
}

void LevelSolver::Solve(const LevelData& level, const RunStart& start, SolverScratch& scratch,
                        SolveResult& result) const {
    result.winnable = false;
    result.winTime = 0.0f;
    result.tapTimes.clear();
    result.bestKeys = 0;
    result.reason.clear();
    const int keysToWin = start.keysToWin;
    if (keysToWin <= 0) {
        result.winnable = true;
        return;
    }
    RunModel m(level, options_, start, scratch);
    // Written into a buffer and then into the kept string: an explanation allocates nothing.
    char why[160];
    if (OutOfReach(m, keysToWin, why, sizeof why)) {
        result.reason.assign(why);
        return;
    }
    const int phases = m.maxPhase + 1;
    const int states = StateCount(phases, m.keys.size());
    auto index = [&](int lane, int phase, uint32_t mask) {
        return (static_cast<int>(mask) * phases + phase) * 2 + lane;
    };

    // parent[k * states + s]: the state at sample k-1 that led to s. Only entries of states
    // reached in this search are read (walking back from a win), and each is written when its
    // state is reached: what earlier searches left in the rest needs no clearing.
    std::vector<int16_t>& parent = scratch.parent;
    const size_t parentSize = static_cast<size_t>(m.samples + 1) * static_cast<size_t>(states);
    if (parent.size() < parentSize) parent.resize(parentSize, -1);
    std::vector<int>& frontier = scratch.frontier;
    std::vector<int>& next = scratch.next;
    std::vector<char>& seen = scratch.seen;
    frontier.clear();
    next.clear();
    seen.assign(static_cast<size_t>(states), 0);
    const int startState = index(m.startLane, m.startPhase, 0);
    // Each state's lane, phase and keys, worked out once: decoding it takes two divisions.
    std::vector<uint32_t>& decoded = scratch.decoded;
    decoded.resize(static_cast<size_t>(states));
    for (int s = 0; s < states; ++s)
        decoded[static_cast<size_t>(s)] = static_cast<uint32_t>(s % 2) | static_cast<uint32_t>((s / 2) % phases) << 1 |
                                          static_cast<uint32_t>(s / (2 * phases)) << 16;
    frontier.push_back(startState);
    if (m.firstTapSample == 0 && m.startPhase >= m.lockSteps)
        frontier.push_back(index(1 - m.startLane, 0, 0));  // a tap at the very start
    for (int s : frontier) parent[static_cast<size_t>(s)] = static_cast<int16_t>(s);

    std::vector<std::pair<int, PolarPoint>>& near = scratch.near;
    int hitBlocked[2][64];
    for (int k = 0; k <= m.samples && !frontier.empty(); ++k) {
        m.Nearby(k, near, scratch.nearCos);
        if (near.empty()) {
            for (auto& lane : hitBlocked) std::fill(std::begin(lane), std::end(lane), -1);
        } else {
            for (int lane = 0; lane < 2; ++lane)
                for (int p = 0; p <= m.flipSteps; ++p)
                    hitBlocked[lane][p] = m.Hit(m.RunnerRadius(lane, p), near, scratch.nearCos);
        }
        next.clear();
        const bool tapFrame = (k + 1) % options_.tapStride == 0 && k + 1 >= m.firstTapSample;
        // The keys each lane holds at this sample, for every state settled long enough in it.
        const uint32_t held[2] = {m.Held(k, 0), m.Held(k, 1)};
        const int settled = m.flipSteps + m.holdSteps;
        for (int s : frontier) {
            const uint32_t code = decoded[static_cast<size_t>(s)];
            int lane = static_cast<int>(code & 1u), phase = static_cast<int>((code >> 1) & 0x7fffu);
            uint32_t mask = code >> 16;
            if (hitBlocked[lane][std::min(phase, m.flipSteps)] >= 0) continue;
            if (phase >= settled) mask |= held[lane];
            const int collected = kKeyCounts[mask];
            result.bestKeys = std::max(result.bestKeys, collected);
            if (collected >= keysToWin) {
                result.winnable = true;
                result.winTime = m.Time(k);
                TapsLeadingTo(m, parent, states, phases, startState, s, k, result.tapTimes);
                return;
            }
            if (k == m.samples) continue;
            auto push = [&](int ns) {
                if (seen[static_cast<size_t>(ns)]) return;
                seen[static_cast<size_t>(ns)] = 1;
                parent[static_cast<size_t>(k + 1) * static_cast<size_t>(states) + static_cast<size_t>(ns)] =
                    static_cast<int16_t>(s);
                next.push_back(ns);
            };
            push(index(lane, std::min(phase + 1, m.maxPhase), mask));
            if (tapFrame && phase + 1 >= m.lockSteps) push(index(1 - lane, 0, mask));
        }
        for (int ns : next) seen[static_cast<size_t>(ns)] = 0;  // all clear again for the next sample
        frontier.swap(next);
    }
    if (frontier.empty())
        std::snprintf(why, sizeof why, "every flip schedule touches an obstacle (best: %d keys)", result.bestKeys);
    else
        std::snprintf(why, sizeof why, "no win within %f s (best: %d keys)", static_cast<double>(options_.horizon),
                      result.bestKeys);
    result.reason.assign(why);
}

void LevelSolver::Reserve(const LevelData& level, SolverScratch& scratch, SolveResult& out) const {
    // A model of the whole level from its start has the most keys and objects any later
    // start can have; the search's buffers follow from its sizes.
    const RunModel m(level, options_, RunStart{}, scratch);
    const size_t objects = level.listObjectData.size();
    const size_t samples = static_cast<size_t>(m.samples) + 1;
    const auto states = static_cast<size_t>(StateCount(m.maxPhase + 1, std::min<size_t>(m.keys.size(), 8)));
    for (auto* v : {&scratch.keys, &scratch.obstacles, &scratch.ignoredUntil}) v->reserve(objects);
    scratch.held.reserve(m.keys.size() * 2 * samples);
    scratch.parent.reserve(samples * states);
    for (auto* v : {&scratch.frontier, &scratch.next}) v->reserve(states);
    scratch.seen.reserve(states);
    scratch.decoded.reserve(states);
    scratch.near.reserve(objects);
    scratch.nearCos.reserve(objects);
    scratch.taps.reserve(samples);
    out.tapTimes.reserve(samples);
    out.reason.reserve(160);
}

namespace {

// Plays one path through the run model; `wantsFlip` decides at each sample.
template <class Decide>
RunOutcome Play(const RunModel& m, int keysToWin, std::vector<std::pair<int, PolarPoint>>& near,
                std::vector<float>& cosines, Decide wantsFlip) {
    RunOutcome out;
    if (keysToWin <= 0) {
        out.kind = RunOutcome::Kind::Win;
        return out;
    }
    int lane = m.startLane, phase = m.startPhase;
    uint32_t mask = 0;
    for (int k = 0; k <= m.samples; ++k) {
        m.Nearby(k, near, cosines);
        // Every tap is offered; one inside the flip lock is dropped, as the game drops it.
        if (wantsFlip(k, lane, near) && phase >= m.lockSteps) {
            lane = 1 - lane;
            phase = 0;
            ++out.flips;
        }
        out.time = m.Time(k);
        int hit = m.Hit(m.RunnerRadius(lane, phase), near, cosines);
        if (hit >= 0) {
            out.kind = RunOutcome::Kind::Loss;
            out.hitObject = hit;
            return out;
        }
        mask |= m.Pickups(k, lane, phase);
        out.keys = std::popcount(mask);
        if (out.keys >= keysToWin) {
            out.kind = RunOutcome::Kind::Win;
            return out;
        }
        phase = std::min(phase + 1, m.maxPhase);
    }
    return out;
}

}  // namespace

RunOutcome LevelSolver::Replay(const LevelData& level, const std::vector<float>& tapTimes,
                               const RunStart& start) const {
    SolverScratch scratch;
    return Replay(level, tapTimes, start, scratch);
}

RunOutcome LevelSolver::Replay(const LevelData& level, const std::vector<float>& tapTimes, const RunStart& start,
                               SolverScratch& scratch) const {
    RunModel m(level, options_, start, scratch);
    std::vector<float>& taps = scratch.taps;
    taps.assign(tapTimes.begin(), tapTimes.end());
    std::sort(taps.begin(), taps.end());
    size_t nextTap = 0;
    return Play(m, start.keysToWin, scratch.near, scratch.nearCos, [&](int k, int, const auto&) {
        bool tapped = false;
        while (nextTap < taps.size() && taps[nextTap] <= m.Time(k) + 0.5f * options_.step) {
            tapped = true;
            ++nextTap;
        }
        return tapped;
    });
}

RunOutcome LevelSolver::PlayGuided(const LevelData& level, float rayLength) const {
    const RunStart start;
    SolverScratch scratch;
    RunModel m(level, options_, start, scratch);
    return Play(m, start.keysToWin, scratch.near, scratch.nearCos,
                [&](int k, int lane, const std::vector<std::pair<int, PolarPoint>>& near) {
                    // The probe ray starts just ahead of the runner and points along its travel.
                    const float a = m.RunnerAngle(k) * ring::degToRad;
                    const float r = ring::LaneRadius(lane == 1);
                    const float turn = ring::runnerTurnDegrees < 0.0f ? 1.0f : -1.0f;
                    const float dx = turn * std::sin(a), dy = -turn * std::cos(a);
                    const float ox = r * std::cos(a) + dx * ring::Authored().guideProbeAhead,
                                oy = r * std::sin(a) + dy * ring::Authored().guideProbeAhead;
                    for (const auto& [i, b] : near) {
                        const float cx = b.radius * std::cos(b.angle * ring::degToRad) - ox;
                        const float cy = b.radius * std::sin(b.angle * ring::degToRad) - oy;
                        const float along = std::clamp(cx * dx + cy * dy, 0.0f, rayLength);
                        const float px = cx - along * dx, py = cy - along * dy;
                        const float rad = ring::ColliderRadius(level.listObjectData[i].type);
                        if (px * px + py * py < rad * rad) return true;
                    }
                    return false;
                });
}

}  // namespace tarvex
