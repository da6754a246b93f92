/*
 * Turns the pointer, key and wheel events queued between frames into the state that the game polls
 * during a frame. The Queue methods only append; BeginFrame drops the previous frame's edges and
 * then replays the queue in arrival order. Each pointer event passes through TakenByUi, which
 * keeps presses claimed by the UI out of the touches and mouse buttons. Fingers and mouse share
 * one record type and one id space: mouse buttons use their own number, fingers start at 100, and
 * -1 is a bare mouse move.
 */
#include "platform/engine/input.h"

#include <algorithm>

#include "platform/engine/engine_context.h"

namespace eng {

Input& GetInput() { return Engine::Get().input(); }

Input::Input() {
    queue_.reserve(16);
    frameEvents_.reserve(16);
    for (auto* v : {&keysDown_, &keysHeld_, &keysUp_}) v->reserve(8);
    uiPresses_.reserve(8);
}

namespace {
// A template because Input's own Queued type is passed in by the member functions, so this helper
// never has to name it.
template <class Q>
Q Pointer(int id, PointerEvent e, glm::vec2 pos, bool touch) {
    Q q{};
    q.rec = {id, e, pos, touch};
    return q;
}
}  // namespace

void Input::QueueTouch(int fingerId, PointerEvent e, glm::vec2 pos) {
    // The offset keeps finger 0 (id 100) from being mistaken for mouse button 0 in uiPresses_;
    // BeginFrame subtracts it again.
    queue_.push_back(Pointer<Queued>(100 + fingerId, e, pos, true));
}
void Input::QueueMouse(int button, PointerEvent e, glm::vec2 pos) {
    queue_.push_back(Pointer<Queued>(button, e, pos, false));
}
void Input::QueueMouseMove(glm::vec2 pos) { queue_.push_back(Pointer<Queued>(-1, PointerEvent::Move, pos, false)); }
void Input::QueueKey(const std::string& key, bool down) {
    Queued q{};
    q.isKey = true;
    q.key = key;
    q.keyDown = down;
    queue_.push_back(std::move(q));
}

void Input::QueueWheel(glm::vec2 pos, float amount) { queuedWheels_.push_back({pos, amount}); }

void Input::BeginFrame() {
    frameEvents_.clear();
    // Swapping keeps the storage of both lists; the clear that follows discards the older wheel
    // events that came back with the swap.
    frameWheels_.swap(queuedWheels_);
    queuedWheels_.clear();
    keysDown_.clear();
    keysUp_.clear();
    mouseDown_ = mouseUp_ = 0;
    tapKeyDown_ = backDown_ = false;
    // Touches that ended last frame leave; the rest become stationary until they move.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (Queued& q : queue_) {
        if (q.isKey) {
            auto& held = keysHeld_;
            const bool wasHeld = std::find(held.begin(), held.end(), q.key) != held.end();
            // A repeated Down of a held key gives no second edge, and an Up of a key not held is
            // ignored. A key pressed and released within one frame appears in both keysDown_ and
            // keysUp_ but is no longer held.
            if (q.keyDown && !wasHeld) {
                held.push_back(q.key);
                keysDown_.push_back(q.key);
                (q.key == kBackKey ? backDown_ : tapKeyDown_) = true;
            } else if (!q.keyDown && wasHeld) {
                std::erase(held, q.key);
                keysUp_.push_back(q.key);
            }
            continue;
        }
        const PointerRecord& r = q.rec;
        // Recorded before the UI test, so frameEvents_ also contains the presses that the UI
        // takes; only bare mouse moves are left out.
        if (r.e != PointerEvent::Move || r.id >= 0) frameEvents_.push_back(r);
        if (TakenByUi(r)) continue;
        if (r.touch) {
            const int finger = r.id - 100;
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [finger](const Touch& t) { return t.fingerId == finger; });
            if (r.e == PointerEvent::Down) {
                if (it == touches_.end()) touches_.push_back({finger, r.pos, {0, 0}, TouchPhase::Began});
            } else if (it != touches_.end()) {
                // Moves within a frame add up: x going from 10 to 14 and then to 20 gives a delta
                // of 4 + 6 = 10.
                it->deltaPosition += r.pos - it->position;
                it->position = r.pos;
                // A touch that began this frame stays Began while it moves, so its start is not
                // hidden; an Up or Cancel still replaces the phase.
                if (r.e == PointerEvent::Move && it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                if (r.e == PointerEvent::Up) it->phase = TouchPhase::Ended;
                if (r.e == PointerEvent::Cancel) it->phase = TouchPhase::Canceled;
            }
            continue;
        }
        mouse_ = r.pos;
        // The position is already updated for a bare move; the range check keeps the shift below
        // within bits 0 to 7, button 2 giving 4.
        if (r.id < 0 || r.id >= 8) continue;
        const unsigned bit = 1u << r.id;
        if (r.e == PointerEvent::Down) {
            mouseDown_ |= bit;
            mouseHeld_ |= bit;
        } else if (r.e == PointerEvent::Up || r.e == PointerEvent::Cancel) {
            mouseUp_ |= bit;
            mouseHeld_ &= ~bit;
        }
    }
    queue_.clear();
}

// Call once per pointer event and in order, since it updates uiPresses_ as it answers. With no
// uiHit_ set, no new press is taken.
bool Input::TakenByUi(const PointerRecord& r) {
    if (r.id < 0) return false;  // a mouse move: the position is everyone's
    const auto it = std::find(uiPresses_.begin(), uiPresses_.end(), r.id);
    if (r.e == PointerEvent::Down) {
        // A press the UI takes stays the UI's until its release, wherever it moves.
        const bool taken = uiHit_ && uiHit_(r.pos);
        if (taken && it == uiPresses_.end()) uiPresses_.push_back(r.id);
        // The id is still listed from an earlier press whose release was not seen; without this,
        // the new press's moves and release would be withheld from the game.
        if (!taken && it != uiPresses_.end()) uiPresses_.erase(it);
        // BeginFrame skips its own position update for a taken event, so the mouse position is
        // kept current here.
        if (taken && !r.touch) mouse_ = r.pos;
        return taken;
    }
    if (it == uiPresses_.end()) return false;
    // The claim ends here, yet the release itself still returns true, so the game sees no Up
    // without a Down.
    if (r.e == PointerEvent::Up || r.e == PointerEvent::Cancel) uiPresses_.erase(it);
    if (!r.touch) mouse_ = r.pos;
    return true;
}

bool Input::GetKeyDown(const std::string& k) const {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}
bool Input::GetKey(const std::string& k) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), k) != keysHeld_.end();
}
bool Input::GetKeyUp(const std::string& k) const {
    return std::find(keysUp_.begin(), keysUp_.end(), k) != keysUp_.end();
}

}  // namespace eng
