#include "app/component_table.h"

// Every game component that scenes and templates create, by its type name.
void RegisterGameComponents(eng::ComponentRegistry& /*registry*/) {}
