#include "core/spawn_manager.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/object_base.h"

namespace tarvex {

void SpawnManager::Describe(eng::TypeBuilder<SpawnManager>& t) {
    t.Field("levelManager", &SpawnManager::levelManager).Field("listObjectTemplate", &SpawnManager::listObjectTemplate);
}

void SpawnManager::Awake() {
    if (listObjectTemplate.size() < 4)
        throw eng::ContentError("CONTENT: SpawnManager on '" + gameObject()->Path() +
                                "', field 'listObjectTemplate': expected 4 templates (one per object type), found " +
                                std::to_string(listObjectTemplate.size()));
}

ObjectBase* SpawnManager::SpawnObstacle(ObjectType type, float angleSpawn, bool isDown, float speedFactor) {
    const eng::Template& t = listObjectTemplate.at(static_cast<size_t>(type));
    eng::GameObject* copy = eng::Instantiate(t, transform());
    auto* obj = copy->GetComponent<ObjectBase>();
    if (!obj) throw eng::ContentError("CONTENT: template '" + t.name() + "' has no ring-object component");
    GameManager* gm = levelManager ? levelManager->gameManager.Get() : nullptr;
    obj->Spawn(gm, angleSpawn, isDown, speedFactor);
    obj->spawnedAs = ObjectData(type, angleSpawn, isDown, speedFactor);
    obj->spawnTime = eng::Time::time();
    listObjectBase.push_back(obj);
    return obj;
}

ObjectBase* SpawnManager::SpawnObstacle(const ObjectData& d) {
    return SpawnObstacle(d.type, d.angleSpawn, d.isDown, d.speedFactor);
}

}  // namespace tarvex
