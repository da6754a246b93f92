/*
 * Keeps a bounded queue of log lines fed by a log subscription, and draws them joined as one text.
 * HandleLog rebuilds that text when it accepts a line, so OnGUI has only to draw it.
 */
#include "util/gui_log.h"

namespace tarvex {

void GUILog::OnEnable() {
    eng::Ref<GUILog> self(this);
    subscription_ = eng::Debug::Logger().Subscribe([self](eng::LogLevel level, const std::string& text) {
        if (self) self->HandleLog(level, text);
    });
    eng::Debug::Log("---------------GUI Log Start----------------");
}

void GUILog::OnDisable() {
    if (subscription_ != 0) eng::Debug::Logger().Unsubscribe(subscription_);
    // Clearing the id makes a second disable skip the unsubscribe.
    subscription_ = 0;
    eng::Debug::Log("---------------GUI Log End----------------");
}

void GUILog::HandleLog(eng::LogLevel level, const std::string& text) {
    if (level != eng::LogLevel::Log && level != eng::LogLevel::Error) return;
    // Dropping the oldest line before the push holds the queue at maxLines: with 21 lines kept,
    // the next one pushes out the first.
    if (static_cast<int>(myLogQueue.size()) >= maxLines) myLogQueue.pop_front();
    myLogQueue.push_back(text);
    myLog.clear();
    for (const std::string& line : myLogQueue) myLog += line + "\n";
}

void GUILog::OnGUI() {
    const glm::ivec2 screen = eng::GetInput().screenSize();
    const int height = (screen.y * 2) / 120;  // pixels: the strip's height and the font size
    eng::GUIStyle style;
    style.alignment = eng::TextAnchor::UpperRight;
    style.fontSize = height;
    style.textColor = eng::Color(0.0f, 0.0f, 0.5f, 1.0f);
    eng::GUI::Label(eng::Rect(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(height)), myLog, style);
}

}  // namespace tarvex
