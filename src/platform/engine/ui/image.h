// Image: a coloured rectangle showing a sprite (by name; the renderer loads it), either
// whole (Simple) or cut to a fill amount (Filled: a progress bar).
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

// In content: a name ("Filled") or its number.
template <>
struct FieldCodec<ImageType> {
    static void Read(ImageType& v, ContentValue j, const LinkContext& c);
};
template <>
struct FieldCodec<FillMethod> {
    static void Read(FillMethod& v, ContentValue j, const LinkContext& c);
};

class Image : public Graphic {
  public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view name) { sprite_.assign(name); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // 0..1; only Filled images show it.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0 = fill from the left (bottom), 1 = from the right (top).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }

    void Populate(const UIDrawContext& ctx, UIDrawList& out) override;

    static void Describe(TypeBuilder<Image>& t);

  protected:
    UIDrawRoom DrawRoom() const override { return {.quads = 1}; }

  private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;  // shown share, 0..1
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool preserveAspect_ = false;
};

}  // namespace eng
