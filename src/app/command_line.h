// The command line of tarvex: every option, its check and its --help line, read into Options.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/game_options.h"
#include "platform/engine/game_files.h"
#include "platform/engine/script.h"
#include "platform/engine/service_set.h"
#include "platform/local/ad_network.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_leaderboard.h"
#include "platform/local/local_notifications.h"
#include "platform/local/local_store_review.h"

class Measurement;

struct Options {
    bool headless = false;
    double seconds = 0.0;
    double wallSeconds = 0.0;  // the window's wall-time limit, focused or not (0 = none)
    std::string dataDir;
    uint32_t seed = 0;
    std::string script;
    std::optional<eng::Script> loadedScript;  // read before anything starts, so a bad step
                                              // is reported before a window opens
    std::string trace;
    std::string contentDir;
    eng::GameFiles files;  // where the content and generated assets are (build tree or installed)
    // desktop window
    std::string window = "540x960";
    bool windowGiven = false;  // --window was given: it wins over the remembered size
    bool fullscreen = false;
    bool touchscreen = false;
    std::string screenshot;
    double screenshotAt = 0.0;
    GameOptions game;
    // services
    std::string now;           // --now as given; read into game.now
    std::string remoteConfig;  // file or http(s) address; empty = the content folder's
    std::string analyticsUrl;
    std::string analyticsFail;
    eng::local::SimulatedAdOptions ads;  // the simulated ad network (--ad-fill, --ad-load-seconds, --ad-reward-at)
    bool listNotifications = false;      // print the pending reminders and exit
    int64_t openNotification = 0;        // start as if this reminder had been opened (0: none)
    bool leaderboardFail = false;
    eng::ServiceSet services;                                 // this run's, handed to its engine
    eng::local::LocalAnalytics* analytics = nullptr;          // in `services`: settled, flushed at the end
    eng::local::LocalNotifications* notifications = nullptr;  // in `services`: --open-notification
    std::string preview;  // a developer preview instead of the game (empty: the game)
};

// Reads the command line into `o`, with the measurement's hidden options too when there is
// one. Returns the exit status when the run ends here (--help and --version: 0, a refusal: 2),
// none when the game is to start.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& o, Measurement* measurement);
