// The main-thread queue: work from other threads runs on the main thread, in order, in the
// next frame's drain; work queued while draining joins the drain; the registration follows
// the first dispatcher and is cleared by any that goes.
#include "util/do_on_main_thread.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/component_table.h"
#include "support/engine_fixture.h"

using namespace tarvex;
using testing_support::EngineTest;

namespace {

DoOnMainThread* MakeDispatcher(const std::string& name) {
    return eng::GameObject::Create(name)->AddComponent<DoOnMainThread>();
}

// The routine holds a reference to the caller's counter across its waits, so that variable must
// outlive it. The counter is 0 from the start and goes up by one after each frame waited.
eng::Routine IECountFrames(int& frames, int upTo) {
    for (frames = 0; frames < upTo; ++frames) co_await eng::NextFrame();
}

}  // namespace

class MainThreadQueueTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dispatcher = MakeDispatcher("Dispatcher");
    }
    DoOnMainThread* dispatcher = nullptr;
};

TEST_F(MainThreadQueueTest, WorkFromOtherThreadsRunsOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    // The reference is taken on the main thread before the worker starts, and the worker only
    // passes it on.
    eng::Ref<DoOnMainThread> d(dispatcher);
    std::thread worker([&] {
        // The index is captured by value because the action runs long after the loop has moved on.
        // The vector needs no lock, since the worker only queues and the actions run in Step.
        for (int i = 0; i < 100; ++i)
            DoOnMainThread::Enqueue(d, [&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    // Joining first means all 100 actions are queued before the checks, so an empty order shows
    // they are waiting and not merely late.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs inside Enqueue";
    Step();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST_F(MainThreadQueueTest, WorkQueuedDuringTheDrainJoinsIt) {
    std::vector<std::string> order;
    // The inner action is queued while the outer one runs. A drain working on a copy of the queue
    // taken at its start would leave it for the next frame, and the single Step below would miss
    // it.
    dispatcher->Enqueue([&] {
        order.push_back("outer");
        DoOnMainThread::Instance().Enqueue([&] { order.push_back("inner"); });
    });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(MainThreadQueueTest, AQueuedRoutineStartsOnTheDispatcherItWasQueuedOn) {
    DoOnMainThread* second = MakeDispatcher("Second");
    int frames = -1;
    second->Enqueue(IECountFrames(frames, 3));
    Step();
    EXPECT_EQ(frames, 0) << "started in the drain";
    // The first dispatcher, which is the registered one, stays alive. If the routine had been
    // started there, the five frames would take the counter to its limit of 3; it stops at 1
    // because its host goes at the end of the next frame.
    eng::Destroy(second->gameObject());
    Step(5);
    EXPECT_EQ(frames, 1) << "it ended with its own dispatcher, not the one that drained it";
}

TEST_F(MainThreadQueueTest, TheFirstDispatcherIsRegisteredAndAnyThatGoesClearsIt) {
    DoOnMainThread* second = MakeDispatcher("Second");
    EXPECT_EQ(&DoOnMainThread::Instance(), dispatcher);
    EXPECT_TRUE(second->gameObject()) << "a later dispatcher stays in place";
    // This dispatcher was never the registered one, and the registered one is still alive, yet the
    // registration is cleared.
    eng::Destroy(second->gameObject());
    Step();
    EXPECT_FALSE(DoOnMainThread::Exists());
    try {
        DoOnMainThread::Instance();
        FAIL() << "no dispatcher: Instance must fail";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("main-thread dispatcher object is missing"), std::string::npos);
    }
}

TEST_F(MainThreadQueueTest, ActionsForADispatcherThatIsGoneAreDropped) {
    bool ran = false;
    eng::Ref<DoOnMainThread> d(dispatcher);
    // A second dispatcher is in the scene before the first goes, and gets work of its own below.
    // The action can then not pass as dropped just because no dispatcher was left.
    DoOnMainThread* other = MakeDispatcher("Other");
    eng::Destroy(dispatcher->gameObject());
    Step();
    DoOnMainThread::Enqueue(d, [&] { ran = true; });
    other->Enqueue([] {});
    Step(2);
    EXPECT_FALSE(ran);
}

TEST_F(MainThreadQueueTest, AFailingActionIsLoggedAndTheRestStillRun) {
    std::vector<std::string> errors;
    engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Error) errors.push_back(t);
    });
    bool after = false;
    // The exception must stay inside the drain: it becomes one error line with its message, and
    // the action queued behind it still runs.
    dispatcher->Enqueue([] { throw std::runtime_error("boom"); });
    dispatcher->Enqueue([&] { after = true; });
    Step(2);
    EXPECT_TRUE(after);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}
