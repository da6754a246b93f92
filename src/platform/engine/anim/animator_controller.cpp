/*
 * Turns controller JSON into shared, read-only AnimatorController objects. Load finds a named file
 * under the content folder, parses it once and caches it by path; Parse hands the JSON to a
 * Reader; the field codec picks between the two by the kind of value. The Reader works in a fixed
 * order, because later parts refer to earlier ones: parameters, then clips, then each layer's
 * states, then transitions, whose names become indices. The first bad entry ends the read with a
 * ContentError, so a caller gets a complete controller or none.
 */
#include "platform/engine/anim/animator_controller.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/content_json.h"
#include "platform/engine/content_path.h"
#include "platform/engine/engine_context.h"

namespace eng {

using nlohmann::json;

// Gives the index of the first state with this name, or -1. State uses it to refuse duplicates
// while the layer is still filling, and Transition to turn names into the indices it stores.
int AnimatorLayer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The index found here is what conditions keep, so the parameter list must not be reordered once
// transitions have been read.
int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Holds what one parse needs: the text that names the source in errors, and the named clips that
// states of any layer can share. The entry point is Controller, called once per Reader.
class Reader {
  public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    // Marked noreturn because callers go straight on to use the value they have just checked, with
    // no return after the call.
    [[noreturn]] void Fail(const std::string& at, const std::string& expected) const {
        throw ContentError("CONTENT: " + where_ + ", animator " + at + ": expected " + expected);
    }

