/*
 * Shows one message at a time through a single shared instance; the static calls do nothing while
 * there is none.
 */
#include "screens/widgets/toast_ui_script.h"

#include "util/tool_utils.h"

namespace tarvex {

void ToastUIScript::Awake() {
    if (!Instance)
        Instance = this;
    else if (Instance.Get() != this)
        eng::Destroy(gameObject());
    eng::DontDestroyOnLoad(gameObject());
}

void ToastUIScript::OnDestroy() {
    // A duplicate destroyed in Awake also comes through here and must leave the registered toast
    // in place.
    if (Instance == this) Instance = nullptr;
}

void ToastUIScript::ShowToast(const std::string& sToast) {
    if (Instance) Instance->Show(sToast);
}

void ToastUIScript::ShowToast(const std::string& sToast, float timeDelay) {
    if (!Instance) return;
    // The text is captured by value, and the toast is looked up again when the delay ends.
    ToolUtils::DelayFunction(
        Instance.Get(), [sToast] { ShowToast(sToast); }, timeDelay);
}

void ToastUIScript::Show(const std::string& sToast) {
    if (goHolder) goHolder->SetActive(false);
    if (txtContent) txtContent->SetText(sToast);
    eng::Debug::Log("ToastUI: " + sToast);
    if (goHolder) goHolder->SetActive(true);
    // The previous message's timer has to stop first: a message shown 2 s after another would
    // otherwise vanish after 0.5 s.
    StopCoroutine(hideRoutine_);
    hideRoutine_ = StartCoroutine(IEHide());
}

eng::Routine ToastUIScript::IEHide() {
    co_await eng::WaitForSecondsRealtime(timeShow);
    if (goHolder) goHolder->SetActive(false);
}

}  // namespace tarvex
