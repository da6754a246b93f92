// Building blocks for the screens the local services draw over the game (the review sheet,
// the leaderboard): a canvas of its own above the game's, panels, labels and buttons, made
// in code from the engine's UI components. Sizes and positions are canvas units on the
// 1080 x 1920 reference canvas.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/engine.h"

namespace eng::local::overlay {

// Colours the overlays share.
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kSheet{0.97f, 0.97f, 0.98f, 1.0f};
constexpr Color kInk{0.16f, 0.17f, 0.26f, 1.0f};
constexpr Color kMuted{0.45f, 0.47f, 0.55f, 1.0f};
constexpr Color kAccent{0.0f, 0.53f, 0.42f, 1.0f};

struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 position{0.0f};  // anchored position, canvas units
    glm::vec2 size{100.0f};    // size beyond the anchors' span, canvas units
};

// A root object with its own canvas at `sortingOrder` and a full-screen dimming layer that
// takes every pointer (nothing beneath can be pressed). Once its tree is built the caller
// keeps it across scene loads (DontDestroyOnLoad on the root moves the whole tree).
// `hidden`: the overlay is made inactive, so that building it wakes, shows and traces
// nothing; FinishHidden(root) ends the build, and SetActive(true) shows it from then on.
GameObject* CreateOverlay(const std::string& name, int sortingOrder, bool hidden = false);
void FinishHidden(GameObject* root);
GameObject* AddImage(GameObject* parent, const std::string& name, const Place& place, Color color,
                     const std::string& sprite = "");
Text* AddLabel(GameObject* parent, const std::string& name, const Place& place, const std::string& text, int fontSize,
               Color color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A button with a sprite background and a centred label (empty: none).
Button* AddButton(GameObject* parent, const std::string& name, const Place& place, const std::string& sprite,
                  Color color, const std::string& label = "", Color labelColor = Color::White(), int fontSize = 56);

}  // namespace eng::local::overlay
