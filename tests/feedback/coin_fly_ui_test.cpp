// The UI coin-fly effect: coins appear around the start's screen point, spread by index or
// to their expand points, leave one stagger apart while spinning, land on the end's screen
// point and vanish; the completion action runs after the outward and return legs.
#include <cmath>
#include <string>
#include <vector>

#include "feedback/coin_fly_fixture.h"
#include "platform/tween.h"

using namespace coin_fly_testing;
using tarvex::EffectGetCoinUI;
using Mode = tarvex::EffectGetCoinUI::Type_Effect_Get_Coin;

namespace {

// Gives the plain tests a suite name of their own, since googletest does not let TEST_F and TEST_P
// share one suite.
class CoinFlyUITest : public CoinFlyTest {};

// The expected spread is 150 times width / 1080, capped at 150: 720 gives 100, 540 gives 75, and
// 1440 stays at 150.
struct WidthCase {
    const char* name;
    glm::ivec2 screen;
    float spread;  // pixels: E after creation, configured as 150
};

// CoinFlyTest is not a parameterised fixture, so WithParamInterface adds GetParam to it.
class CoinFlyUIWidthTest : public CoinFlyTest, public ::testing::WithParamInterface<WidthCase> {};

// a - b in degrees, the short way round: -180 to 180.
float AngleGap(float a, float b) { return std::remainder(a - b, 360.0f); }

// Expand distance along x and y of coin i of n, for E.
float Expected(int i, int n, float e) {
    // Runs from 0.3 e for the first coin to e for the last: coin 5 of 10 with e = 100 gives 30 +
    // 70 * 5 / 9 = 68.89. n must be at least 2, as n - 1 is the divisor; single coins are tested
    // with literal numbers.
    return 0.3f * e + 0.7f * e * static_cast<float>(i) / static_cast<float>(n - 1);
}

}  // namespace

TEST_P(CoinFlyUIWidthTest, ScreensNarrowerThan1080PixelsShrinkTheSpread) {
    const WidthCase c = GetParam();
    // The screen must be set before MakeUI, because the effect scales its spread while it is being
    // created.
    SetScreen(c.screen);
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.maxDistanceExpand = 150.0f; });
    EXPECT_FLOAT_EQ(fx->maxDistanceExpand, c.spread);
    // The last of the ten coins goes out the whole (shrunk) spread from the start.
    end->SetPosition(start->position());
    // With the end on the start, the return leg leads back to where the coin came from, so its
    // farthest sample is its expand position.
    PlayNextFrame([&] { fx->PlayEffect(nullptr); });
    // Long enough for the last coin to finish: it leaves 9 * 0.05 = 0.45 s late and flies for 2.0
    // s.
    harness->RunSeconds(2.6);
    const glm::vec3 s = ScreenOf(start);
    // The absolute value leaves open to which side of the start the coin goes; only the distance
    // is fixed.
    const glm::vec3 far = glm::abs(Farthest(9, s).position - s);
    EXPECT_NEAR(far.x, c.spread, 1e-3f);
    EXPECT_NEAR(far.y, c.spread, 1e-3f);
}

// The 1440 case shows that a wider screen does not enlarge the spread. The last argument names
// each case after its struct, and googletest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Screens, CoinFlyUIWidthTest,
                         ::testing::Values(WidthCase{"Width720", {720, 1280}, 100.0f},
                                           WidthCase{"Width540", {540, 960}, 75.0f},
                                           WidthCase{"Width1080", {1080, 1920}, 150.0f},
                                           WidthCase{"Width1440", {1440, 2560}, 150.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Ten coins are asked for but three points are given, so any use of amountCoinElement in this mode
// shows up as a wrong count.
TEST_F(CoinFlyUITest, StaticModePlaysOneCoinPerExpandPointWhateverTheCount) {
    const std::vector<glm::vec3> points = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.5f, 0.0f}, {-1.0f, -1.0f, 0.0f}};
    eng::Transform* box = Points(points);
    EffectGetCoinUI* fx = MakeUI([&](EffectGetCoinUI& e) {
        e.typeEffectGetCoin = Mode::STATIC_EXPAND_POSITION;
        e.amountCoinElement = 10;
        e.pointsContainer = box;
    });
    ASSERT_EQ(fx->listPointExpand.size(), 3u);
    EXPECT_EQ(fx->GetSizeOfEffectElement(), 3);
    ASSERT_EQ(fx->listCoinElement.size(), 3u);
    // The container holds no spare coins beyond the three in the list.
    EXPECT_EQ(container->transform()->childCount(), 3);
    EXPECT_FALSE(container->activeSelf()) << "hidden while idle";
    EXPECT_EQ(CoinsShown(), 0);

    end->SetPosition(start->position());
    PlayNextFrame([&] { fx->PlayEffect(nullptr); });
    // All the coins are shown in the frame of the play, although they leave one after another.
    EXPECT_EQ(CoinsShown(), 3);
    harness->RunSeconds(1.0);
    EXPECT_EQ(CoinsShown(), 3);
    // Now 2.5 s in, past the last landing: coin 2 waits 0.1 s and flies for 2.0 s.
    harness->RunSeconds(1.5);
    const glm::vec3 s = ScreenOf(start);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 far = Farthest(i, s).position;
        // A point acts as a multiplier of the fixture's spread of 100 pixels, not as a place in
        // the world: (-1, -1) sends its coin 100 pixels left and 100 down.
        EXPECT_NEAR(far.x, s.x + 100.0f * points[i].x, 1e-3f);
        EXPECT_NEAR(far.y, s.y + 100.0f * points[i].y, 1e-3f);
    }
}

// A coin has two distances to check: where it appears, and where its outward leg ends. Both grow
// with its index, but over different ranges.
TEST_F(CoinFlyUITest, DynamicModeSpreadsEachCoinByItsIndex) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 10; });
    ASSERT_EQ(fx->listCoinElement.size(), 10u);
    end->SetPosition(start->position());
    const glm::vec3 s = ScreenOf(start);
    PlayNextFrame([&] { fx->PlayEffect(nullptr); });
    // Where each coin appears: 0.3 E to 0.8 E from the start on both axes.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // No frame runs between MakeUI and the play, so the first sample is from the play's own
        // frame, before the coin has moved.
        const glm::vec3 d = glm::abs(watch->samples[static_cast<size_t>(i)].front().position - s);
        // Coin 0 appears 30 pixels away, coin 5 at 30 + 50 * 5 / 9 = 57.8 and coin 9 at 80.
        const float first = 30.0f + 50.0f * static_cast<float>(i) / 9.0f;
        EXPECT_NEAR(d.x, first, 1e-3f);
        EXPECT_NEAR(d.y, first, 1e-3f);
        EXPECT_FLOAT_EQ(d.z, 0.0f);
    }
    harness->RunSeconds(2.6);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 d = glm::abs(Farthest(static_cast<size_t>(i), s).position - s);
        EXPECT_NEAR(d.x, Expected(i, 10, 100.0f), 1e-3f);
        EXPECT_NEAR(d.y, Expected(i, 10, 100.0f), 1e-3f);
    }
    // Checks the helper against a number worked out by hand, and the next line checks the effect
    // against it too, so the two cannot be wrong together unnoticed.
    EXPECT_NEAR(Expected(5, 10, 100.0f), 68.9f, 0.05f);
    EXPECT_NEAR(std::abs(Farthest(5, s).position.x - s.x), 68.89f, 0.01f);
}

TEST_F(CoinFlyUITest, CoinsLeaveOneStaggerApartAndTheActionDoesNotWaitForTheLast) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 10; });
    double completed = -1.0;
    const double t0 = PlayNextFrame([&] { fx->PlayEffect([&] { completed = eng::Time::TimeAsDouble(); }); });
    EXPECT_TRUE(container->activeSelf());
    double containerHidden = -1.0;
    // Runs frame by frame until the container is first seen hidden, or for 4 s at most. A time of
    // -1 means that it has not happened yet.
    harness->RunUntil(
        [&] {
            if (containerHidden < 0.0 && !container->activeSelf()) containerHidden = eng::Time::TimeAsDouble();
            return containerHidden >= 0.0;
        },
        4.0);
    // Half a frame of tolerance pins the event to one exact frame. The last coin lands about 0.45
    // s after this.
    EXPECT_NEAR(completed - t0, 2.0, kFrame / 2) << "the action runs after the two legs, not after the last coin";
    const glm::vec3 tEnd = ScreenOf(end);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto& first = watch->samples[static_cast<size_t>(i)].front();
        // The small threshold keeps rounding noise from counting as movement.
        const double left = FirstTime(static_cast<size_t>(i), [&](const CoinSample& c) {
            return glm::distance(c.position, first.position) > 1e-4f;
        });
        // An iterator is kept, rather than a time from FirstTime, because the landing position is
        // needed as well.
        const auto landedAt =
            std::find_if(watch->samples[static_cast<size_t>(i)].begin(), watch->samples[static_cast<size_t>(i)].end(),
                         [](const CoinSample& c) { return !c.shown; });
        ASSERT_NE(landedAt, watch->samples[static_cast<size_t>(i)].end()) << "it never vanished";
        // Its move starts in the frame its stagger ends (coin 0: the next frame, a 0 s wait
        // still passes one) and is first seen a frame later; it vanishes on the end point,
        // the two legs later.
        const double moved = std::max(0.05 * i, kFrame);
        // Coin 4 waits 0.2 s, so it is first seen away from its place at 0.217 s and vanishes at
        // 2.2 s. Coin 0 waits one frame and is first seen moving after two.
        EXPECT_NEAR(left - t0, moved + kFrame, kFrame / 2);
        EXPECT_NEAR(landedAt->t - t0, moved + 2.0, kFrame / 2);
        EXPECT_LT(glm::distance(landedAt->position, tEnd), 1e-3f) << "it lands on the end point";
    }
    const double lastLanded = FirstTime(9, [](const CoinSample& c) { return !c.shown; });
    EXPECT_NEAR(containerHidden, lastLanded, kEps) << "the container goes with the last coin";
    // The last coin lands near 2.45 s, so this fails if the container is hidden along with the
    // completion at 2.0 s.
    EXPECT_GT(containerHidden - t0, 2.4);
}

// The spin has a life of its own: stopping hides the coins and ends their flight, yet they go on
// turning to the final angle.
TEST_F(CoinFlyUITest, EveryCoinSpinsToThirteenHundredDegreesAndTheSpinOutlivesAStop) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 4; });
    const double t0 = PlayNextFrame([&] { fx->PlayEffect(nullptr); });
    harness->RunSeconds(0.5);
    fx->StopEffect();
    EXPECT_EQ(CoinsShown(), 0);
    // No tween is left on the coin's transform after the stop, so the turning seen below does not
    // depend on one.
    for (const auto& coin : fx->listCoinElement) EXPECT_FALSE(eng::Tweens::IsTweening(coin->transform()));
    harness->RunSeconds(2.0);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<CoinSample>& s = watch->samples[i];
        // Returns the first sample at or after t seconds into the play, or the last one if the
        // recording ends sooner. kEps keeps rounding from skipping the frame that falls exactly on
        // t.
        const auto at = [&](double t) {
            for (const CoinSample& c : s)
                if (c.t >= t0 + t - kEps) return c;
            return s.back();
        };
        // Turning at one steady rate while hidden (linear), to 1300 degrees (220 in [0, 360))
        // 1.95 s after the start, and still from then on.
        EXPECT_FALSE(at(1.0).shown);
        // Plain subtraction would break where the angle wraps from 360 to 0, so the gap is taken
        // the short way round. Equal gaps over two equal quarter seconds mean a steady rate.
        const float step1 = AngleGap(at(1.25).spin, at(1.0).spin);
        const float step2 = AngleGap(at(1.5).spin, at(1.25).spin);
        EXPECT_GT(std::abs(step1), 1.0f) << "still turning while hidden";
        EXPECT_NEAR(step1, step2, 0.05f);
        // At 60 frames a second, 1.93 reads the frame at 1.933 s and 1.96 the one at 1.967 s, on
        // either side of the end at 1.95 s. The target of 220 is 1300 less three full turns.
        EXPECT_GT(std::abs(AngleGap(at(1.93).spin, 220.0f)), 0.5f) << "not there before its end";
        EXPECT_NEAR(AngleGap(at(1.96).spin, 220.0f), 0.0f, 1e-2f);
        EXPECT_NEAR(AngleGap(s.back().spin, 220.0f), 0.0f, 1e-2f);
    }
}

TEST_F(CoinFlyUITest, ReplayingRunsTheEarlierCompletionAtOnceAndStartsAfresh) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 3; });
    std::vector<std::string> done;
    std::vector<double> doneAt;
    // Makes an action that logs its label and its time. The label is captured by value because the
    // parameter is gone by the time the action runs; the two lists outlive the plays and are
    // captured by reference.
    auto record = [&](const char* what) {
        return [&, what] {
            done.push_back(what);
            doneAt.push_back(eng::Time::TimeAsDouble());
        };
    };
    const double first = PlayNextFrame([&] { fx->PlayEffect(record("first")); });
    harness->RunSeconds(1.0);
    const double second = PlayNextFrame([&] {
        fx->PlayEffect(record("second"));
        // Checked within the same frame callback, so the first action must have run synchronously
        // inside PlayEffect.
        EXPECT_EQ(done, std::vector<std::string>{"first"}) << "inside the call, before the new play";
    });
    EXPECT_EQ(CoinsShown(), 3) << "the new play shows its coins from scratch";
    // This also passes the moment when the first play would have completed on its own, so a
    // leftover timer would add a third entry.
    harness->RunSeconds(3.0);
    ASSERT_EQ(done, (std::vector<std::string>{"first", "second"}));
    // The replay comes one frame after the full second, at about 1.017 s, hence the wider
    // tolerance.
    EXPECT_NEAR(doneAt[0] - first, 1.0, kFrame * 1.5);
    EXPECT_NEAR(doneAt[1] - second, 2.0, kFrame / 2);
}

// Stopping does not run the completion action, but does not discard it either: it stays stored
// until the next play.
TEST_F(CoinFlyUITest, AStoppedPlayEndsAtOnceAndNeverCompletesByItself) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 5; });
    int completed = 0;
    PlayNextFrame([&] { fx->PlayEffect([&] { ++completed; }); });
    harness->RunSeconds(0.3);
    EXPECT_TRUE(fx->isPlaying());
    fx->StopEffect();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(CoinsShown(), 0);
    // Coin 4 has the longest wait of the five, so it is the one a surviving delayed start would
    // move. The comparison below is exact because nothing may touch it.
    const glm::vec3 stoppedAt = fx->listCoinElement[4]->transform()->position();
    harness->RunSeconds(3.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(fx->listCoinElement[4]->transform()->position(), stoppedAt) << "no staggered start survives the stop";
    EXPECT_TRUE(container->activeSelf()) << "the empty container stays until a later play's last coin lands";
    // The stopped play's action is still pending: the next play runs it first, at once.
    PlayNextFrame([&] { fx->PlayEffect(nullptr); });
    // The new play has no action of its own, so this count can only come from the stopped one.
    EXPECT_EQ(completed, 1);
    harness->RunSeconds(2.6);
    EXPECT_FALSE(container->activeSelf());
}

// The completion is timed by the two legs and not by a landing, so it must come even when there is
// no coin to land.
TEST_F(CoinFlyUITest, WithNoCoinsTheCompletionStillRunsAfterTheTwoLegs) {
    struct NoCoins {
        const char* name;
        Mode mode;
        int amount;
    };
    // The second case asks for ten coins but has no points, and in static mode the points decide
    // the count.
    for (const NoCoins c : {NoCoins{"dynamic, none asked", Mode::DYNAMIC_EXPAND_POSITION, 0},
                            NoCoins{"static, no expand points", Mode::STATIC_EXPAND_POSITION, 10}}) {
        SCOPED_TRACE(c.name);
        EffectGetCoinUI* fx = MakeUI([&](EffectGetCoinUI& e) {
            e.typeEffectGetCoin = c.mode;
            e.amountCoinElement = c.amount;
        });
        EXPECT_TRUE(fx->listCoinElement.empty());
        double completed = -1.0;
        const double t0 = PlayNextFrame([&] { fx->PlayEffect([&] { completed = eng::Time::TimeAsDouble(); }); });
        harness->RunSeconds(2.5);
        EXPECT_NEAR(completed - t0, 2.0, kFrame / 2);
        // Removes this case's effect and runs a frame before the next case builds its own on the
        // same container.
        eng::Destroy(fx->gameObject());
        Step();
    }
}

