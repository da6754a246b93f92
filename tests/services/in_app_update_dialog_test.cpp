// The update prompt: the check 1.5 s after the dialog registers, the version rule, the soft,
// force and unknown modes with their buttons and events, the debug line, and a version that
// is not dotted numbers.
#include "services/in_app_update_dialog.h"

#include <gtest/gtest.h>

#include "services/remote_config.h"
#include "support/json_lines.h"
#include "support/prompt_fixture.h"

using namespace tarvex;
using prompts_testing::kFrame;
using prompts_testing::PromptTest;

namespace {

constexpr const char* kContainer = "InAppUpdateDialog/Container";
constexpr const char* kUpdate = "InAppUpdateDialog/Container/Panel/btnUpdate";
constexpr const char* kCancel = "InAppUpdateDialog/Container/Panel/btnCancel";
constexpr const char* kStoreUrl = "market://details?id=com.tarvex.ringrunner";

class UpdateDialogTest : public PromptTest {
  protected:
    // The remote document serves these values; the dialog registers once they are active, as
    // at start-up when the fetch is quick. Returns the scaled time the dialog registered at.
    double Start(const std::string& installed, eng::ConfigBox newVersion, int64_t mode) {
        // The installed version and the remote values go in before the first GetInstance call, so
        // the fetch awaited below has these values to bring back.
        engine().app().version = installed;
        analytics().remote = {{"new_version", newVersion}, {"update_mode", mode}};
        RemoteConfig::GetInstance();
        // Waits at most 2 s for the fetch. A timeout is recorded as a failure but does not stop
        // the helper, so the dialog is still created.
        EXPECT_TRUE(harness->RunUntil([] { return RemoteConfig::GetInstance().IsFetched(); }, 2.0));
        Step(3);
        // Read before Create, so a delay measured from the returned time includes the dialog's
        // creation.
        const double t = Now();
        Create("InAppUpdateDialog");
        return t;
    }
    // Runs past the check.
    void PastCheck() { RunSeconds(InAppUpdateDialog::timeCheck + 0.1); }
    // Picks the debug lines out of the captured log, in log order. With a start position of 0,
    // rfind can match at the beginning of the line alone, which makes it a prefix test. An empty
    // result tells a check that never reached its line from one that reported False.
    std::vector<std::string> VersionLines() const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("vanlog isShowUpdateDialog", 0) == 0) out.push_back(l);
        return out;
    }
    // Gives null when no event of that name was logged. The tests rely on that to show that an
    // event is absent as well as present.
    const testing_support::FakeAnalytics::Event* Event(const std::string& name) { return analytics().Last(name); }
    // Returns a marker text instead of failing on a null event or an absent key, so a comparison
    // fails with a readable message. The parameter must hold a string: std::get throws for another
    // type.
    static std::string Param(const testing_support::FakeAnalytics::Event* e, const std::string& key) {
        if (!e) return "<no event>";
        for (const eng::EventParameter& p : e->parameters)
            if (p.name == key) return std::get<std::string>(p.value);
        return "<no " + key + ">";
    }
};

// ---- the version rule -------------------------------------------------------------------

struct VersionCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // characters that googletest accepts there.
    const char* name;
    const char* installed;
    const char* configured;
    bool newer;
};

class VersionRuleTest : public UpdateDialogTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRuleTest, ComparesNumberByNumberFromTheLeft) {
    const VersionCase& c = GetParam();
    // No fetch is run here. The two version fields are overwritten right after creation and the
    // rule is called directly, so the result depends neither on the remote values nor on the
    // delayed check.
    InAppUpdateDialog* dialog = Create("InAppUpdateDialog")->GetComponent<InAppUpdateDialog>();
    dialog->sCurrentVersion = c.installed;
    dialog->sNewVersion = c.configured;
    EXPECT_EQ(dialog->HasNewerVersion(), c.newer) << c.installed << " against " << c.configured;
}

