/*
 * Gives each object the life token whose expiry empties its handles.
 */
#include "platform/engine/object.h"

namespace eng {

Object::Object() : life_(std::make_shared<const int>(0)) {}
Object::~Object() = default;

}  // namespace eng
