/*
 * Runs a controller's state machine layer by layer and writes the sampled curves to the objects.
 * Rebind takes the controller as bound_, fills values_ with the parameter defaults and enters the
 * default states. Parameter indexes, layer indexes and curve pointers all refer to bound_, so
 * Param, Play and Advance rebind first when controller has changed. Advance moves a layer's time,
 * fires events, tries transitions and finally applies the pose. Enter is the one way into a state:
 * it resets the time, binds curves to objects and tells the state listeners. Handlers run in the
 * middle of this work and may call back into the animator.
 */
#include "platform/engine/anim/animator.h"

#include <cmath>

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/anim/animator_system.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"

namespace eng {

namespace {
// Added to the entry time to set the event cursor. FireEvents leaves out its lower bound, so
// without this an event at time 0 would not fire on entry.
constexpr float kBeforeStart = -1e-6f;
// Ends the chain when states lead to each other without waiting; the rest continues in the next
// frame.
constexpr int kMaxTransitionsPerFrame = 8;
}  // namespace

Animator::~Animator() { membership_.Leave(this); }

void Animator::OnEnable() {
    membership_.Join(this);
    Rebind();
}

void Animator::OnDisable() { membership_.Leave(this); }

void Animator::Rebind() {
    bound_ = controller;
    values_.clear();
    layers_.clear();
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters) values_.push_back(p.defaultValue);
    layers_.resize(bound_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        // Room for the bindings of the layer's largest state: later transitions bind in place.
        size_t most = 0;
        for (const AnimatorState& st : bound_->layers[i].states)
            if (st.clip) most = std::max(most, st.clip->curves.size());
        layers_[i].bindings.reserve(most);
        // The layer has no state yet, so listeners get an empty from name. Apply follows at once,
        // so the default pose shows without waiting for Advance.
        Enter(i, bound_->layers[i].defaultState, 0.0f);
        Apply(i);
    }
    // The first depth's event names get room for the busiest clip and the longest name, so that
    // an event firing in play copies its name without allocating.
    size_t events = 0, longest = 0;
    for (const auto& layer : bound_->layers)
        for (const AnimatorState& st : layer.states) {
            if (!st.clip) continue;
            events = std::max(events, st.clip->events.size());
            for (const AnimationEvent& e : st.clip->events) longest = std::max(longest, e.name.size());
        }
    if (events == 0) return;
    if (scratch_.empty()) scratch_.push_back(std::make_unique<FireScratch>());
    std::vector<std::string>& names = scratch_.front()->names;
    if (names.size() < events) names.resize(events);
    for (std::string& n : names) n.reserve(longest);
}

int Animator::Param(const std::string& name, bool warn) const {
    // A new controller may order its parameters otherwise, so it is bound before the lookup. This
    // resets all values, even when reached through the const GetBool.
    if (controller != bound_) const_cast<Animator*>(this)->Rebind();
    const int i = bound_ ? bound_->FindParameter(name) : -1;
    if (i < 0 && warn && warned_.insert(name).second)
        Debug::LogWarning("ANIM: animator on '" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                          "' has no parameter '" + name + "'");
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger is stored as a plain bool that stays true across frames; TryTransition clears it
    // when a transition that names it is taken.
    if (int i = Param(name, true); i >= 0) values_[static_cast<size_t>(i)] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, true); i >= 0) values_[static_cast<size_t>(i)] = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, true); i >= 0) values_[static_cast<size_t>(i)] = value;
}
bool Animator::GetBool(const std::string& name) const {
    const int i = Param(name, true);
    return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (controller != bound_) Rebind();
    if (!bound_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const int s = bound_->layers[l].FindState(stateName);
        if (s < 0) continue;
        const auto& st = bound_->layers[l].states[static_cast<size_t>(s)];
        // With normalizedTime 0.5 and a 2 second clip the state starts at 1 second. The pose
        // changes with the next Advance, since Enter does not apply curves.
        Enter(l, s, st.clip ? normalizedTime * st.clip->length : 0.0f);
        return;
    }
    if (warned_.insert("state:" + stateName).second)
        Debug::LogWarning("ANIM: animator on '" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                          "' has no state '" + stateName + "'");
}

