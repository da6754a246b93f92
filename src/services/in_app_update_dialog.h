// InAppUpdateDialog: once per run, 1.5 s of scaled game time after it registers, compares
// the application's version with the one the remote configuration names and, when the
// configured mode asks for it and that version is newer, shows the update dialog. Soft
// update: update (to the store page) or cancel. Force update: no cancel button, and the
// dialog stays after update has sent the player to the store.
//
// One registered instance, kept across scene loads; a later one destroys its own object.
// Depends on GameConfig, Popup, AnimatedButton, ToolUtils, the event catalogue.
#pragma once

#include <string>

#include "platform/engine.h"
#include "services/game_config.h"

namespace tarvex {

class Popup;
class AnimatedButton;

class InAppUpdateDialog : public eng::Component {
  public:
    static constexpr float timeCheck = 1.5f;  // seconds of scaled game time from registering to the check

    static inline eng::Ref<InAppUpdateDialog> Instance;

    eng::Ref<eng::GameObject> goContainer;  // the dialog's root; active = shown
    eng::Ref<Popup> popup;
    eng::Ref<AnimatedButton> btnUpdate;
    eng::Ref<AnimatedButton> btnCancel;
    UPDATE_MODE updateMode = UPDATE_MODE::Disable;
    std::string sNewVersion;
    std::string sCurrentVersion;

    static void Describe(eng::TypeBuilder<InAppUpdateDialog>& t);

    // Registers the first instance (kept across scene loads) and runs Initial; a later one
    // destroys its own object.
    void Awake() override;

    // Records the configured version and mode, reads the application's version, and shows
    // the dialog when it is due. Throws FormatError when a version is not dotted numbers.
    void ShowInAppUpdateDialog(const std::string& newVersion, UPDATE_MODE mode);
    // Whether sNewVersion is newer than sCurrentVersion, compared number by number from
    // the left; a missing number counts as 0 (1.1 and 1.1.0 are the same version).
    bool HasNewerVersion() const;
    void ActiveDialog();
    void CloseDialog();
    void UpdateInStore();
    // Binds the buttons and schedules the check.
    void Initial();

    // "Disable", "SoftUpdate", "ForceUpdate", or the number of a mode outside those.
    static std::string ModeName(UPDATE_MODE mode);
};

}  // namespace tarvex
