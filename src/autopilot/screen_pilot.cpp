#include "autopilot/screen_pilot.h"

namespace tarvex {

namespace {
// The buttons it answers, in the order it tries them.
constexpr const char* kButtons[] = {
    "btnRevive",  "ReviewSheet/Panel/btnNotNow", "RateMeDialog/Container/Panel/btnNotNow", "btnNoThank", "btnNextGame",
    "btnTryAgain"};
}  // namespace

void ScreenPilot::Update() {
    const float now = eng::Time::UnscaledTime();
    if (releaseMouse_) {
        eng::GetInput().QueueMouse(0, eng::PointerEvent::Up, pressedAt_);
        releaseMouse_ = false;
    }
    if (now - lastClick_ < clickGapSeconds) return;
    // A full-screen ad covers the screens: it is watched to its end, when it closes by itself.
    if (eng::GameObject* ad = eng::GameObject::Find("AdFullScreen"); ad && ad->activeInHierarchy()) return;
    // A screen is read before it is answered: nothing is pressed until some button has been
    // shown for settleSeconds (a rating prompt asked for as the end screen opens shows by then).
    if (!AnyShown()) {
        shownSince_ = -1.0f;
        return;
    }
    if (shownSince_ < 0.0f) shownSince_ = now;
    if (now - shownSince_ < settleSeconds) return;
    bool pressed = false;
    eng::GameObject* revive = eng::GameObject::Find("btnRevive");
    if (!reviveDecided_ && revive && revive->activeInHierarchy()) {
        reviveDecided_ = true;
        if (reviveRate > 0.0f && eng::Random::Range(0.0f, 1.0f) < reviveRate) pressed = Press("btnRevive");
    }
    // A rating prompt over the end screen is put off first, as most players do.
    if (!pressed)
        pressed = Press("ReviewSheet/Panel/btnNotNow") || Press("RateMeDialog/Container/Panel/btnNotNow") ||
                  Press("btnNoThank") || Press("btnNextGame") || Press("btnTryAgain");
    if (pressed) lastClick_ = now;
}

bool ScreenPilot::AnyShown() {
    for (const char* name : kButtons)
        if (eng::GameObject* go = eng::GameObject::Find(name); go && go->activeInHierarchy()) return true;
    return false;
}

bool ScreenPilot::Press(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go || !go->activeInHierarchy()) return false;
    eng::RectTransform* rect = go->GetComponent<eng::RectTransform>();
    eng::Button* button = go->GetComponent<eng::Button>();
    if (!rect || (button && !button->interactable())) return false;
    pressedAt_ = rect->screenRect().center();
    eng::GetInput().QueueMouse(0, eng::PointerEvent::Down, pressedAt_);
    releaseMouse_ = true;
    return true;
}

}  // namespace tarvex
