/*
 * Works out UI rectangles from anchors, size and pivot, and writes each pivot position into the
 * object's node. Setters store a value, mark the affected cache stale and lay out again;
 * LayoutChain goes to the root first, because a child needs its parent's rectangle. rect() needs
 * no node positions and is cached on its own, while the public screen queries lay out first so
 * that the matrices are current. A node moved from outside differs from lastWritten_, and the next
 * layout takes that difference into anchoredPosition_, except at a canvas root, which is put back
 * in its place.
 */
#include "platform/engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/canvas.h"

namespace eng {

RectTransform* GetRectTransform(const GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    if (!p) return nullptr;
    // The cached entry counts only while it still resolves. A destroyed one, or a parent that had
    // no RectTransform, is looked up again, so one added later is found.
    if (p == cachedParent_)
        if (RectTransform* r = cachedParentRect_.Get()) return r;
    cachedParent_ = p;
    cachedParentRect_ = p->gameObject()->GetComponent<RectTransform>();
    return cachedParentRect_.Get();
}

// A canvas below another RectTransform is not a root: it is laid out by its anchors like any other
// rectangle.
bool RectTransform::IsCanvasRoot() const { return GetComponent<Canvas>() && !parentRect(); }

Canvas* RectTransform::rootCanvas() const {
    const RectTransform* top = this;
    while (RectTransform* p = top->parentRect()) top = p;
    return top->GetComponent<Canvas>();
}

glm::vec2 RectTransform::anchoredPosition() const {
    if (!written_) return anchoredPosition_;
    // Someone moved the node since the last layout (a tween, an animation): follow it.
    const glm::vec3 lp = transform()->localPosition();
    return anchoredPosition_ + (glm::vec2(lp) - lastWritten_);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    ++layoutEpoch_;
    Layout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    ++layoutEpoch_;
    Layout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ++layoutEpoch_;
    Layout();
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot_ = v;
    ++layoutEpoch_;
    Layout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta_ = v;
    ++layoutEpoch_;
    Layout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    // Forgets any outside move since the last layout; otherwise the next layout would add it on
    // top of the new value. The epoch stays as it is, because no rectangle's size depends on this
    // position.
    if (written_) lastWritten_ = glm::vec2(transform()->localPosition());
    layoutClock_ = 0;  // its own position to write again
    Layout();
}

void RectTransform::SetSize(glm::vec2 size) {
    const RectTransform* p = parentRect();
    const glm::vec2 ps = p ? p->rect().size() : glm::vec2(0.0f);
    // With anchors 0 to 1 in a parent 400 wide, a size of 300 needs a sizeDelta of 300 - 400 =
    // -100.
    SetSizeDelta(size - (anchorMax_ - anchorMin_) * ps);
}

RectTransform::Stamp RectTransform::CurrentStamp() {
    return {layoutEpoch_, Transform::hierarchyClock(), Engine::Exists() ? GetInput().screenSize() : glm::ivec2(0)};
}

RectTransform::LayoutReading RectTransform::ReadLayoutState() {
    const Stamp s = CurrentStamp();
    return {s.epoch, s.hierarchy, Transform::versionClock(), s.screen};
}

Rect RectTransform::rect() const {
    const Stamp now = CurrentStamp();
    if (rectStamp_ == now) return cachedRect_;
    const RectTransform* p = parentRect();
    // A root canvas takes its size from the Canvas and ignores its own anchors and sizeDelta. A
    // top object without a canvas counts its parent as zero-sized, so its size is sizeDelta.
    if (const Canvas* c = p ? nullptr : GetComponent<Canvas>()) {
        const glm::vec2 sz = c->size();
        cachedRect_ = {-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y};
    } else {
        cachedRect_ = RectInParentOfSize(p ? p->rect().size() : glm::vec2(0.0f));
    }
    rectStamp_ = now;
    return cachedRect_;
}

Rect RectTransform::RectInParentOfSize(glm::vec2 ps) const {
    const glm::vec2 sz = (anchorMax_ - anchorMin_) * ps + sizeDelta_;
    return {-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y};
}

void RectTransform::ApplyLayout(const Rect& pr) {
    // Must be read before lastWritten_ changes below, since it is that difference which carries a
    // tween's movement into anchoredPosition_.
    const glm::vec2 a = anchoredPosition();
    const glm::vec2 amin = pr.min() + anchorMin_ * pr.size();
    const glm::vec2 amax = pr.min() + anchorMax_ * pr.size();
    // For a parent spanning -200 to 200, both anchors at 1 and an offset of -10 give 200 + 0 - 10
    // = 190. With anchors 0 and 1 and pivot 0.5, the reference point is -200 + 400 * 0.5 = 0.
    const glm::vec2 pivotPos = amin + (amax - amin) * pivot_ + a;
    anchoredPosition_ = a;
    Transform* t = transform();
    // Rewriting an unchanged position would only mark the node (and everything below it) moved.
    const glm::vec3 lp = t->localPosition();
    if (lp.x != pivotPos.x || lp.y != pivotPos.y) t->SetLocalPosition({pivotPos.x, pivotPos.y, lp.z});
    lastWritten_ = pivotPos;
    written_ = true;
}

void RectTransform::ApplyRootLayout(const Canvas& canvas) {
    // The canvas node maps canvas units to screen pixels: its pivot sits at the pivot's
    // point of the screen and its scale is the canvas scale factor.
    const glm::vec2 screen(GetInput().screenSize());
    const float s = canvas.ScaleFor(screen);
    Transform* t = transform();
    const glm::vec3 centre(pivot_ * screen, 0.0f);
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    // Each part is written only when it differs, so that a canvas that did not move does not
    // mark its whole tree moved every frame.
    if (Transform* p = t->parent()) {
        if (t->localPosition() != p->InverseTransformPoint(centre)) t->SetPosition(centre);
        if (t->localRotation() != glm::normalize(glm::inverse(p->rotation()) * identity)) t->SetRotation(identity);
        const glm::vec3 ps = p->lossyScale();
        // Dividing by the parent's scale cancels it: a canvas scale of 2 under a parent of 0.5
        // needs a local 4. A parent scale near zero is replaced by 1 to keep the division finite.
        auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1.0f : v; };
        const glm::vec3 scale(s / safe(ps.x), s / safe(ps.y), 1.0f / safe(ps.z));
        if (t->localScale() != scale) t->SetLocalScale(scale);
    } else {
        if (t->localPosition() != centre) t->SetLocalPosition(centre);
        if (t->localRotation() != glm::normalize(identity)) t->SetLocalRotation(identity);
        const glm::vec3 scale(s, s, 1.0f);
        if (t->localScale() != scale) t->SetLocalScale(scale);
    }
    anchoredPosition_ = glm::vec2(0.0f);
    lastWritten_ = glm::vec2(t->localPosition());
    written_ = true;
}

