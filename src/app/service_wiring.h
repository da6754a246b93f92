// The local services of a run: made from the command line's options before the game starts,
// into the run's service set, which the run hands to its engine.
#pragma once

#include <memory>

#include "app/command_line.h"
#include "platform/engine_host.h"

// The analytics and remote-configuration service of this run, for its engine.
void StartAnalytics(Options& o);
// The ad network, notification, store-review and leaderboard services of this run, for its
// engine (which runs them on its clock and draws their screens).
void StartLocalServices(Options& o);
// The services' work beyond the process (the remote document, the uploads) runs on the clock
// of `engine`'s backend: headless, each frame waits until what earlier frames asked for is
// done, so a document from a file or over http(s) lands at the same frame every run; in the
// window no frame waits for it.
void UseHostClock(eng::Engine& engine, const Options& o);
