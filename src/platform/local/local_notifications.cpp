/*
 * Keeps the reminders as rows of a SQLite table and hands an opened reminder to its subscribers. A
 * write first goes through BeginChange, which opens one transaction that later writes join until
 * OnLateFrame, or failing that the next OnFrameBegin, the detach or the destructor, commits it. An
 * opened reminder waits in opened_ until a subscription queues Deliver, which OnFrameBegin runs.
 * SubscribeOpened queues it only if a reminder is already waiting, so OpenOnStart has to come
 * first.
 */
#include "platform/local/local_notifications.h"

#include <sqlite3.h>

#include "platform/engine_host.h"

namespace eng::local {

namespace {

// AUTOINCREMENT keeps an id from being handed out again: with a plain INTEGER PRIMARY KEY,
// numbering would restart at 1 once a cancel has emptied the table.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reminders (id INTEGER PRIMARY KEY AUTOINCREMENT, fire_at INTEGER NOT NULL, "
    "title TEXT NOT NULL, body TEXT NOT NULL, repeat INTEGER NOT NULL DEFAULT 0);";

// Reads columns by position, so each query passed here must select id, fire_at, title, body in
// that order.
std::vector<ScheduledNotification> Read(Statement& s) {
    std::vector<ScheduledNotification> out;
    while (s.Row()) out.push_back({s.Int(0), s.Int(1), {s.Text(2), s.Text(3)}});
    return out;
}

}  // namespace

LocalNotifications::LocalNotifications(const std::string& dataDir)
    : db_(dataDir.empty() ? std::string() : PathIn(dataDir), kSchema, "NOTIFICATIONS:") {}

// The body runs while db_ is still alive; SQLite would roll back a transaction left open when its
// connection closes.
LocalNotifications::~LocalNotifications() { CommitChanges(); }

void LocalNotifications::OnAttached(Engine&) { framed_ = true; }

void LocalNotifications::OnDetached() {
    // No frame will follow to commit what is still open.
    CommitChanges();
    framed_ = false;  // from now on each change commits alone
}

void LocalNotifications::OnFrameBegin() {
    CommitChanges();  // made after the last frame's LateUpdate (a scene's set-up, say)
    due_.RunDue();
}

void LocalNotifications::OnLateFrame() { CommitChanges(); }

void LocalNotifications::BeginChange() {
    // SQLite does not nest BEGIN, so the later writes of a frame return here and join the open
    // transaction.
    if (!framed_ || changing_) return;
    db_.db();
    changing_ = db_.Exec("BEGIN IMMEDIATE;");  // on failure each change commits alone
}

void LocalNotifications::CommitChanges() {
    if (!changing_) return;
    // A commit the disk refuses is tried again next frame; the changes wait in the open
    // transaction, and reads of this connection see them.
    // SQLite rolls some failures back itself (a full disk): then nothing is left to commit.
    changing_ = !db_.Exec("COMMIT;") && !sqlite3_get_autocommit(db_.db());
}

bool LocalNotifications::OpenOnStart(int64_t id, std::string& why) {
    Statement s(db_, "SELECT id, fire_at, title, body FROM reminders WHERE id = ?1;");
    s.Bind(1, id);
    const std::vector<ScheduledNotification> found = Read(s);
    if (found.empty()) {
        why = "the schedule in " + db_.path() + " holds no reminder " + std::to_string(id) +
              " (--list-notifications lists them)";
        return false;
    }
    opened_ = DeliveredNotification{found[0].id, found[0].content};
    return true;
}

std::vector<ScheduledNotification> LocalNotifications::All() const {
    Statement s(db_, "SELECT id, fire_at, title, body FROM reminders ORDER BY fire_at, id;");
    return Read(s);
}

// The comparison is strict: with `now` at 1000, a reminder for 1000 is no longer pending and one
// for 1001 is.
std::vector<ScheduledNotification> LocalNotifications::PendingAt(int64_t now) const {
    Statement s(db_, "SELECT id, fire_at, title, body FROM reminders WHERE fire_at > ?1 ORDER BY fire_at, id;");
    s.Bind(1, now);
    return Read(s);
}

void LocalNotifications::Initialize() {
    db_.db();
    initialized_ = true;
}

int LocalNotifications::SubscribeOpened(OpenedHandler handler) {
    const int token = nextToken_++;
    handlers_[token] = std::move(handler);
    // Handlers that subscribe before the next frame share the one queued delivery.
    if (opened_ && !deliveryQueued_) {
        deliveryQueued_ = true;
        due_.Later([this] { Deliver(); });  // the queue belongs to this service
    }
    return token;
}

void LocalNotifications::UnsubscribeOpened(int token) { handlers_.erase(token); }

void LocalNotifications::Deliver() {
    if (!opened_) return;
    const DeliveredNotification d = *opened_;
    // Cleared before the handlers run, so another Deliver finds nothing to repeat.
    opened_.reset();
    if (Engine::Exists())
        Engine::Get().log().Write(LogLevel::Log, "NOTIFICATIONS: opened reminder " + std::to_string(d.id));
    const auto handlers = handlers_;  // a handler may unsubscribe while it runs
    for (const auto& [token, handler] : handlers)
        if (handler) handler(d);
}

void LocalNotifications::CancelAllScheduledNotifications() {
    BeginChange();
    Statement s(db_, "DELETE FROM reminders;");
    s.Done();
}

int64_t LocalNotifications::ScheduleNotification(NotificationDelay delay, const NotificationContent& content,
                                                 NotificationRepeat repeat) {
    // Summed in 64 bits: 1 h 30 min 15 s gives 3600 + 1800 + 15 = 5415.
    const int64_t seconds = int64_t{delay.hours} * 3600 + int64_t{delay.minutes} * 60 + delay.seconds;
    BeginChange();
    Statement s(db_, "INSERT INTO reminders (fire_at, title, body, repeat) VALUES (?1, ?2, ?3, ?4) RETURNING id;");
    s.Bind(1, WallClock::NowUnixSeconds() + seconds)
        .Bind(2, content.title)
        .Bind(3, content.body)
        .Bind(4, static_cast<int64_t>(repeat));
    // 0 means failure; generated ids start at 1.
    if (!s.Row()) return 0;
    const int64_t id = s.Int(0);
    s.Done();
    return id;
}

std::vector<ScheduledNotification> LocalNotifications::PendingNotifications() const {
    return PendingAt(WallClock::NowUnixSeconds());
}

}  // namespace eng::local
