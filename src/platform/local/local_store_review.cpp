#include "platform/local/local_store_review.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/engine_host.h"
#include "platform/local/ad_screens.h"
#include "platform/local/overlay_ui.h"

namespace eng::local {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS review_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, requested_at INTEGER NOT "
    "NULL, answer TEXT, stars INTEGER, answered_at INTEGER);";

constexpr Color kStar{1.0f, 0.76f, 0.03f, 1.0f};
constexpr glm::vec2 kPanelSize{1000.0f, 620.0f};  // canvas units
constexpr float kAboveBanner = 24.0f;             // canvas units between the banner's top and the sheet

// The line is put together on the stack, so a request allocates nothing (longer texts are cut).
void Log(std::string_view text) {
    if (!Engine::Exists()) return;
    char line[256];
    // The precision is needed because a string_view need not end in a null character. snprintf
    // returns the length it wanted to write, so the next line caps it at 255; after the
    // 14-character prefix, 241 characters of text fit.
    const int n = std::snprintf(line, sizeof line, "STORE REVIEW: %.*s", static_cast<int>(text.size()), text.data());
    Engine::Get().log().Write(LogLevel::Log, std::string_view(line, std::min<size_t>(n > 0 ? n : 0, sizeof line - 1)));
}

}  // namespace

LocalStoreReview::LocalStoreReview(const std::string& dataDir)
    : db_(dataDir.empty() ? std::string() : PathIn(dataDir), kSchema, "STORE REVIEW:") {}

void LocalStoreReview::RequestReview() {
    Statement s(db_, "INSERT INTO review_requests (requested_at) VALUES (?1) RETURNING id;");
    s.Bind(1, WallClock::NowUnixSeconds());
    const int64_t id = s.Row() ? s.Int(0) : 0;
    s.Done();
    if (sheet()) {
        Log("a review was requested while the sheet is open; nothing more is shown");
        return;
    }
    shownRequest_ = id;
    if (!sheet_) BuildSheet();
    PlaceAboveBanner();
    sheet_->SetActive(true);
    Log("review sheet shown");
}

// sheet_ is set even while the sheet is hidden, so callers that need to know whether it is on
// screen must ask here.
GameObject* LocalStoreReview::sheet() const {
    GameObject* root = sheet_.Get();
    return root && root->activeSelf() ? root : nullptr;
}

void LocalStoreReview::OnAttached(Engine& engine) {
    engine_ = &engine;
    if (!sheet_) BuildSheet();
    db_.db();  // opened now, at start-up, not on the frame of the first request
}

void LocalStoreReview::OnFrameBegin() {
    due_.RunDue();
    if (sheet()) PlaceAboveBanner();  // the window may have changed size or density
    if (sheet() && engine_->input().backButtonDown()) {
        engine_->input().ConsumeBackButton();
        Answer(0);
    }
}

void LocalStoreReview::BuildSheet() {
    using namespace overlay;
    GameObject* root = CreateOverlay("ReviewSheet", kSortingOrder, /*hidden=*/true);
    // A sheet rising from the bottom edge, as the phone's own review prompt does.
    GameObject* panel =
        AddImage(root, "Panel", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 330.0f}, kPanelSize}, kSheet, "panel");
    AddLabel(panel, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 100.0f}}, "Enjoying Tarvex?", 68,
             kInk, TextAnchor::MiddleCenter, true);
    AddLabel(panel, "Hint", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -175.0f}, {900.0f, 70.0f}},
             "Tap a star to rate it on the store.", 42, kMuted);
    for (int i = 1; i <= 5; ++i) {
        Button* star =
            AddButton(panel, "btnStar" + std::to_string(i),
                      {{0.5f, 1.0f}, {0.5f, 1.0f}, {(i - 3) * 170.0f, -330.0f}, {140.0f, 140.0f}}, "star", kStar);
        star->onClick.AddListener([this, i] { Answer(i); });
    }
    Button* later = AddButton(panel, "btnNotNow", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 95.0f}, {420.0f, 120.0f}},
                              "button", kSheet, "Not now", kAccent, 52);
    later->onClick.AddListener([this] { Answer(0); });
    DontDestroyOnLoad(root);
    FinishHidden(root);
    sheet_ = root;
}

void LocalStoreReview::PlaceAboveBanner() {
    GameObject* root = sheet_.Get();
    Canvas* canvas = root ? root->GetComponent<Canvas>() : nullptr;
    Transform* panel = root ? root->transform()->Find("Panel") : nullptr;
    if (!engine_ || !canvas || !panel || canvas->scaleFactor() <= 0.0f) return;
    // The banner's strip is as tall as the banner at this density (the ad network's own size),
    // whether or not one is shown, so the sheet never moves under a banner that comes later.
    const float banner = AdScreens::BannerPixels(engine_->input().dpi()).y / canvas->scaleFactor();
    const glm::vec2 at{0.0f, banner + kAboveBanner + kPanelSize.y * 0.5f};
    RectTransform* r = GetRectTransform(panel->gameObject());
    if (r->anchoredPosition() != at) r->SetAnchoredPosition(at);
}

void LocalStoreReview::Answer(int stars) {
    // The first answer hides the sheet, so a second one, such as a star and the back button
    // together, stops here and cannot overwrite it.
    if (!sheet()) return;
    Statement s(db_, "UPDATE review_requests SET answer = ?1, stars = ?2, answered_at = ?3 WHERE id = ?4;");
    s.Bind(1, std::string_view(stars > 0 ? "rated" : "dismissed"))
        .Bind(2, int64_t{stars})
        .Bind(3, WallClock::NowUnixSeconds())
        .Bind(4, shownRequest_);
    s.Done();
    char said[32] = "dismissed";
    if (stars > 0) std::snprintf(said, sizeof said, "rated with %d %s", stars, stars == 1 ? "star" : "stars");
    Log(said);
    sheet_->SetActive(false);
}

std::vector<LocalStoreReview::Request> LocalStoreReview::Requests() const {
    std::vector<Request> out;
    // Unanswered rows hold NULLs, read here as an empty answer and zeros. A dismissed row also has
    // 0 stars, so only the answer text tells the two apart.
    Statement s(db_,
                "SELECT requested_at, coalesce(answer, ''), coalesce(stars, 0), coalesce(answered_at, 0) FROM "
                "review_requests ORDER BY id;");
    while (s.Row()) out.push_back({s.Int(0), s.Text(1), static_cast<int>(s.Int(2)), s.Int(3)});
    return out;
}

}  // namespace eng::local