void RectTransform::Layout() { LayoutAndRect(); }

Rect RectTransform::LayoutAndRect() {
    // Nothing anywhere changed since this chain was laid out: laying it out again would write
    // the same positions.
    const Stamp now = CurrentStamp();
    if (layoutStamp_ == now && layoutClock_ == Transform::versionClock() && layoutClock_ != 0) return rect();
    // The parent's rectangle comes back down the chain, so a layout costs one walk to the
    // root instead of one for every level.
    const Rect r = LayoutChain();
    layoutStamp_ = now;
    // Read after the chain is laid out, because the layout's own node writes advance the clock and
    // would otherwise look like a change next time.
    layoutClock_ = Transform::versionClock();
    return r;
}

Rect RectTransform::LayoutChain() {
    RectTransform* p = parentRect();
    if (!p) {
        if (const Canvas* c = GetComponent<Canvas>())
            ApplyRootLayout(*c);
        else
            ApplyLayout(Rect());
        return rect();
    }
    // Parents are laid out on the way back from the root, so each level works against a finished
    // rectangle.
    const Rect pr = p->LayoutChain();
    ApplyLayout(pr);
    return RectInParentOfSize(pr.size());
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) {
    const Rect r = LayoutAndRect();
    const glm::mat4 m = transform()->localToWorldMatrix();
    const glm::vec2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::screenRect() {
    glm::vec2 c[4];
    GetScreenCorners(c);
    glm::vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return Rect::MinMax(lo, hi);
}

// Only the canvas scale factor is divided out, so the scale of nodes between the canvas and this
// object stays in the result.
Rect RectTransform::canvasRect() {
    const Rect s = screenRect();
    const Canvas* c = rootCanvas();
    const float k = c ? c->scaleFactor() : 1.0f;
    return {s.x / k, s.y / k, s.width / k, s.height / k};
}

glm::vec2 RectTransform::screenPosition() {
    Layout();
    return glm::vec2(transform()->position());
}

void RectTransform::SetScreenPosition(glm::vec2 screen) {
    Layout();
    Transform* t = transform();
    t->SetPosition({screen.x, screen.y, t->position().z});
    // Takes the move just made into anchoredPosition_. The layout before it brings lastWritten_ up
    // to date, so that only this move is counted.
    Layout();
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) {
    Layout();
    return glm::vec2(transform()->localToWorldMatrix() * glm::vec4(local, 0.0f, 1.0f));
}

glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screen) {
    Layout();
    return LocalFromScreen(screen);
}

glm::vec2 RectTransform::LocalFromScreen(glm::vec2 screen) const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    // The plane z = 0 of the node, seen straight on: invert its 2D part.
    const glm::vec2 a(m[0]), b(m[1]), o(m[3]);
    // Solves d = x * a + y * b by determinants. With a = (2, 0), b = (0, 2), o = (100, 50) and
    // screen (120, 90), d is (20, 40), det is 4 and the local point is (10, 20).
    const float det = a.x * b.y - a.y * b.x;
    // A node scaled to zero or seen edge-on has no inverse; the infinite point lies outside every
    // finite rectangle, so ContainsScreenPoint gives false.
    if (std::abs(det) < 1e-12f) return glm::vec2(std::numeric_limits<float>::infinity());
    const glm::vec2 d = screen - o;
    return {(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
}

// Testing in local space follows the node's rotation exactly, where screenRect() would also accept
// the empty corners of its bounding box.
bool RectTransform::ContainsScreenPoint(glm::vec2 screen) { return rect().Contains(ScreenToLocalPoint(screen)); }

}  // namespace eng
