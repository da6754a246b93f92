// The skin catalogue: the shipped skins, the parts their meshes are made of, and what a
// catalogue that is not as it should be is told.
#include "economy/skin_catalogue.h"

#include <algorithm>
#include <set>

#include "build_config.h"
#include "economy/skin_mesh_builder.h"
#include "support/engine_fixture.h"

using tarvex::SkinCatalogue;
using tarvex::SkinData;
using tarvex::SkinMeshBuilder;

namespace {

const std::string shippedCatalogue = std::string(TARVEX_CONTENT_DIR) + "/skins.json";

// Parses a catalogue from memory. The file name is handed to both steps because a JSON error and a
// field error each have to name their file; the refusal cases look for "test.json" in the message.
// A bad catalogue leaves as a ContentError.
std::vector<SkinData> ParseText(const std::string& text) {
    const eng::ContentDocument doc = eng::ContentDocument::Parse(text, "test.json");
    return SkinCatalogue::Parse(doc.Root(), "test.json");
}

// One skin in a catalogue of its own, with the given mesh parts.
std::string OneSkin(const std::string& parts) {
    // The parts go in unquoted, so the argument must be a complete JSON value: a list, or a mesh
    // name with its own quotes. The other fields are valid, which leaves the mesh as the only
    // possible cause of a refusal. The id "07" comes back in the mesh name "skin-07" and in error
    // messages.
    return R"({"skins": [{"id": "07", "name": "SEVEN", "preview": "skin_07", "mat1": "#112233", "mat2": "#445566",
        "mesh": )" +
           parts + "}]}";
}

// Corners of a mesh's vertex set, for comparing shapes.
std::multiset<std::tuple<long, long, long>> VertexSet(const eng::Mesh& m) {
    // Coordinates are rounded to thousandths, so 0.1234 becomes 123 and tiny float differences
    // mostly vanish. The multiset ignores the order of vertices but keeps repeats. Materials and
    // slots are left out, so two skins that differ only in colour count as the same shape.
    std::multiset<std::tuple<long, long, long>> out;
    for (const glm::vec3& v : m.vertices)
        out.insert({std::lround(v.x * 1000.0f), std::lround(v.y * 1000.0f), std::lround(v.z * 1000.0f)});
    return out;
}

}  // namespace

TEST(SkinCatalogue, TheShippedCatalogueHoldsAtLeastTwelveDistinctSkinsAndStartsWithTheClassicRunner) {
    const std::vector<SkinData> skins = SkinCatalogue::Load(shippedCatalogue);
    ASSERT_GE(skins.size(), 12u);
    const SkinData& classic = skins.front();
    EXPECT_EQ(classic.id, "00");
    EXPECT_EQ(classic.skin.mesh->name, "skin-00") << "built from parts, as every other skin";
    // Compares the material itself and not just its colour: Define must return the very one the
    // catalogue gave the skin.
    EXPECT_EQ(classic.skin.mat1, eng::MaterialLibrary::Define("runner-body", eng::Color::White()));
    EXPECT_EQ(classic.skin.mat2->name, "runner-limbs");
    // Sets drop repeats, so a set as large as the catalogue at the end proves that no id, preview
    // or name occurs twice.
    std::set<std::string> ids, previews, names;
    for (size_t i = 0; i < skins.size(); ++i) {
        const SkinData& s = skins[i];
        SCOPED_TRACE(s.id);
        ids.insert(s.id);
        previews.insert(s.imagePreview);
        names.insert(s.name);
        // Stops the test here because the lines below dereference all three.
        ASSERT_TRUE(s.skin.mesh && s.skin.mat1 && s.skin.mat2);
        EXPECT_NE(s.skin.mat1->color, s.skin.mat2->color) << "two materials, told apart";
        // Must hold before the loop asks for slots 0 to 3. A shipped skin also has to put
        // triangles in every slot; one left empty fails the loop.
        ASSERT_EQ(s.skin.mesh->subMeshCount(), 4);
        for (int slot = 0; slot < 4; ++slot) EXPECT_GT(s.skin.mesh->GetSubMesh(slot).indexCount, 0u) << slot;
        // Feet on the ground, head within the store's view.
        EXPECT_NEAR(s.skin.mesh->bounds.min().y, 0.0f, 0.02f);
        EXPECT_LT(s.skin.mesh->bounds.max().y, 1.6f);
        // Comparing with earlier skins only meets each pair once: twelve skins make 66
        // comparisons.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(VertexSet(*s.skin.mesh), VertexSet(*skins[j].skin.mesh)) << "same shape as " << skins[j].id;
    }
    EXPECT_EQ(ids.size(), skins.size());
    EXPECT_EQ(previews.size(), skins.size());
    EXPECT_EQ(names.size(), skins.size());
}

