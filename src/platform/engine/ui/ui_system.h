// UISystem: runs the canvases each frame.
//   OnFrameBegin: lays out every canvas (when needed, see below), then routes this frame's
//                 pointer events (eng::GetInput().pointerEvents()) to the topmost raycast target.
//                 A press that lands on a raycast target is the canvases' alone: Input keeps it
//                 from the touches and buttons the game polls (Input::SetUiHitTest).
//   OnLateFrame:  lays out again; the draw list of the canvases is built when first read after
//                 it (drawList()), the OnGUI widgets of the frame append to it (GUI::Label,
//                 GUI::Button), then the backend draws it. A headless frame builds none.
// Layout writes only what changed; the pass at the frame's start is left out when nothing
// changed since the previous frame's late one (no node moved, shown or hidden, no rectangle,
// canvas or screen size changed), so most frames lay out once.
// The UI components of each object are looked up once and kept until its component list
// changes; the canvas list and the draw list keep their storage from frame to frame.
// It also writes the "ui" trace line when a UI object is shown or hidden, and gives the
// headless backend its `click PATH` script step.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/block_pool.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_draw_list.h"

namespace eng {

class Canvas;
class CanvasGroup;
class Graphic;
class LandscapeLayout;
class RectMask;
class RectTransform;
class GameObject;
class Transform;
struct ScriptStep;

class UISystem final : public EngineSystem {
  public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    // The running engine's UI system, or null.
    static UISystem* Find();

    void OnFrameBegin() override;
    void OnLateFrame() override;
    void OnSceneUnloaded(int index) override;

    // This frame's drawing: the canvases (from OnLateFrame on), then the OnGUI widgets. The
    // canvases' part is built when first asked for after OnLateFrame, so a frame nobody draws
    // (headless) builds none.
    const UIDrawList& drawList() const;
    UIDrawList& drawList();

    // Room for a graphic's drawing, shown or not (Graphic::OnBuilt), given back when it is
    // destroyed. The draw list grows to it when next built; drawRoom() is what every graphic
    // the UI holds may draw at once (the window's collector makes room for its glyphs).
    void AddDrawRoom(const UIDrawRoom& r);
    const UIDrawRoom& drawRoom() const { return room_; }

    // Enabled canvases (Canvas::OnEnable/OnDisable keep this list).
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);

    // Lays out every active canvas now.
    void LayoutAll();
    // Root canvases that are active, in drawing order (sorting order, then scene order).
    // The list is rebuilt by every call (it stays valid until the next one).
    const std::vector<Canvas*>& Canvases() const;
    // The topmost graphic that takes pointer hits at a screen point; null when none.
    Graphic* Raycast(glm::vec2 screen) const;

    // Presses and releases the primary pointer at the centre of a UI object named by a unique
    // name or a path (the `click` script step). False with a reason when it cannot.
    bool Click(const std::string& nameOrPath, std::string& why);

    // Primary-pointer clicks completed this frame (press and release points), for GUI::Button.
    struct GuiClick {
        glm::vec2 down{0.0f};  // screen pixels
        glm::vec2 up{0.0f};    // screen pixels
        bool used = false;
    };
    std::vector<GuiClick>& guiClicks() { return guiClicks_; }

  private:
    struct WalkState {
        float alpha = 1.0f;  // opacity 0..1 of the groups walked so far
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clipRect;  // screen pixels
    };
    struct PointerState {
        Ref<GameObject> press;     // down handler (or click handler) chosen at the press
        Ref<GameObject> drag;      // drag handler under the press
        glm::vec2 pressPos{0.0f};  // screen pixels
        glm::vec2 lastPos{0.0f};   // screen pixels
        bool touch = false;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    // The UI components of one object, in component order, as of its componentsVersion.
    struct UINode {
        uint64_t id = 0;
        uint32_t version = 0;
        bool built = false;
        RectTransform* rect = nullptr;  // the first one
        Canvas* canvas = nullptr;       // the first one
        std::vector<CanvasGroup*> groups;
        std::vector<RectMask*> masks;
        std::vector<Graphic*> graphics;
        LandscapeLayout* landscape = nullptr;  // the first one
    };
    const UINode& NodeOf(const GameObject& go) const;
    void WarmNodes();  // builds the entries of every UI object in the world, shown or not
    // GetComponent<RectTransform>() / GetComponent<Canvas>() through the node cache.
    RectTransform* RectOf(const GameObject& go) const;
    Canvas* CanvasOf(const GameObject& go) const;

    template <class Visit>
    void Walk(Transform* t, WalkState s, Visit& visit) const;
    // Lays out t's tree; parent/parentRect: the RectTransform above t and its rect(), if known.
    // landscape: the root canvas lays out in landscape (LandscapeLayout components apply).
    void LayoutTree(Transform* t, const RectTransform* parent, const Rect& parentRect, bool landscape);
    void LayOutIfChanged();  // the layout pass at the frame's start, when something changed
    void BuildDrawList() const;
    void RoutePointers();
    void PointerDown(int id, glm::vec2 pos, bool touch);
    void PointerMove(int id, glm::vec2 pos);
    void PointerUp(int id, glm::vec2 pos, bool cancel);
    PointerEventData MakeEvent(int id, const PointerState& p, glm::vec2 pos, glm::vec2 delta) const;
    GameObject* RaycastObject(glm::vec2 screen) const;
    bool HandleStep(Engine& e, const ScriptStep& s);
    void OnActivation(GameObject& go, bool active);

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<Canvas*> activeCanvases_;  // what Canvases() returns
    mutable std::unordered_map<const GameObject*, UINode> nodes_;
    mutable UIDrawList drawList_;
    RectTransform::LayoutReading laidOut_;  // as of the end of the last late layout
    uint64_t activations_ = 0;              // objects shown or hidden so far
    uint64_t laidOutActivations_ = 0;       // activations_ at the end of the last late layout
    mutable bool drawListStale_ = false;    // OnLateFrame ran since the list was built
    UIDrawRoom room_;                       // what every built graphic may draw at once
    mutable bool roomGrown_ = false;        // room_ grew since the draw list last made room
    // The maps' nodes come from the block pool: a press and its release take nothing from
    // the heap.
    std::map<int, PointerState, std::less<int>, PoolAllocator<std::pair<const int, PointerState>>> pointers_;
    std::vector<GuiClick> guiClicks_;
    std::map<int, glm::vec2, std::less<int>, PoolAllocator<std::pair<const int, glm::vec2>>> guiPresses_;
    std::vector<Input::PointerRecord> routing_;  // this frame's pointer events, as routed (kept for its room)
    std::vector<int> held_;                      // mouse buttons held while the mouse moved
};

}  // namespace eng
