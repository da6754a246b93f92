/*
 * Plays an ad network inside the process, with loads, shows, rewards and closes as timed events on
 * the engine's real time. Requests post closures to pending_, and Tick runs those that are due;
 * the game's callbacks are invoked from there, never inside the game's own call. Each format has a
 * slot that goes from Empty through Loading to Ready, or back to Empty when a load fails. A show
 * empties its slot and fills show_, which holds the one full-screen ad that can be open. Nothing
 * loads before Init has accepted a key, and the screens exist only between OnAttached and
 * OnDetached.
 */
#include "platform/local/ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/local/ad_screens.h"

namespace eng::local {

namespace {

// The one placement the network pays for, made when the program starts (its name is longer
// than a string keeps in place, so making it on the first reward would allocate).
const AdPlacement kDefaultPlacement;
const AdPlacement& DefaultPlacement() { return kDefaultPlacement; }

}  // namespace

// The seed fixes the sequence of fill draws. One number is drawn for each load that finishes
// online, so an added or dropped load shifts the outcome of the later ones.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdOptions options) : options_(options), random_(options.seed) {}

// Defined where AdScreens is a complete type, which the unique_ptr needs to delete it.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::OnAttached(Engine& engine) {
    engine_ = &engine;
    // The screens and script steps belong to the engine, which lets go of this network only
    // after its objects are gone: they call it plainly.
    AdScreens::Handlers h;
    h.close = [this] {
        if (show_.active) CloseFullScreen();
    };
    h.click = [this] {
        if (!show_.active) return;
        const bool video = show_.format == Format::Rewarded;
        Emit(video ? "rewarded" : "interstitial", "clicked");
        const std::string url = screens_->shownCreative().url;
        if (video)
            Post(0.0, [this] { rewarded.onAdClicked.Invoke(DefaultPlacement()); });
        else
            Post(0.0, [this] { interstitial.onAdClicked.Invoke(); });
        Log("ADS: " + std::string(video ? "rewarded video" : "interstitial") + " clicked, opening " + url);
        Application::OpenURL(url);
    };
    h.bannerClick = [this] { BannerClicked(); };
    screens_ = std::make_unique<AdScreens>(engine, std::move(h));
    if (ScriptPlayer* scripts = engine.backend().Scripts()) {
        // The steps reach the engine's network of the moment, which may be another by then.
        scripts->AddExtraStepHandler([](Engine& e, const ScriptStep& s) {
            if (s.verb != "adclose" && s.verb != "adclick") return false;
            // Null when the engine's ad service is of another type; the warning then gives the
            // preset reason.
            auto* n = dynamic_cast<SimulatedAdNetwork*>(&e.services().ads());
            std::string why = "no ad network";
            if (n && (s.verb == "adclose" ? n->PressClose(why) : n->PressCreative(why))) return true;
            e.log().Write(LogLevel::Warning,
                          "ADS: script line " + std::to_string(s.line) + ": " + s.verb + ": " + why + "; nothing done");
            // The verb belongs to this handler even when the press failed; false is for verbs it
            // does not know.
            return true;
        });
    }
}

// Drops the events still pending, so none of them reaches the game afterwards. The game is
// uncovered first, while engine_ is still set; otherwise it would stay covered by an ad that no
// longer exists.
void SimulatedAdNetwork::OnDetached() {
    if (engine_ && show_.active) engine_->SetGameCovered(false);
    engine_ = nullptr;
    screens_.reset();
    pending_.clear();
    show_ = Show{};
}

double SimulatedAdNetwork::Now() const { return engine_ ? engine_->time().realtime : 0.0; }

// A negative delay counts as zero, and even a zero delay waits for a Tick. The order number keeps
// events of the same time in the order they were posted.
void SimulatedAdNetwork::Post(double delay, Callback<void()> fn) {
    pending_.push_back({Now() + std::max(0.0, delay), order_++, std::move(fn)});
}

