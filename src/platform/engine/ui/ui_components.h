// Registration of the UI components for content (scene and template files).
#pragma once

namespace eng {

class ComponentRegistry;

// Canvas, RectTransform, Image, Text, RichText, CanvasGroup, RectMask, Button, EventTrigger, ListView.
void RegisterUIComponents(ComponentRegistry& registry);
// Animatable UI properties: "CanvasGroup.alpha", "Graphic.alpha", "Graphic.color".
void RegisterUIAnimationProperties();

}  // namespace eng
