/*
 * Turns authored colours into Color values and reports content mistakes as a ContentError naming
 * the file, object and field. Readers call Fail at the first mismatch; it throws, so the code
 * after it can rely on the checked condition.
 */
#include "platform/engine/field_codec.h"

#include <cctype>

#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_loader.h"

namespace eng {

void LinkContext::Fail(const std::string& expected) const {
    std::string m = "CONTENT: " + file;
    if (!object.empty()) m += ", object '" + object + "'";
    if (!field.empty()) m += ", field '" + field + "'";
    m += ": expected " + expected;
    throw ContentError(m);
}

void NameContentSprite(const std::string& sprite) {
    // Without a running engine the name is dropped, so fields can be read with no scene loader
    // present.
    if (Engine::Exists()) Engine::Get().scenes().NameSprite(sprite);
}

GameObject* LinkContext::Require(const std::string& path) const {
    // An unset resolver counts as an object not found.
    GameObject* go = resolve ? resolve(path) : nullptr;
    if (!go) Fail("a path to an existing object (no object at '" + path + "')");
    return go;
}

namespace {
int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Color>::Read(Color& v, ContentValue j, const LinkContext& c) {
    const char* expected = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1";
    if (j.IsString()) {
        const std::string& s = j.AsString();
        if (s.size() != 7 && s.size() != 9) c.Fail(expected);
        if (s[0] != '#') c.Fail(expected);
        float ch[4] = {1, 1, 1, 1};
        // The length check leaves whole pairs after '#', at most four. "#FF8000" gives 1, 128 /
        // 255 (about 0.502) and 0, and alpha keeps its 1.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
            if (hi < 0 || lo < 0) c.Fail(expected);
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = Color(ch[0], ch[1], ch[2], ch[3]);
        return;
    }
    if (!j.IsArray() || j.Size() < 3 || j.Size() > 4) c.Fail(expected);
    // With three numbers alpha stays 1.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.Size(); ++i) {
        if (!j[i].IsNumber()) c.Fail(expected);
        ch[i] = RequireNumber<float>(j[i], c);
    }
    v = Color(ch[0], ch[1], ch[2], ch[3]);
}

}  // namespace eng