void SimulatedAdNetwork::Emit(const char* format, const char* event) {
    // The fields are built only for a trace that is written.
    if (engine_ && engine_->tracer().enabled()) engine_->tracer().Emit("ad", {{"format", format}, {"event", event}});
}

void SimulatedAdNetwork::Log(std::string_view text) {
    if (engine_) engine_->log().Write(LogLevel::Log, text);
}

bool SimulatedAdNetwork::Online() const {
    return !engine_ || Application::internetReachability() != NetworkReachability::NotReachable;
}

const char* SimulatedAdNetwork::Name(Format format) {
    switch (format) {
        case Format::Interstitial:
            return "interstitial";
        case Format::Rewarded:
            return "rewarded";
        case Format::Banner:
            return "banner";
    }
    return "";
}

// Splits pending_ into due and later events, runs the due ones, then brings the open ad's
// countdown or progress up to date. Callbacks run only after the split, so what they post cannot
// disturb the loop over due_.
void SimulatedAdNetwork::Tick() {
    if (!engine_) return;
    // Due events in time order, then in the order they were posted; those posted meanwhile
    // for now wait for the next frame.
    const double now = Now();
    // Moved out one by one (not partitioned: std::stable_partition takes a buffer from the
    // heap); the rest keep their order.
    due_.clear();
    // Later events close up towards the front. With A due, B later and C due, B moves to index 0,
    // kept ends at 1, and A and C go to due_.
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].at > now + 1e-9) {
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        } else {
            due_.push_back(std::move(pending_[i]));
        }
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
    // Order numbers differ, so no two events compare equal and a plain sort gives one fixed
    // result.
    std::sort(due_.begin(), due_.end(),
              [](const Pending& a, const Pending& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    // Events posted meanwhile go to pending_ and wait for the next frame.
    for (Pending& p : due_) {
        // A callback may detach the network; the remaining events must then not run.
        if (!engine_) break;
        p.fn();
    }
    due_.clear();
    if (!engine_) return;
    if (!screens_) return;
    if (show_.active) {
        const double t = showElapsed();
        if (show_.format == Format::Interstitial) {
            screens_->SetCloseCountdown(options_.interstitialCloseDelay - t);
        } else {
            // The lower bound prevents a division by zero for a video of no length. Five seconds
            // into a 20 s video gives progress 0.25 with 15 s left.
            const double length = std::max(1e-6, options_.rewardedSeconds);
            screens_->SetVideoProgress(static_cast<float>(std::clamp(t / length, 0.0, 1.0)),
                                       std::max(0.0, options_.rewardedSeconds - t));
        }
    }
    screens_->Update();
}

// A malformed key leaves the network uninitialised, so a later call with a good key still works.
// Once started, further calls with a good key change nothing. Only rewarded videos begin loading
// here; interstitials and banners wait for the game to ask.
void SimulatedAdNetwork::Init(const std::string& appKey) {
    if (!IsWellFormedAdKey(appKey)) {
        if (engine_)
            engine_->log().Write(LogLevel::Error,
                                 "ADS: the application key is not 9 lower-case hexadecimal digits; no ad will load");
        Emit("network", "init_failed");
        return;
    }
    if (initialised_) return;
    initialised_ = true;
    Emit("network", "init");
    // Rounded, not cut off, so a rate of 0.29 reads 29% even if the product falls just below 29.
    Log("ADS: simulated ad network started (fill " +
        std::to_string(static_cast<int>(std::lround(options_.fillRate * 100))) + "%)");
    LoadRewarded();
}

void SimulatedAdNetwork::OnApplicationPause(bool isPaused) {
    paused_ = isPaused;
    Emit("network", isPaused ? "paused" : "resumed");
}

// Callers check that the slot is Empty first. It becomes Loading before the finish is posted,
// which is how FinishLoad recognises a load that is still wanted.
void SimulatedAdNetwork::StartLoad(Format format) {
    Slot& slot = format == Format::Interstitial ? interstitialSlot_
                 : format == Format::Rewarded   ? rewardedSlot_
                                                : bannerSlot_;
    slot = Slot::Loading;
    Emit(Name(format), "load");
    // Offline, a load fails at once; otherwise it takes its time and fills, or not.
    Post(Online() ? options_.loadSeconds : 0.0, [this, format] { FinishLoad(format); });
}

void SimulatedAdNetwork::FinishLoad(Format format) {
    Slot& slot = format == Format::Interstitial ? interstitialSlot_
                 : format == Format::Rewarded   ? rewardedSlot_
                                                : bannerSlot_;
    if (slot != Slot::Loading) return;  // destroyed meanwhile
    AdError error;
    // Asked again at the end, so a connection lost during the load fails it too.
    if (!Online()) {
        // The draw lies from 0 up to but not including 1: a rate of 0 never fills and a rate of 1
        // does every time.
        error = {kNoConnection, "No internet connection"};
    } else if (!(std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.fillRate)) {
        error = {kNoFill, "No ads to show"};
    }
    // Code 0 counts as filled, so the failure codes set above must differ from 0.
    const bool filled = error.code == 0;
    // Set before the callbacks run: a game that calls LoadInterstitial from its failure callback
    // finds the slot Empty and gets a new load.
    slot = filled ? Slot::Ready : Slot::Empty;
    Emit(Name(format), filled ? "loaded" : "load_failed");
    switch (format) {
        case Format::Interstitial:
            if (filled)
                interstitial.onAdReady.Invoke();
            else
                interstitial.onAdLoadFailed.Invoke(error);
            break;
        case Format::Rewarded:
            if (!filled) {
                // Rewarded videos have no load call for the game to repeat, so the network tries
                // again by itself.
                Post(options_.retrySeconds, [this] { LoadRewarded(); });
            }
            break;
        case Format::Banner:
            if (filled) {
                if (screens_) {
                    screens_->MakeBanner();
                    // A HideBanner made during the load still counts once the banner arrives.
                    screens_->SetBannerVisible(!bannerHidden_);
                }
                banner.onAdLoaded.Invoke();
            } else {
                banner.onAdLoadFailed.Invoke(error);
            }
            break;
    }
}

// Called by Init, by the retry after a failed load and by the close of a video. The slot check
// makes a surplus call harmless.
void SimulatedAdNetwork::LoadRewarded() {
    if (!initialised_ || rewardedSlot_ != Slot::Empty) return;
    StartLoad(Format::Rewarded);
}

bool SimulatedAdNetwork::IsInterstitialReady() { return initialised_ && interstitialSlot_ == Slot::Ready; }

void SimulatedAdNetwork::LoadInterstitial() {
    if (!initialised_) {
        Post(0.0, [this] { interstitial.onAdLoadFailed.Invoke({kNotInitialised, "Not initialised"}); });
        return;
    }
    if (interstitialSlot_ != Slot::Empty) return;  // loading or loaded already
    StartLoad(Format::Interstitial);
}

// Fails while another full-screen ad is open, but a loaded interstitial then stays in its slot for
// a later try.
void SimulatedAdNetwork::ShowInterstitial() {
    if (!IsInterstitialReady() || show_.active) {
        Emit("interstitial", "show_failed");
        Post(0.0, [this] { interstitial.onAdShowFailed.Invoke({kNotReady, "No ads to show"}); });
        return;
    }
    // The ad is used up on opening; the next one needs a LoadInterstitial from the game.
    interstitialSlot_ = Slot::Empty;
    OpenFullScreen(Format::Interstitial);
}

// Also false while any full-screen ad is open, even with a video loaded.
bool SimulatedAdNetwork::IsRewardedVideoAvailable() {
    return initialised_ && rewardedSlot_ == Slot::Ready && !show_.active;
}

void SimulatedAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        Emit("rewarded", "show_failed");
        Post(0.0, [this] { rewarded.onAdShowFailed.Invoke({kNotReady, "No ads to show"}); });
        return;
    }
    rewardedSlot_ = Slot::Empty;
    OpenFullScreen(Format::Rewarded);
}

