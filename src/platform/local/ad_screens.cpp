#include "platform/local/ad_screens.h"

#include <cmath>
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

void AdScreens::Fill(GameObject* holder, const AdCreative& c, bool banner) {
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color accent = Hex(0xFFB703);
    if (banner) {
        // Picture at the left, title and line in the middle, the call to action at the right
        // (sizes are fractions of the strip, which follows the screen's density).
        if (!c.sprite.empty()) {
            GameObject* pic = Place("Picture", holder, {0.0f, 0.0f}, {0.16f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
            AddImage(pic, white, c.sprite)->SetPreserveAspect(true);
        }
        GameObject* title = Place("Title", holder, {0.17f, 0.5f}, {0.69f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        AddText(title, c.title, 30, white, true)->SetAlignment(TextAnchor::MiddleLeft);
        GameObject* line = Place("Headline", holder, {0.17f, 0.0f}, {0.69f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        AddText(line, c.headline, 20, Color(1.0f, 1.0f, 1.0f, 0.8f))->SetAlignment(TextAnchor::MiddleLeft);
        GameObject* cta = Place("Action", holder, {0.7f, 0.18f}, {0.97f, 0.82f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        AddImage(cta, accent, "button");
        GameObject* ctaText = Place("Text", cta, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        AddText(ctaText, c.action, 20, Hex(0x2B2D42), true);
        return;
    }
    // The picture in a soft disc, clear above the title.
    GameObject* glow = Place("Glow", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {960.0f, 960.0f});
    AddImage(glow, Color(1.0f, 1.0f, 1.0f, 0.18f), "glow");
    GameObject* ring = Place("Ring", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {600.0f, 600.0f});
    AddImage(ring, Color(1.0f, 1.0f, 1.0f, 0.12f), "circle");
    if (!c.sprite.empty()) {
        GameObject* pic = Place("Picture", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {520.0f, 520.0f});
        AddImage(pic, white, c.sprite)->SetPreserveAspect(true);
    } else {
        GameObject* key = Place("Picture", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 280.0f}, {380.0f, 380.0f});
        AddImage(key, white, "key_collected")->SetPreserveAspect(true);
    }
    GameObject* brand = Place("Brand", holder, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 140.0f});
    AddText(brand, "TARVEX", 110, white, true);
    GameObject* title = Place("Title", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -140.0f}, {1000.0f, 130.0f});
    AddText(title, c.title, 96, white, true);
    GameObject* line = Place("Headline", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -250.0f}, {1000.0f, 80.0f});
    AddText(line, c.headline, 46, Color(1.0f, 1.0f, 1.0f, 0.85f));
    GameObject* cta = Place("Action", holder, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 420.0f}, {640.0f, 150.0f});
    AddImage(cta, accent, "button");
    GameObject* ctaText = Place("Text", cta, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddText(ctaText, c.action, 60, Hex(0x2B2D42), true);
}

const AdCreative& AdScreens::ShowFullScreen(bool video) {
    HideFullScreen();
    fullScreenCreative_ = next_++ % creatives_.size();
    const AdCreative& c = creatives_[fullScreenCreative_];
    GameObject* root = Root();
    GameObject* screen = Place("AdFullScreen", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The backdrop takes every pointer, so nothing of the game under the ad is pressed.
    AddImage(screen, c.background, "", true);
    fullScreen_ = screen;

    GameObject* creative = Place("Creative", screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -60.0f}, {0.0f, -320.0f});
    AddImage(creative, Color(0.0f, 0.0f, 0.0f, 0.0f), "", true);
    creative->AddComponent<Button>()->onClick.AddListener([h = handlers_.click] {
        if (h) h();
    });
    Fill(creative, c, false);

    GameObject* badge = Place("Badge", screen, {0.0f, 1.0f}, {0.0f, 1.0f}, {110.0f, -80.0f}, {140.0f, 64.0f});
    AddImage(badge, Color(0.0f, 0.0f, 0.0f, 0.45f), "button");
    AddText(Place("Text", badge, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "AD", 36,
            Color(1.0f, 1.0f, 1.0f, 0.9f), true);

    GameObject* close = Place("btnAdClose", screen, {1.0f, 1.0f}, {1.0f, 1.0f}, {-130.0f, -80.0f}, {200.0f, 96.0f});
    AddImage(close, Color(0.0f, 0.0f, 0.0f, 0.55f), "button", true);
    close->AddComponent<Button>()->onClick.AddListener([h = handlers_.close] {
        if (h) h();
    });
    txtClose_ = AddText(Place("Text", close, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}),
                        video ? "SKIP" : "CLOSE", 40, Color(1.0f, 1.0f, 1.0f, 1.0f), true);
    closeButton_ = close;

    GameObject* timer = Place("txtAdTimer", screen, {1.0f, 1.0f}, {1.0f, 1.0f}, {-150.0f, -80.0f}, {260.0f, 96.0f});
    AddImage(timer, Color(0.0f, 0.0f, 0.0f, 0.35f), "button");
    txtTimer_ = AddText(Place("Text", timer, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "", 36,
                        Color(1.0f, 1.0f, 1.0f, 0.9f), true);
    timer->SetActive(!video);
    close->SetActive(video);  // a video can be closed early; an interstitial after its wait

    GameObject* bar = Place("Progress", screen, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 150.0f}, {-160.0f, 36.0f});
    AddImage(bar, Color(1.0f, 1.0f, 1.0f, 0.25f), "button");
    progressFill_ =
        AddImage(Place("Fill", bar, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), Hex(0xFFB703), "button");
    progressFill_->SetType(ImageType::Filled);
    progressFill_->SetFillMethod(FillMethod::Horizontal);
    progressFill_->SetFillAmount(0.0f);
    GameObject* label = Place("txtReward", screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 220.0f}, {1000.0f, 80.0f});
    AddText(label, "", 40, Color(1.0f, 1.0f, 1.0f, 0.9f));
    bar->SetActive(video);
    label->SetActive(video);
    progress_ = screen;
    return c;
}

void AdScreens::HideFullScreen() {
    if (fullScreen_) Destroy(fullScreen_.Get());
    fullScreen_.Reset();
    txtTimer_.Reset();
    txtClose_.Reset();
    closeButton_.Reset();
    progress_.Reset();
    progressFill_.Reset();
}

void AdScreens::SetCloseCountdown(double secondsLeft) {
    if (!fullScreen_) return;
    const bool open = secondsLeft <= 0.0;
    if (closeButton_) closeButton_->SetActive(open);
    if (txtTimer_) {
        txtTimer_->transform()->parent()->gameObject()->SetActive(!open);
        txtTimer_->SetText("Close in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))));
    }
}

void AdScreens::SetVideoProgress(float played, double secondsLeft) {
    if (!fullScreen_) return;
    if (progressFill_) progressFill_->SetFillAmount(played);
    if (txtClose_) txtClose_->SetText(played >= 1.0f ? "CLOSE" : "SKIP");
    if (Transform* t = fullScreen_->transform()->Find("txtReward"))
        if (Text* label = t->gameObject()->GetComponent<Text>())
            label->SetText(played >= 1.0f
                               ? "Reward earned!"
                               : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s");
}

const AdCreative& AdScreens::MakeBanner() {
    DestroyBanner();
    bannerCreative_ = next_++ % creatives_.size();
    const AdCreative& c = creatives_[bannerCreative_];
    GameObject* banner = Place("AdBanner", Root(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {640.0f, 100.0f});
    GetRectTransform(banner)->SetPivot({0.5f, 0.0f});
    GetRectTransform(banner)->SetAnchoredPosition({0.0f, 0.0f});
    AddImage(banner, c.background, "", true);
    banner->AddComponent<Button>()->onClick.AddListener([h = handlers_.bannerClick] {
        if (h) h();
    });
    Fill(banner, c, true);
    banner_ = banner;
    Update();
    return c;
}

void AdScreens::SetBannerVisible(bool visible) {
    if (banner_) banner_->SetActive(visible);
}

void AdScreens::DestroyBanner() {
    if (banner_) Destroy(banner_.Get());
    banner_.Reset();
}

bool AdScreens::bannerVisible() const { return banner_ && banner_->activeInHierarchy(); }

void AdScreens::Update() {
    if (!banner_) return;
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
        const char* path;
        float share;  // font size, fraction of the strip's height
        float width;  // room for the line, fraction of the strip's width
    };
    const Line lines[] = {{"Title", 0.34f, 0.52f}, {"Headline", 0.22f, 0.52f}, {"Action/Text", 0.26f, 0.24f}};
    for (const Line& l : lines) {
        Transform* t = banner_->transform()->Find(l.path);
        Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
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