    // A number that fits a float.
    float Number(const json& v, const std::string& at) const {
        const std::optional<float> f = NumberAs<float>(v);
        if (!f) Fail(at, NumberRangeText<float>());
        return *f;
    }
    // An optional member of an object, of the kind of its default.
    template <class T>
    T Optional(const json& obj, const char* key, T fallback, const std::string& at) const {
        // T comes from the fallback, so a text default has to be passed as a std::string; a bare
        // literal would end up in the number branch. A missing key gives the fallback, but a key
        // that is present with null does not: for a bool or a text it fails.
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) Fail(at + " " + key, "true or false");
            return it->template get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) Fail(at + " " + key, "a text");
            return it->template get<std::string>();
        } else {
            return Number(*it, at + " " + key);
        }
    }

    AnimatorControllerPtr Controller(const json& j) {
        if (!j.is_object()) Fail("controller", "an object with parameters, clips and states");
        auto ctl = std::make_shared<AnimatorController>();
        // A name that is not a text is passed over here, which leaves it empty; Load then puts the
        // file's name in its place.
        if (j.contains("name") && j["name"].is_string()) ctl->name = j["name"].get<std::string>();
        if (j.contains("parameters")) Parameters(*ctl, j["parameters"]);
        if (j.contains("clips")) {
            if (!j["clips"].is_object()) Fail("clips", "an object of named clips");
            // Clips must all be in clips_ before any layer is read, since State looks them up by
            // name and fails on one it can't find.
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) clips_[it.key()] = Clip(it.key(), *it);
        }
        if (j.contains("layers")) {
            if (!j["layers"].is_array() || j["layers"].empty()) Fail("layers", "a list of layers");
            for (const json& l : j["layers"]) ctl->layers.push_back(Layer(*ctl, l));
        } else {
            // Without "layers" the controller object is itself the one layer, so its "name" also
            // becomes the layer's name, and in this form it must be a text.
            ctl->layers.push_back(Layer(*ctl, j));
        }
        return ctl;
    }

  private:
    void Parameters(AnimatorController& ctl, const json& p) {
        if (!p.is_object()) Fail("parameters", "an object {\"name\": \"bool\" | \"trigger\" | true | false}");
        // A json object is walked in key order, not in the order written, so {"running", "die",
        // "isOpen"} gives die index 0, isOpen 1 and running 2. Nothing may count on the written
        // position.
        for (auto it = p.begin(); it != p.end(); ++it) {
            AnimatorParameter ap;
            ap.name = it.key();
            // A literal true or false declares a bool that starts with that value. The text "bool"
            // keeps the defaults of AnimatorParameter (Bool, false), which is why its branch is
            // empty.
            if (it->is_boolean()) {
                ap.defaultValue = it->get<bool>();
            } else if (it->is_string() && it->get<std::string>() == "bool") {
            } else if (it->is_string() && it->get<std::string>() == "trigger") {
                ap.type = AnimatorParameterType::Trigger;
            } else {
                Fail("parameter '" + ap.name + "'", "\"bool\", \"trigger\", true or false");
            }
            ctl.parameters.push_back(ap);
        }
    }

    // Reads a key's value into the leading components of a vec4 and sets comps to how many were
    // given: [0.5, 1] gives (0.5, 1, 0, 0) and 2, true gives 1 in x and 1. A comps of 0 means an
    // unusable shape, which the caller must report.
    glm::vec4 Value(const json& v, int& comps, const std::string& at) const {
        glm::vec4 out(0.0f);
        if (v.is_number()) {
            comps = 1;
            out.x = Number(v, at);
            return out;
        }
        if (v.is_boolean()) {
            comps = 1;
            out.x = v.get<bool>() ? 1.0f : 0.0f;
            return out;
        }
        comps = 0;
        if (!v.is_array() || v.empty() || v.size() > 4) return out;
        for (size_t i = 0; i < v.size(); ++i) {
            // Booleans count as a value on their own but not inside a list, so [true, 0] ends with
            // comps 0.
            if (!v[i].is_number()) {
                comps = 0;
                return out;
            }
            out[static_cast<int>(i)] = Number(v[i], at);
        }
        comps = static_cast<int>(v.size());
        return out;
    }

    AnimationCurve Curve(const std::string& clip, const std::string& target, const json& keys, bool step) {
        const std::string at = "clip '" + clip + "' curve '" + target + "'";
        AnimationCurve c;
        // Splits at the last colon, so a path may hold colons itself: "Panel:localScale.x" gives
        // path "Panel" and property "localScale.x". With no colon the path is empty and the whole
        // target is the property.
        const size_t colon = target.rfind(':');
        c.path = colon == std::string::npos ? "" : target.substr(0, colon);
        c.property = colon == std::string::npos ? target : target.substr(colon + 1);
        // Null for a name that is not registered at this moment. Such a curve is still accepted,
        // but without the discrete flag and without the component check below, so properties
        // should be registered before the clips that use them are read.
        const AnimatedProperty* prop = AnimationProperties::Find(c.property);
        c.step = step || (prop && prop->discrete);
        if (!keys.is_array() || keys.empty()) Fail(at, "a list of keys [[time, value], ...]");
        for (const json& k : keys) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                Fail(at, "keys [time, value] with a number or a list of numbers as value");
            int comps = 0;
            const glm::vec4 v = Value(k[1], comps, at);
            if (comps == 0) Fail(at, "keys [time, value] with a number or a list of up to 4 numbers as value");
            // The first key sets the size for the whole curve, and later keys must match it.
            if (!c.values.empty() && comps != c.components) Fail(at, "keys of one size");
            const float t = Number(k[0], at);
            // Equal times pass, so two keys may share one moment; only a step back in time fails.
            // Clip relies on this order when it takes the last key as the latest.
            if (!c.times.empty() && t < c.times.back()) Fail(at, "keys in time order");
            c.components = comps;
            c.times.push_back(t);
            c.values.push_back(v);
        }
        if (prop && prop->components != c.components)
            Fail(at, std::to_string(prop->components) + " value(s) per key for '" + c.property + "'");
        return c;
    }

    // Serves both the named entries of "clips" and a clip written inside a state, which then takes
    // the state's name.
    std::shared_ptr<const AnimationClip> Clip(const std::string& name, const json& j) {
        if (!j.is_object()) Fail("clip '" + name + "'", "an object with length, loop, curves and events");
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->loop = Optional(j, "loop", false, "clip '" + name + "'");
        // Collects the latest key or event time as the length to use when none is given. It starts
        // at 0, so a clip with neither curves nor events lasts 0 seconds.
        float last = 0.0f;
        if (j.contains("curves")) {
            const json& cs = j["curves"];
            if (cs.is_object()) {
                for (auto it = cs.begin(); it != cs.end(); ++it)
                    clip->curves.push_back(Curve(name, it.key(), *it, false));
            } else if (cs.is_array()) {
                for (const json& c : cs) {
                    if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("keys"))
                        Fail("clip '" + name + "' curves", "{\"target\": \"path:property\", \"keys\": [...]}");
                    clip->curves.push_back(Curve(name, c["target"].get<std::string>(), c["keys"],
                                                 Optional(c, "step", false, "clip '" + name + "' curve")));
                }
            } else {
                Fail("clip '" + name + "' curves", "an object {\"path:property\": keys} or a list");
            }
        }
        // back() needs at least one key, which holds because Curve refuses an empty list.
        for (const AnimationCurve& c : clip->curves) last = std::max(last, c.times.back());
        if (j.contains("events")) {
            if (!j["events"].is_array()) Fail("clip '" + name + "' events", "a list of {\"time\": t, \"name\": n}");
            for (const json& e : j["events"]) {
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
                    !e["name"].is_string())
                    Fail("clip '" + name + "' events", "a list of {\"time\": t, \"name\": n}");
                // Events keep the order in which they are written; their times are neither sorted
                // nor checked against each other.
                clip->events.push_back({Number(e["time"], "clip '" + name + "' events"), e["name"].get<std::string>()});
                last = std::max(last, clip->events.back().time);
            }
        }
        // A given length wins even when it is shorter than the last key or event. Without it,
        // curves that end at 0.5 and an event at 0.75 make a clip of 0.75 seconds.
        if (j.contains("length")) {
            const std::optional<float> length = NumberAs<float>(j["length"]);
            if (!length || *length < 0.0f) Fail("clip '" + name + "' length", "a number of seconds >= 0");
            clip->length = *length;
        } else {
            clip->length = last;
        }
        return clip;
    }

    // Needs the controller's parameters and all of the layer's states in place, as both are looked
    // up by name here. `from` is used just for error texts.
    AnimatorTransition Transition(const AnimatorController& ctl, const AnimatorLayer& layer, const json& t,
                                  const std::string& from) {
        const std::string at = "transition from '" + from + "'";
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string())
            Fail(at, "{\"to\": state, \"when\": [...], \"exitTime\": t}");
        AnimatorTransition tr;
        const std::string to = t["to"].get<std::string>();
        tr.target = layer.FindState(to);
        if (tr.target < 0) Fail(at, "a state of the layer (no state '" + to + "')");
        if (t.contains("when")) {
            if (!t["when"].is_array()) Fail(at, "\"when\": a list of parameter names");
            for (const json& w : t["when"]) {
                if (!w.is_string() || w.get<std::string>().empty()) Fail(at, "\"when\": a list of parameter names");
                std::string n = w.get<std::string>();
                AnimatorCondition c;
                // "!isOpen" becomes the parameter isOpen with expected false. The check above has
                // ruled out an empty text, so there is a first character to look at.
                if (n[0] == '!') {
                    c.expected = false;
                    n = n.substr(1);
                }
                c.parameter = ctl.FindParameter(n);
                if (c.parameter < 0) Fail(at, "a declared parameter (no parameter '" + n + "')");
                // Comes after the test for -1, because the index is used on the parameter list
                // here.
                if (!c.expected &&
                    ctl.parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    Fail(at, "'!' only before bool parameters ('" + n + "' is a trigger)");
                tr.conditions.push_back(c);
            }
        }
        if (t.contains("exitTime")) {
            if (!t["exitTime"].is_number()) Fail(at, "\"exitTime\": a normalised time");
            tr.hasExitTime = true;
            tr.exitTime = Number(t["exitTime"], at + " exitTime");
        }
        // With neither conditions nor an exit time, the transition waits for the default exitTime
        // of 1, one full clip length. An empty "when" list counts as no conditions.
        if (tr.conditions.empty() && !tr.hasExitTime) tr.hasExitTime = true;
        return tr;
    }

    // Reads a layer in two passes, first every state and then their transitions, so that a
    // transition can lead to a state written further down.
    AnimatorLayer Layer(const AnimatorController& ctl, const json& j) {
        AnimatorLayer layer;
        if (!j.is_object()) Fail("layers", "a list of layer objects");
        layer.name = Optional(j, "name", std::string("Base Layer"), "layer");
        if (!j.contains("states")) Fail("layer '" + layer.name + "'", "\"states\"");
        const json& states = j["states"];
        const std::vector<std::pair<std::string, const json*>> list = StateList(layer.name, states);
        // State gets the layer as filled so far, which is how it notices a name that was already
        // used.
        for (auto& [n, s] : list) layer.states.push_back(State(layer, n, *s));
        for (size_t i = 0; i < list.size(); ++i) {
            // list and layer.states were filled in step, so index i means the same state in both.
            const json& s = *list[i].second;
            if (!s.contains("transitions")) continue;
            if (!s["transitions"].is_array()) Fail("state '" + list[i].first + "' transitions", "a list");
            for (const json& t : s["transitions"])
                layer.states[i].transitions.push_back(Transition(ctl, layer, t, list[i].first));
        }
        if (j.contains("anyState")) {
            if (!j["anyState"].is_array()) Fail("anyState", "a list of transitions");
            for (const json& t : j["anyState"]) layer.anyState.push_back(Transition(ctl, layer, t, "any state"));
        }
        if (j.contains("default")) {
            if (!j["default"].is_string()) Fail("default", "a state name");
            layer.defaultState = layer.FindState(j["default"].get<std::string>());
            // FindState has already stored -1 in the layer, but Fail throws, so no layer leaves
            // here with that index.
            if (layer.defaultState < 0)
                Fail("default", "a state of the layer (no state '" + j["default"].get<std::string>() + "')");
        } else if (!states.is_array() && list.size() > 1) {
            // An object of states is walked by sorted name, so its first entry says nothing about
            // where to start, and more than one state needs a "default". A list starts at index 0,
            // its first state, as does an object with a single state.
            Fail("layer '" + layer.name + "'", "\"default\" naming the first state");
        }
        return layer;
    }

    // A layer's states by name, in the order written: a list of states with a "name", or an
    // object of states by name.
    std::vector<std::pair<std::string, const json*>> StateList(const std::string& layer, const json& states) const {
        // The pointers lead into the caller's JSON, which must outlive the list and stay unchanged
        // while it is in use.
        std::vector<std::pair<std::string, const json*>> list;
        if (states.is_array()) {
            for (const json& s : states) {
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                    Fail("layer '" + layer + "' states", "a list of states with a \"name\"");
                list.push_back({s["name"].get<std::string>(), &s});
            }
        } else if (states.is_object()) {
            for (auto it = states.begin(); it != states.end(); ++it) list.push_back({it.key(), &*it});
        } else {
            Fail("layer '" + layer + "' states", "a list or an object of states");
        }
        if (list.empty()) Fail("layer '" + layer + "' states", "at least one state");
        return list;
    }

    // State `n` of `layer` (its transitions come once every state is known).
    AnimatorState State(const AnimatorLayer& layer, const std::string& n, const json& s) {
        if (!s.is_object()) Fail("state '" + n + "'", "an object");
        if (layer.FindState(n) >= 0) Fail("state '" + n + "'", "one state of each name");
        AnimatorState st;
        st.name = n;
        st.speed = Optional(s, "speed", 1.0f, "state '" + n + "'");
        // A state without "clip" keeps a null clip and is valid as an empty state.
        if (s.contains("clip")) {
            const json& c = s["clip"];
            if (c.is_string()) {
                auto it = clips_.find(c.get<std::string>());
                if (it == clips_.end())
                    Fail("state '" + n + "' clip", "a clip of \"clips\" (no clip '" + c.get<std::string>() + "')");
                st.clip = it->second;
            } else {
                // A clip written in place is not added to clips_, so other states can't refer to
                // it by name.
                st.clip = Clip(n, c);
            }
        }
        return st;
    }

    std::string where_;
    // States that name the same clip share one object through these pointers, which also keep the
    // clip alive after the Reader is gone.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace

AnimatorControllerPtr AnimatorController::Parse(ContentValue j, const std::string& where) {
    try {
        return Reader(where).Controller(JsonOf(j));
    } catch (const json::exception& e) {
        // A value of another kind than the reader checked for, met inside the library.
        throw ContentError("CONTENT: " + where + ", animator: unreadable value (" + e.what() + ")");
    }
}

AnimatorControllerPtr AnimatorController::Load(const std::string& name) {
    // Keyed by full path, so a change of content folder brings no stale match for the same name.
    // Entries stay until the program ends.
    static std::map<std::string, AnimatorControllerPtr> cache;
    const std::string dir = Application::contentPath();
    std::string why;
    const std::string path = ContentPathIn((std::filesystem::path(dir) / "animators").string(), name + ".json", why);
    if (path.empty()) throw ContentError("CONTENT: animator controller '" + name + "': " + name + ".json " + why);
    // A hit returns before the disk is touched, so edits to a file that is already loaded don't
    // show up in this run.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!std::filesystem::exists(path)) throw ContentError("CONTENT: cannot read animator controller " + path);
    const json j = ReadContentJsonFile(path);
    auto ctl = Parse(ViewOf(j), path);
    // Done before the controller is cached or handed out, while nobody else holds it. The cast is
    // allowed because Controller created the object as non-const.
    if (ctl->name.empty()) std::const_pointer_cast<AnimatorController>(ctl)->name = name;
    // Reached only after a successful parse, so a file that failed is read again on the next
    // request.
    cache[path] = ctl;
    return ctl;
}

// Null clears the field, a text loads the shared controller of that name, and an object is parsed
// into a controller of its own.
void FieldCodec<AnimatorControllerPtr>::Read(AnimatorControllerPtr& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    try {
        if (j.is_string())
            v = AnimatorController::Load(j.get<std::string>());
        else if (j.is_object())
            v = AnimatorController::Parse(value, c.file + ", object '" + c.object + "'");
        else
            c.Fail("an animator controller name or an inline controller");
    } catch (const ContentError& e) {
        // For a named controller the message from Load is wrapped in this field's own error. An
        // inline one is rethrown as it is, since its `where` text already gives the file and the
        // object.
        if (j.is_string()) c.Fail(std::string("a readable animator controller (") + e.what() + ")");
        throw;
    }
}

}  // namespace eng