// Starts a fresh show and posts its whole timetable at once. Those timers are not cancelled when
// the ad closes early; they carry the show's serial and do nothing if another show, or none, is
// active when they come due.
void SimulatedAdNetwork::OpenFullScreen(Format format) {
    show_ = Show{};
    show_.active = true;
    show_.format = format;
    show_.openedAt = Now();
    show_.serial = ++serial_;
    ++showCount_;
    // The ad is an activity of its own on a phone: the game beneath stands still until it closes.
    if (engine_) engine_->SetGameCovered(true);
    const bool video = format == Format::Rewarded;
    if (screens_) {
        const AdCreative& c = screens_->ShowFullScreen(video);
        // A title too long for the buffer is cut off by snprintf.
        char line[160];
        std::snprintf(line, sizeof line, "ADS: %s opened: %s", video ? "rewarded video" : "interstitial",
                      c.title.c_str());
        Log(line);
    }
    Emit(Name(format), "opened");
    const uint64_t serial = show_.serial;
    if (video) {
        Post(0.0, [this] { rewarded.onAdOpened.Invoke(); });
        // The video ends after its length; with the reward reported before the close it comes
        // that long before the end, if the video is still on screen then.
        const double length = std::max(0.0, options_.rewardedSeconds);
        // For a 20 s video and a rewardAt of -3, the reward comes at 17 s. A value reaching back
        // before the start is raised to 0, and the reward still follows onAdOpened, which was
        // posted first.
        if (options_.rewardAt < 0.0)
            Post(std::max(0.0, length + options_.rewardAt), [this, serial] {
                if (show_.active && show_.serial == serial && !show_.rewarded) ReportReward();
            });
        Post(length, [this, serial] { VideoEnded(serial); });
    } else {
        Post(0.0, [this] {
            interstitial.onAdOpened.Invoke();
            interstitial.onAdShowSucceeded.Invoke();
        });
        Emit("interstitial", "show_succeeded");
        Post(options_.interstitialSeconds, [this, serial] {
            if (show_.active && show_.serial == serial) CloseFullScreen();
        });
    }
}

