/*
 * Runs one attempt from scene load to result. Awake prepares the level and its colours, then Start
 * either waits in the lobby or calls PlayGame, whose camera move calls OnStartPlay when it ends.
 * GameOver closes the run once: a win stores progress and zooms in, while a loss leads to the
 * revive offer or the end screen. A revive reopens the same run by clearing isGameOver; a new
 * attempt comes from reloading the scene.
 */
#include "core/game_manager.h"

#include "core/camera_manager.h"
#include "core/level_manager.h"
#include "core/player.h"
#include "feedback/audio_controller.h"
#include "feedback/effect_manager.h"
#include "platform/tween.h"
#include "screens/ui_manager.h"
#include "services/play_services_manager.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

// The player is not listed because Awake finds it in the scene.
void GameManager::Describe(eng::TypeBuilder<GameManager>& t) {
    t.Field("cameraManager", &GameManager::cameraManager)
        .Field("uiManager", &GameManager::uiManager)
        .Field("levelManager", &GameManager::levelManager)
        .Field("effectManager", &GameManager::effectManager)
        .Field("listMapMesh", &GameManager::listMapMesh)
        .Field("jumpWidth", &GameManager::jumpWidth)
        .Field("radiusBorder", &GameManager::radiusBorder);
}

// The player is looked up first, as InitialNewGame resets its rotation.
void GameManager::Awake() {
    player = eng::GameObject::FindObjectOfType<Player>(true);
    InitialNewGame();
    // Nothing to release for a new game: scene objects are freed when their scene goes and
    // shared assets are reference counted, freed with their last user.
}

// InitialConfig goes before UpdateEnviroment, which takes its accent colour from the level
// manager's data.
void GameManager::InitialNewGame() {
    if (player) player->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    if (levelManager) levelManager->InitialConfig();
    UpdateEnviroment();
    VantroEventTracker::GeneralGameEventTracker::LogGameLevelShow(levelManager ? levelManager->GetCurrentLevelString()
                                                                               : "1");
}

void GameManager::UpdateEnviroment() {
    if (!levelManager) return;
    const eng::Color accent = levelManager->levelData.accentColor;
    for (auto& r : listMapMesh)
        if (r) r->material()->color = accent;
    // The background takes the same colour as the scenery, so both have to change together.
    if (cameraManager && cameraManager->cam) cameraManager->cam->SetBackgroundColor(accent);
}

void GameManager::Start() {
    if (isReplay) {
        PlayGame();
    } else {
        audio::PlayMusicBackground(0);
    }
}

// Touch control is switched on at once, while the run starts only when the camera's callback
// arrives. That callback is the one route to OnStartPlay, so a camera manager is needed for play
// to begin.
void GameManager::PlayGame() {
    if (uiManager) uiManager->ActiveUIGamePlay();
    eng::Ref<GameManager> self(this);
    if (cameraManager)
        cameraManager->DOStartGame([self] {
            if (self) self->OnStartPlay();
        });
    if (player) player->ActivateTouchControl();
    audio::PlayMusicBackground(0);
}

void GameManager::OnStartPlay() {
    // BotPilot presses nothing until this flag is set.
    isPlayingGame = true;
    if (player) player->StartRun();
    if (levelManager) levelManager->PlayLevel();
}

// The first result counts: a later call, such as a hit just after a win, is ignored until a revive
// clears isGameOver.
void GameManager::GameOver(bool isWin) {
    if (isGameOver) return;
    isGameOver = true;
    if (player) {
        player->DesactivateTouchControl();
        player->StopRun();
    }
    // Read before IncreaseLevelPreferences runs, so the trace and the leaderboard get the level
    // just played.
    const int level = levelManager ? levelManager->GetCurrentLevelNumber() : 1;
    if (eng::TraceEnabled()) eng::Trace("result", {{"win", isWin}, {"level", level}});
    if (!isWin) {
        if (player) player->SetAnimation(Player::AnimationType::die, true);
        if (uiManager) {
            // The flag belongs to this object and a revive leaves it set, so a second loss in the
            // same scene load goes straight to the end screen.
            if (isShowedRevive) {
                uiManager->ActiveUIEndGame(false, 2.5f);
            } else {
                isShowedRevive = true;
                eng::Ref<GameManager> self(this);
                uiManager->ActiveUIRevive(
                    [self] {
                        if (self) self->OnReviveSuccess();
                    },
                    [self] {
                        if (self) self->OnNoRevive();
                    },
                    2.0f);
            }
        }
        eng::Haptics::Vibrate();  // not gated by the vibration setting
        audio::PlayOneHit(SoundFX::BoyDie);
        // A loss ends here, so neither the stored level nor the leaderboard is touched.
        return;
    }
    // What the win stores reaches the disk as one change.
    eng::StoredSettings::Batch win;
    // The batch above lives until the function returns, so the level increase further down falls
    // inside it.
    if (player) {
        // The number is cast straight to AnimationType, so reordering that enum would change which
        // animations a win can play.
        const int dance = eng::Random::Range(2, 4);
        player->SetAnimation(static_cast<Player::AnimationType>(dance), true);
    }
    if (uiManager) uiManager->ActiveUIEndGame(true, 3.5f);
    if (player && player->playerModelTransform) {
        eng::Transform* model = player->playerModelTransform.Get();
        // A tween still running on the model would overwrite the pose set next. The pose also has
        // to be set before the end zoom, which reads the figure's rotation at the call to choose
        // its half turn. A local y of 0.1 gives a z angle of -180; 0 or below gives 0.
        eng::Tweens::Kill(model);
        model->SetLocalEulerAngles({0.0f, 180.0f, model->localPosition().y > 0.0f ? -180.0f : 0.0f});
    }
    if (cameraManager) {
        eng::Ref<GameManager> self(this);
        cameraManager->ZoomToPlayerEndGame([self] {
            if (!self) return;
            // The confetti bursts from the runner, not over the screen's top.
            if (self->effectManager && self->player) {
                const Player& p = *self->player;
                self->effectManager->PlayConfettiEffect(p.playerModelTransform ? p.playerModelTransform->position()
                                                                               : p.transform()->position());
            } else if (self->effectManager)
                self->effectManager->PlayConfettiEffect();
            audio::PlayOneHit(SoundFX::WinInGame);
        });
    }
    if (levelManager) levelManager->IncreaseLevelPreferences();
    audio::PlayOneHit(SoundFX::BoyYeah);
    if (PlayServicesManager::Instance) PlayServicesManager::Instance->AddScoreLeaderboard(level);
}

// isPlayingGame stayed true through the loss, so OnStartPlay is not run again and the level is not
// started afresh.
void GameManager::OnReviveSuccess() {
    isGameOver = false;
    if (player) player->RevivePlayer();
    if (uiManager) uiManager->DeactiveUIRevive();
}

// isGameOver stays true, so no further result can be reported.
void GameManager::OnNoRevive() {
    if (uiManager) uiManager->ActiveUIEndGame(false, 0.0f);
}

// Loading the scene gives a new manager with its run flags at their defaults; only the static
// isReplay carries over.
void GameManager::ReloadScene() { eng::SceneManager::LoadScene(1); }

}  // namespace tarvex
