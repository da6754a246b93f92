/*
 * Lays out the canvases, builds their draw list on demand and turns queued pointer records into
 * calls on component handlers. OnFrameBegin must run before OnLateFrame: the first routes input
 * against current rectangles, the second lays out again, records the layout state and marks the
 * draw list stale. Drawing and hit testing share one walk, which carries group opacity, raycast
 * flags and the clip rectangle from parent to child. Layout, drawing and raycasts look components
 * up through nodes_, whose entries hold raw pointers and are checked against the object's id and
 * component version. A pressed pointer keeps its state in pointers_ until its release or cancel.
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/script_player.h"
#include "platform/engine/tracer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/landscape_layout.h"
#include "platform/engine/ui/rect_transform.h"

namespace eng {

namespace {

// The nearest object from `from` upwards with an active, enabled handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    // The search starts at the object itself, so a hit on a plain child ends at the nearest
    // ancestor that handles H. A null `from` gives null, which lets callers pass a raycast that
    // hit nothing.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyPending()) return go;
    }
    return nullptr;
}

// A handler under a group that is not interactable receives nothing.
GameObject* Allowed(GameObject* go) { return go && GroupsAllowInteraction(go) ? go : nullptr; }

// Calls fn on the handlers of this one object only; finding the right ancestor is FindHandler's
// work. A null object is a no-op, so callers need not test the result of Allowed.
template <class H, class Fn>
void Execute(GameObject* go, Fn fn) {
    if (!go) return;
    // The handlers as they are before any runs (a handler may add or remove components): the
    // first few in place, any more in a list.
    constexpr size_t kInPlace = 8;
    // With ten matching components, eight land here and two in `more`; both loops together still
    // run them in component order. Up to eight handlers need no heap storage.
    H* first[kInPlace] = {};
    size_t count = 0;
    std::vector<H*> more;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled() && !c->IsDestroyPending()) {
            if (count < kInPlace)
                first[count++] = h;
            else
                more.push_back(h);
        }
    for (size_t i = 0; i < count; ++i) fn(*first[i]);
    for (H* h : more) fn(*h);
}

// The inner max keeps hi from falling below lo. For x ranges 0..10 and 20..30, lo is 20 and hi is
// max(20, 10) = 20: an empty strip, not one of negative width.
Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return Rect::MinMax(lo, hi);
}

// A touch counts as Left whatever its id, so a second finger with id 1 is not taken for the right
// mouse button.
PointerButton ButtonOf(int id, bool touch) {
    if (touch || id == 0) return PointerButton::Left;
    return id == 1 ? PointerButton::Right : PointerButton::Middle;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    // Room for a frame's pointer events and clicks, so that taps in play never grow them.
    routing_.reserve(16);
    guiClicks_.reserve(8);
    // The world is this engine's and drops its listeners with it, after this system is gone
    // and without calling them.
    engine_.world().AddActivationListener([this](GameObject& go, bool active) { OnActivation(go, active); });
    // A destroyed component's object loses its cached entry (the object may be going).
    // A destroyed graphic gives back its room.
    engine_.world().AddDestroyListener([this](Component& c) {
        // The entry holds raw component pointers, so the whole of it goes when any one component
        // does. If the object lives on, NodeOf builds it again at the next lookup.
        nodes_.erase(c.gameObject());
        if (const auto* g = dynamic_cast<const Graphic*>(&c)) {
            const UIDrawRoom& r = g->builtRoom();
            // Only the summed figures are given back, each stopping at zero. chars and spans are
            // maxima, and removing one graphic does not tell what the next largest was, so they
            // stay.
            room_.quads -= std::min(room_.quads, r.quads);
            room_.texts -= std::min(room_.texts, r.texts);
            room_.glyphs -= std::min(room_.glyphs, r.glyphs);
        }
    });
    // The loaded scene's UI, shown or not, gets its cache entries now: a dialog that is first
    // shown later (the revive offer, the end screen) finds them made.
    engine_.scenes().AddSceneLoadedListener([this](int) { WarmNodes(); });
    if (ScriptPlayer* scripts = engine_.backend().Scripts())
        scripts->SetExtraStepHandler([](Engine& e, const ScriptStep& s) { return e.ui().HandleStep(e, s); });
    // A press on what the canvases take (a button, a dialog, the banner, a full-screen ad) is
    // theirs, not the game's.
    engine_.input().SetUiHitTest([this](glm::vec2 screen) {
        // Raycast reads rectangles as they stand and lays out nothing itself, so changes made
        // since the last late layout have to be applied first.
        LayOutIfChanged();
        return Raycast(screen) != nullptr;
    });
}

// The hit test captures `this`, so Input must let go of it before the system is gone.
UISystem::~UISystem() { engine_.input().SetUiHitTest(nullptr); }

// NodeOf is called for its side effect of filling nodes_; the returned entry is not needed.
void UISystem::WarmNodes() {
    engine_.world().ForEachObject([this](GameObject& go) {
        if (go.GetComponent<RectTransform>()) NodeOf(go);
    });
}

UISystem* UISystem::Find() { return Engine::Exists() ? &Engine::Get().ui() : nullptr; }

// The counter goes up before the early return, for objects without a RectTransform too: a plain
// object can have UI children whose layout depends on its being active. The tracer test comes
// before RectOf to spare the lookup when tracing is off.
void UISystem::OnActivation(GameObject& go, bool active) {
    ++activations_;  // what LayoutAll walks has changed
    if (!engine_.tracer().enabled() || !RectOf(go)) return;
    engine_.tracer().Emit("ui", {{"path", go.Path()}, {"active", active}});
}

// Registering twice keeps the first position. That position matters: the sort in Canvases() is
// stable, so it decides between canvases of equal sortingOrder.
void UISystem::RegisterCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::UnregisterCanvas(Canvas* c) {
    // Also sweeps out references whose canvas no longer exists.
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

// ---- cached component lookups ----------------------------------------------------------------

const UISystem::UINode& UISystem::NodeOf(const GameObject& go) const {
    // A missing entry is created here with built false. The id guards against a new object at the
    // address of an old one, the version against components added or removed since. The returned
    // reference survives lookups of other objects, because unordered_map keeps its elements in
    // place, but not an erase of this entry.
    UINode& n = nodes_[&go];
    if (n.built && n.id == go.InstanceId() && n.version == go.componentsVersion()) return n;
    n.built = true;
    n.id = go.InstanceId();
    n.version = go.componentsVersion();
    n.rect = nullptr;
    n.canvas = nullptr;
    // clear() keeps the vectors' storage, so a rebuild with no more components than before
    // allocates nothing here.
    n.groups.clear();
    n.masks.clear();
    n.graphics.clear();
    n.landscape = nullptr;
    // Each component is filed under the first kind that matches. Disabled ones are cached as well,
    // since the entry is keyed to the component list, not to enabled state; readers that care must
    // test it themselves.
    for (const auto& c : go.components()) {
        Component* p = c.get();
        if (p == go.transform()) continue;
        if (auto* r = dynamic_cast<RectTransform*>(p)) {
            if (!n.rect) n.rect = r;
        } else if (auto* cv = dynamic_cast<Canvas*>(p)) {
            if (!n.canvas) n.canvas = cv;
        } else if (auto* g = dynamic_cast<CanvasGroup*>(p)) {
            n.groups.push_back(g);
        } else if (auto* m = dynamic_cast<RectMask*>(p)) {
            n.masks.push_back(m);
        } else if (auto* gr = dynamic_cast<Graphic*>(p)) {
            n.graphics.push_back(gr);
        } else if (auto* ll = dynamic_cast<LandscapeLayout*>(p)) {
            if (!n.landscape) n.landscape = ll;
        }
    }
    return n;
}

RectTransform* UISystem::RectOf(const GameObject& go) const {
    RectTransform* r = NodeOf(go).rect;
    // A RectTransform on its way out is skipped, as GetComponent does; look for another.
    return r && r->IsDestroyPending() ? go.GetComponent<RectTransform>() : r;
}

Canvas* UISystem::CanvasOf(const GameObject& go) const {
    Canvas* c = NodeOf(go).canvas;
    return c && c->IsDestroyPending() ? go.GetComponent<Canvas>() : c;
}

const std::vector<Canvas*>& UISystem::Canvases() const {
    std::vector<Canvas*>& out = activeCanvases_;
    out.clear();
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
        const RectTransform* rt = RectOf(*c->gameObject());
        // A canvas with a RectTransform above it is not a root. When it sits under a listed
        // canvas, the walk from there reaches it, and listing it too would draw it twice.
        if (rt && CanvasOf(*c->gameObject()) && !rt->parentRect()) out.push_back(c);
    }
    // Stable insertion sort by sorting order (a handful of canvases; no scratch buffer).
    for (size_t i = 1; i < out.size(); ++i) {
        // Orders 0, 5, 5, 2 become 0, 2, 5, 5: the 2 moves past both fives. The strict comparison
        // stops at equals, so they keep their registration order.
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && c->sortingOrder < out[j - 1]->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}

// ---- layout ---------------------------------------------------------------------------------

void UISystem::LayoutTree(Transform* t, const RectTransform* parent, const Rect& parentRect, bool landscape) {
    // Parents are laid out before their children, which need the parent's rectangle. An inactive
    // object ends its branch; showing it later raises activations_, which makes the next
    // start-of-frame pass run.
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Stays null for an object without a RectTransform. Its children then fail the `p == parent`
    // test below and ask their real parent for its rectangle, so the empty `own` is not used.
    const RectTransform* below = nullptr;
    Rect own;
    if (RectTransform* rt = RectOf(*go)) {
        // Runs before the rectangle is laid out, so that whatever Apply changes on it counts in
        // this same pass.
        if (LandscapeLayout* ll = NodeOf(*go).landscape; ll && ll->enabled() && !ll->IsDestroyPending())
            ll->Apply(*rt, landscape);
        if (RectTransform* p = rt->parentRect()) {
            // The parent's rectangle comes down the walk instead of up its chain again.
            const Rect pr = p == parent ? parentRect : p->rect();
            rt->ApplyLayout(pr);
            // Worked out from the size already in hand, to be passed down to the children.
            own = rt->RectInParentOfSize(pr.size());
        } else {
            rt->Layout();
            own = rt->rect();
        }
        below = rt;
    }
    const auto& kids = t->children();
    for (size_t i = 0; i < kids.size(); ++i) LayoutTree(kids[i], below, own, landscape);
}

void UISystem::LayoutAll() {
    // LayoutTree must not lead to another Canvases() call: this loop runs over the one vector that
    // such a call would clear and refill.
    for (Canvas* c : Canvases()) LayoutTree(c->transform(), nullptr, Rect(), c->landscape());
}

// Clears the entries of all scenes, whichever one went. Objects still alive get theirs back on the
// next lookup, so the cost is time, not correctness.
void UISystem::OnSceneUnloaded(int) { nodes_.clear(); }

// ---- walking the canvases in drawing order -------------------------------------------------

template <class Visit>
void UISystem::Walk(Transform* t, WalkState s, Visit& visit) const {
    // The state is passed by value: what a group or mask changes here reaches this object's
    // subtree but not its siblings.
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    const UINode& node = NodeOf(*go);
    for (const CanvasGroup* g : node.groups) {
        if (!g->enabled()) continue;
        // Opacity multiplies, so a 0.5 group inside a 0.5 group gives 0.25. The two flags can only
        // go from true to false on the way down.
        s.alpha *= g->alpha();
        s.interactable = s.interactable && g->interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
    }
    bool mask = false;
    for (const RectMask* m : node.masks) mask = mask || m->enabled();
    // The visit comes before this object's own mask is applied: the mask clips the children, while
    // graphics on the masking object are clipped only by masks further up.
    visit(*go, node, s);
    if (mask)
        if (RectTransform* rt = RectOf(*go)) {
            const Rect r = rt->screenRect();
            // Nested masks narrow to their common area. The first mask on the way down takes its
            // rectangle as it is, since clipRect means nothing while clipped is false.
            s.clipRect = s.clipped ? Intersect(s.clipRect, r) : r;
            s.clipped = true;
        }
    const auto& kids = t->children();
    for (size_t i = 0; i < kids.size(); ++i) Walk(kids[i], s, visit);
}

const UIDrawList& UISystem::drawList() const {
    if (drawListStale_) BuildDrawList();
    return drawList_;
}

// The build happens once per late frame. Later calls return the same list, so commands appended by
// the OnGUI widgets stay until the next build clears it.
UIDrawList& UISystem::drawList() {
    if (drawListStale_) BuildDrawList();
    return drawList_;
}

void UISystem::AddDrawRoom(const UIDrawRoom& r) {
    // Two graphics with 20 and 30 glyphs add up to 50, while chars of 20 and 30 leave 30: the
    // first three figures are totals over the graphics, the last two the largest single need.
    room_.quads += r.quads;
    room_.texts += r.texts;
    room_.glyphs += r.glyphs;
    room_.chars = std::max(room_.chars, r.chars);
    room_.spans = std::max(room_.spans, r.spans);
    roomGrown_ = true;
}

void UISystem::BuildDrawList() const {
    // Reset before the build, so a drawList() call from inside Populate would get the list in
    // progress instead of starting a second build.
    drawListStale_ = false;
    drawList_.Clear();
    if (roomGrown_) {
        roomGrown_ = false;
        drawList_.Reserve(room_.quads, room_.texts, room_.chars, room_.spans);
    }
    auto visit = [&](GameObject& go, const UINode& node, const WalkState& s) {
        // Children are still walked, but their opacity is a product with this zero, so they draw
        // nothing either. Raycast does not look at alpha: a fully transparent group still takes
        // hits unless blocksRaycasts is off.
        if (s.alpha <= 0.0f) return;
        bool haveContext = false;
        UIDrawContext ctx;
        for (size_t i = 0; i < node.graphics.size(); ++i) {
            Graphic* g = node.graphics[i];
            if (!g->IsActiveAndEnabled()) continue;
            // Filled at the first active graphic and shared by the others on the object, so
            // objects that draw nothing skip the matrix work.
            if (!haveContext) {
                ctx.alpha = s.alpha;
                ctx.world = go.transform()->localToWorldMatrix();
                // The length of the matrix's x axis, which rotation leaves alone: (2, 0, 0) and
                // (0, 2, 0) both give 2.
                ctx.pixelScale = glm::length(glm::vec3(ctx.world[0]));
                ctx.clipped = s.clipped;
                ctx.clipRect = s.clipRect;
                haveContext = true;
            }
            // Marks where this graphic's commands begin. If the list held 5 and Populate adds 2,
            // commands 5 and 6 get the owner and clip below. An index is used because appending
            // may move the vector's storage.
            const size_t first = drawList_.commands.size();
            g->Populate(ctx, drawList_);
            for (size_t k = first; k < drawList_.commands.size(); ++k) {
                UIDrawCommand& cmd = drawList_.commands[k];
                cmd.object = &go;
                cmd.clipped = s.clipped;
                cmd.clipRect = s.clipRect;
            }
        }
    };
    for (Canvas* canvas : Canvases()) Walk(canvas->transform(), {}, visit);
}

GameObject* UISystem::RaycastObject(glm::vec2 screen) const {
    Graphic* g = Raycast(screen);
    return g ? g->gameObject() : nullptr;
}

Graphic* UISystem::Raycast(glm::vec2 screen) const {
    Graphic* hit = nullptr;
    // Every canvas in drawing order; the last hit found is the one drawn on top.
    auto visit = [&](GameObject&, const UINode& node, const WalkState& s) {
        if (!s.blocksRaycasts) return;
        if (s.clipped && !s.clipRect.Contains(screen)) return;
        // Only the first active raycast target in component order is tested; the break ends the
        // search even when the point misses it. The point is brought into the graphic's own space,
        // and a later hit overwrites an earlier one.
        for (Graphic* g : node.graphics) {
            if (!g->IsActiveAndEnabled() || !g->raycastTarget()) continue;
            RectTransform* rt = g->rectTransform();
            if (rt && rt->rect().Contains(rt->LocalFromScreen(screen))) hit = g;
            break;
        }
    };
    for (Canvas* canvas : Canvases()) Walk(canvas->transform(), {}, visit);
    return hit;
}

// ---- frame hooks ----------------------------------------------------------------------------

void UISystem::LayOutIfChanged() {
    // The late layout of the previous frame still holds unless something changed since
    // (a resized window, a node moved between frames): one layout pass a frame otherwise.
    if (!(RectTransform::ReadLayoutState() == laidOut_) || activations_ != laidOutActivations_) LayoutAll();
}

void UISystem::OnFrameBegin() {
    // Cleared before routing, because PointerUp fills the list. The clicks then stay readable
    // until the next frame begins.
    guiClicks_.clear();
    LayOutIfChanged();
    RoutePointers();
}

void UISystem::OnLateFrame() {
    // The state is read after the pass, so changes made by the layout itself do not count as news
    // at the next frame's start.
    LayoutAll();
    laidOut_ = RectTransform::ReadLayoutState();
    laidOutActivations_ = activations_;
    drawListStale_ = true;
}

// ---- pointer routing ------------------------------------------------------------------------

PointerEventData UISystem::MakeEvent(int id, const PointerState& p, glm::vec2 pos, glm::vec2 delta) const {
    PointerEventData e;
    e.pointerId = id;
    e.touch = p.touch;
    e.button = ButtonOf(id, p.touch);
    e.position = pos;
    e.pressPosition = p.pressPos;
    e.delta = delta;
    e.pointerPress = p.press;
    // PointerMove sets this before it makes the OnBeginDrag event, so that handler already sees
    // true, as does OnPointerUp when a drag ends.
    e.dragging = p.dragging;
    return e;
}

void UISystem::RoutePointers() {
    const Input& in = engine_.input();
    routing_.assign(in.pointerEvents().begin(), in.pointerEvents().end());  // handlers may queue input
    for (const Input::PointerRecord& r : routing_) {
        switch (r.e) {
            case PointerEvent::Down:
                PointerDown(r.id, r.pos, r.touch);
                break;
            case PointerEvent::Move:
                PointerMove(r.id, r.pos);
                break;
            case PointerEvent::Up:
                PointerUp(r.id, r.pos, false);
                break;
            case PointerEvent::Cancel:
                PointerUp(r.id, r.pos, true);
                break;
        }
    }
    for (const Input::WheelRecord& w : in.wheelEvents()) {
        // Allowed tests the handler already found. If a group blocks the nearest one, the wheel
        // event is dropped and does not pass to a handler further up.
        GameObject* target = Allowed(FindHandler<ScrollHandler>(RaycastObject(w.pos)));
        if (!target) continue;
        PointerEventData e;
        e.position = w.pos;
        e.scrollDelta = {0.0f, w.amount};
        Execute<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
    }
    // Mouse movement reaches Input as a position only: drags follow it for held buttons.
    held_.clear();
    // Ids are collected first so that no handler runs while the map is being iterated; PointerMove
    // looks each one up again and ignores those gone. A button last at (100, 100) with the mouse
    // now at (130, 100) gets a single move of (30, 0).
    for (auto& [id, p] : pointers_)
        if (!p.touch && p.lastPos != in.mousePosition()) held_.push_back(id);
    for (int id : held_) PointerMove(id, in.mousePosition());
}

void UISystem::PointerDown(int id, glm::vec2 pos, bool touch) {
    // The stale press is cancelled: its object gets OnPointerUp but no click. This must come
    // before guiPresses_ is written below, since PointerUp erases the entry for the same id.
    if (pointers_.count(id)) PointerUp(id, pointers_[id].lastPos, true);  // a lost release
    PointerState p;
    p.pressPos = p.lastPos = pos;
    p.touch = touch;
    if (ButtonOf(id, touch) == PointerButton::Left) guiPresses_[id] = pos;
    GameObject* hit = RaycastObject(pos);
    GameObject* down = Allowed(FindHandler<PointerDownHandler>(hit));
    GameObject* click = Allowed(FindHandler<PointerClickHandler>(hit));
    // The click at release goes to this object only if it is also the nearest click handler found
    // there, so the down handler, when there is one, decides who can be clicked.
    p.press = down ? down : click;
    p.drag = Allowed(FindHandler<DragHandler>(hit));
    pointers_[id] = p;
    const PointerEventData e = MakeEvent(id, p, pos, {0.0f, 0.0f});
    Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UISystem::PointerMove(int id, glm::vec2 pos) {
    auto it = pointers_.find(id);
    // A pointer that is not pressed has no entry, so plain hovering does nothing.
    if (it == pointers_.end()) return;
    PointerState& p = it->second;
    const glm::vec2 delta = pos - p.lastPos;
    p.lastPos = pos;
    GameObject* drag = p.drag.Get();
    // Measured from the press, not from the last move, so many one-pixel moves in one direction
    // add up to a drag.
    if (drag && !p.dragging && glm::length(pos - p.pressPos) >= kDragThreshold) {
        p.dragging = true;
        const PointerEventData e = MakeEvent(id, p, pos, delta);
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
        // The drag takes the pointer from a different pressed object: it is released, no click.
        if (GameObject* press = p.press.Get(); press && press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            // PointerUp sends OnPointerUp to p.press; clearing it keeps this object from being
            // released twice.
            p.press = nullptr;
        }
        // Holds for a drag on the pressed object itself too: it stays pressed until the release
        // but gets no click.
        p.eligibleForClick = false;
    }
    // The move that starts a drag comes through here as well, so OnDrag follows OnBeginDrag at
    // once with the same delta.
    if (p.dragging && drag) {
        const PointerEventData e = MakeEvent(id, p, pos, delta);
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
    }
}

void UISystem::PointerUp(int id, glm::vec2 pos, bool cancel) {
    // The last stretch is delivered as a move first, so a drag sees its end point and a fast swipe
    // can still pass the threshold and forfeit the click. The entry is looked up afresh afterwards
    // because handlers have run in between.
    if (auto it = pointers_.find(id); it != pointers_.end() && it->second.lastPos != pos) PointerMove(id, pos);
    auto it = pointers_.find(id);
    if (auto g = guiPresses_.find(id); g != guiPresses_.end()) {
        // Recorded whatever the press hit and whether or not it became a drag; a cancel only drops
        // the stored press.
        if (!cancel) guiClicks_.push_back({g->second, pos, false});
        guiPresses_.erase(g);
    }
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so handlers meet a pointer that is already
    // released and no reference into the map is held across their calls.
    const PointerState p = it->second;
    pointers_.erase(it);
    const PointerEventData e = MakeEvent(id, p, pos, {0.0f, 0.0f});
    GameObject* press = p.press.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // The raycast is made after OnPointerUp: an object that hid itself there is no longer found
    // and gets no click.
    if (!cancel && press && p.eligibleForClick &&
        press == Allowed(FindHandler<PointerClickHandler>(RaycastObject(pos))))
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    // A cancelled drag ends too, so OnBeginDrag gets its OnEndDrag as long as the object still
    // exists. The reference is read only now because the handlers above may have destroyed it.
    if (p.dragging)
        if (GameObject* drag = p.drag.Get()) Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(e); });
}

// ---- the click script step -------------------------------------------------------------------

bool UISystem::Click(const std::string& target, std::string& why) {
    GameObject* go = nullptr;
    // A slash marks a path; anything else is a name that must match exactly one shown object.
    // Hidden namesakes do not make it ambiguous and serve only to word the error.
    if (target.find('/') != std::string::npos) {
        go = engine_.world().Find(target);
        if (!go) {
            why = "no object at the path '" + target + "'";
            return false;
        }
    } else {
        std::vector<GameObject*> active;
        int hidden = 0;
        engine_.world().ForEachObject([&](GameObject& o) {
            if (o.IsDestroyPending() || o.name() != target) return;
            if (o.activeInHierarchy())
                active.push_back(&o);
            else
                ++hidden;
        });
        if (active.size() > 1) {
            why = "'" + target + "' names " + std::to_string(active.size()) + " shown objects; give its path";
            return false;
        }
        if (active.empty()) {
            why = hidden ? "'" + target + "' is hidden" : "no object named '" + target + "'";
            return false;
        }
        go = active.front();
    }
    // Only a target given by path can still be hidden here; the search by name has already left
    // those out.
    if (!go->activeInHierarchy()) {
        why = "'" + go->Path() + "' is hidden";
        return false;
    }
    RectTransform* rt = RectOf(*go);
    if (!rt || !rt->rootCanvas()) {
        why = "'" + go->Path() + "' is not a UI object on a canvas";
        return false;
    }
    ScriptPlayer* scripts = engine_.backend().Scripts();
    if (!scripts) {
        why = "this backend takes no scripted input";
        return false;
    }
    // The tap goes in at a screen position, not to the object: whatever lies on top at that centre
    // receives it. True therefore means that the tap was handed over, not that the object was
    // clicked.
    scripts->Tap(engine_, rt->screenRect().center());
    return true;
}

// The result tells whether the step was recognised, not whether it worked: a click that fails logs
// a warning and still returns true, while a click without exactly one argument returns false.
bool UISystem::HandleStep(Engine& e, const ScriptStep& s) {
    if (s.verb != "click" || s.args.size() != 1) return false;
    std::string why;
    if (!Click(s.args[0], why))
        e.log().Write(LogLevel::Warning, "UI: script line " + std::to_string(s.line) + ": click " + s.args[0] + ": " +
                                             why + "; nothing clicked");
    return true;
}

}  // namespace eng