// Marks the video as watched before closing, since CloseFullScreen decides from that whether a
// reward is due.
void SimulatedAdNetwork::VideoEnded(uint64_t serial) {
    if (!show_.active || show_.serial != serial) return;
    show_.watched = true;
    Emit("rewarded", "video_ended");
    CloseFullScreen();  // left alone, the ad closes itself at its end
}

// The flag stops CloseFullScreen from paying again for a video whose reward came before its end.
void SimulatedAdNetwork::ReportReward() {
    show_.rewarded = true;
    Emit("rewarded", "rewarded");
    Post(0.0, [this] { rewarded.onAdRewarded.Invoke(DefaultPlacement()); });
}

// Shared end of a show, for the close button, the script step and the timers. A video closed
// before its end brings onAdClosed but no later reward.
void SimulatedAdNetwork::CloseFullScreen() {
    if (!show_.active) return;
    const Format format = show_.format;
    // A video closed at or after its end was watched, whoever closed it.
    if (format == Format::Rewarded && showElapsed() + 1e-9 >= options_.rewardedSeconds) show_.watched = true;
    // Worked out before active is cleared, as is the watched test above: showElapsed returns 0
    // once no ad is active.
    const bool payLater = format == Format::Rewarded && show_.watched && !show_.rewarded;
    show_.active = false;
    if (engine_) engine_->SetGameCovered(false);
    if (screens_) screens_->HideFullScreen();
    Emit(Name(format), "closed");
    Log(format == Format::Rewarded ? "ADS: rewarded video closed" : "ADS: interstitial closed");
    if (format == Format::Rewarded) {
        Post(0.0, [this] { rewarded.onAdClosed.Invoke(); });
        // Posted after onAdClosed, so the game hears of the close first. With a rewardAt of 0,
        // ReportReward runs in the same Tick as that callback and its own post reaches the game
        // one Tick later.
        if (payLater) Post(std::max(0.0, options_.rewardAt), [this] { ReportReward(); });
        // The slot has been empty since the video opened, so this fetches the next one.
        LoadRewarded();
    } else {
        Post(0.0, [this] { interstitial.onAdClosed.Invoke(); });
    }
}

