/*
 * Decides once, after a delay, whether the player should be offered a newer build, and runs the
 * dialog that offers it. Awake registers the instance and calls Initial, which binds the buttons
 * and schedules the check. The check refreshes GameConfig and hands version and mode to
 * ShowInAppUpdateDialog, which stores them for the comparison, the button handlers and the events.
 * Those handlers therefore rely on the fields being filled before the dialog is shown.
 */
#include "services/in_app_update_dialog.h"

#include <algorithm>

#include "screens/widgets/animated_button.h"
#include "screens/widgets/popup.h"
#include "services/rate_me_dialog.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

void InAppUpdateDialog::Describe(eng::TypeBuilder<InAppUpdateDialog>& t) {
    t.Field("goContainer", &InAppUpdateDialog::goContainer)
        .Field("popup", &InAppUpdateDialog::popup)
        .Field("btnUpdate", &InAppUpdateDialog::btnUpdate)
        .Field("btnCancel", &InAppUpdateDialog::btnCancel);
}

void InAppUpdateDialog::Awake() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    Instance = this;
    eng::DontDestroyOnLoad(gameObject());
    Initial();
}

void InAppUpdateDialog::Initial() {
    // The handlers and the delayed check hold this handle and test it first, so one that runs
    // after the component is destroyed does nothing.
    eng::Ref<InAppUpdateDialog> self(this);
    if (btnCancel)
        btnCancel->onClick().AddListener([self] {
            if (!self) return;
            self->CloseDialog();
            GeneralGameEventTracker::LogDialogSoftUpdateCancel(self->sCurrentVersion, self->sNewVersion);
        });
    if (btnUpdate)
        btnUpdate->onClick().AddListener([self] {
            if (!self) return;
            self->UpdateInStore();
            if (self->updateMode == UPDATE_MODE::SoftUpdate) {
                self->CloseDialog();
                GeneralGameEventTracker::LogDialogSoftUpdateClick(self->sCurrentVersion, self->sNewVersion);
            } else if (self->updateMode == UPDATE_MODE::ForceUpdate) {
                GeneralGameEventTracker::LogDialogForceUpdateClick(self->sCurrentVersion, self->sNewVersion);
            }
        });
    ToolUtils::DelayFunction(
        this,
        [self] {
            if (!self) return;
            GameConfig& config = GameConfig::GetInstance();
            // Copies what the dictionary holds at this moment: the fetched values if they have
            // arrived, otherwise the defaults, whose mode 0 shows no dialog.
            config.UpdateConfigData();
            const std::string newVersion = config.NewVersion().value_or("1.0.0");
            try {
                self->ShowInAppUpdateDialog(newVersion, config.UpdateMode());
            } catch (const FormatError& e) {
                // A version that is not dotted numbers ends the check: no dialog, no event.
                eng::Debug::LogWarning("UPDATE: no update check this run: version \"" + newVersion +
                                       "\" (remote configuration \"new_version\") or \"" + eng::Application::version() +
                                       "\" (this build): " + e.what());
            }
        },
        timeCheck);
}

void InAppUpdateDialog::ShowInAppUpdateDialog(const std::string& newVersion, UPDATE_MODE mode) {
    sNewVersion = newVersion;
    updateMode = mode;
    sCurrentVersion = eng::Application::version();
    // The mode is tested first, so with Disable the versions are never parsed and a malformed one
    // throws nothing.
    const bool show = mode != UPDATE_MODE::Disable && HasNewerVersion();
    eng::Debug::Log(std::string("vanlog isShowUpdateDialog ") + (show ? "True" : "False") + " || sNewVersion " +
                    sNewVersion + " || updateMode " + ModeName(mode));
    if (show) ActiveDialog();
}

// Compares numbers, not text: configured 1.10.0 against installed 1.9.3 ties on 1, then 10 > 9
// gives true, where a text comparison would put 1.9.3 ahead.
bool InAppUpdateDialog::HasNewerVersion() const {
    const std::vector<int> configured = ToolUtils::SplitStringToArrayInt(sNewVersion, '.');
    const std::vector<int> installed = ToolUtils::SplitStringToArrayInt(sCurrentVersion, '.');
    const size_t n = std::max(configured.size(), installed.size());
    for (size_t i = 0; i < n; ++i) {
        // The shorter version is padded with zeros: 1.2 against 1.2.1 reaches 0 against 1 and
        // gives false.
        const int c = i < configured.size() ? configured[i] : 0;
        const int v = i < installed.size() ? installed[i] : 0;
        if (c != v) return c > v;  // the first number that differs decides
    }
    return false;
}

void InAppUpdateDialog::ActiveDialog() {
    // Set in both directions and before the container appears, so the button matches the current
    // mode whatever state it was left in.
    if (btnCancel) btnCancel->gameObject()->SetActive(updateMode != UPDATE_MODE::ForceUpdate);
    if (goContainer) goContainer->SetActive(true);
    // A mode outside the three named ones still shows the dialog, with its cancel button, but
    // raises no show event.
    if (updateMode == UPDATE_MODE::ForceUpdate)
        GeneralGameEventTracker::LogDialogForceUpdateShow(sCurrentVersion, sNewVersion);
    else if (updateMode == UPDATE_MODE::SoftUpdate)
        GeneralGameEventTracker::LogDialogSoftUpdateShow(sCurrentVersion, sNewVersion);
}

void InAppUpdateDialog::CloseDialog() {
    // A popup, when assigned, does the closing itself; the container is switched off directly only
    // without one.
    if (popup)
        popup->_Close();
    else if (goContainer)
        goContainer->SetActive(false);
}

void InAppUpdateDialog::UpdateInStore() { eng::Application::OpenURL(RateMeDialog::StoreUrl()); }

std::string InAppUpdateDialog::ModeName(UPDATE_MODE mode) {
    switch (mode) {
        case UPDATE_MODE::Disable:
            return "Disable";
        case UPDATE_MODE::SoftUpdate:
            return "SoftUpdate";
        case UPDATE_MODE::ForceUpdate:
            return "ForceUpdate";
    }
    // Reached by a configured number without a name, since the mode is cast unchecked: 5 gives
    // "5".
    return std::to_string(static_cast<int32_t>(mode));
}

}  // namespace tarvex
