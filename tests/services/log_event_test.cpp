// The gate of every analytics event: dropped until the service is ready, a flat key/value
// list turned into typed parameters, and one debug line of what was sent.
#include <gtest/gtest.h>

#include "services/firebase_manager.h"
#include "services/service_fixture.h"

using namespace tarvex;
using testing_support::FakeAnalytics;
using testing_support::ServiceTest;

namespace {

using Typed = std::variant<std::string, int64_t, double>;

// `items` is the flat list as a caller writes it, keys and values in turn. `sent` and `line` are
// the two results of one call, checked together so that the log can't drift from what was sent.
struct ConversionCase {
    const char* name;
    EventParams items;
    std::vector<std::pair<std::string, Typed>> sent;  // what the service receives, in order
    std::string line;                                 // the debug line
};

// Turns the parameters into pairs that can be compared as a whole. Comparing variants checks the
// alternative before the value, so an int64_t 2 doesn't equal a double 2.0.
std::vector<std::pair<std::string, Typed>> Received(const FakeAnalytics::Event& e) {
    std::vector<std::pair<std::string, Typed>> out;
    for (const auto& p : e.parameters) out.emplace_back(p.name, p.value);
    return out;
}

}  // namespace

// ServiceTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class LogEventConversion : public ServiceTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(LogEventConversion, SendsTypedParametersInOrderAndLogsThem) {
    const ConversionCase& c = GetParam();
    ServiceReady();
    // Taken after ServiceReady, so lines logged while the service was starting don't count as
    // output of the event.
    const size_t mark = lines.size();
    FirebaseManager::LogEvent("probe", c.items);
    ASSERT_EQ(analytics().events.size(), 1u);
    const FakeAnalytics::Event& e = analytics().events[0];
    EXPECT_EQ(e.name, "probe");
    EXPECT_TRUE(e.withParameters) << "a non-empty list is sent as a parameter array, even one left empty";
    EXPECT_EQ(Received(e), c.sent);
    // Guards the next check: with at least one line since the mark, lines.back() belongs to this
    // event and not to the start-up.
    ASSERT_FALSE(LinesSince(mark).empty());
    EXPECT_EQ(lines.back(), c.line);
}

// Items are read two at a time, so {"a", "x", "b"} gives a:x and the lone "b" is lost. An absent
// value takes its key with it, but 0 is a value and stays. Each parameter is followed by its
// separator, including the last. 9000000000 doesn't fit in 32 bits, and 0.5f is exact in binary,
// so widening leaves it equal to 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, LogEventConversion,
    ::testing::Values(ConversionCase{"text_and_int",
                                     {"level", "3", "days", 2},
                                     {{"level", std::string("3")}, {"days", int64_t{2}}},
                                     "VanLogEvent: probe :::::  level:3  ||  days:2  ||  "},
                      ConversionCase{"odd_list_drops_the_last_item",
                                     {"a", "x", "b"},
                                     {{"a", std::string("x")}},
                                     "VanLogEvent: probe :::::  a:x  ||  "},
                      ConversionCase{"one_item_sends_an_empty_array", {"lonely"}, {}, "VanLogEvent: probe :::::  "},
                      ConversionCase{"absent_values_vanish",
                                     {"item", std::nullopt, "days", 0, "gold", std::optional<int>()},
                                     {{"days", int64_t{0}}},
                                     "VanLogEvent: probe :::::  days:0  ||  "},
                      ConversionCase{"all_absent_still_sent", {"item", std::nullopt}, {}, "VanLogEvent: probe :::::  "},
                      ConversionCase{"booleans_as_True_False",
                                     {"on", true, "off", false},
                                     {{"on", std::string("True")}, {"off", std::string("False")}},
                                     "VanLogEvent: probe :::::  on:True  ||  off:False  ||  "},
                      ConversionCase{"floats_widened",
                                     {"f", 0.5f, "d", 0.25},
                                     {{"f", 0.5}, {"d", 0.25}},
                                     "VanLogEvent: probe :::::  f:0.5  ||  d:0.25  ||  "},
                      ConversionCase{"ints_widened",
                                     {"i", int32_t{-7}, "l", int64_t{9000000000}},
                                     {{"i", int64_t{-7}}, {"l", int64_t{9000000000}}},
                                     "VanLogEvent: probe :::::  i:-7  ||  l:9000000000  ||  "},
                      ConversionCase{"numbers_as_keys_use_their_text",
                                     {7, "seven"},
                                     {{"7", std::string("seven")}},
                                     "VanLogEvent: probe :::::  7:seven  ||  "}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ServiceTest, AValueOfAnotherKindIsLeftOutWithWrongTypeAndTheRestIsSent) {
    ServiceReady();
    const size_t mark = lines.size();
    // An unsigned number is not among the accepted kinds, even when its value would fit. Unlike an
    // absent value, which vanishes silently, it leaves a line in the log.
    FirebaseManager::LogEvent("probe", {"count", uint32_t{4}, "level", "2"});
    ASSERT_EQ(analytics().events.size(), 1u);
    ASSERT_EQ(analytics().events[0].parameters.size(), 1u);
    EXPECT_EQ(analytics().events[0].parameters[0].name, "level");
    // The complaint comes first because it is logged during conversion, before the event is sent
    // and its own line written.
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Wrong type", "VanLogEvent: probe :::::  level:2  ||  "}));
}

