// UI draw list: what the canvases and the OnGUI widgets put on the screen in one frame, in
// drawing order (later commands on top). Coordinates are screen pixels, origin bottom left.
// The desktop renderer turns quads into textured quads (sprite by name) and text runs into
// glyphs; the headless build keeps the list for tests and tools.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/text_layout.h"

namespace eng {

class GameObject;

struct UIQuad {
    glm::vec2 corners[4]{};  // bottom left, bottom right, top right, top left (node scale/rotation applied)
    glm::vec2 uv[4]{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    Rect rect;                     // bounding box of the corners
    Color color = Color::White();  // group alpha already multiplied in
    std::string sprite;            // sprite name; empty = plain colour
    float fillAmount = 1.0f;       // already applied to corners and uv
    bool preserveAspect = false;   // fit the sprite inside the corners (the renderer knows its size)
};

struct UITextRun {
    Rect rect;               // the label's rectangle (bounding box on screen)
    std::string text;        // the whole text, lines joined by '\n' (as laid out)
    float fontSize = 40.0f;  // pixels
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;             // times the font's line height
    std::vector<TextSpan> spans;          // styled pieces with their lines; sizes in pixels
    Color outlineColor = Color::Clear();  // group alpha already multiplied in
    float outlineWidth = 0.0f;            // pixels; 0 = none
    Color shadowColor = Color::Clear();   // group alpha already multiplied in; clear = none
    glm::vec2 shadowOffset{0.0f, 0.0f};   // pixels, y up
};

// What one graphic may draw in a frame, or (UISystem::drawRoom) every graphic the UI holds.
struct UIDrawRoom {
    size_t quads = 0;
    size_t texts = 0;   // text runs
    size_t chars = 0;   // the longest text of one run (characters)
    size_t spans = 0;   // the most spans (lines) of one run
    size_t glyphs = 0;  // glyph quads, shadow and outline passes counted
};

struct UIDrawCommand {
    std::variant<UIQuad, UITextRun> item;
    bool clipped = false;  // draw only inside clipRect (a scrolling list)
    Rect clipRect;
    Ref<GameObject> object;  // the object that drew it (none for OnGUI)

    std::string path() const;  // the drawing object's path, or ""
    const UIQuad* quad() const { return std::get_if<UIQuad>(&item); }
    const UITextRun* text() const { return std::get_if<UITextRun>(&item); }
};

struct UIDrawList {
    std::vector<UIDrawCommand> commands;

    // Empties the list. The commands' strings and span lists are kept aside (quads and text
    // runs apart, so that neither becomes the other) and handed out again by the Append calls,
    // so a frame that draws what the last one drew allocates nothing.
    void Clear() {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            (it->text() ? spareTexts_ : spareQuads_).push_back(std::move(*it));
        commands.clear();
    }
    // Makes room for a frame of `quads` quads and `texts` text runs, each run's text up to
    // `chars` characters in up to `spans` spans: the commands are made now, so the first frame
    // that draws that much (a hidden sheet shown) takes nothing from the heap. Call it on an
    // empty list (after Clear).
    void Reserve(size_t quads, size_t texts, size_t chars, size_t spans) {
        // The commands drawn so far come on top: graphics added from code make no room.
        commands.reserve(quads + texts + spareQuads_.size() + spareTexts_.size());
        spareQuads_.reserve(quads);
        spareTexts_.reserve(texts);
        while (spareQuads_.size() < quads) spareQuads_.emplace_back().item.emplace<UIQuad>();
        while (spareTexts_.size() < texts) spareTexts_.emplace_back().item.emplace<UITextRun>();
        for (UIDrawCommand& c : spareTexts_) {
            UITextRun& t = std::get<UITextRun>(c.item);
            t.text.reserve(chars);
            t.spans.reserve(spans);
            if (t.spans.empty()) t.spans.emplace_back();
            for (TextSpan& span : t.spans) span.text.reserve(chars);
        }
    }
    // A new quad at the end of the list, all fields at their defaults.
    UIQuad& AppendQuad() {
        UIDrawCommand& c = Append(spareQuads_);
        if (UIQuad* q = std::get_if<UIQuad>(&c.item)) {
            std::string sprite = std::move(q->sprite);
            *q = UIQuad{};
            sprite.clear();
            q->sprite = std::move(sprite);
            return *q;
        }
        return c.item.emplace<UIQuad>();
    }
    // A new text run at the end of the list, its fields at their defaults except `spans`,
    // which may hold an earlier frame's spans: the caller assigns it (reusing their storage).
    UITextRun& AppendText() {
        UIDrawCommand& c = Append(spareTexts_);
        if (UITextRun* t = std::get_if<UITextRun>(&c.item)) {
            std::string text = std::move(t->text);
            std::vector<TextSpan> spans = std::move(t->spans);
            *t = UITextRun{};
            text.clear();
            t->text = std::move(text);
            t->spans = std::move(spans);
            return *t;
        }
        return c.item.emplace<UITextRun>();
    }
    // The command the last Append call made (to set its clipping and object).
    UIDrawCommand& back() { return commands.back(); }

    // The first text run whose text contains `needle` (tests and tools); null when none.
    const UITextRun* FindText(const std::string& needle) const {
        for (const auto& c : commands)
            if (const UITextRun* t = c.text(); t && t->text.find(needle) != std::string::npos) return t;
        return nullptr;
    }

  private:
    UIDrawCommand& Append(std::vector<UIDrawCommand>& spare) {
        if (spare.empty()) {
            commands.emplace_back();
        } else {
            commands.push_back(std::move(spare.back()));
            spare.pop_back();
            UIDrawCommand& c = commands.back();
            c.clipped = false;
            c.clipRect = Rect();
            c.object = nullptr;
        }
        return commands.back();
    }

    std::vector<UIDrawCommand> spareQuads_;  // cleared quads whose storage the next ones reuse
    std::vector<UIDrawCommand> spareTexts_;  // cleared text runs, the same
};

}  // namespace eng
