/*
 * Evaluates colour gradients and reads particle settings from JSON content. Each Read checks the
 * form of its value and reports a mismatch through c.Fail with the expected form as text. Fail
 * must not return, since the code after a check uses the value as if it had passed. Evaluate
 * depends on keys in time order, which the gradient's Read enforces.
 */
#include "platform/engine/render/particle_types.h"

#include <algorithm>

#include "platform/engine/content_json.h"

namespace eng {

// Holds the end colours outside the key range and blends between neighbours inside it: with keys
// at 0.2 and 0.6, t = 0.3 is a quarter of the way. Two keys at the same time make a hard step.
Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

// Keys may come in any order, and one left out keeps the value v already had.
void FieldCodec<ParticleBurst>::Read(ParticleBurst& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (!j.is_object()) c.Fail("a burst {\"time\": s, \"count\": n, \"cycles\": n, \"interval\": s}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "time")
            FieldCodec<float>::Read(v.time, ViewOf(*it), c);
        else if (k == "count")
            FieldCodec<int>::Read(v.count, ViewOf(*it), c);
        else if (k == "cycles")
            FieldCodec<int>::Read(v.cycles, ViewOf(*it), c);
        else if (k == "interval")
            FieldCodec<float>::Read(v.repeatInterval, ViewOf(*it), c);
        else
            c.Fail("a burst with time, count, cycles and interval only (not '" + k + "')");
    }
    // Checked after the loop, so values left at their defaults are covered too. The interval must
    // be above 0 even for a single cycle.
    if (v.count < 0 || v.cycles < 1 || v.repeatInterval <= 0.0f)
        c.Fail("a burst with count >= 0, cycles >= 1 and interval > 0");
}

void FieldCodec<MinMaxFloat>::Read(MinMaxFloat& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (j.is_number()) {
        // A plain number is a range without spread: 5 means 5 to 5.
        v.min = v.max = RequireNumber<float>(j, c);
        return;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        c.Fail("a number or a range [min, max]");
    v.min = RequireNumber<float>(j[0], c);
    v.max = RequireNumber<float>(j[1], c);
    if (v.max < v.min) c.Fail("a range [min, max] with min <= max");
}

void FieldCodec<ColorGradient>::Read(ColorGradient& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (!j.is_array() || j.empty()) c.Fail("a list of colours or of {\"time\": t, \"color\": c}");
    // Replaces the existing keys instead of adding to them.
    v.keys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        GradientKey k;
        if (j[i].is_object()) {
            if (!j[i].contains("time") || !j[i].contains("color")) c.Fail("gradient keys {\"time\": t, \"color\": c}");
            FieldCodec<float>::Read(k.time, ViewOf(j[i]["time"]), c);
            FieldCodec<Color>::Read(k.color, ViewOf(j[i]["color"]), c);
        } else {
            FieldCodec<Color>::Read(k.color, ViewOf(j[i]), c);
            // Plain colours are spaced evenly by position: three get times 0, 0.5 and 1. A single
            // one gets 0, which avoids dividing by zero.
            k.time = j.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(j.size() - 1);
        }
        // Equal times pass. The check also covers lists that mix plain colours with timed keys.
        if (!v.keys.empty() && k.time < v.keys.back().time) c.Fail("gradient keys in time order");
        v.keys.push_back(k);
    }
}

void FieldCodec<ParticleSimulationSpace>::Read(ParticleSimulationSpace& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    // A value that is not a string matches neither name and fails with the same message.
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "local")
        v = ParticleSimulationSpace::Local;
    else if (s == "world")
        v = ParticleSimulationSpace::World;
    else
        c.Fail("\"local\" or \"world\"");
}

void FieldCodec<ParticleShape>::Read(ParticleShape& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "sphere")
        v = ParticleShape::Sphere;
    else if (s == "cone")
        v = ParticleShape::Cone;
    else
        c.Fail("\"sphere\" or \"cone\"");
}

}  // namespace eng
