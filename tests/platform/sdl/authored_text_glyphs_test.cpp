// Every character the game writes on screen exists in the face it is drawn with: a character
// the font lacks is drawn as nothing (an icon made of a glyph shows as its empty backdrop).
// Read from the font files the desktop build draws with: the labels of the scenes and
// templates in their own weight (bold: the Black face), and every string written in the code
// that fills labels and toasts and draws the platform's screens, in both weights. The
// reminders' titles and bodies are the phone's to draw, not the game's: not checked.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "build_config.h"

namespace {

namespace fs = std::filesystem;

struct Written {
    std::string where;  // file and object, or file and line
    std::string text;   // UTF-8
    bool bold = false;
    bool anyWeight = false;  // code: the weight is not known, so both faces must have it
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Code points of a UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// A rich text's markup (<b>, <color=#FFF> ...) is not drawn.
std::string WithoutMarkup(const std::string& s) {
    std::string out;
    bool inTag = false;
    for (char c : s) {
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

// Every label of a scene or template file: objects, their components and children.
void CollectLabels(const nlohmann::json& object, const std::string& file, std::vector<Written>& out) {
    if (!object.is_object()) return;
    const std::string name = object.value("name", std::string("?"));
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (const auto& c : *comps) {
            const std::string type = c.value("type", std::string());
            if ((type == "Text" || type == "RichText") && c.contains("text") && c["text"].is_string()) {
                const std::string t = c["text"].get<std::string>();
                out.push_back({file + ": " + name, type == "RichText" ? WithoutMarkup(t) : t, c.value("bold", false)});
            }
        }
    for (const char* list : {"objects", "children"})
        if (auto kids = object.find(list); kids != object.end() && kids->is_array())
            for (const auto& k : *kids) CollectLabels(k, file, out);
}

// The string literals of a C++ source (comments skipped; escapes kept as written, they are
// plain ASCII; raw strings read to their closing delimiter).
void CollectLiterals(const std::string& src, const std::string& file, std::vector<Written>& out) {
    int line = 1;
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
                if (src[i] == '\n') ++line;
            ++i;
        } else if (c == '\'') {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
            const size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            out.push_back({file + ":" + std::to_string(line), src.substr(open + 1, end - open - 1), false, true});
            for (size_t k = i; k < end; ++k)
                if (src[k] == '\n') ++line;
            i = end + close.size() - 1;
        } else if (c == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    ++i;  // an escape: its letter is not drawn as such
                    continue;
                }
                text += src[i];
            }
            out.push_back({file + ":" + std::to_string(line), text, false, true});
        }
    }
}

class AuthoredTextGlyphs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        regular_ = TTF_OpenFont(TARVEX_FONT, 32);
        bold_ = TTF_OpenFont(TARVEX_FONT_BOLD, 32);
        ASSERT_NE(regular_, nullptr) << TARVEX_FONT << ": " << TTF_GetError();
        ASSERT_NE(bold_, nullptr) << TARVEX_FONT_BOLD << ": " << TTF_GetError();
    }
    void TearDown() override {
        if (regular_) TTF_CloseFont(regular_);
        if (bold_) TTF_CloseFont(bold_);
        TTF_Quit();
    }
    // Each character of `w` the face (or one of both faces) it is drawn with does not have.
    std::vector<std::string> Missing(const std::vector<Written>& all) {
        std::vector<std::string> out;
        for (const Written& w : all)
            for (uint32_t cp : CodePoints(w.text)) {
                if (cp < 0x20) continue;  // line breaks and tabs lay text out; they are not drawn
                const bool inRegular = TTF_GlyphIsProvided32(regular_, cp) != 0;
                const bool inBold = TTF_GlyphIsProvided32(bold_, cp) != 0;
                const bool ok = w.anyWeight ? inRegular && inBold : w.bold ? inBold : inRegular;
                if (!ok) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "U+%04X", cp);
                    out.push_back(w.where + " \"" + w.text + "\" " + hex);
                }
            }
        return out;
    }
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
};

TEST_F(AuthoredTextGlyphs, TheFacesHaveWhatTheCheckReliesOn) {
    // The check can fail: an arrow and an emoji are not in the display face, letters are.
    EXPECT_EQ(Missing({{"probe", "TAP TO PLAY 0123 !?.,'%", false}, {"probe", "NEW SKIN!", true}}).size(), 0u);
    EXPECT_EQ(Missing({{"probe", "\xE2\x86\x91", true}, {"probe", "\xF0\x9F\x8F\x83", false}}).size(), 2u);
}

TEST_F(AuthoredTextGlyphs, EveryLabelOfTheScenesAndTemplatesIsInItsFace) {
    const fs::path content = TARVEX_CONTENT_DIR;
    std::vector<Written> labels;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e : fs::directory_iterator(content / folder)) {
            if (e.path().extension() != ".json") continue;
            const auto doc = nlohmann::json::parse(ReadFile(e.path()), nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << e.path();
            CollectLabels(doc, fs::relative(e.path(), content).string(), labels);
        }
    ASSERT_GT(labels.size(), 50u) << "the walk found the labels";
    const std::vector<std::string> missing = Missing(labels);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

TEST_F(AuthoredTextGlyphs, EveryTextTheCodeWritesIsInBothFaces) {
    // The game's code, and the local services' screens drawn over it.
    const fs::path src = fs::path(TARVEX_CONTENT_DIR).parent_path() / "src";
    std::vector<fs::path> files;
    for (const char* folder : {"core", "screens", "economy", "feedback", "ads", "services", "util"})
        for (const auto& e : fs::recursive_directory_iterator(src / folder)) files.push_back(e.path());
    for (const char* f : {"ad_screens.cpp", "local_store_review.cpp", "local_leaderboard.cpp", "overlay_ui.cpp"})
        files.push_back(src / "platform" / "local" / f);
    std::vector<Written> literals;
    for (const fs::path& p : files) {
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        // The reminders' titles and bodies: shown by the phone in its own face.
        if (p.filename() == "notification.h") continue;
        ASSERT_TRUE(fs::exists(p)) << p;
        CollectLiterals(ReadFile(p), fs::relative(p, src).string(), literals);
    }
    ASSERT_GT(literals.size(), 100u) << "the walk found the code's texts";
    const std::vector<std::string> missing = Missing(literals);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace
