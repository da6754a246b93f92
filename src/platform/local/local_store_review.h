// LocalStoreReview: the embedded store-review service (against platform/store_review.h).
// A request is recorded in <dataDir>/store_review.db (SQLite, WAL) and shows the review
// sheet over the game: "Enjoying Tarvex?", five stars and "Not now". A star records the
// answer "rated" with that many stars, "Not now" or the back button (Escape) records
// "dismissed"; either closes the sheet. A request while the sheet is open is recorded and
// shows nothing more. Its log lines carry the tag "STORE REVIEW:". Main thread only.
// The sheet rises from the bottom edge to just above the banner's strip, so that a banner
// never shows at its edges. The sheet is built once, hidden, when the service is attached to an engine (or at the
// first request if it was not), and is shown and hidden from then on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/sqlite/sqlite_db.h"
#include "platform/local/due_callbacks.h"
#include "platform/store_review.h"

namespace eng::local {

class LocalStoreReview final : public StoreReviewService, public EngineSystem {
  public:
    static constexpr int kSortingOrder = 600;  // a platform screen: above the game and the ads (500)

    // `dataDir` empty: the answers are kept in memory for this run only.
    explicit LocalStoreReview(const std::string& dataDir);
    static std::string PathIn(const std::string& dataDir) { return dataDir + "/store_review.db"; }

    void RequestReview() override;
    void OnFrameBegin() override;
    void OnAttached(Engine& engine) override;
    void OnDetached() override { engine_ = nullptr; }

    // The sheet's root while it is shown ("ReviewSheet"), else null.
    GameObject* sheet() const;

    struct Request {
        int64_t requestedAt = 0;  // Unix seconds
        std::string answer;       // "rated", "dismissed", or empty while unanswered
        int stars = 0;            // 1 to 5 when rated
        int64_t answeredAt = 0;   // Unix seconds; 0 while unanswered
    };
    // Every request recorded, oldest first.
    std::vector<Request> Requests() const;

  private:
    void BuildSheet();        // hidden, kept across scene loads
    void Answer(int stars);   // 0: dismissed
    void PlaceAboveBanner();  // the panel's bottom just above the banner's height

    mutable SqliteDb db_;
    Ref<GameObject> sheet_;     // the sheet's root, shown or hidden
    int64_t shownRequest_ = 0;  // the request the open sheet answers
    Engine* engine_ = nullptr;  // the engine whose frames call this service
    DueCallbacks due_;
};

}  // namespace eng::local
