#include "app/component_table.h"

#include "economy/coin_manager.h"

// Every game component that scenes and templates create, by its type name.
void RegisterGameComponents(eng::ComponentRegistry& registry) {
    registry.Register<tarvex::CoinManager>("CoinManager");
}
