#include "platform/local/ad_screens.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/ui/ui.h"

namespace eng::local {

namespace {

constexpr int kSortingOrder = 500;         // above the game's screens, toasts and loading overlay
constexpr float kVideoMaxWidth = 1500.0f;  // canvas units: the widest the scene's window gets
constexpr float kVideoMargin = 30.0f;      // canvas units left of and right of the scene's window

Color Hex(uint32_t rgb, float a = 1.0f) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, a);
}

// A child UI object laid out by anchors, an offset and a size (canvas units).
GameObject* Place(const std::string& name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                  glm::vec2 position, glm::vec2 size) {
    GameObject* go = CreateUIObject(name, parent->transform());
    RectTransform* r = GetRectTransform(go);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return go;
}

Image* AddImage(GameObject* go, Color color, const std::string& sprite = "", bool raycast = false) {
    Image* img = go->AddComponent<Image>();
    img->SetColor(color);
    img->SetSprite(sprite);
    img->SetRaycastTarget(raycast);
    return img;
}

// The call-to-action colour of every creative.
const Color kAccent = Hex(0xFFB703);

Text* AddText(GameObject* go, const std::string& text, int size, Color color, bool bold = false) {
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

// The colours of the store card and its install button.
const Color kCard = Hex(0xFAFAFC);
const Color kInk = Hex(0x1F2233);
const Color kMuted = Hex(0x6B7080);
const Color kInstall = Hex(0x1FAA59);

// The made-up apps: every name, maker and store id is invented (the ids under "sim.", which no
// store hands out, so that no click reaches a real product).
struct MadeUpApp {
    const char* name;
    const char* maker;
    const char* headline;
    const char* icon;
    const char* scene;
    float rating;
    uint32_t background;
    const char* package;
};
constexpr MadeUpApp kApps[] = {
    {"Gemwhirl Garden", "Pebblefox Games", "Match gems. Grow a magic garden.", "ad_icon_gemwhirl", "ad_scene_gemwhirl",
     4.7f, 0x2A1450, "sim.pebblefox.gemwhirlgarden"},
    {"Cloudhop Isles", "Lumenkite Studio", "Hop from cloud to cloud. How high?", "ad_icon_cloudhop",
     "ad_scene_cloudhop", 4.5f, 0x17306E, "sim.lumenkite.cloudhopisles"},
    {"Mintleaf Budget", "Tinybright Labs", "Track every coin. Save without trying.", "ad_icon_mintleaf",
     "ad_scene_mintleaf", 4.8f, 0x0D4A3C, "sim.tinybright.mintleafbudget"},
    {"Dustline Rally", "Gritwheel Interactive", "Race the canyon. Upgrade your truck.", "ad_icon_rally",
     "ad_scene_rally", 4.4f, 0x5A1E0A, "sim.gritwheel.dustlinerally"},
};

// "4.7" for a rating.
std::string RatingText(float rating) {
    char line[16];
    std::snprintf(line, sizeof line, "%.1f", static_cast<double>(rating));
    return line;
}

// The banner's second line, after its star: the rating and the maker.
std::string BannerLine(const AdCreative& c) { return RatingText(c.rating) + "   " + c.maker; }

}  // namespace

AdScreens::AdScreens(Engine& engine, Handlers handlers) : engine_(engine), handlers_(std::move(handlers)) {
    LoadCreatives();
    Build();
}

glm::vec2 AdScreens::BannerPixels(float dpi) {
    return {std::nearbyint(dpi * 320.0f / 160.0f), std::nearbyint(dpi * 50.0f / 160.0f)};
}

void AdScreens::LoadCreatives() {
    for (const MadeUpApp& app : kApps) {
        AdCreative c;
        c.title = app.name;
        c.maker = app.maker;
        c.headline = app.headline;
        c.action = "INSTALL";
        c.sprite = app.icon;
        c.scene = app.scene;
        c.rating = app.rating;
        c.background = Hex(app.background);
        c.url = std::string("https://play.google.com/store/apps/details?id=") + app.package;
        creatives_.push_back(std::move(c));
    }
}

