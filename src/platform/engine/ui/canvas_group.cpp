/*
 * Combines the CanvasGroups found on an object and on each transform parent above it. A null
 * object gives the neutral answer, 1 or true.
 */
#include "platform/engine/ui/canvas_group.h"

#include "platform/engine/game_object.h"

namespace eng {

float GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject()->GetComponents(groups);
        for (const CanvasGroup* g : groups)
            if (g->enabled()) a *= g->alpha();
    }
    return a;
}

bool GroupsAllowInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject()->GetComponents(groups);
        // One enabled group that refuses is enough to end the walk; a group higher up cannot allow
        // interaction again.
        for (const CanvasGroup* g : groups)
            if (g->enabled() && !g->interactable()) return false;
    }
    return true;
}

}  // namespace eng