TEST(SkinCatalogue, APartIsItsShapeSizedTurnedAndPlacedOnItsSlot) {
    // Three parts cover the transforms: a plain box, a mirrored sphere high enough to count as
    // head, and a box turned by 90 degrees about z. Sizes are full extents and "at" is the centre.
    const auto skins = ParseText(OneSkin(R"([
        {"shape": "box", "size": [0.2, 0.4, 0.1], "at": [0, 0.5, 0]},
        {"shape": "sphere", "size": [0.1, 0.2, 0.1], "at": [0.3, 1.0, 0], "slot": 1, "mirror": true},
        {"shape": "box", "size": [0.4, 0.1, 0.1], "at": [0, 0.2, 0], "rot": [0, 0, 90], "slot": 1}])"));
    ASSERT_EQ(skins.size(), 1u);
    const eng::Mesh& m = *skins[0].skin.mesh;
    EXPECT_EQ(m.name, "skin-07");
    EXPECT_EQ(skins[0].skin.mat1->name, "skin-07-mat1");
    // Slot 0: the box alone, rounded (6 faces of 4 x 4 cells), centred where it was put.
    const eng::SubMesh body = m.GetSubMesh(0);
    // Each cell is two triangles, so six indices: 6 * 16 * 6 = 576. Any other part landing on slot
    // 0 would raise the count.
    EXPECT_EQ(body.indexCount, 6u * 4u * 4u * 6u);
    // The bounds start inside out, so the first vertex replaces both. A sub-mesh is a range of
    // indices, not of vertices, which is why each position is looked up through m.indices.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (uint32_t i = body.indexStart; i < body.indexStart + body.indexCount; ++i) {
        lo = glm::min(lo, m.vertices[m.indices[i]]);
        hi = glm::max(hi, m.vertices[m.indices[i]]);
    }
    // Half the size to each side of the centre: 0 ± 0.1 across, and 0.5 ± 0.2 upwards, giving 0.3
    // to 0.7.
    EXPECT_NEAR(lo.x, -0.1f, 1e-5f);
    EXPECT_NEAR(hi.x, 0.1f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.3f, 1e-5f);
    EXPECT_NEAR(hi.y, 0.7f, 1e-5f);
    // The mirrored sphere, on the head, grows about the neck and reaches to both sides; the
    // turned box stands upright (0.1 wide).
    const float k = SkinMeshBuilder::headScale, neck = SkinMeshBuilder::neckHeight;
    // The sphere's far edge is 0.3 + 0.05 = 0.35, and its mirror image reaches -0.35. The neck
    // lies at x = 0, so scaling about it just multiplies by k. Upwards, the top at 1.0 + 0.1 = 1.1
    // is scaled by its distance from the neck.
    EXPECT_NEAR(m.bounds.min().x, -0.35f * k, 1e-4f);
    EXPECT_NEAR(m.bounds.max().x, 0.35f * k, 1e-4f);
    EXPECT_NEAR(m.bounds.max().y, neck + (1.1f - neck) * k, 1e-4f);
    // Turned upright, the box's length of 0.4 spans 0.2 ± 0.2 and touches the ground. Without the
    // turn it would start at 0.2 - 0.05 = 0.15.
    EXPECT_NEAR(m.bounds.min().y, 0.0f, 1e-4f);
}

