// EventTrigger: callbacks for pointer down, up and click on its object, for any button
// (the callback reads PointerEventData::button when it cares).
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace eng {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick };

class EventTrigger : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
  public:
    using Callback = std::function<void(const PointerEventData&)>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Callback callback;
    };
    std::vector<Entry> triggers;

    void AddListener(EventTriggerType type, Callback fn) { triggers.push_back({type, std::move(fn)}); }
    void RemoveAllListeners() { triggers.clear(); }

    void OnPointerDown(const PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }

  private:
    void Run(EventTriggerType type, const PointerEventData& e) {
        const auto copy = triggers;  // a callback may change the list
        for (const Entry& t : copy)
            if (t.eventID == type && t.callback) t.callback(e);
    }
};

}  // namespace eng
