#include "screens/widgets/back_button_action.h"

#include <algorithm>

namespace tarvex {

void BackButtonAction::Describe(eng::TypeBuilder<BackButtonAction>& t) { t.Field("button", &BackButtonAction::button); }

namespace {

// Made when the program starts, with room for every screen's back action at once, so that a
// screen showing in play never grows it.
std::vector<eng::Ref<BackButtonAction>> shownActions = [] {
    std::vector<eng::Ref<BackButtonAction>> v;
    v.reserve(16);
    return v;
}();

}  // namespace

std::vector<eng::Ref<BackButtonAction>>& BackButtonAction::Shown() { return shownActions; }

void BackButtonAction::OnEnable() {
    OnDisable();
    Shown().emplace_back(this);
}

void BackButtonAction::OnDisable() {
    std::erase_if(Shown(), [this](const eng::Ref<BackButtonAction>& r) { return !r || r.Get() == this; });
}

bool BackButtonAction::HandleBackPressed() {
    std::vector<eng::Ref<BackButtonAction>>& shown = Shown();
    std::erase_if(shown, [](const eng::Ref<BackButtonAction>& r) { return !r || !r->IsActiveAndEnabled(); });
    if (shown.empty()) return false;
    shown.back()->Press();
    return true;
}

bool BackButtonAction::Press() {
    eng::GameObject* target = button.Get();
    if (!target || !target->activeInHierarchy() || !eng::GroupsAllowInteraction(target)) return false;
    // The same events a tap on the button's centre sends, to the same handlers.
    eng::PointerEventData e;
    e.pointerPress = eng::Ref<eng::GameObject>(target);
    std::vector<eng::PointerDownHandler*> downs;
    std::vector<eng::PointerUpHandler*> ups;
    std::vector<eng::PointerClickHandler*> clicks;
    target->GetComponents(downs);
    target->GetComponents(ups);
    target->GetComponents(clicks);
    auto live = [](auto* handler) {
        const auto* c = dynamic_cast<const eng::Component*>(handler);
        return c && c->IsActiveAndEnabled();
    };
    for (auto* h : downs)
        if (live(h)) h->OnPointerDown(e);
    for (auto* h : ups)
        if (live(h)) h->OnPointerUp(e);
    bool pressed = false;
    for (auto* h : clicks)
        if (live(h)) {
            h->OnPointerClick(e);
            pressed = true;
        }
    return pressed;
}

}  // namespace tarvex
