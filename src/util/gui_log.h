// GUILog: an on-screen overlay of the latest debug-log lines, drawn with the immediate-mode
// GUI in the top strip of the screen. It collects plain and error lines (not warnings) while
// it is enabled; the list it shows survives being disabled and enabled again.
//
// Depends on eng (debug log and its message notification, GUI labels, input's screen size).
#pragma once

#include <deque>
#include <string>

#include "platform/engine.h"

namespace tarvex {

class GUILog : public eng::Component {
  public:
    static constexpr int maxLines = 21;  // lines kept and shown, oldest first

    std::string myLog;                   // the text drawn: every kept line and a line break
    std::deque<std::string> myLogQueue;  // the kept lines, oldest first

    // Subscribes to the log's messages, then writes the start line (which it keeps).
    void OnEnable() override;
    // Unsubscribes, then writes the end line (which it does not keep).
    void OnDisable() override;
    // Draws myLog from the top-left corner across the screen, upper-right aligned, in dark
    // blue, with a font size of (screen height x 2) / 120 pixels.
    void OnGUI() override;

  private:
    void HandleLog(eng::LogLevel level, const std::string& text);

    int subscription_ = 0;  // 0 = not subscribed
};

}  // namespace tarvex