// Size and position are ignored. Only an empty slot starts a load; a banner already loading or
// loaded is kept.
void SimulatedAdNetwork::LoadBanner(BannerSize, BannerPosition) {
    if (!initialised_) {
        Post(0.0, [this] { banner.onAdLoadFailed.Invoke({kNotInitialised, "Not initialised"}); });
        return;
    }
    bannerHidden_ = false;
    if (bannerSlot_ == Slot::Empty) StartLoad(Format::Banner);
}

// Before the banner has loaded this only clears the hidden flag, which FinishLoad reads when it
// makes the banner.
void SimulatedAdNetwork::DisplayBanner() {
    bannerHidden_ = false;
    if (screens_ && bannerSlot_ == Slot::Ready) screens_->SetBannerVisible(true);
    Emit("banner", "displayed");
}

// The slot is left alone, so DisplayBanner can bring a loaded banner back without another load.
void SimulatedAdNetwork::HideBanner() {
    bannerHidden_ = true;
    if (screens_) screens_->SetBannerVisible(false);
    Emit("banner", "hidden");
}

void SimulatedAdNetwork::DestroyBanner() {
    bannerSlot_ = Slot::Empty;  // a load under way is dropped
    if (screens_) screens_->DestroyBanner();
    Emit("banner", "destroyed");
}

bool SimulatedAdNetwork::bannerVisible() const { return screens_ && screens_->bannerVisible(); }

void SimulatedAdNetwork::BannerClicked() {
    if (!screens_ || !screens_->bannerVisible()) return;
    const std::string url = screens_->bannerCreative().url;
    Emit("banner", "clicked");
    Log("ADS: banner clicked, opening " + url);
    // One event keeps the three callbacks together and in this order; the dismissal follows half a
    // second later.
    Post(0.0, [this] {
        banner.onAdClicked.Invoke();
        banner.onAdScreenPresented.Invoke();
        banner.onAdLeftApplication.Invoke();
    });
    Post(0.5, [this] { banner.onAdScreenDismissed.Invoke(); });
    Application::OpenURL(url);
}

// A video can be closed from its first moment, an interstitial only after its delay: with a delay
// of 5 s, not at 4.9 s. The small margin absorbs rounding in the summed frame times.
bool SimulatedAdNetwork::closeButtonShown() const {
    if (!show_.active) return false;
    return show_.format == Format::Rewarded || showElapsed() + 1e-9 >= options_.interstitialCloseDelay;
}

double SimulatedAdNetwork::showElapsed() const { return show_.active ? Now() - show_.openedAt : 0.0; }

// Closes directly, without a click through the UI, so it checks for itself that the button would
// be there. The reason is written only on failure.
bool SimulatedAdNetwork::PressClose(std::string& why) {
    if (!show_.active) {
        why = "no full-screen ad is shown";
        return false;
    }
    if (!closeButtonShown()) {
        why = "the interstitial's close button is not shown yet";
        return false;
    }
    CloseFullScreen();
    return true;
}

// A full-screen ad takes the press before a banner does. The screens exist only while the network
// is attached, so engine_ is set once the first check has passed.
bool SimulatedAdNetwork::PressCreative(std::string& why) {
    if (!screens_) {
        why = "no ad network";
        return false;
    }
    if (show_.active) {
        // The same path as a press on the ad: through the UI.
        return engine_->ui().Click(AdScreens::kCreativePath, why);
    }
    if (screens_->bannerVisible()) return engine_->ui().Click(AdScreens::kBannerPath, why);
    why = "no ad is shown";
    return false;
}

}  // namespace eng::local