TEST_F(ServiceTest, NoParametersSendsTheBareEvent) {
    ServiceReady();
    FirebaseManager::LogEvent("bare");
    ASSERT_EQ(analytics().events.size(), 1u);
    // Without a list the event goes out by the form that takes no parameters, and its line lacks
    // the ":::::" part. A list whose items all vanish still counts as a list and keeps both.
    EXPECT_FALSE(analytics().events[0].withParameters);
    EXPECT_EQ(lines.back(), "VanLogEvent: bare");
}

TEST_F(ServiceTest, EachEventCarriesOnlyItsOwnParametersAndLineWhenEventsFollowOneAnother) {
    ServiceReady();
    const size_t mark = lines.size();
    const std::string longText(40, 'x');  // longer than a text kept without heap storage
    // The order is chosen to expose leftovers: a long name with three parameters, then a short one
    // with one, then none, then one with an absent value. Text or parameters kept from an earlier
    // call would show in a later event.
    FirebaseManager::LogEvent("first_event_with_a_long_name", {"level", longText, "days", 3, "gold", 0.5});
    FirebaseManager::LogEvent("second", {"on", true});
    FirebaseManager::LogEvent("third");
    FirebaseManager::LogEvent("fourth", {"level", "2", "skip", std::nullopt});
    ASSERT_EQ(analytics().events.size(), 4u);
    EXPECT_EQ(analytics().Names(),
              (std::vector<std::string>{"first_event_with_a_long_name", "second", "third", "fourth"}));
    using Sent = std::vector<std::pair<std::string, Typed>>;
    EXPECT_EQ(Received(analytics().events[0]), (Sent{{"level", longText}, {"days", int64_t{3}}, {"gold", 0.5}}));
    EXPECT_EQ(Received(analytics().events[1]), (Sent{{"on", std::string("True")}}));
    EXPECT_FALSE(analytics().events[2].withParameters);
    EXPECT_EQ(Received(analytics().events[3]), (Sent{{"level", std::string("2")}}));
    EXPECT_EQ(LinesSince(mark),
              (std::vector<std::string>{"VanLogEvent: first_event_with_a_long_name :::::  level:" + longText +
                                            "  ||  days:3  ||  gold:0.5  ||  ",
                                        "VanLogEvent: second :::::  on:True  ||  ", "VanLogEvent: third",
                                        "VanLogEvent: fourth :::::  level:2  ||  "}));
}

TEST_F(ServiceTest, EventsBeforeTheServiceIsReadyAreDroppedForGood) {
    const size_t mark = lines.size();
    // Logged before the dependency check is even asked for. The next event falls while the check
    // is pending, so both stages before readiness are covered.
    FirebaseManager::LogEvent("before_any_instance", {"k", "v"});
    // Both callbacks may be null; the check still runs and sets the flag.
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(nullptr, nullptr);
    FirebaseManager::LogEvent("while_checking", {"k", "v"});
    EXPECT_FALSE(FirebaseManager::GetInstance().IsInitSuccessful());
    harness->Step();
    ASSERT_TRUE(FirebaseManager::GetInstance().IsInitSuccessful());
    FirebaseManager::LogEvent("after");
    // Ten more frames give a queued event, if there were one, time to be sent.
    harness->Step(10);
    EXPECT_EQ(analytics().Names(), std::vector<std::string>{"after"}) << "nothing is queued for later";
    // The dropped event must leave no debug line either, or the log would claim something that was
    // never sent.
    for (const std::string& l : LinesSince(mark)) EXPECT_EQ(l.find("before_any_instance"), std::string::npos) << l;
}

TEST_F(ServiceTest, DuringOnSuccessTheFlagStillReadsFalseAndEventsAreDropped) {
    // Starts as true, so the false expected below also proves that the callback ran.
    bool flagInside = true;
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(
        [&] {
            flagInside = FirebaseManager::GetInstance().IsInitSuccessful();
            FirebaseManager::LogEvent("inside_on_success");
        },
        nullptr);
    harness->Step();
    EXPECT_FALSE(flagInside);
    // The flag is set after onSuccess returns. Code that wants to log an event on start-up must
    // therefore wait until the callback has finished.
    EXPECT_TRUE(FirebaseManager::GetInstance().IsInitSuccessful());
    EXPECT_TRUE(analytics().events.empty());
}

TEST_F(ServiceTest, AFailedDependencyCheckLogsOneErrorWithTheStatusAndKeepsDroppingEvents) {
    // Set before the check is started, so that the check finds the failing status.
    analytics().status = eng::DependencyStatus::UnavailableUpdating;
    bool failed = false, succeeded = false;
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync([&] { succeeded = true; }, [&] { failed = true; });
    harness->Step();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(FirebaseManager::GetInstance().IsInitSuccessful());
    // One failure gives one error line. The status name stands at its end, so the text before it
    // can change without breaking this test.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ends_with("UnavailableUpdating")) << errors[0];
    FirebaseManager::LogEvent("after_failure");
    // A failed check leaves the gate shut: the event is neither sent nor kept for a later success.
    EXPECT_TRUE(analytics().events.empty());
}

TEST_F(ServiceTest, TheCompletionRunsOnALaterFrameNeverInsideTheCall) {
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync(nullptr, nullptr);
    // Read straight after the call, before any frame. A check that completed inside the call would
    // already have set the flag, and callers could get their callback before the call returned.
    EXPECT_FALSE(FirebaseManager::GetInstance().IsInitSuccessful());
    harness->Step();
    EXPECT_TRUE(FirebaseManager::GetInstance().IsInitSuccessful());
}
