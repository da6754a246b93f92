// The single short message line, kept alive across scene loads. A new message replaces the
// old one and gets its own full 2.5 s of real time.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/rich_text.h"

namespace tarvex {

class ToastUIScript : public eng::Component {
  public:
    // The live toast, or none (reads as none once its object has been destroyed).
    static inline eng::Ref<ToastUIScript> Instance;
    static constexpr float timeShow = 2.5f;  // seconds of real time a message stays

    eng::Ref<eng::GameObject> goHolder;
    eng::Ref<eng::RichText> txtContent;

    static void Describe(eng::TypeBuilder<ToastUIScript>& t) {
        t.Field("goHolder", &ToastUIScript::goHolder).Field("txtContent", &ToastUIScript::txtContent);
    }

    void Awake() override;
    void OnDestroy() override;
    static void ShowToast(const std::string& sToast);
    static void ShowToast(const std::string& sToast, float timeDelay);

  private:
    void Show(const std::string& sToast);
    eng::Routine IEHide();
    eng::RoutineHandle hideRoutine_;
};

}  // namespace tarvex
