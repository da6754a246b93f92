// The generated sprites: listed in the manifest with their sizes, RGBA PNGs of those sizes,
// transparent around the artwork, and the key icons told apart by colour.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "build_config.h"

namespace {

// Compares the generator's sprite list with the manifest and the PNG files it describes. The list
// header is expanded through a macro into the expected entries, which feed both the manifest test
// and one parameterised test per sprite. Images are decoded to four channels whatever the file
// stores, so the pixel checks can read alpha at byte 3. The two key icons are then compared by
// average colour.
const std::filesystem::path spriteDir = std::filesystem::path(TARVEX_GENERATED_DIR) / "sprites";

struct ExpectedSprite {
    std::string name;
    int width = 0;   // pixels
    int height = 0;  // pixels
    // Also selects the upper limit on visible pixels, not just whether the corners are checked.
    bool hasClearCorner = true;
};

// The vignette and the ads' scenes (pictures that fill their frame) are solid at their corners.
bool HasClearCorner(const std::string& name) { return name != "vignette" && name.rfind("ad_scene_", 0) != 0; }

// The generator's list.
const std::vector<ExpectedSprite> expectedSprites = {
#define TARVEX_SPRITE(name, draw, width, height, border, isTintable) {#name, width, height, HasClearCorner(#name)},
#include "sprite_gen/sprite_list.h"
};

struct Image {
    int width = 0;
    int height = 0;
    // The count stored in the file; the decoded pixels have four channels regardless.
    int channelsInFile = 0;
    // stb_image allocates the buffer, so its own free function has to release it.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // Rows are packed without padding: in a picture 10 wide, pixel (2, 1) starts at byte 48.
    // Coordinates must lie inside the picture.
    const unsigned char* At(int x, int y) const { return pixels.get() + 4 * (y * width + x); }
};

Image Load(const std::string& name) {
    Image img;
    const std::string path = (spriteDir / (name + ".png")).string();
    // A failed load leaves pixels null, so tests assert on it before calling At.
    img.pixels.reset(stbi_load(path.c_str(), &img.width, &img.height, &img.channelsInFile, 4));
    return img;
}

nlohmann::json Manifest() {
    std::ifstream in(spriteDir / "sprites.json");
    if (!in) return {};
    // With exceptions turned off, malformed JSON comes back as a discarded value. Like the null
    // value for a missing file, it is not an object, and the test reports it as a failure.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(SpriteManifest, ListsExactlyTheExpectedSpritesWithTheirSizes) {
    const nlohmann::json manifest = Manifest();
    ASSERT_TRUE(manifest.is_object() && manifest.contains("sprites")) << "sprites.json missing or malformed";
    std::map<std::string, nlohmann::json> listed;
    // Keyed by name, so that the size comparison can reveal extra names while the loop below finds
    // absent ones.
    for (const auto& entry : manifest["sprites"]) listed[entry.value("name", "")] = entry;
    EXPECT_EQ(listed.size(), expectedSprites.size());
    for (const ExpectedSprite& e : expectedSprites) {
        // Must come before the lookup, because operator[] would insert an empty entry for an
        // absent name.
        ASSERT_TRUE(listed.count(e.name)) << e.name << " not in sprites.json";
        const nlohmann::json& entry = listed[e.name];
        EXPECT_EQ(entry.value("file", ""), e.name + ".png");
        // The default of 0 turns an absent field into a mismatch instead of an exception.
        EXPECT_EQ(entry.value("width", 0), e.width) << e.name;
        EXPECT_EQ(entry.value("height", 0), e.height) << e.name;
    }
}

class SpriteFile : public testing::TestWithParam<ExpectedSprite> {};

TEST_P(SpriteFile, IsAPngWithAlphaOfItsSizeWithVisibleArtAndAClearCorner) {
    const ExpectedSprite& e = GetParam();
    const Image img = Load(e.name);
    ASSERT_TRUE(img.pixels) << e.name << ".png: " << stbi_failure_reason();
    // Grey with alpha (2), or RGBA or a palette with alpha (4): the writer picks the smallest.
    EXPECT_TRUE(img.channelsInFile == 2 || img.channelsInFile == 4) << e.name << " has no alpha channel";
    // Both sizes are asserted because the corner coordinates come from the expected size and would
    // otherwise index outside the decoded buffer.
    ASSERT_EQ(img.width, e.width) << e.name;
    ASSERT_EQ(img.height, e.height) << e.name;
    if (e.hasClearCorner) {
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{e.width - 1, 0}, std::pair{0, e.height - 1},
                                   std::pair{e.width - 1, e.height - 1}}) {
            EXPECT_EQ(img.At(x, y)[3], 0) << e.name << " corner " << x << "," << y << " is not transparent";
        }
    }
    long visible = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) visible += img.At(x, y)[3] > 0;
    const double share = static_cast<double>(visible) / (img.width * img.height);
    EXPECT_GT(share, 0.05) << e.name << " is nearly empty";
    // For a 100 x 100 sprite with clear corners, visible pixels must number more than 500 and
    // fewer than 9800. A sprite without them still needs at least one fully transparent pixel.
    EXPECT_LT(share, e.hasClearCorner ? 0.98 : 1.0) << e.name << " leaves no transparent border";
}

INSTANTIATE_TEST_SUITE_P(EverySprite, SpriteFile, testing::ValuesIn(expectedSprites),
                         [](const testing::TestParamInfo<ExpectedSprite>& testCase) { return testCase.param.name; });

// Mean red minus mean blue, and mean channel spread, over the clearly visible pixels.
struct Tint {
    double warmth = 0.0;
    double saturation = 0.0;
};

Tint MeasureTint(const Image& img) {
    Tint t;
    long n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const unsigned char* p = img.At(x, y);
            // Faint edge pixels are left out so that they don't sway the averages.
            if (p[3] < 200) continue;
            t.warmth += p[0] - p[2];
            // The spread is 0 for pure grey; a pixel of (240, 180, 60) adds 180 here and 180 to
            // warmth.
            t.saturation += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            ++n;
        }
    }
    // With no clearly visible pixel, both means stay 0.
    if (n > 0) {
        t.warmth /= static_cast<double>(n);
        t.saturation /= static_cast<double>(n);
    }
    return t;
}

TEST(KeySprites, CollectedIsGoldAndLockedIsAGreySilhouette) {
    const Image collected = Load("key_collected");
    const Image locked = Load("key_locked");
    ASSERT_TRUE(collected.pixels && locked.pixels);
    EXPECT_GT(MeasureTint(collected).warmth, 60.0);
    EXPECT_LT(MeasureTint(locked).saturation, 20.0);
}

}  // namespace
