/*
 * Keeps the player's name and best score per board in an SQL database and shows them among fixed
 * resident players on an overlay screen. Initialize, Activate and Authenticate have to come in
 * that order; until the sign-in has been answered, scores are refused and the screen stays shut.
 * Answers to callers wait in due_ and are delivered by OnFrameBegin, so they need running frames.
 * The screen is a snapshot: Board is computed once, when it opens.
 */
#include "platform/local/local_leaderboard.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine_host.h"
#include "platform/local/overlay_ui.h"

namespace eng::local {

namespace {

// The CHECK allows a single profile row, and the primary key of best_scores gives one row per
// board, which the upsert in ReportScore relies on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS best_scores (leaderboard TEXT PRIMARY KEY, score INTEGER NOT NULL, "
    "reported_at INTEGER NOT NULL);";

// The board's resident players: a local service has no world of players, so every board
// shows these beside the local player.
struct Resident {
    const char* name;
    int64_t score;
};
// The order here matters only between equal scores, as Board sorts the list.
constexpr Resident kResidents[] = {{"Mira", 84},   {"Kenji", 61}, {"Ola", 47}, {"Dario", 33}, {"Sana", 25},
                                   {"Tomasz", 18}, {"Lea", 12},   {"Ravi", 7}, {"Noor", 3}};

constexpr Color kRow{0.93f, 0.94f, 0.96f, 1.0f};
constexpr Color kHighlight{1.0f, 0.82f, 0.4f, 1.0f};

// Without an engine the text is dropped.
void Log(const std::string& text) {
    if (Engine::Exists()) Engine::Get().log().Write(LogLevel::Log, "LEADERBOARD: " + text);
}

}  // namespace

LocalLeaderboard::LocalLeaderboard(LocalLeaderboardOptions options)
    : options_(std::move(options)),
      db_(options_.dataDir.empty() ? std::string() : PathIn(options_.dataDir), kSchema, "LEADERBOARD:") {}

void LocalLeaderboard::Initialize(const LeaderboardClientConfig&) {
    // Throwing here leaves initialized_ false, so Activate throws as well and Authenticate answers
    // false.
    if (options_.failSetUp)
        throw std::runtime_error("LEADERBOARD: the service could not be set up (--leaderboard-fail)");
    initialized_ = true;
}

void LocalLeaderboard::Activate() {
    if (!initialized_) throw std::runtime_error("LEADERBOARD: activated before it was set up");
    active_ = true;
}

void LocalLeaderboard::Authenticate(Done done) {
    // Decided at the call, not at delivery: an Activate that follows later in the same frame does
    // not turn this answer into a success.
    const bool ok = initialized_ && active_;
    // The answer comes at the start of the next frame, as a sign-in over the network would.
    due_.Later([this, done, ok] {
        if (ok && !authenticated_) {
            // The first name stored stays. A later run with another playerName in its options is
            // still signed in under the stored one. A repeated sign-in skips this step and still
            // answers true.
            Statement s(db_, "INSERT OR IGNORE INTO profile (id, name) VALUES (1, ?1);");
            s.Bind(1, options_.playerName).Done();
            authenticated_ = true;
            Log("signed in as " + PlayerName());
        }
        if (!ok) Log("sign-in failed: the service is not set up");
        if (done) done(ok);
    });
}

void LocalLeaderboard::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
    bool ok = false;
    if (authenticated_) {
        // The better score is kept, but the time moves with every report: with 12 stored, a report
        // of 9 leaves 12 and still makes this the board that LastBoard picks. The write happens
        // now; only the answer waits for the next frame.
        Statement s(db_,
                    "INSERT INTO best_scores (leaderboard, score, reported_at) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (leaderboard) DO UPDATE SET score = max(score, excluded.score), "
                    "reported_at = excluded.reported_at;");
        ok = s.Bind(1, leaderboardId).Bind(2, score).Bind(3, WallClock::NowUnixSeconds()).Done();
    }
    due_.Later([done, ok] {
        if (done) done(ok);
    });
}

std::string LocalLeaderboard::PlayerName() const {
    Statement s(db_, "SELECT name FROM profile WHERE id = 1;");
    // Falls back to the name in the options until a profile has been stored.
    return s.Row() ? s.Text(0) : options_.playerName;
}

int64_t LocalLeaderboard::BestScore(const std::string& leaderboardId) const {
    Statement s(db_, "SELECT score FROM best_scores WHERE leaderboard = ?1;");
    s.Bind(1, leaderboardId);
    // -1 means no score was reported, so that a stored 0 still puts the player on the board.
    return s.Row() ? s.Int(0) : -1;
}

