#include "app/game_start.h"

#include "app/dev_preview.h"
#include "app/game_options.h"

void StartGame(eng::Engine& engine, const Options& o, const std::function<void()>& loadStartup) {
    engine.AttachServices();  // the services' screens, hooks and script steps, on this engine
    ApplyGameOptions(engine, o.game);
    if (const DevPreview::Entry* preview = DevPreview::Find(o.preview))
        DevPreview::Start(*preview);
    else
        loadStartup();
}
