/*
 * Shared groundwork of drawable UI elements: reserving draw-list room, finding the RectTransform
 * and projecting rectangle corners to the screen.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace eng {

std::string UIDrawCommand::path() const {
    const GameObject* go = object.Get();
    return go ? go->Path() : std::string();
}

void Graphic::OnBuilt() {
    UISystem* ui = UISystem::Find();
    if (!ui) return;
    // Stored so that the amount added stays known even if DrawRoom() later answers differently.
    builtRoom_ = DrawRoom();
    ui->AddDrawRoom(builtRoom_);
}

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rectTransform_.Get()) return rt;
    // A failed lookup leaves the reference empty, so the next call searches again.
    rectTransform_ = GetComponent<RectTransform>();
    return rectTransform_.Get();
}

void Graphic::Corners(const UIDrawContext& ctx, const Rect& r, glm::vec2 out[4]) {
    // Corners run around the outline from min() by way of max(), so neighbours in the array share
    // an edge.
    const glm::vec2 local[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(ctx.world * glm::vec4(local[i], 0.0f, 1.0f));
}

}  // namespace eng
