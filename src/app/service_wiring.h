// The local services of a run: made from the command line's options before the game starts,
// installed for the game, and attached to the engine that delivers their callbacks.
#pragma once

#include <memory>

#include "app/command_line.h"
#include "platform/engine_host.h"
#include "platform/local/frame_client.h"

// The analytics and remote-configuration service of this run, installed for the game.
std::shared_ptr<eng::local::LocalAnalytics> StartAnalytics(const Options& o);
// The notification, store-review and leaderboard services of this run, installed for the game.
void StartLocalServices(Options& o);
// The simulated ad network on this engine's clock and screens, installed for the game; the local
// services deliver their callbacks and draw their screens in this engine's frames.
void AttachServices(eng::Engine& engine, const Options& o);
// On the virtual clock a fetch from a file lands at the same frame every run. The engine holds
// the settler weakly: the caller keeps it for the run.
std::shared_ptr<eng::local::FrameClient> AttachFetchSettler(eng::Engine& engine, const Options& o);
