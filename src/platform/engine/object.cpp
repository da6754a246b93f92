/*
 * Defines Object's constructor and virtual destructor out of line, both defaulted.
 */
#include "platform/engine/object.h"

namespace eng {

Object::Object() = default;
Object::~Object() = default;

}  // namespace eng