const AnimatorState* Animator::Current(size_t layer) const {
    if (!bound_ || layer >= layers_.size() || layers_[layer].state < 0) return nullptr;
    return &bound_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
}

bool Animator::IsInState(const std::string& name, int layer) const {
    // A negative layer turns into a huge size_t, which Current's range check answers with null.
    const AnimatorState* s = Current(static_cast<size_t>(layer));
    return s && s->name == name;
}

std::string Animator::currentStateName(int layer) const {
    const AnimatorState* s = Current(static_cast<size_t>(layer));
    return s ? s->name : std::string();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* s = Current(static_cast<size_t>(layer));
    if (!s) return info;
    info.name = s->name;
    info.length = s->clip ? s->clip->length : 0.0f;
    const float t = layers_[static_cast<size_t>(layer)].time;
    // A state without a clip, or with one of no length, counts as fully played.
    info.normalizedTime = info.length > 0.0f ? t / info.length : 1.0f;
    return info;
}

int Animator::AddEventListener(std::function<void(const std::string&)> fn) {
    listeners_.push_back(std::make_shared<const Listener>(Listener{nextListener_, std::move(fn), nullptr}));
    return nextListener_++;
}

int Animator::AddStateListener(std::function<void(int, const std::string&, const std::string&)> fn) {
    listeners_.push_back(std::make_shared<const Listener>(Listener{nextListener_, nullptr, std::move(fn)}));
    return nextListener_++;
}

void Animator::RemoveListener(int id) {
    // Drops only the list's reference; a firing in progress still holds the listener in its
    // snapshot and calls it.
    std::erase_if(listeners_, [id](const std::shared_ptr<const Listener>& l) { return l->id == id; });
}

void Animator::Enter(size_t layer, int state, float time) {
    LayerState& ls = layers_[layer];
    const std::string from = ls.state >= 0 ? bound_->layers[layer].states[static_cast<size_t>(ls.state)].name : "";
    ls.state = state;
    ls.time = time;
    ls.cursor = time + kBeforeStart;
    ls.bindings.clear();
    const AnimatorState& st = bound_->layers[layer].states[static_cast<size_t>(state)];
    if (st.clip && gameObject()) {
        for (const AnimationCurve& c : st.clip->curves) {
            // Paths are resolved once, on entry: an object added later is found only when the
            // state is entered again.
            Transform* t = c.path.empty() ? transform() : transform()->Find(c.path);
            const AnimatedProperty* p = AnimationProperties::Find(c.property);
            if (!t || !p) {
                if (warned_.insert("curve:" + c.path + ":" + c.property).second)
                    Debug::LogWarning(
                        "ANIM: animator on '" + gameObject()->Path() + "', state '" + st.name +
                        "': " + (!t ? "no object at '" + c.path + "'" : "no animatable property '" + c.property + "'"));
                continue;
            }
            ls.bindings.push_back({t->gameObject(), p, &c});
        }
    }
    FireScratch& f = BeginFiring();
    // Lowers the depth again on every way out, including a handler that throws.
    const FiringGuard guard{firingDepth_};
    f.listeners.assign(listeners_.begin(), listeners_.end());
    for (const auto& l : f.listeners)
        if (l->state) l->state(static_cast<int>(layer), from, st.name);
    f.listeners.clear();
}

Animator::FireScratch& Animator::BeginFiring() {
    if (scratch_.size() <= firingDepth_) scratch_.push_back(std::make_unique<FireScratch>());
    // The reference stays valid when a nested firing grows scratch_, as the vector holds pointers
    // and not the FireScratch itself.
    return *scratch_[firingDepth_++];
}

bool Animator::Holds(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions)
        if (values_[static_cast<size_t>(c.parameter)] != c.expected) return false;
    return true;
}

