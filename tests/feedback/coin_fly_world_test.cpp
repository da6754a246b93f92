// The world-space coin-fly effect: coin objects under the effect, all leaving the start
// together, spreading in world units and landing on the end as the completion action runs;
// a replay drops the earlier play's action.
#include <cmath>
#include <string>
#include <vector>

#include "feedback/coin_fly_fixture.h"

using namespace coin_fly_testing;
using tarvex::EffectGetCoin;
using Mode = tarvex::EffectGetCoin::Type_Effect_Get_Coin;

namespace {

// Adds a log listener to the shared fixture, because the effect writes a line as each coin turns
// for the end and that gives the exact moment and place of the turn.
class CoinFlyWorldTest : public CoinFlyTest {
  protected:
    void SetUp() override {
        CoinFlyTest::SetUp();
        engine().log().Subscribe([this](eng::LogLevel, const std::string& text) {
            // rfind with position 0 tests for the prefix only, so other log lines are ignored. The
            // prefix is 9 characters long, so "moveback 7" leaves "7" for the index.
            if (text.rfind("moveback ", 0) != 0) return;
            // Where the coin is as it turns for the end: its expand position.
            const size_t coin = std::stoul(text.substr(9));
            // An index outside the list or a coin that is gone records a far-off position, which
            // fails the distance checks instead of crashing in the listener.
            const glm::vec3 at = coin < watch->coins.size() && watch->coins[coin]
                                     ? watch->coins[coin]->transform()->position()
                                     : glm::vec3(-1000.0f);
            movebacks.push_back({text, eng::Time::TimeAsDouble(), at});
        });
    }
    struct Line {
        std::string text;
        double t;
        glm::vec3 position;  // the coin's world position when the line was written
    };
    std::vector<Line> movebacks;
};

}  // namespace

TEST_F(CoinFlyWorldTest, CoinsAreMadeUnderTheEffectHiddenAtTheirScaleAndItFacesTheCamera) {
    // The camera is turned before the effect is made, since the effect's rotation is checked right
    // after its creation with no frame in between.
    camera->transform()->SetEulerAngles({0.0f, 0.0f, -90.0f});
    EffectGetCoin* fx = MakeWorld([](EffectGetCoin& e) {
        e.amountCoinElement = 4;
        e.scaleCoinElements = {0.3f, 0.3f, 0.1f};
    });
    ASSERT_EQ(fx->listObjImage.size(), 4u);
    for (const auto& coin : fx->listObjImage) {
        EXPECT_EQ(coin->transform()->parent(), fx->transform());
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->transform()->localScale(), glm::vec3(0.3f, 0.3f, 0.1f));
    }
    // For unit quaternions a dot product of 1 or -1 means the same rotation, because q and -q turn
    // alike; hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(fx->transform()->rotation(), camera->transform()->rotation())), 1.0f - 1e-6f)
        << "the effect turns to the camera's rotation";
}

// Unlike the UI effect, there is no stagger and no offset on appearing, so all the coins share one
// timeline: turn at 0.8 s, land at 2.0 s.
TEST_F(CoinFlyWorldTest, AllCoinsLeaveTheStartTogetherAndLandWithTheCompletion) {
    start->SetPosition({-1.0f, -2.0f, 0.0f});
    EffectGetCoin* fx = MakeWorld([](EffectGetCoin& e) {
        e.amountCoinElement = 10;
        e.maxDistanceExpand = 1.0f;
    });
    double completed = -1.0;
    // Starts at -1 so that an action that never ran cannot be mistaken for one that saw no coins.
    int shownAtCompletion = -1;
    const double t0 = PlayNextFrame([&] {
        fx->PlayEffect([&] {
            completed = eng::Time::TimeAsDouble();
            shownAtCompletion = CoinsShown();
        });
    });
    harness->RunSeconds(2.5);
    EXPECT_NEAR(completed - t0, 2.0, kFrame / 2);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const std::vector<CoinSample>& s = watch->samples[i];
        // Every coin stands exactly on the start in the frame of the play and is on its way in
        // the next one: no stagger.
        EXPECT_NEAR(s.front().t, t0, kEps);
        EXPECT_LT(glm::distance(s.front().position, start->position()), 1e-6f);
        // An exact comparison is enough here, because a waiting coin would keep the very same
        // position.
        const double left = FirstTime(i, [&](const CoinSample& c) { return c.position != s.front().position; });
        EXPECT_NEAR(left - t0, kFrame, kFrame / 2);
        const double landed = FirstTime(i, [](const CoinSample& c) { return !c.shown; });
        EXPECT_NEAR(landed, completed, kEps) << "the coins land in the frame of the completion";
        // The last sample is from about half a second after the landing, so the hidden coin must
        // also have stayed there.
        EXPECT_LT(glm::distance(s.back().position, end->position()), 1e-4f) << "it lands on the end point";
    }
    // The action and the landing share a frame but have an order: an action that counts visible
    // coins still sees all ten.
    EXPECT_EQ(shownAtCompletion, 10) << "the action runs before the coins' last step of that frame";
    EXPECT_EQ(CoinsShown(), 0);
    ASSERT_EQ(movebacks.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The lines come in index order, so entry i can be matched with coin i below.
        EXPECT_EQ(movebacks[i].text, "moveback " + std::to_string(i));
        EXPECT_NEAR(movebacks[i].t - t0, 0.8, kFrame / 2) << "each coin turns for the end at once";
        // Spread in world units: 0.3 E for the first coin up to E for the last.
        const glm::vec3 d = glm::abs(movebacks[i].position - start->position());
        // Coin 3 goes 0.3 + 0.7 * 3 / 9 = 0.533 units along x and y, and coin 9 the full 1.0.
        // Nothing is added along z in this mode.
        const float f = 0.3f + 0.7f * static_cast<float>(i) / 9.0f;
        EXPECT_NEAR(d.x, f, 1e-4f);
        EXPECT_NEAR(d.y, f, 1e-4f);
        EXPECT_NEAR(d.z, 0.0f, 1e-6f);
    }
}

