// The skin manager: which skin is worn and which are unlocked, from the stored settings, and
// how a skin is put on a character.
#include "economy/skin_manager.h"

#include "economy/key_game.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;
using eng::StoredSettings;
using tarvex::KeyGame;
using tarvex::Skin;
using tarvex::SkinData;
using tarvex::SkinManager;

namespace {

// A catalogue of small distinct skins: each id gets its own mesh and materials.
SkinData Entry(const std::string& id) {
    // Each call allocates its own mesh and materials, so the tests can tell skins apart by
    // pointer, even two entries with the same id.
    SkinData d;
    d.id = id;
    d.name = "SKIN " + id;
    d.imagePreview = "skin_" + id;
    auto mesh = std::make_shared<eng::Mesh>(eng::Mesh::MakeBox(glm::vec3(1.0f)));
    mesh->name = "mesh-" + id;
    d.skin = Skin(mesh, std::make_shared<eng::Material>(eng::Material{"a-" + id, eng::Color::White()}),
                  std::make_shared<eng::Material>(eng::Material{"b-" + id, eng::Color::Black()}));
    return d;
}

// Keeps the order of the ids, because the tests name the expected look by its index in this list.
std::vector<SkinData> Catalogue(std::initializer_list<const char*> ids) {
    std::vector<SkinData> out;
    for (const char* id : ids) out.push_back(Entry(id));
    return out;
}

std::vector<std::string> Ids(const std::vector<SkinData>& list) {
    std::vector<std::string> out;
    for (const SkinData& d : list) out.push_back(d.id);
    return out;
}

// The fallback text separates a missing key from a stored empty string, which is one of the cases
// below.
std::string StoredWorn() { return StoredSettings::GetString(KeyGame::USE_SKIN_ID_KEY, "<absent>"); }

}  // namespace

class SkinManagerTest : public EngineTest {
  protected:
    // A manager with an authored catalogue; its Awake runs inside AddComponent, so the
    // object is made inactive first and the catalogue set before it wakes.
    SkinManager* Make(std::vector<SkinData> catalogue, const char* name = "SkinManager") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* m = go->AddComponent<SkinManager>();
        m->listSkinData = std::move(catalogue);
        go->SetActive(true);
        // If another manager is already registered, this one removes itself and the pointer is
        // good only until the next step.
        return m;
    }
};

