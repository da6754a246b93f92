// Debug log: log / warning / error lines, an on/off switch, and a message notification
// that components (and the trace writer) can subscribe to.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Log, Warning, Error };

const char* LogLevelName(LogLevel l);

class DebugLog {
  public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    void Write(LogLevel level, std::string_view text);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    // Lines also go to standard error when set (the desktop and --headless runs).
    void SetEcho(bool e) { echo_ = e; }
    int Subscribe(Listener l);
    void Unsubscribe(int id);

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    // While lines go out, subscriptions and cancellations wait here (the list being walked
    // does not change) and are applied after the outermost line.
    std::vector<Entry> joining_;
    std::vector<int> leaving_;
    int writing_ = 0;   // lines going out now (a listener may write one)
    std::string line_;  // the outermost line's text (kept for its room)
    int nextId_ = 1;
    bool enabled_ = true;
    bool echo_ = false;
};

class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static DebugLog& Logger();
};

}  // namespace eng
