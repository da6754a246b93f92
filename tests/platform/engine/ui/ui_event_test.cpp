// A button's click listeners and the ad SDK's events while they run: a listener added by
// another waits for the next call, one removed meanwhile still hears this call and no more,
// and a listener may raise the same event again.
#include "platform/engine/ui/ui_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads.h"

TEST(UIEvent, ListenersAddedOrRemovedWhileItRunsChangeTheNextCallOnly) {
    eng::UIEvent e;
    std::vector<std::string> heard;
    int second = 0;
    bool changed = false;
    e.AddListener([&] {
        heard.push_back("first");
        if (changed) return;
        changed = true;
        e.AddListener([&] { heard.push_back("late"); });
        e.RemoveListener(second);
    });
    second = e.AddListener([&] { heard.push_back("second"); });
    EXPECT_EQ(e.listenerCount(), 2);
    e.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(e.listenerCount(), 2) << "first and late";
    heard.clear();
    e.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST(UIEvent, AListenerMayCallTheEventAgainAndClearItForLater) {
    eng::UIEvent e;
    int calls = 0;
    e.AddListener([&] {
        ++calls;
        if (calls == 1) e.Invoke();  // once more, from inside
        if (calls == 2) e.RemoveAllListeners();
    });
    e.AddListener([&] { calls += 10; });
    e.Invoke();
    EXPECT_EQ(calls, 22) << "both listeners ran in the inner and the outer call";
    EXPECT_EQ(e.listenerCount(), 0);
    e.Invoke();
    EXPECT_EQ(calls, 22);
}

TEST(AdEvent, HandlersGetTheArgumentsAndOneAddedWhileItIsRaisedWaitsForTheNext) {
    eng::AdEvent<eng::AdPlacement> event;
    std::vector<std::string> heard;
    bool added = false;
    event += [&](const eng::AdPlacement& p) {
        heard.push_back("first " + p.name);
        if (!added) event += [&](const eng::AdPlacement& q) { heard.push_back("late " + q.rewardName); };
        added = true;
    };
    eng::AdPlacement placement;
    placement.name = "revive";
    event.Invoke(placement);
    EXPECT_EQ(heard, (std::vector<std::string>{"first revive"}));
    EXPECT_EQ(event.size(), 2u);
    heard.clear();
    event.Invoke(placement);
    EXPECT_EQ(heard, (std::vector<std::string>{"first revive", "late reward"}));
    eng::AdEvent<> empty;
    empty += nullptr;
    EXPECT_EQ(empty.size(), 0u) << "an empty handler is not added";
}
