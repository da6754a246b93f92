// The game in the background (window unfocused or minimised, the phone's home button): a run
// stands still, its music is silent, and both go on where they were when the game comes back.
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

class BackgroundTest : public ScreenTest {};

}  // namespace

TEST_F(BackgroundTest, ARunStandsStillInTheBackgroundAndGoesOnWhenTheGameComesBack) {
    BootToLobby(4);
    PlayFromLobby();
    RunSeconds(1.0);
    eng::Transform* runner = Find<Player>()->transform();
    const glm::vec3 angle = runner->eulerAngles();
    const double gameTime = Now();
    eng::RecordingAudioDevice& sound = *engine().audio().recording();

    engine().SetApplicationPaused(true);
    RunSeconds(30.0);
    EXPECT_TRUE(sound.silenced());
    EXPECT_EQ(runner->eulerAngles(), angle);
    EXPECT_EQ(Now(), gameTime);
    EXPECT_TRUE(gm()->isPlayingGame);
    EXPECT_FALSE(Shown(endGame()));

    engine().SetApplicationPaused(false);
    EXPECT_FALSE(sound.silenced());
    RunSeconds(0.5);
    EXPECT_NE(runner->eulerAngles(), angle) << "the runner goes on round the ring";
    EXPECT_NEAR(Now(), gameTime + 0.5, 1e-6);
    EXPECT_TRUE(gm()->isPlayingGame);
}