// With one coin, dividing the index by the count less one would be 0 / 0. The coin must take the
// first coin's distances instead, 0.3 * 100 = 30 pixels both on appearing and at its farthest.
TEST_F(CoinFlyUITest, ASingleCoinIsPlacedAsTheFirstCoinOfAnyRow) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 1; });
    end->SetPosition(start->position());
    const glm::vec3 s = ScreenOf(start);
    int completed = 0;
    PlayNextFrame([&] { fx->PlayEffect([&] { ++completed; }); });
    const glm::vec3 appeared = glm::abs(watch->samples[0].front().position - s);
    EXPECT_NEAR(appeared.x, 30.0f, 1e-3f);
    EXPECT_NEAR(appeared.y, 30.0f, 1e-3f);
    harness->RunSeconds(2.5);
    const glm::vec3 far = glm::abs(Farthest(0, s).position - s);
    EXPECT_NEAR(far.x, 30.0f, 1e-3f);
    EXPECT_NEAR(far.y, 30.0f, 1e-3f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(container->activeSelf()) << "the one coin is also the last";
}

// The mode is accepted by name only, and a count of 0 is valid while -1 is not. A refusal must
// name both the field and the template, so that the faulty content can be found.
TEST_F(CoinFlyUITest, ContentNamesTheSpreadModeAndBadValuesAreRefusedByField) {
    content.Write("templates/Fx.json", R"({"name": "Fx", "components": [
        {"type": "EffectGetCoinUI", "typeEffectGetCoin": "DYNAMIC_EXPAND_POSITION", "amountCoinElement": 0}]})");
    EffectGetCoinUI* fx = eng::Instantiate(eng::Template::Load("Fx"))->GetComponent<EffectGetCoinUI>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->typeEffectGetCoin, Mode::DYNAMIC_EXPAND_POSITION);
    struct Bad {
        const char* field;
        const char* value;
    };
    // The values are pasted into the JSON as they stand, so the text value carries its own quotes.
    for (const Bad b : {Bad{"typeEffectGetCoin", "\"SIDEWAYS\""}, Bad{"typeEffectGetCoin", "2"},
                        Bad{"amountCoinElement", "-1"}, Bad{"timeAniBack", "-0.5"}}) {
        SCOPED_TRACE(b.field);
        // Adding the value's length keeps the two typeEffectGetCoin templates apart: the quoted
        // word gives 10 and the digit gives 1.
        const std::string name = std::string("Bad_") + b.field + std::to_string(std::string(b.value).size());
        content.Write("templates/" + name + ".json", "{\"name\": \"" + name +
                                                         "\", \"components\": [{\"type\": \"EffectGetCoinUI\", \"" +
                                                         b.field + "\": " + b.value + "}]}");
        try {
            eng::Instantiate(eng::Template::Load(name));
            // Reached only if nothing was thrown. Loading and instantiating share the try block,
            // so either may do the refusing.
            ADD_FAILURE() << "accepted";
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST_F(CoinFlyUITest, ACompletionThatPlaysTheEffectAgainKeepsTheNewPlaysCompletion) {
    EffectGetCoinUI* fx = MakeUI([](EffectGetCoinUI& e) { e.amountCoinElement = 2; });
    std::vector<double> done;
    const double t0 = PlayNextFrame([&] {
        fx->PlayEffect([&] {
            done.push_back(eng::Time::TimeAsDouble());
            // This call stores its action while the first one is still running. If the effect
            // cleared its stored action after running it, the new one would be lost and only one
            // time recorded.
            fx->PlayEffect([&] { done.push_back(eng::Time::TimeAsDouble()); });
        });
    });
    harness->RunSeconds(4.5);
    ASSERT_EQ(done.size(), 2u) << "the chained play's action is not cleared by the one that started it";
    EXPECT_NEAR(done[0] - t0, 2.0, kFrame / 2);
    // The second play starts in the frame that completes the first, so its two legs end at 2.0 +
    // 2.0 s.
    EXPECT_NEAR(done[1] - t0, 4.0, kFrame / 2);
}
