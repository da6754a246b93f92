// AdScreens: what the simulated ad network draws in the game window, built from the
// engine's UI components on a canvas of its own above every screen of the game (and kept
// through scene loads): the full-screen ad (interstitial or rewarded video) and the banner
// strip at the bottom, built once when the network attaches and filled with a creative
// each time one shows, so that an ad showing makes no objects. The creatives are made-up
// apps of other makers (built in, drawn by the sprite generator): each with its icon, name,
// maker, star rating and an INSTALL button, and a scene of the app that pans across the top
// of the full-screen ad. The banner moves on to the next creative every 30 s of its life.
//
//   AdNetwork                      canvas, sorting order 500
//     AdFullScreen                 the full-screen ad (shown while one plays)
//       Creative                   button: the click on the ad
//         Video/Scene              the app's scene, panning inside its window
//         Picture, Title, Maker, Stars, Rating, Action   the store card
//       btnAdClose                 button: closes it ("SKIP" while a video plays)
//       txtAdTimer, Progress/Fill  the interstitial's countdown, the video's progress
//     AdBanner                     button: the banner, 320 x 50 density-independent units
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine_host.h"

namespace eng::local {

struct AdCreative {
    std::string title;     // the app's name
    std::string maker;     // who makes it
    std::string headline;  // one line about it
    std::string action;    // the call to action on the button
    std::string sprite;    // the app's icon
    std::string scene;     // a wide picture of the app in use (twice as wide as high)
    float rating = 0.0f;   // stars, 0 to 5
    Color background = Color(0.17f, 0.18f, 0.26f, 1.0f);
    std::string url;  // opened by a click
};

class AdScreens {
  public:
    struct Handlers {
        std::function<void()> close;        // the close button was pressed
        std::function<void()> click;        // the full-screen creative was clicked
        std::function<void()> bannerClick;  // the banner was clicked
    };
    AdScreens(Engine& engine, Handlers handlers);

    // The built-in creatives, in the order they are shown.
    const std::vector<AdCreative>& creatives() const { return creatives_; }
    static constexpr double kBannerRefreshSeconds = 30.0;  // seconds a banner creative stays up
    static constexpr double kPanSeconds = 6.0;             // seconds of one pan across the scene and back

    // Puts the full-screen ad up with the next creative; `video`: the rewarded layout.
    const AdCreative& ShowFullScreen(bool video);
    void HideFullScreen();
    // The interstitial's wait: seconds left until the close button (0: the button shows).
    void SetCloseCountdown(double secondsLeft);
    // The video's progress, 0 to 1, and the seconds left; at 1 the close button reads "CLOSE".
    void SetVideoProgress(float played, double secondsLeft);

    // The banner strip with the next creative; `visible` false keeps it loaded but hidden.
    const AdCreative& MakeBanner();
    void SetBannerVisible(bool visible);
    void DestroyBanner();
    bool bannerVisible() const;
    // Keeps the banner's size in step with the screen (pixels at the screen's density), moves
    // the banner on to the next creative once its 30 s are up, and pans the full-screen scene.
    void Update();
    // The scene's offset from the middle of its window, canvas units, `seconds` into a show:
    // a slow pan from side to side over `travel` either way.
    static float PanOffset(double seconds, float travel);

    const AdCreative& shownCreative() const { return creatives_[fullScreenCreative_]; }
    const AdCreative& bannerCreative() const { return creatives_[bannerCreative_]; }
    // The banner's size in screen pixels: 320 x 50 density-independent units.
    static glm::vec2 BannerPixels(float dpi);

    static constexpr const char* kRoot = "AdNetwork";
    static constexpr const char* kClosePath = "AdNetwork/AdFullScreen/btnAdClose";
    static constexpr const char* kCreativePath = "AdNetwork/AdFullScreen/Creative";
    static constexpr const char* kBannerPath = "AdNetwork/AdBanner";

  private:
    void LoadCreatives();
    void FillBanner();
    void FitBanner(bool force);
    void Pan();
    GameObject* Root();
    void Build();
    void BuildBanner(GameObject* root);
    void BuildCreative(GameObject* screen);
    void BuildControls(GameObject* screen);
    void ReserveTextRoom();

    Engine& engine_;
    Handlers handlers_;
    std::vector<AdCreative> creatives_;
    size_t next_ = 0;  // the next creative to show
    size_t fullScreenCreative_ = 0;
    size_t bannerCreative_ = 0;
    bool showing_ = false;     // the full-screen ad is up
    bool bannerMade_ = false;  // the banner holds a creative (shown or hidden)
    Ref<GameObject> root_;
    // The full-screen ad and the parts a show fills in.
    Ref<GameObject> fullScreen_;
    Ref<Image> backdrop_;
    Ref<Image> picture_;
    Ref<Text> title_;
    Ref<Text> headline_;
    Ref<Text> action_;
    Ref<Text> txtTimer_;
    Ref<GameObject> timer_;
    Ref<Text> txtClose_;
    Ref<GameObject> closeButton_;
    Ref<GameObject> progress_;
    Ref<Image> progressFill_;
    Ref<Text> txtReward_;
    Ref<RectTransform> video_;
    Ref<Image> scene_;
    Ref<Text> maker_;
    Ref<Text> rating_;
    std::vector<Ref<Image>> stars_;  // the filled part of each of the five stars
    double shownAt_ = 0.0;           // real seconds: when the full-screen ad came up
    // The banner and the parts a new banner fills in.
    Ref<GameObject> banner_;
    Ref<Image> bannerBackdrop_;
    Ref<Image> bannerPicture_;
    Ref<Text> bannerTitle_;
    Ref<Text> bannerHeadline_;
    Ref<Text> bannerAction_;
    double bannerSince_ = 0.0;  // real seconds: when the banner's creative came up
};

}  // namespace eng::local
