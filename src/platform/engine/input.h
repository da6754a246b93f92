// Input polling: touches with phases, mouse buttons, keys, the back button, screen size and
// DPI. Backends queue events; BeginFrame turns them into this frame's state. Positions are
// screen pixels with the origin at the bottom left.
//
// The back button is the key named kBackKey ("escape"): Escape on a desktop keyboard, and the
// phone's back button, which the backends name the same. It reads as a key and as
// backButtonDown(), but never counts towards anyKeyDown(): going back is not a tap.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels
    glm::vec2 deltaPosition{0.0f};  // screen pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEvent { Down, Move, Up, Cancel };

class Input {
  public:
    static constexpr const char* kBackKey = "escape";
    // The queues and key lists keep room for a busy frame's input, so that input allocates
    // nothing frame to frame.
    Input();

    // ---- backend side ----
    void QueueTouch(int fingerId, PointerEvent e, glm::vec2 pos);
    void QueueMouse(int button, PointerEvent e, glm::vec2 pos);
    void QueueMouseMove(glm::vec2 pos);
    void QueueKey(const std::string& key, bool down);
    // A mouse-wheel turn over a screen point: `amount` in notches, positive when turned away
    // from the user (content should move down, towards the start of a list).
    void QueueWheel(glm::vec2 pos, float amount);
    void BeginFrame();
    // The UI's hit test: true where a press lands on something of a canvas that takes the
    // pointer (a button, a dialog's dimming layer, the banner, a full-screen ad). Such a press
    // is not part of the game's touch area: it and the moves and release that follow it reach
    // pointerEvents(), which the canvases route, but never the touches, mouse buttons or
    // anyKeyDown() that the game polls. Empty: every press reaches the game.
    void SetUiHitTest(std::function<bool(glm::vec2)> hit) { uiHit_ = std::move(hit); }
    void SetScreen(glm::ivec2 size, float dpi) {
        screen_ = size;
        dpi_ = dpi;
    }

    // ---- game side (also via the static facade below) ----
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    bool GetMouseButtonDown(int b) const { return Bit(mouseDown_, b); }
    bool GetMouseButton(int b) const { return Bit(mouseHeld_, b); }
    bool GetMouseButtonUp(int b) const { return Bit(mouseUp_, b); }
    glm::vec2 mousePosition() const { return mouse_; }
    bool GetKeyDown(const std::string& k) const;
    bool GetKey(const std::string& k) const;
    bool GetKeyUp(const std::string& k) const;
    bool anyKeyDown() const { return tapKeyDown_ || mouseDown_ != 0; }
    // The back button went down this frame.
    bool backButtonDown() const { return backDown_; }
    // Takes this frame's back press, so that nothing after the caller sees it (an overlay the
    // platform draws over the game answers it before the game's components run).
    void ConsumeBackButton() { backDown_ = false; }
    glm::ivec2 screenSize() const { return screen_; }
    float dpi() const { return dpi_; }

    // Pointer events of this frame in arrival order (the UI canvas routes these).
    struct PointerRecord {
        int id;  // mouse button, or 100 + finger id for touches
        PointerEvent e;
        glm::vec2 pos;  // screen pixels
        bool touch;
    };
    const std::vector<PointerRecord>& pointerEvents() const { return frameEvents_; }
    // Mouse-wheel turns of this frame in arrival order (the UI canvas routes these too).
    struct WheelRecord {
        glm::vec2 pos;  // screen pixels
        float amount;   // notches, positive away from the user
    };
    const std::vector<WheelRecord>& wheelEvents() const { return frameWheels_; }

  private:
    static bool Bit(unsigned m, int b) { return b >= 0 && b < 8 && (m >> b) & 1u; }
    // True when the pointer event belongs to a press the UI took (see SetUiHitTest).
    bool TakenByUi(const PointerRecord& r);
    struct Queued {
        PointerRecord rec;
        bool isKey = false;
        std::string key;
        bool keyDown = false;
    };
    std::vector<Queued> queue_;
    std::vector<PointerRecord> frameEvents_;
    std::vector<WheelRecord> queuedWheels_, frameWheels_;
    std::vector<Touch> touches_;
    std::function<bool(glm::vec2)> uiHit_;
    std::vector<int> uiPresses_;  // pointers whose press the UI took, until released
    std::vector<std::string> keysDown_, keysHeld_, keysUp_;
    unsigned mouseDown_ = 0, mouseHeld_ = 0, mouseUp_ = 0;
    bool tapKeyDown_ = false;  // a key other than the back key went down this frame
    bool backDown_ = false;
    glm::vec2 mouse_{0.0f};          // screen pixels
    glm::ivec2 screen_{1080, 1920};  // pixels
    float dpi_ = 160.0f;             // dots per inch
};

// The current engine's input.
Input& GetInput();

}  // namespace eng
