/*
 * Connects the UI components to the engine's content and animation systems. The FieldCodec readers
 * turn JSON values into enumerations through ReadEnum, the Describe functions bind field names to
 * members, and RegisterUIComponents registers each component type under a name and then adds the
 * properties that animation clips can set. The strings here are the names that content and clips
 * go by, so changing one breaks whatever uses the old name, even though the code still compiles.
 */
#include "platform/engine/ui/ui_components.h"

#include <iterator>

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content_json.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/landscape_layout.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/list_view.h"
#include "platform/rich_text.h"

namespace eng {

namespace {

// An enumeration written as one of `names` or as its number.
template <class E, size_t N>
void ReadEnum(E& v, const nlohmann::json& j, const LinkContext& c, const char* const (&names)[N]) {
    // The message is built up front because each failure below uses it; for image types it reads
    // "one of Simple, Filled", with " (or 0 to 1)" added when a number was out of range.
    std::string expected = "one of";
    for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", " : " ") + names[i];
    if (j.is_number_integer()) {
        const std::optional<int> i = NumberAs<int>(j);
        // The code relies on Fail not returning: the next line reads *i and casts it with no
        // further check. The range test comes before the cast so that only values with a name get
        // through.
        if (!i || *i < 0 || *i >= static_cast<int>(N)) c.Fail(expected + " (or 0 to " + std::to_string(N - 1) + ")");
        v = static_cast<E>(*i);
        return;
    }
    // A number with a fraction part, even 1.0, is not an integer to the JSON library and ends up
    // here as a failure.
    if (!j.is_string()) c.Fail(expected);
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            v = static_cast<E>(i);
            return;
        }
    c.Fail(expected);
}

// The order has to follow the declaration of TextAnchor, because ReadEnum casts the index straight
// to the enumeration. A new anchor needs its name at the same position here; the array's length
// also sets the highest number accepted.
const char* const kAnchors[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
// These three tables follow the same rule: each name's index must equal the value of its
// enumerator, and a swapped pair would load the wrong setting without any error.
const char* const kImageTypes[] = {"Simple", "Filled"};
const char* const kFillMethods[] = {"Horizontal", "Vertical"};
const char* const kMatchModes[] = {"Expand", "MatchWidthOrHeight", "Shrink", "ShorterSide"};

}  // namespace

// Both "MiddleCenter" and 4 read as TextAnchor::MiddleCenter, since that name stands at index 4 of
// kAnchors.
void FieldCodec<TextAnchor>::Read(TextAnchor& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    ReadEnum(v, j, c, kAnchors);
}
void FieldCodec<ImageType>::Read(ImageType& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    ReadEnum(v, j, c, kImageTypes);
}
void FieldCodec<FillMethod>::Read(FillMethod& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    ReadEnum(v, j, c, kFillMethods);
}
void FieldCodec<ScreenMatchMode>::Read(ScreenMatchMode& v, ContentValue value, const LinkContext& c) {
    const nlohmann::json& j = JsonOf(value);
    ReadEnum(v, j, c, kMatchModes);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchMode", &Canvas::matchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("maxScaleFactor", &Canvas::maxScaleFactor);
}

void LandscapeLayout::Describe(TypeBuilder<LandscapeLayout>& t) {
    t.Field("anchorMin", &LandscapeLayout::anchorMin)
        .Field("anchorMax", &LandscapeLayout::anchorMax)
        .Field("pivot", &LandscapeLayout::pivot)
        .Field("anchoredPosition", &LandscapeLayout::anchoredPosition)
        .Field("sizeDelta", &LandscapeLayout::sizeDelta)
        .Field("scale", &LandscapeLayout::scale);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    // The names leave off the trailing underscore of the private members. Taking pointers to those
    // members works because Describe belongs to the class itself.
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

void Image::Describe(TypeBuilder<Image>& t) {
    // Adds the fields shared by graphics before the image's own.
    DescribeGraphic(t);
    // A field's name need not match its member: "imageType" is bound to type_. Renaming a member
    // is therefore harmless as long as the string stays.
    t.Field("sprite", &Image::sprite_)
        .Field("imageType", &Image::type_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

void Text::Describe(TypeBuilder<Text>& t) { DescribeText(t); }
// RichText has the same fields as Text. It goes through the protected DescribeText template
// because the members are private to Text and a derived class cannot name them itself; a field
// added there appears in both types.
void RichText::Describe(TypeBuilder<RichText>& t) { DescribeText(t); }

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

void Button::Describe(TypeBuilder<Button>& t) { t.Field("interactable", &Button::interactable_); }

void ListView::Describe(TypeBuilder<ListView>& t) { t.Field("wheelStep", &ListView::wheelStep); }

// Each component type needs a line here to be known by name. The animation properties are
// registered from here too, so a caller needs only this one function.
void RegisterUIComponents(ComponentRegistry& r) {
    r.Register<Canvas>("Canvas");
    r.Register<RectTransform>("RectTransform");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<RichText>("RichText");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<RectMask>("RectMask");
    r.Register<Button>("Button");
    r.Register<EventTrigger>("EventTrigger");
    r.Register<ListView>("ListView");
    r.Register<LandscapeLayout>("LandscapeLayout");
    RegisterUIAnimationProperties();
}

// What animation clips can drive on UI objects: a group's alpha, a graphic's colour or alpha.
void RegisterUIAnimationProperties() {
    // The number after the name equals how many floats the setter reads from v: one here, four for
    // "Graphic.color". An object without the component is skipped silently, so a clip may run on
    // it without effect.
    AnimationProperties::Register({"CanvasGroup.alpha", 1, false, [](GameObject& go, const float* v) {
                                       if (auto* g = go.GetComponent<CanvasGroup>()) g->SetAlpha(v[0]);
                                   }});
    AnimationProperties::Register({"Graphic.alpha", 1, false, [](GameObject& go, const float* v) {
                                       if (auto* g = go.GetComponent<Graphic>()) {
                                           // Changes alpha on a copy of the current colour, so
                                           // red, green and blue stay as they are.
                                           Color c = g->color();
                                           c.a = v[0];
                                           g->SetColor(c);
                                       }
                                   }});
    // Sets all four channels, alpha included, so in a clip that also drives "Graphic.alpha"
    // whichever setter runs last decides the alpha.
    AnimationProperties::Register({"Graphic.color", 4, false, [](GameObject& go, const float* v) {
                                       if (auto* g = go.GetComponent<Graphic>())
                                           g->SetColor(Color(v[0], v[1], v[2], v[3]));
                                   }});
}

}  // namespace eng