TEST_F(CoinFlyWorldTest, StaticModePlaysOneCoinPerExpandPoint) {
    const std::vector<glm::vec3> points = {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.5f}};
    std::vector<eng::Ref<eng::Transform>> listed;
    // This effect is handed the list of points itself, where the UI test hands over their parent
    // object.
    for (eng::Transform* p : Points(points)->children()) listed.push_back(p);
    EffectGetCoin* fx = MakeWorld([&](EffectGetCoin& e) {
        e.typeEffectGetCoin = Mode::STATIC_EXPAND_POSITION;
        e.amountCoinElement = 10;
        e.listPointExpand = listed;
        e.maxDistanceExpand = 2.0f;
    });
    EXPECT_EQ(fx->GetSizeOfEffectElement(), 2);
    ASSERT_EQ(fx->listObjImage.size(), 2u);
    end->SetPosition(start->position());
    PlayNextFrame([&] { fx->PlayEffect(nullptr); });
    EXPECT_EQ(CoinsShown(), 2);
    harness->RunSeconds(2.5);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Farthest compares only x and y, so the search is done here with the full distance, which
        // takes z into account. Hidden samples need no filter: they lie on the end, which is also
        // the start, at distance 0.
        float best = 0.0f;
        glm::vec3 far = start->position();
        for (const CoinSample& c : watch->samples[i])
            if (glm::distance(c.position, start->position()) > best) {
                best = glm::distance(c.position, start->position());
                far = c.position;
            }
        // The point is scaled by the spread of 2 on all three axes: (0, -1, 0.5) puts its coin at
        // (0, -2, 1) from the start.
        EXPECT_LT(glm::distance(far, start->position() + 2.0f * points[i]), 1e-4f) << "z included";
    }
}

// The opposite of the UI effect, which runs the earlier action on a replay. Callers that must hear
// of every play cannot rely on this one for that.
TEST_F(CoinFlyWorldTest, ReplayingDropsTheEarlierCompletionWithoutRunningIt) {
    EffectGetCoin* fx = MakeWorld([](EffectGetCoin& e) { e.amountCoinElement = 3; });
    std::vector<std::string> done;
    PlayNextFrame([&] { fx->PlayEffect([&] { done.push_back("first"); }); });
    harness->RunSeconds(1.0);
    double completed = -1.0;
    const double second = PlayNextFrame([&] {
        fx->PlayEffect([&] {
            done.push_back("second");
            completed = eng::Time::TimeAsDouble();
        });
    });
    // The second play has already begun here, so the first action was not run inside the call.
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(CoinsShown(), 3);
    // Runs well past both plays' due times, so a late call of the dropped action would appear in
    // the list.
    harness->RunSeconds(4.0);
    EXPECT_EQ(done, std::vector<std::string>{"second"});
    EXPECT_NEAR(completed - second, 2.0, kFrame / 2);
}

TEST_F(CoinFlyWorldTest, StoppingEndsThePlayAtOnceWithoutItsCompletion) {
    EffectGetCoin* fx = MakeWorld([](EffectGetCoin& e) { e.amountCoinElement = 3; });
    int completed = 0;
    PlayNextFrame([&] { fx->PlayEffect([&] { ++completed; }); });
    // Stops during the outward leg, before the turn at 0.8 s, so that any later log line would
    // betray a coin still in flight.
    harness->RunSeconds(0.5);
    fx->StopEffect();
    EXPECT_EQ(CoinsShown(), 0);
    EXPECT_FALSE(fx->isPlaying());
    harness->RunSeconds(3.0);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(movebacks.empty()) << "no coin went on to its second leg";
}

// As there is no flight to wait for, the time of 2.0 s must come from the lengths of the legs
// alone.
TEST_F(CoinFlyWorldTest, WithNoCoinsTheCompletionStillRunsAfterTheTwoLegs) {
    EffectGetCoin* fx = MakeWorld([](EffectGetCoin& e) { e.amountCoinElement = 0; });
    EXPECT_TRUE(fx->listObjImage.empty());
    double completed = -1.0;
    const double t0 = PlayNextFrame([&] { fx->PlayEffect([&] { completed = eng::Time::TimeAsDouble(); }); });
    harness->RunSeconds(2.5);
    EXPECT_NEAR(completed - t0, 2.0, kFrame / 2);
}

TEST_F(CoinFlyWorldTest, ASingleCoinSpreadsAsTheFirstCoinOfAnyRow) {
    EffectGetCoin* fx = MakeWorld([](EffectGetCoin& e) {
        e.amountCoinElement = 1;
        e.maxDistanceExpand = 1.0f;
    });
    // Puts the end on the start so that the farthest sample is the expand position and not the
    // landing.
    end->SetPosition(start->position());
    int completed = 0;
    PlayNextFrame([&] { fx->PlayEffect([&] { ++completed; }); });
    harness->RunSeconds(2.5);
    const glm::vec3 d = glm::abs(Farthest(0, start->position()).position - start->position());
    // The only coin has index 0 and gets 0.3 of the spread of 1, the same as the first of ten.
    EXPECT_NEAR(d.x, 0.3f, 1e-4f);
    EXPECT_NEAR(d.y, 0.3f, 1e-4f);
    EXPECT_EQ(completed, 1);
}
