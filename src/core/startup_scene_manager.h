// Start-up scene: switches engine logging, starts the remote configuration, waits 0.2 s
// and loads the game scene in the background behind the loading overlay.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class StartupSceneManager : public eng::Component {
  public:
    bool isEnableLog = true;  // keep engine log output in a built application

    static void Describe(eng::TypeBuilder<StartupSceneManager>& t) {
        t.Field("isEnableLog", &StartupSceneManager::isEnableLog);
    }
    void Start() override;

  private:
    eng::Routine WaitAndPlayScene();
};

// Creates the persistent managers from the authored template list, in order.
class SingletonLoaderScript : public eng::Component {
  public:
    std::vector<eng::Template> listSingletonTemplates;
    static void Describe(eng::TypeBuilder<SingletonLoaderScript>& t) {
        t.Field("listSingletonTemplates", &SingletonLoaderScript::listSingletonTemplates);
    }
    void Awake() override;
};

}  // namespace tarvex
