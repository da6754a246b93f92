#include "platform/local/ad_screens.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/engine/ui/ui.h"

namespace eng::local {

namespace {

constexpr int kSortingOrder = 500;  // above the game's screens, toasts and loading overlay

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

std::string StoreUrl(const std::string& campaign) {
    const std::string id = Application::identifier().empty() ? "com.tarvex.ringrunner" : Application::identifier();
    return "https://play.google.com/store/apps/details?id=" + id + "&referrer=utm_source%3Dhouse_ad%26utm_campaign%3D" +
           campaign;
}

}  // namespace

AdScreens::AdScreens(Engine& engine, Handlers handlers) : engine_(engine), handlers_(std::move(handlers)) {
    LoadCreatives();
    Build();
}

glm::vec2 AdScreens::BannerPixels(float dpi) {
    return {std::nearbyint(dpi * 320.0f / 160.0f), std::nearbyint(dpi * 50.0f / 160.0f)};
}

void AdScreens::LoadCreatives() {
    // Skins of the catalogue, each with its store picture, and levels in their accent colours.
    std::vector<AdCreative> skins, levels;
    const std::filesystem::path content = engine_.config().contentDir;
    const Color palette[] = {Hex(0x2B2D42), Hex(0x3D348B), Hex(0x1B4965), Hex(0x5F0F40)};
    try {
        const ContentDocument doc = ContentDocument::Load((content / "skins.json").string());
        const ContentValue list = doc.Root().Find("skins");
        for (size_t i = 0; i < list.Size(); ++i) {
            const ContentValue s = list[i];
            const std::string name = s.Find("name").AsString();
            if (name.empty()) continue;
            AdCreative c;
            c.title = name;
            c.headline = "A new look for your runner";
            c.action = "GET IT NOW";
            c.sprite = s.Find("preview").AsString();
            c.background = palette[skins.size() % std::size(palette)];
            c.url = StoreUrl("skin_" + s.Find("id").AsString());
            skins.push_back(std::move(c));
        }
    } catch (const std::exception&) {
        // A content folder without the catalogue (a test's) shows the level creatives only.
    }
    for (int level : {12, 25, 40, 64, 99}) {
        char file[32];
        std::snprintf(file, sizeof file, "levels/level_%03d.json", level);
        AdCreative c;
        c.title = "LEVEL " + std::to_string(level);
        c.headline = "Three keys. One ring. Can you win it?";
        c.action = "PLAY NOW";
        c.url = StoreUrl("level_" + std::to_string(level));
        c.background = palette[levels.size() % std::size(palette)];
        try {
            // The document owns the values read from it: it is kept while they are read.
            const ContentDocument doc = ContentDocument::Load((content / file).string());
            const ContentValue accent = doc.Root().Find("accentColor");
            if (accent.Size() >= 3)
                c.background = Color(static_cast<float>(accent[0].AsDouble()), static_cast<float>(accent[1].AsDouble()),
                                     static_cast<float>(accent[2].AsDouble()), 1.0f);
        } catch (const std::exception&) {
            // A content folder without the level keeps the palette's colour.
        }
        levels.push_back(std::move(c));
    }
    // Alternate: a skin, a level, a skin ...
    for (size_t i = 0; i < std::max(skins.size(), levels.size()); ++i) {
        if (i < skins.size()) creatives_.push_back(skins[i]);
        if (i < levels.size()) creatives_.push_back(levels[i]);
    }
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

// The banner: picture at the left, title and line in the middle, the call to action at the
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
    GameObject* bannerPic = Place("Picture", banner, {0.0f, 0.0f}, {0.16f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    bannerPicture_ = AddImage(bannerPic, white);
    bannerPicture_->SetPreserveAspect(true);
    bannerTitle_ =
        AddText(Place("Title", banner, {0.17f, 0.5f}, {0.69f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 30, white, true);
    bannerTitle_->SetAlignment(TextAnchor::MiddleLeft);
    bannerHeadline_ = AddText(Place("Headline", banner, {0.17f, 0.0f}, {0.69f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "",
                              20, Color(1.0f, 1.0f, 1.0f, 0.8f));
    bannerHeadline_->SetAlignment(TextAnchor::MiddleLeft);
    GameObject* bannerCta = Place("Action", banner, {0.7f, 0.18f}, {0.97f, 0.82f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddImage(bannerCta, kAccent, "button");
    bannerAction_ = AddText(Place("Text", bannerCta, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 20,
                            Hex(0x2B2D42), true);
    banner->SetActive(false);
    banner_ = banner;
}

// The full-screen creative: brand, picture in a soft disc, title, line and call to action.
void AdScreens::BuildCreative(GameObject* screen) {
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    GameObject* creative = Place("Creative", screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -60.0f}, {0.0f, -320.0f});
    AddImage(creative, Color(0.0f, 0.0f, 0.0f, 0.0f), "", true);
    creative->AddComponent<Button>()->onClick.AddListener([h = handlers_.click] {
        if (h) h();
    });
    // The picture in a soft disc, clear above the title.
    AddImage(Place("Glow", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {960.0f, 960.0f}),
             Color(1.0f, 1.0f, 1.0f, 0.18f), "glow");
    AddImage(Place("Ring", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {600.0f, 600.0f}),
             Color(1.0f, 1.0f, 1.0f, 0.12f), "circle");
    picture_ =
        AddImage(Place("Picture", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {520.0f, 520.0f}), white);
    picture_->SetPreserveAspect(true);
    AddText(Place("Brand", creative, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 140.0f}), "TARVEX", 110,
            white, true);
    title_ = AddText(Place("Title", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -140.0f}, {1000.0f, 130.0f}), "", 96,
                     white, true);
    headline_ = AddText(Place("Headline", creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -250.0f}, {1000.0f, 80.0f}), "",
                        46, Color(1.0f, 1.0f, 1.0f, 0.85f));
    GameObject* cta = Place("Action", creative, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 420.0f}, {640.0f, 150.0f});
    AddImage(cta, kAccent, "button");
    action_ = AddText(Place("Text", cta, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 60, Hex(0x2B2D42),
                      true);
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
    for (const AdCreative& c : creatives_)
        for (Text* t : {title_.Get(), headline_.Get(), action_.Get(), bannerTitle_.Get(), bannerHeadline_.Get(),
                        bannerAction_.Get()}) {
            const std::string& line = t == title_.Get() || t == bannerTitle_.Get()         ? c.title
                                      : t == headline_.Get() || t == bannerHeadline_.Get() ? c.headline
                                                                                           : c.action;
            if (line.size() > t->text().size()) t->SetText(line);
        }
    for (Image* i : {picture_.Get(), bannerPicture_.Get()})
        for (const AdCreative& c : creatives_)
            if (c.sprite.size() > i->sprite().size()) i->SetSprite(c.sprite);
    for (Text* t : {txtTimer_.Get(), txtReward_.Get()}) t->SetText("Reward in 9999 s");
}

const AdCreative& AdScreens::ShowFullScreen(bool video) {
    HideFullScreen();
    fullScreenCreative_ = next_++ % creatives_.size();
    const AdCreative& c = creatives_[fullScreenCreative_];
    backdrop_->SetColor(c.background);
    // A skin shows its picture; a level shows the collected key, smaller.
    picture_->SetSprite(c.sprite.empty() ? std::string_view("key_collected") : std::string_view(c.sprite));
    const float side = c.sprite.empty() ? 380.0f : 520.0f;
    GetRectTransform(picture_->gameObject())->SetSizeDelta({side, side});
    title_->SetText(c.title);
    headline_->SetText(c.headline);
    action_->SetText(c.action);
    txtClose_->SetText(video ? "SKIP" : "CLOSE");
    txtTimer_->SetText("");
    progressFill_->SetFillAmount(0.0f);
    txtReward_->SetText("");
    // Up first, then the parts that the layout hides: their changes are seen in that order.
    fullScreen_->SetActive(true);
    showing_ = true;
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
    const AdCreative& c = creatives_[bannerCreative_];
    bannerBackdrop_->SetColor(c.background);
    bannerPicture_->SetSprite(c.sprite);
    bannerPicture_->gameObject()->SetActive(!c.sprite.empty());
    bannerTitle_->SetText(c.title);
    bannerHeadline_->SetText(c.headline);
    bannerAction_->SetText(c.action);
    // The strip starts at its design size; Update fits it and its lines to the screen.
    GetRectTransform(banner_.Get())->SetSizeDelta({640.0f, 100.0f});
    for (Text* t : {bannerTitle_.Get(), bannerHeadline_.Get(), bannerAction_.Get()}) t->SetWrap(true);
    bannerTitle_->SetFontSize(30);
    bannerHeadline_->SetFontSize(20);
    bannerAction_->SetFontSize(20);
    bannerMade_ = true;
    Update();
    return c;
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
    if (!bannerMade_ || !banner_) return;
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
        {bannerTitle_.Get(), 0.34f, 0.52f}, {bannerHeadline_.Get(), 0.22f, 0.52f}, {bannerAction_.Get(), 0.26f, 0.24f}};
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

}  // namespace eng::local
