// The skin pictures drawn at build time: one per catalogue entry, of the skin's own mesh in
// its own two materials under the game scene's light, all at one scale and on one baseline.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "build_config.h"
#include "economy/skin_catalogue.h"
#include "economy/skin_mesh_builder.h"
#include "skin_preview_gen/rasterizer.h"

namespace {

const std::filesystem::path spriteDir = std::filesystem::path(TARVEX_GENERATED_DIR) / "sprites";

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return pixels.get() + 4 * (y * width + x); }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
};

Picture Load(const std::string& name) {
    Picture p;
    int channels = 0;
    const std::string path = (spriteDir / (name + ".png")).string();
    p.pixels.reset(stbi_load(path.c_str(), &p.width, &p.height, &channels, 4));
    return p;
}

// The game scene's light, as the runner is lit: ambient, and the light's colour x intensity.
struct SceneLight {
    glm::vec3 ambient{0.0f};
    glm::vec3 light{0.0f};
};

glm::vec3 Hex(const std::string& s) {
    auto channel = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5)};
}

SceneLight ReadSceneLight() {
    std::ifstream in(std::string(TARVEX_CONTENT_DIR) + "/scenes/game.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : scene["objects"])
        if (o["name"] == "Directional Light")
            for (const auto& c : o["components"])
                if (c["type"] == "Light") {
                    const auto& a = c["ambient"];
                    return {{a[0].get<float>(), a[1].get<float>(), a[2].get<float>()},
                            Hex(c["color"].get<std::string>()) * c["intensity"].get<float>()};
                }
    ADD_FAILURE() << "no Directional Light in the game scene";
    return {};
}

// How far a colour is from every shade of a material under the light: albedo x (ambient +
// light x d) for some d from 0 to 1, each channel at most 1 (found by a coarse, then a fine
// search: the channels that reach 1 make it no straight line).
float DistanceToShades(glm::vec3 c, glm::vec3 albedo, const SceneLight& l) {
    auto at = [&](float d) { return glm::length(c - glm::min(albedo * (l.ambient + l.light * d), glm::vec3(1.0f))); };
    float bestD = 0.0f, best = at(0.0f);
    for (int i = 1; i <= 25; ++i)
        if (const float e = at(static_cast<float>(i) / 25.0f); e < best)
            best = e, bestD = static_cast<float>(i) / 25.0f;
    for (int i = -20; i <= 20; ++i)
        best = std::min(best, at(std::clamp(bestD + 0.002f * static_cast<float>(i), 0.0f, 1.0f)));
    return best;
}

struct Rows {
    int top = -1;
    int bottom = -1;
};

Rows OpaqueRows(const Picture& p) {
    Rows r;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.Alpha(x, y) > 127) {
                if (r.top < 0) r.top = y;
                r.bottom = y;
            }
    return r;
}

}  // namespace

TEST(SkinPictures, EveryCatalogueSkinHasAPictureOfItsOwnMeshInItsOwnColours) {
    const auto skins = tarvex::SkinCatalogue::Load(std::string(TARVEX_CONTENT_DIR) + "/skins.json");
    const SceneLight light = ReadSceneLight();
    std::vector<Picture> pictures;
    for (const tarvex::SkinData& s : skins) {
        SCOPED_TRACE(s.id + " " + s.imagePreview);
        Picture p = Load(s.imagePreview);
        ASSERT_TRUE(p.pixels) << "no picture " << (spriteDir / (s.imagePreview + ".png"));
        EXPECT_EQ(p.width, 192);
        EXPECT_EQ(p.height, 256);
        for (auto [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
            EXPECT_EQ(p.Alpha(x, y), 0) << "clear corner";
        // Inside the figure (a pixel and its neighbours solid and alike): a shade of one of
        // the two materials, of the eyes' two (shared by every skin) or the outline's colour,
        // and both of the skin's materials show. Where parts meet within a pixel, it holds a
        // mix of both; those are few.
        const auto face = tarvex::SkinMeshBuilder::FaceMaterials();
        const glm::vec3 eyes[2] = {glm::vec3(face[0]->color.r, face[0]->color.g, face[0]->color.b),
                                   glm::vec3(face[1]->color.r, face[1]->color.g, face[1]->color.b)};
        const glm::vec3 rim(tarvex::skinpreview::outlineRgb[0] / 255.0f, tarvex::skinpreview::outlineRgb[1] / 255.0f,
                            tarvex::skinpreview::outlineRgb[2] / 255.0f);
        const glm::vec3 mat[2] = {glm::vec3(s.skin.mat1->color.r, s.skin.mat1->color.g, s.skin.mat1->color.b),
                                  glm::vec3(s.skin.mat2->color.r, s.skin.mat2->color.g, s.skin.mat2->color.b)};
        int inside = 0, shade[2] = {0, 0}, neither = 0;
        for (int y = 1; y + 1 < p.height; ++y)
            for (int x = 1; x + 1 < p.width; ++x) {
                bool solid = true;
                for (int dy = -1; dy <= 1 && solid; ++dy)
                    for (int dx = -1; dx <= 1 && solid; ++dx) {
                        const unsigned char* a = p.At(x, y);
                        const unsigned char* b = p.At(x + dx, y + dy);
                        solid =
                            b[3] == 255 && std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 6;
                    }
                if (!solid) continue;
                ++inside;
                const unsigned char* c = p.At(x, y);
                const glm::vec3 colour(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
                const float d0 = DistanceToShades(colour, mat[0], light), d1 = DistanceToShades(colour, mat[1], light);
                const float dEyes =
                    std::min(DistanceToShades(colour, eyes[0], light), DistanceToShades(colour, eyes[1], light));
                if (std::min(d0, d1) > 0.02f && dEyes > 0.02f && glm::length(colour - rim) > 0.02f)
                    ++neither;
                else if (std::min(d0, d1) > 0.02f)
                    continue;
                else
                    ++shade[d0 <= d1 ? 0 : 1];
            }
        ASSERT_GT(inside, 800) << "the figure is drawn";
        EXPECT_LT(neither, inside / 25) << "colours that are no shade of either material";
        EXPECT_GT(shade[0], inside / 50) << "the first material shows";
        EXPECT_GT(shade[1], inside / 50) << "the second material shows";
        for (size_t j = 0; j < pictures.size(); ++j)
            EXPECT_FALSE(std::equal(p.pixels.get(), p.pixels.get() + 4 * p.width * p.height, pictures[j].pixels.get()))
                << "the same picture as " << skins[j].id;
        pictures.push_back(std::move(p));
    }
    // One scale and one baseline: heights on the picture go as the meshes' heights, and the
    // feet stand on the same row.
    const Rows classic = OpaqueRows(pictures[0]);
    const float classicHeight = skins[0].skin.mesh->bounds.size.y;
    for (size_t i = 1; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i].id);
        const Rows r = OpaqueRows(pictures[i]);
        EXPECT_NEAR(r.bottom, classic.bottom, 2);
        const float ratio =
            static_cast<float>(r.bottom - r.top + 1) / static_cast<float>(classic.bottom - classic.top + 1);
        EXPECT_NEAR(ratio, skins[i].skin.mesh->bounds.size.y / classicHeight, 0.05f);
    }
}
