#include "app/game_start.h"

#include "app/dev_preview.h"
#include "app/game_options.h"

void StartGame(eng::Engine& engine, const Options& o, const std::function<void()>& loadStartup) {
    // The game loads build index 0 first and index 1 from it: a list in another order or
    // with one missing would start a scene that never leads to a level.
    if (!engine.scenes().RequireBuildList({{"startup.json", "start-up"}, {"game.json", "game"}})) return;
    engine.AttachServices();  // the services' screens, hooks and script steps, on this engine
    ApplyGameOptions(engine, o.game);
    if (const DevPreview::Entry* preview = DevPreview::Find(o.preview))
        DevPreview::Start(*preview);
    else
        loadStartup();
}