TEST(SkinCatalogue, EachPartMovesWithTheBoneWhereItSitsAndAMirroredLimbWithTheOtherSide) {
    // No part names a bone; the builder picks one from the position. Body and arm share the height
    // 0.55 and differ in x, 0 against 0.21, while the legs sit lower at 0.17.
    const auto skins = ParseText(OneSkin(R"([
        {"shape": "box", "size": [0.3, 0.4, 0.2], "at": [0, 0.55, 0]},
        {"shape": "sphere", "size": [0.28, 0.28, 0.28], "at": [0, 0.9, 0]},
        {"shape": "box", "size": [0.1, 0.35, 0.1], "at": [0.09, 0.17, 0], "slot": 1, "mirror": true},
        {"shape": "box", "size": [0.08, 0.34, 0.08], "at": [0.21, 0.55, 0], "mirror": true}])"));
    ASSERT_EQ(skins.size(), 1u);
    const eng::Mesh& m = *skins[0].skin.mesh;
    ASSERT_EQ(m.vertexBones.size(), m.vertices.size());
    // Each bone's part, found by where its vertices lie.
    struct Expect {
        eng::Bone bone;
        int slot;
        glm::vec3 centre;
    };
    // Positive x is the left side, so a limb's mirror image belongs to the right bone with x
    // negated. The head's centre moves because the head is scaled about the neck; the other parts
    // stay at their "at".
    const Expect expected[] = {
        {eng::Bone::body, 0, {0, 0.55f, 0}},
        {eng::Bone::head,
         0,
         {0, SkinMeshBuilder::neckHeight + (0.9f - SkinMeshBuilder::neckHeight) * SkinMeshBuilder::headScale, 0}},
        {eng::Bone::legLeft, 1, {0.09f, 0.17f, 0}},
        {eng::Bone::legRight, 1, {-0.09f, 0.17f, 0}},
        {eng::Bone::armLeft, 0, {0.21f, 0.55f, 0}},
        {eng::Bone::armRight, 0, {-0.21f, 0.55f, 0}}};
    // Two single parts and two mirrored ones: 2 + 2 * 2 = 6 spans.
    ASSERT_EQ(m.boneSpans.size(), 6u);
    for (const Expect& e : expected) {
        SCOPED_TRACE(eng::BoneName(e.bone));
        // Looks a span up by its bone, so the test does not depend on the order in which the
        // builder emits them.
        const auto span = std::find_if(m.boneSpans.begin(), m.boneSpans.end(),
                                       [&e](const eng::BoneSpan& s) { return s.bone == e.bone; });
        ASSERT_NE(span, m.boneSpans.end());
        EXPECT_EQ(span->slot, e.slot);
        // The middle of the bounds is the centre of a symmetric part, however unevenly its
        // vertices are spread; their average might not be.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (uint32_t i = span->indexStart; i < span->indexStart + span->indexCount; ++i) {
            lo = glm::min(lo, m.vertices[m.indices[i]]);
            hi = glm::max(hi, m.vertices[m.indices[i]]);
        }
        EXPECT_NEAR(glm::distance((lo + hi) * 0.5f, e.centre), 0.0f, 1e-4f);
    }
}

// The name becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores. The text is a std::string because many rows build it at run time.
struct BadCatalogueCase {
    const char* name;
    std::string text;
    const char* says;  // part of the message
};

class BadCatalogueTest : public ::testing::TestWithParam<BadCatalogueCase> {};

TEST_P(BadCatalogueTest, IsRefusedWithAMessageNamingTheFileTheSkinAndTheField) {
    // Caught by hand because the message has to be inspected. FAIL returns from the test and
    // throws no ContentError, so an accepted catalogue cannot end up in the handler; an exception
    // of another type passes it by and GoogleTest reports a failure.
    try {
        ParseText(GetParam().text);
        FAIL() << "accepted";
    } catch (const eng::ContentError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("test.json"), std::string::npos) << m;
        EXPECT_NE(m.find(GetParam().says), std::string::npos) << m;
    }
}

// Valid on its own. The DuplicateId row lists it twice, and the error must point at skins[1],
// since the first copy has already taken '01'.
const std::string kGood =
    R"({"id": "01", "name": "A", "preview": "p1", "mesh": "character", "mat1": "#FFFFFF", "mat2": "#000000"})";