bool Animator::TryTransition(size_t layer) {
    LayerState& ls = layers_[layer];
    const AnimatorLayer& L = bound_->layers[layer];
    const AnimatorState& cur = L.states[static_cast<size_t>(ls.state)];
    const float len = cur.clip ? cur.clip->length : 0.0f;
    // Not wrapped for looping clips, so exitTime 2.5 means two and a half rounds. Without a clip
    // it is 1, so an exitTime up to 1 is met at once.
    const float normalized = len > 0.0f ? ls.time / len : 1.0f;
    auto ready = [&](const AnimatorTransition& t) {
        if (!Holds(t)) return false;
        return !t.hasExitTime || normalized + 1e-5f >= t.exitTime;
    };
    const AnimatorTransition* take = nullptr;
    // Any-state transitions come before the state's own. One that leads to the current state is
    // passed over, or a bool that stays true would restart the state again and again.
    for (const AnimatorTransition& t : L.anyState)
        if (t.target != ls.state && ready(t)) {
            take = &t;
            break;
        }
    if (!take)
        for (const AnimatorTransition& t : cur.transitions)
            if (ready(t)) {
                take = &t;
                break;
            }
    if (!take) return false;
    // Only the taken transition uses up its triggers. They are cleared before Enter so that a
    // state listener can set one again and keep it.
    for (const AnimatorCondition& c : take->conditions)
        if (bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)] = false;
    Enter(layer, take->target, 0.0f);
    return true;
}

void Animator::FireEvents(const AnimatorState& st, float from, float to) {
    if (!st.clip || st.clip->events.empty() || !(to > from)) return;
    const AnimationClip& clip = *st.clip;
    FireScratch& f = BeginFiring();
    const FiringGuard guard{firingDepth_};
    // The names are copied (a listener may change the controller) into strings kept from
    // firing to firing, so that an event with a long name allocates only the first time.
    std::vector<std::string>& fired = f.names;
    size_t count = 0;
    auto fire = [&](const std::string& name) {
        if (count == fired.size()) fired.emplace_back();
        fired[count++].assign(name);
    };
    for (const AnimationEvent& e : clip.events) {
        if (!clip.loop || clip.length <= 0.0f) {
            if (e.time > from && e.time <= to) fire(e.name);
            continue;
        }
        const float first = std::floor(from / clip.length), last = std::floor(to / clip.length);
        // One step per round touched. With length 2, an event at 0.5 and a span from 1.9 to 4.6, k
        // runs from 0 to 2 and gives 0.5, 2.5 and 4.5; the last two fire.
        for (float k = first; k <= last; k += 1.0f) {
            const float at = k * clip.length + e.time;
            if (at > from && at <= to) fire(e.name);
        }
    }
    if (count > 0) {
        f.listeners.assign(listeners_.begin(), listeners_.end());
        for (size_t i = 0; i < count; ++i)
            for (const auto& l : f.listeners)
                if (l->event) l->event(fired[i]);
        f.listeners.clear();
    }
}

void Animator::Apply(size_t layer) {
    const AnimatorState* st = Current(layer);
    if (!st || !st->clip) return;
    const float t = st->clip->ClipTime(layers_[layer].time);
    float buf[4];
    for (const Binding& b : layers_[layer].bindings) {
        GameObject* go = b.target.Get();
        if (!go) continue;
        const glm::vec4 v = b.curve->Evaluate(t);
        for (int i = 0; i < 4; ++i) buf[i] = v[i];
        b.property->set(*go, buf);
    }
}

void Animator::Advance(float dt) {
    if (controller != bound_) Rebind();
    if (!bound_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.state < 0) continue;
        ls.time += dt * speed * bound_->layers[l].states[static_cast<size_t>(ls.state)].speed;
        for (int guard = 0; guard < kMaxTransitionsPerFrame; ++guard) {
            const float from = ls.cursor;
            // Moved before the events fire: a handler that calls Play sets a new cursor, which
            // must not be overwritten afterwards.
            ls.cursor = ls.time;
            FireEvents(bound_->layers[l].states[static_cast<size_t>(ls.state)], from, ls.time);
            if (!IsActiveAndEnabled() || layers_.size() <= l) return;  // a listener switched it off
            // After a transition the loop runs again for the new state, so its events at time 0
            // fire in this frame and a further transition may follow. Time left over from the old
            // state is not carried on.
            if (!TryTransition(l)) break;
        }
        Apply(l);
    }
}

}  // namespace eng
