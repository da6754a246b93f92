#include "app/game_start.h"

#include "app/dev_preview.h"
#include "app/game_options.h"
#include "app/service_wiring.h"

void StartGame(eng::Engine& engine, const Options& o, const std::function<void()>& loadStartup) {
    AttachServices(engine, o);
    ApplyGameOptions(engine, o.game);
    if (const DevPreview::Entry* preview = DevPreview::Find(o.preview))
        DevPreview::Start(*preview);
    else
        loadStartup();
}
