// SkinManager: the skin catalogue, the skin the runner wears and which skins are unlocked,
// and the one way a skin is put on a character model. One per process, kept alive across
// scene loads; it comes from the start-up scene's list of persistent singletons, so it is
// there before the game scene's runner asks for its skin.
//
// Stored settings: "USE_SKIN_ID_KEY" (text, default "00") is the worn skin's id;
// "UNLOCKED_SKIN_ID_KEY" followed directly by a skin's id (integer, default 0) is 1 once
// that skin is unlocked. "00" is always unlocked and never stored as such.
//
// Depends on eng (component, stored settings, renderers), the catalogue reader and KeyGame.
#pragma once

#include <string>
#include <vector>

#include "economy/skin.h"
#include "economy/skin_data.h"
#include "platform/engine.h"

namespace tarvex {

class SkinManager : public eng::Component {
  public:
    // The live skin manager, or none (reads as none once its object has been destroyed).
    static inline eng::Ref<SkinManager> Instance;
    static constexpr const char* skinIDDefault = "00";

    // The catalogue in store order. When none is authored, it is read on creation from the
    // content file `catalogue` names (relative to the content folder).
    std::vector<SkinData> listSkinData;
    std::string catalogue;
    Skin playerSkin;            // the worn skin; its fields change when the worn skin does
    std::string skinID = "00";  // id of the worn skin

    static void Describe(eng::TypeBuilder<SkinManager>& t);

    // The first skin manager reads the catalogue, loads the worn skin and becomes Instance,
    // surviving scene loads; a later one destroys its own object.
    void Awake() override;

    // skinID from "USE_SKIN_ID_KEY", then UpdatePlayerSkin.
    void InititialPlayerSkin();
    // playerSkin takes the mesh and materials of the last catalogue entry whose id is skinID,
    // or of the first entry when none has it (the stored id is left as it is).
    void UpdatePlayerSkin();
    const Skin& GetPlayerSkin() const { return playerSkin; }
    // The skin of the first entry with that id; the worn skin when there is none.
    const Skin& GetPlayerSkin(const std::string& id) const;
    // A copy of the worn skin that later changes do not touch.
    Skin GetNewPlayerSkinInstance() const { return playerSkin; }
    // Puts a skin on a character: the first skinned mesh renderer on trfCharacter or its
    // active descendants gets the skin's mesh and exactly its two materials.
    void ApplyCharacterSkin(eng::Transform* trfCharacter, const Skin& characterSkin) const;
    // The catalogue entries not unlocked, in catalogue order (never "00").
    std::vector<SkinData> GetListSkinDateLocked() const;
    // Stores the skin as unlocked, then wears it (ChangeSkin with an update); both stored
    // settings are saved in one batch.
    void UnlockNewSkin(const std::string& id);
    // Wears a skin: skinID and "USE_SKIN_ID_KEY", then playerSkin when isUpdatePlayerSkin.
    // Models on screen keep their look until the caller re-applies it.
    void ChangeSkin(const std::string& sID, bool isUpdatePlayerSkin);

    // "00", or a skin whose unlock key holds 1.
    static bool IsUnlocked(const std::string& id);
    static std::string UnlockKey(const std::string& id);

  private:
    void ReadCatalogue();
};

}  // namespace tarvex
