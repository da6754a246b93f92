#include "platform/local/overlay_ui.h"

#include "platform/engine/world.h"

namespace eng::local::overlay {

namespace {

RectTransform* Lay(GameObject* go, const Place& p) {
    RectTransform* r = GetRectTransform(go);
    r->SetAnchors(p.anchorMin, p.anchorMax);
    r->SetSizeDelta(p.size);
    r->SetAnchoredPosition(p.position);
    return r;
}

}  // namespace

void FinishHidden(GameObject* root) { World::Current().ActivateTree(root); }

GameObject* CreateOverlay(const std::string& name, int sortingOrder, bool hidden) {
    World& world = World::Current();
    // A hidden overlay is a tree under construction: not active, so not even its hiding is
    // an activation that listeners (the UI trace) would see.
    GameObject* root = world.CreateObject(name, world.activeScene(), hidden);
    if (hidden) root->SetActive(false);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    AddImage(root, "Dim", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, kDim);
    return root;
}

GameObject* AddImage(GameObject* parent, const std::string& name, const Place& place, Color color,
                     const std::string& sprite) {
    GameObject* go = CreateUIObject(name, parent->transform());
    Lay(go, place);
    Image* image = go->AddComponent<Image>();
    image->SetColor(color);
    if (!sprite.empty()) image->SetSprite(sprite);
    return go;
}

Text* AddLabel(GameObject* parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
               Color color, TextAnchor alignment, bool bold) {
    GameObject* go = CreateUIObject(name, parent->transform());
    Lay(go, place);
    Text* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetBold(bold);
    label->SetWrap(false);
    label->SetRaycastTarget(false);
    // Laid out now (it does not wrap, so its lines do not depend on the rectangle): the frame
    // that first shows it draws lines already made.
    label->Lines();
    return label;
}

Button* AddButton(GameObject* parent, const std::string& name, const Place& place, const std::string& sprite,
                  Color color, const std::string& label, Color labelColor, int fontSize) {
    GameObject* go = AddImage(parent, name, place, color, sprite);
    Button* button = go->AddComponent<Button>();
    if (!label.empty())
        AddLabel(go, "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, label, fontSize, labelColor,
                 TextAnchor::MiddleCenter, true);
    return button;
}

}  // namespace eng::local::overlay
