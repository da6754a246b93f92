// Simulated ad network: the embedded default of the ad SDK (platform/ads.h), for a machine
// with no ad account anywhere.
//
//   eng::EngineConfig config;   // or eng::HarnessOptions
//   config.services.SetAds(std::make_shared<eng::local::SimulatedAdNetwork>(options));
//   // the engine attaches it: its clock, its screens and the adclose/adclick script steps
//
// It runs on the engine's real (unscaled) clock, so headless runs are deterministic on the
// virtual clock, and raises every event at the start of a frame on the main thread. A load
// takes `loadSeconds` and fills at `fillRate`; while the device reports no connection
// nothing loads (the load fails at once). The rewarded video is kept loaded by the network
// itself, retried every `retrySeconds` after a failure. Shows are real UI on a top canvas
// (AdScreens): an interstitial whose close button appears after `interstitialCloseDelay`, a
// rewarded video with a progress bar that pays at its end and can be closed early without
// pay, a banner strip at the bottom. An ad left alone closes by itself at its end. A click on
// a creative opens its URL through the platform. Every network event is a trace line of
// kind "ad" (`format`, `event`). A full-screen ad covers the game (Engine::SetGameCovered)
// from its opening to its close: the game stands still beneath it, as a phone's game does
// under an ad's activity; the network's clock is real time and goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/engine/callback.h"
#include "platform/engine_host.h"

namespace eng::local {

class AdScreens;

struct SimulatedAdOptions {
    double fillRate = 1.0;                // share of loads that fill, 0 to 1
    double loadSeconds = 1.0;             // seconds a load takes
    double retrySeconds = 5.0;            // seconds before the rewarded video is loaded again after a failure
    double rewardAt = 0.2;                // seconds after the close at which the reward is reported;
                                          // negative: before the close, while the video ends
    double interstitialCloseDelay = 5.0;  // seconds until the interstitial's close button shows
    double interstitialSeconds = 15.0;    // seconds after which an interstitial closes by itself
    double rewardedSeconds = 15.0;        // seconds the rewarded video plays (it closes itself at the end)
    uint32_t seed = 1;                    // the fill decisions' random sequence
};

class SimulatedAdNetwork final : public AdSdk, public EngineSystem {
  public:
    // Error codes of the network's failures.
    static constexpr int kNoFill = 509;          // "No ads to show"
    static constexpr int kNoConnection = 520;    // "No internet connection"
    static constexpr int kNotInitialised = 508;  // "Not initialised"
    static constexpr int kNotReady = 510;        // a show with nothing loaded

    explicit SimulatedAdNetwork(SimulatedAdOptions options = {});
    ~SimulatedAdNetwork() override;

    // Runs on this engine's frames from now on and draws in its window (called by the engine
    // when its service set takes the network in).
    void OnAttached(Engine& engine) override;
    // The engine lets go: so does the network, of it and of its pending events.
    void OnDetached() override;
    void OnFrameBegin() override { Tick(); }

    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool isPaused) override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // What a player does to the ad on screen (the adclose and adclick script steps): false
    // with the reason when there is nothing to close or click.
    bool PressClose(std::string& why);
    bool PressCreative(std::string& why);

    // For tests and the screens.
    enum class Format { Interstitial, Rewarded, Banner };
    bool initialised() const { return initialised_; }
    bool showing() const { return show_.active; }
    Format showingFormat() const { return show_.format; }
    bool closeButtonShown() const;
    double showElapsed() const;  // seconds since the full-screen ad opened
    bool bannerVisible() const;  // a loaded banner is on screen
    const SimulatedAdOptions& options() const { return options_; }
    int shows() const { return showCount_; }  // full-screen ads opened so far
    AdScreens* screens() { return screens_.get(); }

    // Called at the start of every frame of its engine: raises the events that are due.
    void Tick();

  private:
    enum class Slot { Empty, Loading, Ready };
    struct Pending {
        double at = 0.0;  // real time, seconds
        uint64_t order = 0;
        Callback<void()> fn;
    };
    struct Show {
        bool active = false;
        Format format = Format::Interstitial;
        double openedAt = 0.0;  // real time, seconds
        bool watched = false;   // the rewarded video played to its end
        bool rewarded = false;  // the reward event was raised (or is due)
        uint64_t serial = 0;    // tells a show's timers from a later show's
    };

    double Now() const;
    void Post(double delay, Callback<void()> fn);
    void Emit(const char* format, const char* event);
    void Log(std::string_view text);  // a line of the engine's log
    bool Online() const;
    // Starts a load of that format; FinishLoad decides it after the load time.
    void StartLoad(Format format);
    void FinishLoad(Format format);
    void LoadRewarded();
    void OpenFullScreen(Format format);
    void CloseFullScreen();
    void VideoEnded(uint64_t serial);
    void ReportReward();
    void BannerClicked();
    static const char* Name(Format format);

    SimulatedAdOptions options_;
    Engine* engine_ = nullptr;
    std::unique_ptr<AdScreens> screens_;
    std::mt19937 random_;
    bool initialised_ = false;
    bool paused_ = false;
    Slot interstitialSlot_ = Slot::Empty;
    Slot rewardedSlot_ = Slot::Empty;
    Slot bannerSlot_ = Slot::Empty;
    bool bannerHidden_ = false;  // hidden by the game (it stays loaded)
    Show show_;
    uint64_t serial_ = 0;
    uint64_t order_ = 0;
    int showCount_ = 0;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;  // the events being raised this frame (kept for its room)
};

}  // namespace eng::local
