// Creates one ring object per level entry from the template of its kind.
#pragma once

#include <vector>

#include "core/level_data.h"
#include "platform/engine.h"

namespace tarvex {

class LevelManager;
class ObjectBase;

class SpawnManager : public eng::Component {
  public:
    eng::Ref<LevelManager> levelManager;
    std::vector<eng::Template> listObjectTemplate;     // entry i is the template of ObjectType i
    std::vector<eng::Ref<ObjectBase>> listObjectBase;  // spawned in this scene load, in order

    static void Describe(eng::TypeBuilder<SpawnManager>& t);

    void Awake() override;
    ObjectBase* SpawnObstacle(ObjectType type, float angleSpawn, bool isDown, float speedFactor);
    ObjectBase* SpawnObstacle(const ObjectData& data);
};

}  // namespace tarvex
