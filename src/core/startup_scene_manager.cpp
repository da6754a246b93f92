#include "core/startup_scene_manager.h"

#include "core/level_data.h"
#include "core/loading_screen.h"
#include "services/remote_config.h"

namespace tarvex {

void StartupSceneManager::Start() {
    // Without the game scene the loading overlay would wait for it for ever.
    if (!eng::SceneManager::RequireBuildScenes(2, "0 start-up, 1 game")) return;
    if (!eng::Application::inEditor()) eng::Debug::Logger().SetEnabled(isEnableLog);
    RemoteConfig::GetInstance();
    // The game scene's first frame needs every level record: read them behind the overlay.
    LevelLibrary::ReadSharedAhead();
    StartCoroutine(WaitAndPlayScene());
}

eng::Routine StartupSceneManager::WaitAndPlayScene() {
    co_await eng::WaitForSeconds(0.2);
    auto op = eng::SceneManager::LoadSceneAsync(1);
    if (LoadingScreen::Instance)
        LoadingScreen::Instance->Show(op);
    else
        op->allowSceneActivation = true;  // no loading overlay: activate as soon as loaded
}

void SingletonLoaderScript::Awake() {
    for (const eng::Template& t : listSingletonTemplates)
        if (t) eng::Instantiate(t);
}

}  // namespace tarvex
