#include "platform/engine/scene_manager.h"

#include "platform/engine/engine_context.h"

namespace eng {

void SceneManager::LoadScene(int i) { Engine::Get().scenes().RequestLoad(i); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) {
    return Engine::Get().scenes().RequestLoadAsync(i);
}

bool SceneManager::RequireBuildScenes(int count, const std::string& purpose) {
    return Engine::Get().scenes().RequireBuildScenes(count, purpose);
}

int SceneManager::GetActiveSceneIndex() { return Engine::Get().world().activeScene(); }

}  // namespace eng