// The first number that differs decides: for 2.0 against 1.5 that is 2 over 1, and the larger 5
// behind it no longer counts. A missing number counts as zero, so 1.1 equals 1.1.0 but lies below
// 1.1.1. Comparing 1.9.0 with 1.10.0 as text would put 9 above 10. "1..1" is read as 1 and 1, and
// its second number beats the 0 in 1.0.0.
INSTANTIATE_TEST_SUITE_P(Versions, VersionRuleTest,
                         ::testing::Values(VersionCase{"Equal", "1.0.0", "1.0.0", false},
                                           VersionCase{"NewerPatch", "1.1.5", "1.2.0", true},
                                           VersionCase{"NewerMajor", "1.9.9", "2.0.0", true},
                                           // An installed version above the configured one is never asked to update
                                           // (a force dialog would lock the newer build out of the game).
                                           VersionCase{"InstalledMajorAhead", "2.0", "1.5", false},
                                           VersionCase{"InstalledMinorAhead", "1.3.0", "1.2.9", false},
                                           // A configured version with more numbers counts them all.
                                           VersionCase{"ConfiguredLonger", "1.1", "1.1.1", true},
                                           VersionCase{"TrailingZeroIsTheSame", "1.1", "1.1.0", false},
                                           VersionCase{"InstalledLonger", "1.1.1", "1.1", false},
                                           VersionCase{"NumbersNotText", "1.9.0", "1.10.0", true},
                                           VersionCase{"EmptyPiecesDropped", "1.0.0", "1..1", true}),
                         [](const ::testing::TestParamInfo<VersionCase>& i) { return std::string(i.param.name); });

// ---- the check and the modes ------------------------------------------------------------

TEST_F(UpdateDialogTest, WithNothingFetchedTheCheckReportsFalseAndShowsNothing) {
    ServiceReady();
    const double t0 = Now();
    Create("InAppUpdateDialog");  // before any fetch: the defaults "1.0.0" and mode 0
    // The two runs bracket the wait: 1.4 s ends before the check and the further 0.2 s brings the
    // total to 1.6 s, just past it.
    RunSeconds(1.4);
    EXPECT_TRUE(VersionLines().empty()) << "the check waits 1.5 s";
    RunSeconds(0.2);
    // An ASSERT, because the next line indexes the vector and must not run on an empty one.
    ASSERT_EQ(VersionLines().size(), 1u);
    EXPECT_EQ(VersionLines()[0], "vanlog isShowUpdateDialog False || sNewVersion 1.0.0 || updateMode Disable");
    EXPECT_FALSE(Shown(kContainer));
    EXPECT_GE(Now() - t0, 1.5);
}

TEST_F(UpdateDialogTest, SoftUpdateShowsWithCancelAndLogsTheShow) {
    const double t0 = Start("1.1.5", std::string("1.2.0"), 1);
    // If the container never appears, the time is set to -1, so the difference below falls far
    // outside the tolerance instead of passing by chance.
    const double shown = harness->RunUntil([] { return Shown(kContainer); }, 3.0) ? Now() : -1.0;
    // The container is looked for frame by frame, so its appearance can be noticed up to about a
    // frame late. One and a half frames of tolerance absorb that and still pin the delay to 1.5 s.
    EXPECT_NEAR(shown - t0, InAppUpdateDialog::timeCheck, kFrame * 1.5);
    EXPECT_TRUE(Shown(kCancel));
    ASSERT_EQ(VersionLines().size(), 1u);
    EXPECT_EQ(VersionLines()[0], "vanlog isShowUpdateDialog True || sNewVersion 1.2.0 || updateMode SoftUpdate");
    const auto* show = Event("dialog_soft_update_show");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(Param(show, "current_version"), "1.1.5");
    EXPECT_EQ(Param(show, "new_version"), "1.2.0");
}

TEST_F(UpdateDialogTest, SoftCancelClosesAndLogsTheCancel) {
    Start("1.1.5", std::string("1.2.0"), 1);
    PastCheck();
    ASSERT_TRUE(Shown(kContainer));
    Click(kCancel);
    RunSeconds(0.6);  // the popup's close
    EXPECT_FALSE(Shown(kContainer));
    EXPECT_NE(Event("dialog_soft_update_cancel"), nullptr);
    // Cancelling must not count as an update: neither the click event nor a store URL may appear.
    EXPECT_EQ(Event("dialog_soft_update_click"), nullptr);
    EXPECT_TRUE(urls().empty());
}

TEST_F(UpdateDialogTest, SoftUpdateOpensTheStorePageClosesAndLogsTheClick) {
    Start("1.1.5", std::string("1.2.0"), 1);
    PastCheck();
    Click(kUpdate);
    // Checked before more time runs, so the page has to open within the click itself, while the
    // container is given 0.6 s to close.
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(urls()[0], kStoreUrl);
    EXPECT_EQ(CountLines(std::string("URL: ") + kStoreUrl), 1) << "the headless backend logs the URL";
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(kContainer));
    const auto* click = Event("dialog_soft_update_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(Param(click, "current_version"), "1.1.5");
}

