/*
 * Registers the two tunable fields by name and applies one frame's share of the turn per Update.
 */
#include "util/model_rotate_it_self.h"

namespace tarvex {

void ModelRotateItSelf::Describe(eng::TypeBuilder<ModelRotateItSelf>& t) {
    t.Field("speed", &ModelRotateItSelf::speed).Field("direction", &ModelRotateItSelf::direction);
}

void ModelRotateItSelf::Update() { transform()->Rotate(direction * speed * eng::Time::DeltaTime()); }

}  // namespace tarvex