float AdScreens::PanOffset(double seconds, float travel) {
    constexpr double kTau = 6.283185307179586;
    return travel * static_cast<float>(std::sin(kTau * seconds / kPanSeconds));
}

GameObject* AdScreens::Root() {
    if (root_) return root_.Get();
    GameObject* go = GameObject::Create(kRoot);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    DontDestroyOnLoad(go);
    root_ = go;
    return go;
}

void AdScreens::Build() {
    // Built once, hidden, and filled with a creative when shown: an ad showing in the middle
    // of a run makes no objects. The banner comes first so that the full-screen ad is
    // drawn over it.
    GameObject* root = Root();
    BuildBanner(root);
    GameObject* screen = Place("AdFullScreen", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The backdrop takes every pointer, so nothing of the game under the ad is pressed.
    backdrop_ = AddImage(screen, Color(), "", true);
    BuildCreative(screen);
    BuildControls(screen);
    screen->SetActive(false);
    fullScreen_ = screen;
    ReserveTextRoom();
}

// The banner: the app's icon at the left, its name and rating in the middle, the call to action at the
// right (sizes are fractions of the strip, which follows the screen's density).
void AdScreens::BuildBanner(GameObject* root) {
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    GameObject* banner = Place("AdBanner", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {640.0f, 100.0f});
    GetRectTransform(banner)->SetPivot({0.5f, 0.0f});
    GetRectTransform(banner)->SetAnchoredPosition({0.0f, 0.0f});
    bannerBackdrop_ = AddImage(banner, Color(), "", true);
    banner->AddComponent<Button>()->onClick.AddListener([h = handlers_.bannerClick] {
        if (h) h();
    });
    // The icon with a margin round it, as store banners have.
    GameObject* bannerPic = Place("Picture", banner, {0.02f, 0.1f}, {0.15f, 0.9f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    bannerPicture_ = AddImage(bannerPic, white);
    bannerPicture_->SetPreserveAspect(true);
    bannerTitle_ =
        AddText(Place("Title", banner, {0.17f, 0.5f}, {0.69f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 30, white, true);
    bannerTitle_->SetAlignment(TextAnchor::MiddleLeft);
    // The rating's star, then the rating and the maker.
    AddImage(Place("Star", banner, {0.17f, 0.1f}, {0.2f, 0.42f}, {0.0f, 0.0f}, {0.0f, 0.0f}), white, "star")
        ->SetPreserveAspect(true);
    bannerHeadline_ = AddText(Place("Headline", banner, {0.205f, 0.0f}, {0.69f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "",
                              20, Color(1.0f, 1.0f, 1.0f, 0.8f));
    bannerHeadline_->SetAlignment(TextAnchor::MiddleLeft);
    GameObject* bannerCta = Place("Action", banner, {0.7f, 0.18f}, {0.97f, 0.82f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddImage(bannerCta, kInstall, "button");
    bannerAction_ =
        AddText(Place("Text", bannerCta, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 20, white, true);
    banner->SetActive(false);
    banner_ = banner;
}

// The full-screen creative: the app's scene panning in a window across the top, its line,
// then a store card (icon, name, maker, five stars and the rating) and the install button.
// Positions are canvas units from the middle of the creative.
void AdScreens::BuildCreative(GameObject* screen) {
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    GameObject* creative = Place("Creative", screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -60.0f}, {0.0f, -320.0f});
    AddImage(creative, Color(0.0f, 0.0f, 0.0f, 0.0f), "", true);
    creative->AddComponent<Button>()->onClick.AddListener([h = handlers_.click] {
        if (h) h();
    });
    GameObject* video = Place("Video", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 425.0f}, {1080.0f, 750.0f});
    video->AddComponent<RectMask>();
    AddImage(video, Color(0.0f, 0.0f, 0.0f, 0.25f));
    video_ = GetRectTransform(video);
    scene_ = AddImage(Place("Scene", video, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1500.0f, 750.0f}), white);
    // A soft shade at the window's foot, so that the line under it reads on any scene.
    AddImage(Place("Shade", video, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 40.0f}, {0.0f, 80.0f}),
             Color(0.0f, 0.0f, 0.0f, 0.25f));
    headline_ = AddText(Place("Headline", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -5.0f}, {1000.0f, 80.0f}), "",
                        46, white, true);

    AddImage(Place("Card", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -210.0f}, {960.0f, 300.0f}), kCard, "panel");
    picture_ =
        AddImage(Place("Picture", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {-330.0f, -210.0f}, {230.0f, 230.0f}), white);
    picture_->SetPreserveAspect(true);
    title_ = AddText(Place("Title", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {90.0f, -140.0f}, {560.0f, 80.0f}), "", 60,
                     kInk, true);
    title_->SetAlignment(TextAnchor::MiddleLeft);
    maker_ = AddText(Place("Maker", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {90.0f, -205.0f}, {560.0f, 50.0f}), "", 36,
                     kMuted);
    maker_->SetAlignment(TextAnchor::MiddleLeft);
    GameObject* stars = Place("Stars", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {-46.0f, -272.0f}, {310.0f, 56.0f});
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Place("Star" + std::to_string(i + 1), stars, {0.0f, 0.5f}, {0.0f, 0.5f},
                                 {28.0f + 62.0f * i, 0.0f}, {56.0f, 56.0f});
        AddImage(star, Color(0.0f, 0.0f, 0.0f, 0.15f), "star");
        Image* fill =
            AddImage(Place("Fill", star, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), white, "star");
        fill->SetType(ImageType::Filled);
        fill->SetFillMethod(FillMethod::Horizontal);
        stars_.push_back(fill);
    }
    rating_ = AddText(Place("Rating", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {210.0f, -272.0f}, {160.0f, 60.0f}), "", 42,
                      kInk, true);
    rating_->SetAlignment(TextAnchor::MiddleLeft);

    GameObject* cta = Place("Action", creative, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 330.0f}, {640.0f, 150.0f});
    AddImage(cta, kInstall, "button");
    action_ = AddText(Place("Text", cta, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 60, white, true);
}

// What lies over the creative: the "AD" badge, the close button, the countdown, the video's
// progress bar and its reward line.
void AdScreens::BuildControls(GameObject* screen) {
    GameObject* badge = Place("Badge", screen, {0.0f, 1.0f}, {0.0f, 1.0f}, {110.0f, -80.0f}, {140.0f, 64.0f});
    AddImage(badge, Color(0.0f, 0.0f, 0.0f, 0.45f), "button");
    AddText(Place("Text", badge, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "AD", 36,
            Color(1.0f, 1.0f, 1.0f, 0.9f), true);

    GameObject* close = Place("btnAdClose", screen, {1.0f, 1.0f}, {1.0f, 1.0f}, {-130.0f, -80.0f}, {200.0f, 96.0f});
    AddImage(close, Color(0.0f, 0.0f, 0.0f, 0.55f), "button", true);
    close->AddComponent<Button>()->onClick.AddListener([h = handlers_.close] {
        if (h) h();
    });
    txtClose_ = AddText(Place("Text", close, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "CLOSE", 40,
                        Color(1.0f, 1.0f, 1.0f, 1.0f), true);
    closeButton_ = close;

    GameObject* timer = Place("txtAdTimer", screen, {1.0f, 1.0f}, {1.0f, 1.0f}, {-150.0f, -80.0f}, {260.0f, 96.0f});
    AddImage(timer, Color(0.0f, 0.0f, 0.0f, 0.35f), "button");
    txtTimer_ = AddText(Place("Text", timer, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 36,
                        Color(1.0f, 1.0f, 1.0f, 0.9f), true);
    timer_ = timer;

    GameObject* bar = Place("Progress", screen, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 150.0f}, {-160.0f, 36.0f});
    AddImage(bar, Color(1.0f, 1.0f, 1.0f, 0.25f), "button");
    progressFill_ =
        AddImage(Place("Fill", bar, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), kAccent, "button");
    progressFill_->SetType(ImageType::Filled);
    progressFill_->SetFillMethod(FillMethod::Horizontal);
    progressFill_->SetFillAmount(0.0f);
    progress_ = bar;
    GameObject* label = Place("txtReward", screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 220.0f}, {1000.0f, 80.0f});
    txtReward_ = AddText(label, "", 40, Color(1.0f, 1.0f, 1.0f, 0.9f));
}

// Each text is given the longest of its creatives' lines once, so that filling in any
// creative later reuses the room the text already has.
void AdScreens::ReserveTextRoom() {
    for (const AdCreative& c : creatives_) {
        const std::string rating = RatingText(c.rating), bannerLine = BannerLine(c);
        const std::pair<Text*, const std::string*> lines[] = {{title_.Get(), &c.title},
                                                              {headline_.Get(), &c.headline},
                                                              {action_.Get(), &c.action},
                                                              {maker_.Get(), &c.maker},
                                                              {rating_.Get(), &rating},
                                                              {bannerTitle_.Get(), &c.title},
                                                              {bannerHeadline_.Get(), &bannerLine},
                                                              {bannerAction_.Get(), &c.action}};
        for (const auto& [t, line] : lines)
            if (line->size() > t->text().size()) t->SetText(*line);
    }
    for (Image* i : {picture_.Get(), bannerPicture_.Get(), scene_.Get()})
        for (const AdCreative& c : creatives_) {
            const std::string& sprite = i == scene_.Get() ? c.scene : c.sprite;
            if (sprite.size() > i->sprite().size()) i->SetSprite(sprite);
        }
    for (Text* t : {txtTimer_.Get(), txtReward_.Get()}) t->SetText("Reward in 9999 s");
}

const AdCreative& AdScreens::ShowFullScreen(bool video) {
    HideFullScreen();
    fullScreenCreative_ = next_++ % creatives_.size();
    const AdCreative& c = creatives_[fullScreenCreative_];
    backdrop_->SetColor(c.background);
    picture_->SetSprite(c.sprite);
    scene_->SetSprite(c.scene);
    title_->SetText(c.title);
    maker_->SetText(c.maker);
    headline_->SetText(c.headline);
    action_->SetText(c.action);
    rating_->SetText(RatingText(c.rating));
    for (size_t i = 0; i < stars_.size(); ++i)
        stars_[i]->SetFillAmount(std::clamp(c.rating - static_cast<float>(i), 0.0f, 1.0f));
    shownAt_ = engine_.time().realtime;
    txtClose_->SetText(video ? "SKIP" : "CLOSE");
    txtTimer_->SetText("");
    progressFill_->SetFillAmount(0.0f);
    txtReward_->SetText("");
    // Up first, then the parts that the layout hides: their changes are seen in that order.
    fullScreen_->SetActive(true);
    showing_ = true;
    Pan();
    timer_->SetActive(!video);
    closeButton_->SetActive(video);  // a video can be closed early; an interstitial after its wait
    progress_->SetActive(video);
    txtReward_->gameObject()->SetActive(video);
    return c;
}

void AdScreens::HideFullScreen() {
    showing_ = false;
    if (!fullScreen_) return;
    fullScreen_->SetActive(false);
    // Every part back up while the screen is hidden, as a new screen has them.
    for (GameObject* part : {timer_.Get(), closeButton_.Get(), progress_.Get(), txtReward_->gameObject()})
        part->SetActive(true);
}

void AdScreens::SetCloseCountdown(double secondsLeft) {
    if (!showing_) return;
    const bool open = secondsLeft <= 0.0;
    closeButton_->SetActive(open);
    timer_->SetActive(!open);
    char line[32];
    std::snprintf(line, sizeof line, "Close in %d", static_cast<int>(std::ceil(secondsLeft)));
    txtTimer_->SetText(line);
}

void AdScreens::SetVideoProgress(float played, double secondsLeft) {
    if (!showing_) return;
    progressFill_->SetFillAmount(played);
    txtClose_->SetText(played >= 1.0f ? "CLOSE" : "SKIP");
    char line[32];
    if (played >= 1.0f)
        std::snprintf(line, sizeof line, "Reward earned!");
    else
        std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(std::ceil(secondsLeft)));
    txtReward_->SetText(line);
}

const AdCreative& AdScreens::MakeBanner() {
    DestroyBanner();
    bannerCreative_ = next_++ % creatives_.size();
    bannerSince_ = engine_.time().realtime;
    FillBanner();
    bannerMade_ = true;
    Update();
    return creatives_[bannerCreative_];
}

void AdScreens::FillBanner() {
    const AdCreative& c = creatives_[bannerCreative_];
    bannerBackdrop_->SetColor(c.background);
    bannerPicture_->SetSprite(c.sprite);
    bannerPicture_->gameObject()->SetActive(!c.sprite.empty());
    bannerTitle_->SetText(c.title);
    bannerHeadline_->SetText(BannerLine(c));
    bannerAction_->SetText(c.action);
    // The strip starts at its design size; Update fits it and its lines to the screen.
    GetRectTransform(banner_.Get())->SetSizeDelta({640.0f, 100.0f});
    for (Text* t : {bannerTitle_.Get(), bannerHeadline_.Get(), bannerAction_.Get()}) t->SetWrap(true);
    bannerTitle_->SetFontSize(30);
    bannerHeadline_->SetFontSize(20);
    bannerAction_->SetFontSize(20);
}

void AdScreens::SetBannerVisible(bool visible) {
    if (bannerMade_) banner_->SetActive(visible);
}

void AdScreens::DestroyBanner() {
    bannerMade_ = false;
    if (banner_) banner_->SetActive(false);
}

bool AdScreens::bannerVisible() const { return bannerMade_ && banner_ && banner_->activeInHierarchy(); }

void AdScreens::Update() {
    Pan();
    if (!bannerMade_ || !banner_) return;
    // Each creative has the strip for its 30 s, then the next takes it: no new load, no event.
    const double now = engine_.time().realtime;
    if (now - bannerSince_ >= kBannerRefreshSeconds - 1e-9) {
        while (now - bannerSince_ >= kBannerRefreshSeconds - 1e-9) bannerSince_ += kBannerRefreshSeconds;
        bannerCreative_ = (bannerCreative_ + 1) % creatives_.size();
        FillBanner();
    }
    RectTransform* r = GetRectTransform(banner_.Get());
    Canvas* canvas = root_ ? root_->GetComponent<Canvas>() : nullptr;
    if (!r || !canvas) return;
    const glm::vec2 pixels = BannerPixels(engine_.input().dpi());
    const glm::vec2 size = pixels / canvas->scaleFactor();
    if (r->sizeDelta() == size) return;
    r->SetSizeDelta(size);
    // The strip follows the screen's density; its lines follow the strip, each on one line:
    // a share of the strip's height, smaller where the line would run out of its box.
    struct Line {
        Text* text;
        float share;  // font size, fraction of the strip's height
        float width;  // room for the line, fraction of the strip's width
    };
    const Line lines[] = {
        {bannerTitle_.Get(), 0.34f, 0.52f}, {bannerHeadline_.Get(), 0.22f, 0.47f}, {bannerAction_.Get(), 0.26f, 0.24f}};
    for (const Line& l : lines) {
        Text* text = l.text;
        if (!text) continue;
        text->SetWrap(false);
        int font = std::max(1, static_cast<int>(std::lround(size.y * l.share)));
        text->SetFontSize(font);
        const float room = size.x * l.width, wide = text->preferredWidth();
        if (wide > room) font = std::max(1, static_cast<int>(std::floor(static_cast<float>(font) * room / wide)));
        text->SetFontSize(font);
    }
}

void AdScreens::Pan() {
    if (!showing_ || !video_ || !scene_) return;
    // The scene covers its window with room to travel: twice as wide as high, at least 1.5
    // times as wide as the window.
    // The window spans the screen's width but for a margin, up to a 2:1 frame on a wide screen.
    RectTransform* parent = GetRectTransform(video_->gameObject()->transform()->parent()->gameObject());
    video_->SetSizeDelta({std::min(parent->size().x - 2.0f * kVideoMargin, kVideoMaxWidth), video_->sizeDelta().y});
    const glm::vec2 window = video_->size();
    const float high = std::max(window.y, 0.75f * window.x), wide = 2.0f * high;
    RectTransform* r = GetRectTransform(scene_->gameObject());
    r->SetSizeDelta({wide, high});
    const float travel = 0.48f * (wide - window.x);
    r->SetAnchoredPosition({PanOffset(engine_.time().realtime - shownAt_, travel), 0.0f});
}

}  // namespace eng::local
