// Creates one ring object per level entry from the template of its kind. The level's objects
// are built on the scene's first frame, while the level loads, switched off under a holder;
// spawning one then only moves it under the spawner, switches it on and places it, so that
// the run's start builds nothing.
#pragma once

#include <array>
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
    void Start() override;
    ObjectBase* SpawnObstacle(ObjectType type, float angleSpawn, bool isDown, float speedFactor);
    ObjectBase* SpawnObstacle(const ObjectData& data);
    // Builds, switched off under a holder, one object for each entry of the level;
    // SpawnObstacle takes them in order, kind by kind, and builds anew only when none of that
    // kind is left.
    void Prepare(const LevelData& level);

  private:
    eng::Ref<eng::GameObject> holder_;  // the prepared objects wait under it, switched off
    std::array<std::vector<eng::Ref<ObjectBase>>, objectTypeCount> prepared_;  // per kind, in level order
    std::array<size_t, objectTypeCount> nextPrepared_{};                       // per kind: the next one to take
};

}  // namespace tarvex
