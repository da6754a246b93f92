/*
 * Forwards a component's requests to the current World and RoutineScheduler, which do the work.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/world.h"

namespace eng {

// Null while no GameObject is set.
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool e) { World::Current().SetComponentEnabled(this, e); }

RoutineHandle Component::StartCoroutine(Routine r) { return RoutineScheduler::Current().Start(this, std::move(r)); }

// The handle alone picks the routine; this component is not passed on.
void Component::StopCoroutine(const RoutineHandle& h) { RoutineScheduler::Current().Stop(h); }

void Component::StopAllCoroutines() { RoutineScheduler::Current().StopAll(this); }

}  // namespace eng