TEST_F(UpdateDialogTest, ForceUpdateHasNoCancelAndStaysAfterEachUpdate) {
    Start("1.0.0", std::string("1.3.0"), 2);
    PastCheck();
    ASSERT_TRUE(Shown(kContainer));
    EXPECT_FALSE(Shown(kCancel));
    EXPECT_NE(Event("dialog_force_update_show"), nullptr);
    EXPECT_EQ(Event("dialog_soft_update_show"), nullptr);
    // Two clicks in a row show that the button keeps working: each one has to open the page and
    // log its own event, which gives two URLs and two click events.
    Click(kUpdate);
    Click(kUpdate);
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(kContainer)) << "nothing closes the force dialog";
    EXPECT_EQ(urls().size(), 2u);
    int clicks = 0;
    // The comparison yields 0 or 1, so the sum is the number of matching names.
    for (const std::string& n : EventNames()) clicks += n == "dialog_force_update_click";
    EXPECT_EQ(clicks, 2);
    // The back button does not close it either.
    harness->Key(eng::Input::kBackKey);
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(kContainer));
}

TEST_F(UpdateDialogTest, AnUnknownModeOpensWithCancelButLogsNoEvent) {
    Start("1.0.0", std::string("1.3.0"), 3);
    PastCheck();
    ASSERT_TRUE(Shown(kContainer));
    EXPECT_TRUE(Shown(kCancel));
    ASSERT_EQ(VersionLines().size(), 1u);
    // Modes 1 and 2 are printed by name, but 3 has none, so the line carries the bare number.
    EXPECT_EQ(VersionLines()[0], "vanlog isShowUpdateDialog True || sNewVersion 1.3.0 || updateMode 3");
    Click(kUpdate);
    RunSeconds(1.0);
    EXPECT_EQ(urls().size(), 1u) << "update only opens the store page";
    EXPECT_TRUE(Shown(kContainer)) << "and does not close";
    // A result of npos at start position 0 means that the name does not begin with "dialog_". This
    // covers the show, click and cancel events of both known modes at once.
    for (const std::string& n : EventNames()) EXPECT_EQ(n.rfind("dialog_", 0), std::string::npos) << n;
}

TEST_F(UpdateDialogTest, EqualVersionsShowNothingInAnyMode) {
    Start("1.2.0", std::string("1.2.0"), 2);
    PastCheck();
    EXPECT_FALSE(Shown(kContainer));
    // The line is still logged, with False. That proves the check ran and the version rule kept
    // the dialog hidden, even in force mode.
    ASSERT_EQ(VersionLines().size(), 1u);
    EXPECT_EQ(VersionLines()[0], "vanlog isShowUpdateDialog False || sNewVersion 1.2.0 || updateMode ForceUpdate");
}

TEST_F(UpdateDialogTest, AVersionWithALetterEndsTheCheckWithoutTheLineTheDialogOrAnEvent) {
    Start("1.0.0", std::string("1.2b"), 1);
    PastCheck();
    // Unlike equal versions, which log False, an unreadable version stops the check before the
    // line is written.
    EXPECT_TRUE(VersionLines().empty());
    EXPECT_FALSE(Shown(kContainer));
    for (const std::string& n : EventNames()) EXPECT_EQ(n.rfind("dialog_", 0), std::string::npos) << n;
    // The warning names the value and where it came from.
    EXPECT_EQ(CountLines("UPDATE: no update check this run: version \"1.2b\" (remote configuration \"new_version\")"),
              1);
}

TEST_F(UpdateDialogTest, TheCheckRunsOncePerRunAndALaterDialogGoes) {
    Start("1.1.5", std::string("1.2.0"), 1);
    eng::Ref<InAppUpdateDialog> first = InAppUpdateDialog::Instance;
    // The reference turns false once its object is destroyed, so it can be tested after the frame
    // below, where a plain pointer would dangle.
    eng::Ref<eng::GameObject> second = Create("InAppUpdateDialog");
    Step();
    EXPECT_FALSE(second) << "a later dialog destroys its own object";
    PastCheck();
    // Twice the 1.5 s wait again, long enough for a repeated check to add a second line.
    RunSeconds(3.0);
    EXPECT_EQ(VersionLines().size(), 1u);
    EXPECT_TRUE(first);
    EXPECT_EQ(InAppUpdateDialog::Instance, first.Get());
}

}  // namespace
