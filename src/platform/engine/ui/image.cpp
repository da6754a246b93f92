/*
 * Turns an image's rectangle into a single coloured quad for the renderer. Populate scales the
 * colour's alpha by the context's, cuts the rectangle and texture coordinates to the fill amount
 * for Filled images, and has Corners place the result. An image with no alpha or no fill left
 * appends no quad.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"

namespace eng {

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::Populate(const UIDrawContext& ctx, UIDrawList& out) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = color();
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    Rect r = rt->rect();
    UIQuad q;
    float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    if (type_ == ImageType::Filled) {
        const float f = std::clamp(fillAmount_, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (fillMethod_ == FillMethod::Horizontal) {
            const float w = r.width * f;
            // The texture range is cut by the same share as the rectangle, so the sprite is
            // cropped and not squeezed: width 200 at 0.25 from the right gives x + 150, width 50
            // and u from 0.75 to 1. An origin other than 1 counts as 0.
            if (fillOrigin_ == 1) {
                r.x += r.width - w;
                u0 = 1.0f - f;
            } else {
                u1 = f;
            }
            r.width = w;
        } else {
            const float h = r.height * f;
            if (fillOrigin_ == 1) {
                r.y += r.height - h;
                v0 = 1.0f - f;
            } else {
                v1 = f;
            }
            r.height = h;
        }
        q.fillAmount = f;
    }
    Corners(ctx, r, q.corners);
    q.uv[0] = {u0, v0};
    q.uv[1] = {u1, v0};
    q.uv[2] = {u1, v1};
    q.uv[3] = {u0, v1};
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const glm::vec2& p : q.corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    q.rect = Rect::MinMax(lo, hi);
    q.color = c;
    q.preserveAspect = preserveAspect_;
    // Copied field by field into a reused command, so its sprite name keeps its storage.
    UIQuad& dst = out.AppendQuad();
    dst = q;
    dst.sprite = sprite_;
}

}  // namespace eng