// Each expected text pins where the error is reported. A skin is labelled with its id once that is
// known, "skins[0] ('07')", and by its index alone when the id is missing. Unknown fields are
// refused, not skipped, so a typo such as "mirorr" cannot silently drop a setting. UnknownTopField
// also lacks "skins", yet the stray "skin" is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogueTest,
    ::testing::Values(
        BadCatalogueCase{"NoSkins", R"({"skins": []})", "field 'skins': expected a list of at least one skin"},
        BadCatalogueCase{"UnknownTopField", R"({"skin": []})", "field 'skin': expected no such field"},
        BadCatalogueCase{"UnknownShape", OneSkin(R"([{"shape": "pyramid", "size": [1, 1, 1]}])"),
                         "object 'skins[0] ('07')', field 'mesh[0].shape': expected one of box, sphere"},
        BadCatalogueCase{"NegativeSize", OneSkin(R"([{"shape": "box", "size": [0.3, -1, 0.2]}])"),
                         "field 'mesh[0].size': expected a list of 3 numbers above 0 and at most 4; got [0.3,-1,0.2]"},
        BadCatalogueCase{"PartOffTheRunner", OneSkin(R"([{"shape": "box", "size": [1, 1, 1], "at": [0, 9, 0]}])"),
                         "field 'mesh[0].at': expected a list of 3 numbers from -4 to 4"},
        BadCatalogueCase{"SlotFour", OneSkin(R"([{"shape": "box", "size": [1, 1, 1], "slot": 4}])"),
                         "field 'mesh[0].slot': expected 0, 1, 2 or 3; got 4"},
        BadCatalogueCase{"MisspeltPartField", OneSkin(R"([{"shape": "box", "size": [1, 1, 1], "mirorr": true}])"),
                         "field 'mesh[0].mirorr': expected no such field"},
        BadCatalogueCase{"TubeOnABox", OneSkin(R"([{"shape": "box", "size": [1, 1, 1], "tube": 0.2}])"),
                         "field 'mesh[0].tube': expected no tube"},
        BadCatalogueCase{"NoParts", OneSkin("[]"), "field 'mesh': expected a mesh name or a non-empty list of parts"},
        BadCatalogueCase{"UnknownMeshName", OneSkin(R"("dragon")"), "field 'mesh': expected a mesh of the library"},
        BadCatalogueCase{"MissingId", R"({"skins": [{"name": "A", "preview": "p", "mesh": "character",
            "mat1": "#FFFFFF", "mat2": "#000000"}]})",
                         "object 'skins[0]', field 'id': expected a text"},
        BadCatalogueCase{"IdWithASpace", R"({"skins": [{"id": "0 1", "name": "A", "preview": "p", "mesh": "character",
            "mat1": "#FFFFFF", "mat2": "#000000"}]})",
                         "field 'id': expected 1 to 16 letters, digits"},
        BadCatalogueCase{"DuplicateId", "{\"skins\": [" + kGood + ", " + kGood + "]}",
                         "object 'skins[1]', field 'id': expected an id no other skin has ('01' is taken)"},
        BadCatalogueCase{"BadColour", R"({"skins": [{"id": "01", "name": "A", "preview": "p", "mesh": "character",
            "mat1": "#FFFFFF", "mat2": "blue"}]})",
                         "field 'mat2': expected a colour"},
        BadCatalogueCase{"MissingMaterial", R"({"skins": [{"id": "01", "name": "A", "preview": "p", "mesh": "character",
            "mat1": "#FFFFFF"}]})",
                         "field 'mat2': expected a colour"},
        BadCatalogueCase{"NoPreview", R"({"skins": [{"id": "01", "name": "A", "mesh": "character",
            "mat1": "#FFFFFF", "mat2": "#000000"}]})",
                         "field 'preview': expected a text that is not empty"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SkinCatalogue, AFileThatIsNotJsonIsRefusedNamingIt) {
    testing_support::TempDir dir;
    // The doubled comma breaks the JSON itself, before any field can be checked. Going through
    // Load with a real file shows that such an error also arrives as a ContentError, carrying the
    // full path it was given.
    dir.Write("skins.json", "{\"skins\": [\n  {\"id\": \"00\",,}\n]}");
    try {
        SkinCatalogue::Load(dir.str() + "/skins.json");
        FAIL() << "accepted";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.str() + "/skins.json"), std::string::npos) << e.what();
    }
}
