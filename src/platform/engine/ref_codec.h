// Resolution of component references read from content (needs the complete GameObject).
#pragma once

#include "platform/engine/field_codec.h"
#include "platform/engine/game_object.h"

namespace eng {

template <class T>
template <class U>
U* FieldCodec<Ref<T>>::ResolveAs(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<U, Transform>)
        return go->transform();
    else
        return go->GetComponent<U>();
}

}  // namespace eng
