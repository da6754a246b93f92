/*
 * Plays a sorted script into the engine's input queues, one Poll a frame. Poll first sends the
 * releases left by earlier taps and keys, then runs the steps that are due, which may add new
 * releases for a later frame. Verbs not handled here go to the extra handler.
 */
#include "platform/engine/script_player.h"

#include "platform/engine/engine_context.h"

namespace eng {

void ScriptPlayer::Poll(Engine& e) {
    const uint64_t frame = e.time().frameCount;
    // Releases of taps and keys pressed on an earlier frame, in the order they were pressed;
    // one pass that keeps the later ones, however many taps came at one instant.
    size_t kept = 0;
    for (size_t i = 0; i < releases_.size(); ++i) {
        Pending& p = releases_[i];
        // A release not yet due moves down over the delivered ones, so the order is kept.
        if (p.frame > frame) {
            if (kept != i) releases_[kept] = std::move(p);
            ++kept;
            continue;
        }
        if (p.key)
            e.input().QueueKey(p.name, false);
        else
            Release(e, p.pos);
    }
    // The list is trimmed before any step runs, because Tap and Key append to it.
    releases_.resize(kept);
    // The small margin lets a step run despite rounding in the clock. After a long frame several
    // steps can run in one Poll.
    const double now = e.time().realtime;
    while (next_ < script_.steps.size() && script_.steps[next_].at <= now + 1e-9) RunStep(e, script_.steps[next_++]);
}

void ScriptPlayer::RunStep(Engine& e, const ScriptStep& s) {
    // On a 1000 by 500 screen, 0.25 0.80 becomes x 250 and y 100, since (1 - 0.80) * 500 = 100.
    auto point = [&]() {
        const glm::vec2 screen(e.backend().ScreenSize());
        const glm::vec2 f(static_cast<float>(s.x), static_cast<float>(s.y));
        // Fractions are read from the top left, as on the screen; engine y grows upwards.
        return glm::vec2(f.x * screen.x, (1.0f - f.y) * screen.y);
    };
    if (s.verb == "tap") {
        Tap(e, point());
    } else if (s.verb == "press") {
        Press(e, point());
    } else if (s.verb == "release") {
        Release(e, point());
    } else if (s.verb == "key") {
        // ParseScript has made sure that a key step has exactly one argument.
        Key(e, s.args[0]);
    } else if (s.verb == "quit") {
        e.RequestQuit();
    } else if (!extra_ || !extra_(e, s)) {
        e.log().Write(LogLevel::Warning, "SCRIPT: line " + std::to_string(s.line) + ": step '" + s.verb +
                                             "' is not available in this build");
    }
}

void ScriptPlayer::Press(Engine& e, glm::vec2 pos) {
    if (touchscreen_)
        e.input().QueueTouch(0, PointerEvent::Down, pos);
    else
        e.input().QueueMouse(0, PointerEvent::Down, pos);
    e.tracer().Emit("input", {{"what", "down"}, {"x", pos.x}, {"y", pos.y}});
}

void ScriptPlayer::Release(Engine& e, glm::vec2 pos) {
    if (touchscreen_)
        e.input().QueueTouch(0, PointerEvent::Up, pos);
    else
        e.input().QueueMouse(0, PointerEvent::Up, pos);
    e.tracer().Emit("input", {{"what", "up"}, {"x", pos.x}, {"y", pos.y}});
}

void ScriptPlayer::Tap(Engine& e, glm::vec2 pos) {
    Press(e, pos);
    // Down and up fall on different frames: a tap on frame 10 is released by the first Poll at
    // frame 11 or later.
    releases_.push_back({e.time().frameCount + 1, false, "", pos});
}

void ScriptPlayer::Key(Engine& e, const std::string& key) {
    e.input().QueueKey(key, true);
    releases_.push_back({e.time().frameCount + 1, true, key, {}});
}

}  // namespace eng
