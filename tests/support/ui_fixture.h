// Test support for the UI canvas: a headless engine with helpers that build UI objects and
// press the pointer.
#pragma once

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace ui_testing {

class UITest : public testing_support::EngineTest {
  protected:
    eng::UISystem& ui() { return engine().ui(); }

    // A root canvas (reference 1080 x 1920).
    eng::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->AddComponent<eng::RectTransform>();
        go->AddComponent<eng::Canvas>();
        return go;
    }
    // A centred box of `size` at `pos` (canvas units from the parent's centre), with an image.
    eng::GameObject* MakeBox(const std::string& name, eng::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        eng::GameObject* go = eng::CreateUIObject(name, parent->transform());
        auto* rt = go->GetComponent<eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        go->AddComponent<eng::Image>();
        return go;
    }
    eng::Button* MakeButton(const std::string& name, eng::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                            int* clicks) {
        auto* b = MakeBox(name, parent, pos, size)->AddComponent<eng::Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void SetScreen(glm::ivec2 s) {
        harness->backend().SetScreen(s);
        engine().input().SetScreen(s, 160.0f);
    }

    // Mouse button (0 = left) or a touch (touch = true) at screen pixels.
    void Down(glm::vec2 p, int button = 0, bool touch = false) {
        if (touch)
            engine().input().QueueTouch(0, eng::PointerEvent::Down, p);
        else
            engine().input().QueueMouse(button, eng::PointerEvent::Down, p);
        Step();
    }
    void Move(glm::vec2 p, bool touch = true) {
        if (touch)
            engine().input().QueueTouch(0, eng::PointerEvent::Move, p);
        else
            engine().input().QueueMouseMove(p);
        Step();
    }
    void Up(glm::vec2 p, int button = 0, bool touch = false) {
        if (touch)
            engine().input().QueueTouch(0, eng::PointerEvent::Up, p);
        else
            engine().input().QueueMouse(button, eng::PointerEvent::Up, p);
        Step();
    }
    void Click(glm::vec2 p, int button = 0, bool touch = false) {
        Down(p, button, touch);
        Up(p, button, touch);
    }
    // The screen centre of a UI object.
    static glm::vec2 Centre(eng::GameObject* go) {
        return go->GetComponent<eng::RectTransform>()->screenRect().center();
    }
};

}  // namespace ui_testing