TEST_F(SkinManagerTest, AFreshInstallWearsTheDefaultAndHasEverySkinButItLocked) {
    SkinManager* m = Make(Catalogue({"00", "01", "02", "03"}));
    EXPECT_EQ(SkinManager::Instance.Get(), m);
    EXPECT_EQ(m->gameObject()->sceneIndex(), -1) << "marked to survive scene loads";
    EXPECT_EQ(m->skinID, "00");
    EXPECT_EQ(m->GetPlayerSkin().mesh, m->listSkinData[0].skin.mesh);
    // The default is left out of the locked list although no unlock flag has been stored for it.
    EXPECT_EQ(Ids(m->GetListSkinDateLocked()), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(StoredWorn(), "<absent>") << "loading stores nothing";
}

struct WornCase {
    const char* name;
    const char* stored;
    // Index 0, the default's look, is also what an unknown or empty id falls back to.
    size_t looksLike;  // catalogue index of the look
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class SkinManagerWornTest : public SkinManagerTest, public ::testing::WithParamInterface<WornCase> {};

TEST_P(SkinManagerWornTest, TheStoredWornSkinIsWornFromTheStartAndStaysStored) {
    const WornCase c = GetParam();
    // The id has to be stored before Make, because the manager reads it while waking.
    StoredSettings::SetString(KeyGame::USE_SKIN_ID_KEY, c.stored);
    SkinManager* m = Make(Catalogue({"00", "01", "02"}));
    // The id and the look can disagree: for "zz" skinID stays "zz" while the meshes and materials
    // are those of entry 0.
    EXPECT_EQ(m->skinID, c.stored);
    EXPECT_EQ(m->playerSkin.mesh, m->listSkinData[c.looksLike].skin.mesh);
    EXPECT_EQ(m->playerSkin.mat1, m->listSkinData[c.looksLike].skin.mat1);
    EXPECT_EQ(m->playerSkin.mat2, m->listSkinData[c.looksLike].skin.mat2);
    // An id the catalogue does not have keeps its stored value.
    EXPECT_EQ(StoredWorn(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Stored, SkinManagerWornTest,
                         ::testing::Values(WornCase{"AnEntry", "02", 2}, WornCase{"TheDefault", "00", 0},
                                           WornCase{"AnIdNotInTheCatalogue", "zz", 0}, WornCase{"Empty", "", 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SkinManagerTest, WithDuplicateIdsTheLastEntryIsWornAndTheFirstIsLookedUp) {
    std::vector<SkinData> list = Catalogue({"00", "05", "07", "05"});
    StoredSettings::SetString(KeyGame::USE_SKIN_ID_KEY, "05");
    SkinManager* m = Make(list);
    // Id "05" stands at indices 1 and 3. Choosing the worn look ends on index 3, while the lookup
    // by id returns at index 1, so the two searches must not be merged without changing one
    // result.
    EXPECT_EQ(m->playerSkin.mesh, m->listSkinData[3].skin.mesh);
    EXPECT_EQ(m->GetPlayerSkin("05").mesh, m->listSkinData[1].skin.mesh);
}

TEST_F(SkinManagerTest, UnlockingStoresTheSkinAndWearsItAtOnce) {
    SkinManager* m = Make(Catalogue({"00", "01", "02", "03"}));
    // One call has two stored effects: the flag 1 under the key prefix plus the id, and the worn
    // id.
    m->UnlockNewSkin("02");
    EXPECT_EQ(StoredSettings::GetInt("UNLOCKED_SKIN_ID_KEY02", 0), 1);
    EXPECT_EQ(StoredWorn(), "02");
    EXPECT_EQ(m->skinID, "02");
    EXPECT_EQ(m->playerSkin.mesh, m->listSkinData[2].skin.mesh);
    EXPECT_EQ(Ids(m->GetListSkinDateLocked()), (std::vector<std::string>{"01", "03"}));
    // Each unlock also changes the worn skin, so after these two calls "03" is worn, as the later
    // manager confirms.
    m->UnlockNewSkin("01");
    m->UnlockNewSkin("03");
    EXPECT_TRUE(m->GetListSkinDateLocked().empty());
    // A manager made later (a new run) reads the same.
    SkinManager::Instance = nullptr;
    // With Instance still set, the new manager would count as a second one and remove itself.
    // Clearing it leaves only the store to carry the state over.
    SkinManager* again = Make(Catalogue({"00", "01", "02", "03"}), "Again");
    EXPECT_EQ(again->skinID, "03");
    EXPECT_TRUE(again->GetListSkinDateLocked().empty());
}

TEST_F(SkinManagerTest, TheDefaultSkinIsNeverLockedWhateverItsKeyHolds) {
    SkinManager* m = Make(Catalogue({"00", "01"}));
    // None of these values is 1, so "01" stays locked under all of them, while "00" is unlocked
    // without regard to its flag.
    for (int stored : {0, 2, -1}) {
        StoredSettings::SetInt("UNLOCKED_SKIN_ID_KEY00", stored);
        StoredSettings::SetInt("UNLOCKED_SKIN_ID_KEY01", stored);
        EXPECT_TRUE(SkinManager::IsUnlocked("00"));
        EXPECT_FALSE(SkinManager::IsUnlocked("01")) << "only 1 unlocks, not " << stored;
        EXPECT_EQ(Ids(m->GetListSkinDateLocked()), (std::vector<std::string>{"01"}));
    }
}

TEST_F(SkinManagerTest, ChangingTheSkinStoresItAndUpdatesTheWornLookOnlyWhenAsked) {
    SkinManager* m = Make(Catalogue({"00", "01", "02"}));
    // The snapshot is a copy and live is a reference to the manager's own skin, so later changes
    // show in live alone.
    const Skin snapshot = m->GetNewPlayerSkinInstance();
    const Skin& live = m->GetPlayerSkin();
    m->ChangeSkin("01", false);
    EXPECT_EQ(StoredWorn(), "01");
    EXPECT_EQ(m->skinID, "01");
    // With false the id moves on to "01" at once, but the look stays at entry 0 until a call with
    // true.
    EXPECT_EQ(live.mesh, m->listSkinData[0].skin.mesh) << "not updated yet";
    m->ChangeSkin("02", true);
    EXPECT_EQ(live.mesh, m->listSkinData[2].skin.mesh) << "the worn skin is one object whose fields change";
    EXPECT_EQ(snapshot.mesh, m->listSkinData[0].skin.mesh) << "a snapshot keeps what it copied";
    // Comparing addresses shows that the fallback is the worn object itself, not a copy of it.
    EXPECT_EQ(&m->GetPlayerSkin("nope"), &m->playerSkin) << "an unknown id gives the worn skin";
    EXPECT_EQ(m->GetPlayerSkin("01").mesh, m->listSkinData[1].skin.mesh);
}

TEST_F(SkinManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsState) {
    SkinManager* first = Make(Catalogue({"00", "01"}));
    first->ChangeSkin("01", true);
    // The Ref turns empty when its object is destroyed, whereas a raw pointer would be left
    // dangling after the step.
    eng::Ref<GameObject> second(Make(Catalogue({"00"}), "Second")->gameObject());
    Step();
    EXPECT_FALSE(second) << "the second manager's object is gone";
    EXPECT_EQ(eng::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(SkinManager::Instance.Get(), first);
    EXPECT_EQ(first->skinID, "01");
    // Two entries show that the first manager did not take over the one-entry catalogue of the
    // second.
    EXPECT_EQ(first->listSkinData.size(), 2u);
}

TEST_F(SkinManagerTest, ACharacterGetsTheMeshAndExactlyTwoMaterials) {
    SkinManager* m = Make(Catalogue({"00", "01"}));
    GameObject* runner = GameObject::Create("Runner");
    GameObject* hidden = GameObject::Create("Hidden");
    // The hidden child is attached before Body, so a search that did not skip inactive objects
    // would meet its renderer first.
    hidden->transform()->SetParent(runner->transform());
    auto* hiddenRenderer = hidden->AddComponent<eng::SkinnedMeshRenderer>();
    hidden->SetActive(false);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(runner->transform());
    auto* renderer = body->AddComponent<eng::SkinnedMeshRenderer>();
    auto extra = std::make_shared<eng::Material>();
    // Three materials go in and two must come out, which shows that the list is replaced as a
    // whole and not just overwritten at its first two places.
    renderer->SetSharedMaterials({extra, extra, extra});
    m->ApplyCharacterSkin(runner->transform(), m->listSkinData[1].skin);
    EXPECT_EQ(renderer->sharedMesh, m->listSkinData[1].skin.mesh);
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[0], m->listSkinData[1].skin.mat1);
    EXPECT_EQ(renderer->sharedMaterials()[1], m->listSkinData[1].skin.mat2);
    EXPECT_EQ(hiddenRenderer->sharedMesh, nullptr) << "inactive objects are passed over";
}

TEST_F(SkinManagerTest, AnUnreadableCatalogueOffersTheClassicSkinAndLeavesTheSaveAlone) {
    // The first entry is well formed and the second has a box size of -1. That one bad value is
    // enough for an error, and "01" is not offered.
    content.Write("skins.json", R"({"skins": [{"id": "00", "name": "A", "preview": "p", "mesh": "character",
        "mat1": "#FFFFFF", "mat2": "#FF9F1C"}, {"id": "01", "name": "B", "preview": "q", "mesh": [
        {"shape": "box", "size": [0.3, -1, 0.2]}], "mat1": "#FFFFFF", "mat2": "#000000"}]})");
    StoredSettings::SetString(KeyGame::USE_SKIN_ID_KEY, "01");
    StoredSettings::SetInt("UNLOCKED_SKIN_ID_KEY01", 1);
    std::vector<std::string> errors;
    // Subscribed before the object wakes, since the catalogue is read and the error logged during
    // SetActive(true).
    engine().log().Subscribe([&](eng::LogLevel level, const std::string& t) {
        if (level == eng::LogLevel::Error) errors.push_back(t);
    });
    GameObject* go = GameObject::Create("SkinManager");
    go->SetActive(false);
    auto* m = go->AddComponent<SkinManager>();
    // Make is not used here because it fills listSkinData. The list is left empty and a file name
    // is given, so the manager loads the file as it wakes.
    m->catalogue = "skins.json";
    go->SetActive(true);
    ASSERT_EQ(errors.size(), 1u);
    // The message has to lead an author to the mistake: the file, the entry by index and id, then
    // the field within it.
    EXPECT_NE(errors[0].find("skins.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("skins[1] ('01')"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("mesh[0].size"), std::string::npos) << errors[0];
    ASSERT_EQ(m->listSkinData.size(), 1u);
    EXPECT_EQ(m->listSkinData[0].id, "00");
    EXPECT_EQ(m->playerSkin.mesh, eng::MeshLibrary::Get("character"));
    // The saved skin cannot be shown now, but its id and its unlock flag stay stored and are there
    // for a later run.
    EXPECT_EQ(StoredWorn(), "01");
    EXPECT_EQ(StoredSettings::GetInt("UNLOCKED_SKIN_ID_KEY01", 0), 1);
}