std::string LocalLeaderboard::LastBoard() const {
    // Times are whole seconds; between boards reported in the same second, the one whose row was
    // added later wins.
    Statement s(db_, "SELECT leaderboard FROM best_scores ORDER BY reported_at DESC, rowid DESC LIMIT 1;");
    return s.Row() ? s.Text(0) : std::string();
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::Board(const std::string& leaderboardId) const {
    std::vector<Entry> board;
    const int64_t best = leaderboardId.empty() ? -1 : BestScore(leaderboardId);
    // Added before the residents, so that the stable sort puts the player above a resident with
    // the same score.
    if (best >= 0) board.push_back({0, PlayerName(), best, true});
    for (const Resident& r : kResidents) board.push_back({0, r.name, r.score, false});
    std::stable_sort(board.begin(), board.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    // Equal scores share a rank and the next one skips ahead. A best of 47 gives 84, 61, 47, 47,
    // 33 and the ranks 1, 2, 3, 3, 5.
    for (size_t i = 0; i < board.size(); ++i)
        board[i].rank = i > 0 && board[i].score == board[i - 1].score ? board[i - 1].rank : static_cast<int>(i) + 1;
    return board;
}

void LocalLeaderboard::ShowLeaderboardUI() {
    if (!authenticated_) {
        Log("not signed in; the leaderboard is not shown");
        return;
    }
    // One screen at a time: a second call leaves the open one as it is.
    if (screen_) return;
    using namespace overlay;
    std::vector<Entry> board = Board(LastBoard());
    // The first rows, and the local player's own row in place of the last when it is further down.
    std::vector<Entry> rows(board.begin(), board.begin() + std::min<size_t>(board.size(), kRowsShown));
    auto local = std::find_if(board.begin(), board.end(), [](const Entry& e) { return e.isLocalPlayer; });
    // The row keeps its rank from the full board. A best of 1 puts the player tenth of ten, and
    // the last visible row then shows rank 10 if fewer than ten rows fit.
    if (local != board.end() && local - board.begin() >= kRowsShown) rows.back() = *local;

    // A page of its own over the whole window, as the phone's leaderboard screen is.
    GameObject* root = CreateOverlay("LeaderboardScreen", kSortingOrder);
    GameObject* panel = AddImage(root, "Panel", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, kSheet);
    GameObject* band = AddImage(panel, "Band", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -150.0f}, {0.0f, 300.0f}}, kInk);
    AddLabel(band, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {900.0f, 110.0f}}, "LEADERBOARD", 84,
             Color::White(), TextAnchor::MiddleCenter, true);
    AddLabel(band, "Subtitle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -60.0f}, {900.0f, 60.0f}}, "Highest level reached",
             44, {0.8f, 0.82f, 0.9f, 1.0f});
    const float left = -430.0f;  // canvas units from the page's centre line
    // `x` is the column's left edge measured from the row's centre, while the label is placed by
    // its middle. The name column starts at -430 + 150 = -280 and is 480 wide, so its middle is at
    // -40.
    auto column = [&](GameObject* parent, const std::string& name, float x, float width, const std::string& text,
                      int size, Color color, TextAnchor align, bool bold) {
        AddLabel(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x + width / 2.0f, 0.0f}, {width, 90.0f}}, text, size,
                 color, align, bold);
    };
    // As wide as the rows and without colour, so that the headings line up with the columns below.
    GameObject* header =
        AddImage(panel, "Header", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -370.0f}, {920.0f, 70.0f}}, Color::Clear());
    column(header, "Rank", left, 120.0f, "#", 38, kMuted, TextAnchor::MiddleCenter, true);
    column(header, "Name", left + 150.0f, 480.0f, "PLAYER", 38, kMuted, TextAnchor::MiddleLeft, true);
    column(header, "Level", left + 640.0f, 200.0f, "LEVEL", 38, kMuted, TextAnchor::MiddleRight, true);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Entry& e = rows[i];
        // Rows are 92 high and 108 apart, which leaves gaps of 16: the first is centred at -465,
        // the second at -573.
        GameObject* row =
            AddImage(panel, "Row" + std::to_string(i + 1),
                     {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -465.0f - 108.0f * static_cast<float>(i)}, {920.0f, 92.0f}},
                     e.isLocalPlayer ? kHighlight : kRow, "panel");
        column(row, "Rank", left, 120.0f, std::to_string(e.rank), 48, kInk, TextAnchor::MiddleCenter, true);
        column(row, "Name", left + 150.0f, 480.0f, e.name, 48, kInk, TextAnchor::MiddleLeft, e.isLocalPlayer);
        column(row, "Level", left + 640.0f, 200.0f, std::to_string(e.score), 48, kInk, TextAnchor::MiddleRight, true);
    }
    if (local == board.end()) {
        // Not on the board yet: say how to get there rather than leave the player out silently.
        const float y = -465.0f - 108.0f * static_cast<float>(rows.size());
        AddLabel(panel, "NotRanked", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y - 20.0f}, {920.0f, 92.0f}},
                 "You: win a level to join the board", 44, kMuted);
    }
    Button* close = AddButton(panel, "btnClose", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 170.0f}, {480.0f, 150.0f}},
                              "button", kAccent, "CLOSE");
    // The listener holds a bare `this`, so the service has to outlive the button.
    close->onClick.AddListener([this] { CloseScreen(); });
    // Keeps the screen through a scene change, so it stays until CloseScreen destroys it.
    DontDestroyOnLoad(root);
    screen_ = root;
    Log("leaderboard shown");
}

void LocalLeaderboard::CloseScreen() {
    if (!screen_) return;
    Destroy(screen_.Get());
    // Cleared at once, so that ShowLeaderboardUI can open a new screen right away.
    screen_.Reset();
    Log("leaderboard closed");
}

void LocalLeaderboard::OnFrameBegin() {
    // Answers go out before the back button is looked at, so a screen opened by one of them can be
    // closed by a press in the same frame.
    due_.RunDue();
    if (screen_ && engine_->input().backButtonDown()) {
        // Uses up the press, so that it closes the screen without also acting on the game beneath.
        // With no screen open the press is left alone.
        engine_->input().ConsumeBackButton();
        CloseScreen();
    }
}

}  // namespace eng::local
