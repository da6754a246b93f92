/*
 * Keeps one pool of inactive copies per object type. Start fills the pools from the level through
 * Prepare, and SpawnObstacle empties them through a per-type cursor that only moves forward,
 * instantiating from the template when the pool gives nothing. Both routes meet before obj->Spawn,
 * so placing and recording are the same for a prepared and a fresh object. Awake checks the
 * template count first, because both routes index that list by type.
 */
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

void SpawnManager::Start() {
    if (levelManager) Prepare(levelManager->levelData);
}

void SpawnManager::Prepare(const LevelData& level) {
    const size_t count = level.listObjectData.size();
    listObjectBase.reserve(listObjectBase.size() + count);
    // Room is made under the spawner, not under the holder, because SpawnObstacle moves each
    // prepared object here.
    transform()->ReserveChildren(static_cast<size_t>(transform()->childCount()) + count);
    if (!holder_) holder_ = eng::GameObject::Create("SpawnHolder");
    for (const ObjectData& d : level.listObjectData) {
        const auto kind = static_cast<size_t>(d.type);
        // An entry whose type has no pool is not built ahead; SpawnObstacle goes straight to the
        // template list for it.
        if (kind >= prepared_.size()) continue;
        const eng::Template& t = listObjectTemplate.at(kind);
        eng::GameObject* copy = eng::Instantiate(t, holder_->transform());
        auto* obj = copy->GetComponent<ObjectBase>();
        if (!obj) throw eng::ContentError("CONTENT: template '" + t.name() + "' has no ring-object component");
        copy->SetActive(false);
        prepared_[kind].push_back(obj);
    }
}

ObjectBase* SpawnManager::SpawnObstacle(ObjectType type, float angleSpawn, bool isDown, float speedFactor) {
    const auto kind = static_cast<size_t>(type);
    ObjectBase* obj = nullptr;
    if (kind < prepared_.size()) {
        // An object destroyed while it waited reads as null and is passed over. With three
        // objects, the cursor at 1 and object 1 destroyed, object 2 is returned and the cursor
        // ends at 3.
        auto& ready = prepared_[kind];
        while (!obj && nextPrepared_[kind] < ready.size()) obj = ready[nextPrepared_[kind]++].Get();
    }
    if (obj) {
        obj->transform()->SetParent(transform(), false);  // as if built under the spawner
        obj->gameObject()->SetActive(true);
    } else {
        const eng::Template& t = listObjectTemplate.at(kind);
        eng::GameObject* copy = eng::Instantiate(t, transform());
        obj = copy->GetComponent<ObjectBase>();
        if (!obj) throw eng::ContentError("CONTENT: template '" + t.name() + "' has no ring-object component");
    }
    // Without a level manager the object is still spawned, with a null game manager.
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
