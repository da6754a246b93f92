/*
 * Draws labels, boxes and buttons straight into the UI system's draw list at the moment they are
 * called; no widget object is kept between calls. Each call turns its rectangle to the bottom-left
 * origin first, and a box or button appends its quad before the text that sits on it. Buttons read
 * the UI system's shared click list, where a click that has been taken is marked used. Without a
 * UISystem nothing is drawn and no button reports a click.
 */
#include "platform/engine/ui/gui.h"

#include "platform/engine/input.h"
#include "platform/engine/ui/ui_system.h"

namespace eng {

namespace {

const Color kButtonColor(0.25f, 0.25f, 0.25f, 0.85f);
const Color kBoxColor(0.0f, 0.0f, 0.0f, 0.5f);

void AddQuad(UIDrawList& list, const Rect& r, Color c) {
    UIQuad& q = list.AppendQuad();
    q.corners[0] = r.min();
    q.corners[1] = {r.x + r.width, r.y};
    q.corners[2] = r.max();
    q.corners[3] = {r.x, r.y + r.height};
    q.rect = r;
    q.color = c;
}

void AddText(UIDrawList& list, const Rect& r, const std::string& text, const GUIStyle& style) {
    if (text.empty()) return;
    const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : GUI::kDefaultFontSize);
    TextSpan s;
    s.text = text;
    s.color = style.textColor;
    s.fontSize = size;
    s.bold = style.bold;
    UITextRun& run = list.AppendText();
    run.rect = r;
    run.fontSize = size;
    run.color = style.textColor;
    run.alignment = style.alignment;
    run.bold = style.bold;
    run.spans = LayoutText({s}, style.wordWrap ? r.width : 0.0f);
    int line = 0;
    for (const TextSpan& sp : run.spans) {
        for (; line < sp.line; ++line) run.text += '\n';
        run.text += sp.text;
    }
}

}  // namespace

// On a screen 600 pixels high, y 10 and height 30 give 600 - 10 - 30 = 560, the bottom edge.
Rect GUI::ToScreen(const Rect& g) {
    const float h = static_cast<float>(GetInput().screenSize().y);
    return {g.x, h - g.y - g.height, g.width, g.height};
}

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    UISystem* ui = UISystem::Find();
    if (!ui) return;
    AddText(ui->drawList(), ToScreen(rect), text, style);
}

void GUI::Box(const Rect& rect, const std::string& text) {
    UISystem* ui = UISystem::Find();
    if (!ui) return;
    const Rect r = ToScreen(rect);
    AddQuad(ui->drawList(), r, kBoxColor);
    GUIStyle style;
    style.alignment = TextAnchor::UpperCenter;
    AddText(ui->drawList(), r, text, style);
}

bool GUI::Button(const Rect& rect, const std::string& text) {
    UISystem* ui = UISystem::Find();
    if (!ui) return false;
    const Rect r = ToScreen(rect);
    AddQuad(ui->drawList(), r, kButtonColor);
    GUIStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    AddText(ui->drawList(), r, text, style);
    // One click serves one button: the first drawn that contains both ends of it.
    for (UISystem::GuiClick& c : ui->guiClicks())
        if (!c.used && r.Contains(c.down) && r.Contains(c.up)) {
            // Returning here means one call takes at most one click; further clicks stay in the
            // list.
            c.used = true;
            return true;
        }
    return false;
}

}  // namespace eng
