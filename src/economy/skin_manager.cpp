/*
 * Resolves the stored skin id to a mesh and two materials, and keeps track of which skins are
 * unlocked. Awake makes sure listSkinData is filled and only then reads the stored id, because
 * UpdatePlayerSkin looks skinID up in that list to fill playerSkin. ChangeSkin and UnlockNewSkin
 * go through the same lookup after writing the settings. Unlock state has no copy in memory, so
 * each query reads the stored settings.
 */
#include "economy/skin_manager.h"

#include <filesystem>

#include "economy/key_game.h"
#include "economy/skin_catalogue.h"

namespace tarvex {

namespace {

// The registered manager when it is alive and not on its way out.
SkinManager* LiveInstance() {
    // A manager already marked for destruction counts as absent, so a new one can take its place.
    SkinManager* s = SkinManager::Instance.Get();
    return s && !s->IsDestroyPending() ? s : nullptr;
}

}  // namespace

void SkinManager::Describe(eng::TypeBuilder<SkinManager>& t) {
    t.Field("catalogue", &SkinManager::catalogue, eng::CheckContentFile);
}

void SkinManager::Awake() {
    SkinManager* live = LiveInstance();
    // A second manager leaves before it reads or writes any state, so Instance and the worn skin
    // stay as they are.
    if (live && live != this) {
        eng::Destroy(gameObject());
        return;
    }
    // Entries already in the list take precedence over the file.
    if (listSkinData.empty() && !catalogue.empty()) ReadCatalogue();
    InititialPlayerSkin();
    Instance = this;
    eng::DontDestroyOnLoad(gameObject());
}

void SkinManager::ReadCatalogue() {
    try {
        listSkinData = SkinCatalogue::LoadIn(eng::Application::contentPath(), catalogue);
    } catch (const eng::ContentError& e) {
        // The runner keeps its classic look; nothing stored is touched.
        eng::Debug::LogError(std::string(e.what()) + "; only the classic skin is offered");
        // With a single entry in the list, UpdatePlayerSkin falls back to it whatever id is
        // stored.
        listSkinData = {SkinCatalogue::BuiltInDefault()};
    }
}

void SkinManager::InititialPlayerSkin() {
    skinID = eng::StoredSettings::GetString(KeyGame::USE_SKIN_ID_KEY, skinIDDefault);
    UpdatePlayerSkin();
}

void SkinManager::UpdatePlayerSkin() {
    if (listSkinData.empty()) {
        eng::Debug::LogError("SkinManager: the skin catalogue is empty; the runner keeps the look it has");
        return;
    }
    const SkinData* choice = &listSkinData.front();
    for (const SkinData& d : listSkinData)
        if (d.id == skinID) choice = &d;
    // The fields of playerSkin are overwritten in place, so a reference from GetPlayerSkin() shows
    // the new skin.
    playerSkin.mesh = choice->skin.mesh;
    playerSkin.mat1 = choice->skin.mat1;
    playerSkin.mat2 = choice->skin.mat2;
}

const Skin& SkinManager::GetPlayerSkin(const std::string& id) const {
    // The result refers into listSkinData, so it must not be held across a change to that list.
    for (const SkinData& d : listSkinData)
        if (d.id == id) return d.skin;
    return playerSkin;
}

void SkinManager::ApplyCharacterSkin(eng::Transform* trfCharacter, const Skin& characterSkin) const {
    if (!trfCharacter) return;
    if (!characterSkin.mesh) {
        eng::Debug::LogWarning("SkinManager: a skin without a mesh was not put on " +
                               trfCharacter->gameObject()->Path());
        return;
    }
    auto* renderer = trfCharacter->GetComponentInChildren<eng::SkinnedMeshRenderer>();
    if (!renderer) return;
    renderer->sharedMesh = characterSkin.mesh;
    renderer->SetSharedMaterials({characterSkin.mat1, characterSkin.mat2});
}

std::vector<SkinData> SkinManager::GetListSkinDateLocked() const {
    std::vector<SkinData> out;
    for (const SkinData& d : listSkinData)
        if (!IsUnlocked(d.id)) out.push_back(d);
    return out;
}

void SkinManager::UnlockNewSkin(const std::string& id) {
    // The unlock and the worn skin reach the disk together (with the price, when the caller's
    // batch holds it too).
    eng::StoredSettings::Batch unlock;
    eng::StoredSettings::SetInt(UnlockKey(id), 1);
    ChangeSkin(id, true);
}

void SkinManager::ChangeSkin(const std::string& sID, bool isUpdatePlayerSkin) {
    skinID = sID;
    eng::StoredSettings::SetString(KeyGame::USE_SKIN_ID_KEY, sID);
    if (isUpdatePlayerSkin) UpdatePlayerSkin();
}

bool SkinManager::IsUnlocked(const std::string& id) {
    return id == skinIDDefault || eng::StoredSettings::GetInt(UnlockKey(id), 0) == 1;
}

// No separator is added: "01" gives "UNLOCKED_SKIN_ID_KEY01".
std::string SkinManager::UnlockKey(const std::string& id) { return std::string(KeyGame::UNLOCKED_SKIN_ID_KEY) + id; }

}  // namespace tarvex
