/*
 * Runs the end-of-level screen from result to scene reload. SetupUI picks the win or lose group,
 * pays the reward and plays the sounds; on a win it schedules StartCountUp, which only animates
 * the labels, because the coins are already stored by then. A button leads to OnButton, whose work
 * waits in the interstitial's callback. Awake must come before SetupUI, since it records the
 * backdrop's authored alpha that SetupUI dims from. Call SetupUI once per finished level: each
 * winning call pays again.
 */
#include "screens/ui_end_game.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player.h"
#include "economy/coin_manager.h"
#include "feedback/audio_controller.h"
#include "feedback/effect_manager.h"
#include "platform/tween.h"
#include "screens/ui_manager.h"
#include "screens/widgets/animated_button.h"
#include "services/rate_me_dialog.h"
#include "services/tracker/game_event_tracker.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using namespace VantroEventTracker;

namespace {

constexpr float kWinDimAlpha = 0.2f;  // the win's dim over the world: the runner stays bright

// Where the runner's body is in the world: its model, else the runner itself.
glm::vec3 RunnerPosition(const Player& p) {
    return p.playerModelTransform ? p.playerModelTransform->position() : p.transform()->position();
}

// Works on a copy, so the caller's red, green and blue pass through unchanged.
eng::Color WithAlpha(eng::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

void UIEndGame::Describe(eng::TypeBuilder<UIEndGame>& t) {
    t.Field("uiManager", &UIEndGame::uiManager)
        .Field("btnHome", &UIEndGame::btnHome)
        .Field("goWin", &UIEndGame::goWin)
        .Field("btnNextGame", &UIEndGame::btnNextGame)
        .Field("txtCoinReward", &UIEndGame::txtCoinReward)
        .Field("rectRadialShine", &UIEndGame::rectRadialShine)
        .Field("goLose", &UIEndGame::goLose)
        .Field("btnTryAgain", &UIEndGame::btnTryAgain)
        .Field("txtLevel", &UIEndGame::txtLevel)
        .Field("txtTotalCoin", &UIEndGame::txtTotalCoin)
        .Field("listKeyImage", &UIEndGame::listKeyImage)
        .SpriteField("keyLockSprite", &UIEndGame::keyLockSprite)
        .SpriteField("keyClaimedSprite", &UIEndGame::keyClaimedSprite)
        .Field("trfCoinReward", &UIEndGame::trfCoinReward);
}

void UIEndGame::Awake() {
    // Read before SetupUI changes the image; without an image the default of 0.5 stays.
    if (const eng::Image* dim = GetComponent<eng::Image>()) dimAlpha_ = dim->color().a;
    eng::Ref<UIEndGame> self(this);
    // The listener holds a Ref and tests it at the click, so a click after the screen is gone does
    // nothing.
    auto bind = [self](eng::Ref<AnimatedButton>& b, Choice c) {
        if (b)
            b->onClick().AddListener([self, c] {
                if (self) self->OnButton(c);
            });
    };
    bind(btnNextGame, Choice::Next);
    bind(btnTryAgain, Choice::TryAgain);
    bind(btnHome, Choice::Home);
}

void UIEndGame::SetupUI(bool isWin) {
    if (goWin) goWin->SetActive(isWin);
    if (goLose) goLose->SetActive(!isWin);
    // The manager may be absent: the reward is still paid and the level text falls back to "1",
    // while steps that need the runner are skipped.
    GameManager* gm = uiManager ? uiManager->gameManager.Get() : nullptr;
    const std::string level = CurrentLevelString(uiManager.Get());
    // The reward and the rating check's count reach the disk as one change.
    eng::StoredSettings::Batch settings;
    if (isWin) {
        // Paid before anything is animated, so leaving during the count-up loses no coins. A
        // balance of 250 becomes 350 here, and the label below shows 350 - 100 = 250.
        CoinManager::PlusTotalCoin(amountCoinReward);
        if (txtCoinReward) txtCoinReward->SetText("+0");
        // The balance shows what it was before the reward and counts up with it.
        if (txtTotalCoin) txtTotalCoin->SetText(std::to_string(CoinManager::TotalCoin() - amountCoinReward));
        // The shine turns behind the runner (a light dim lets it read), not on empty track.
        if (eng::Image* dim = GetComponent<eng::Image>())
            dim->SetColor(WithAlpha(dim->color(), std::min(dimAlpha_, kWinDimAlpha)));
        eng::Camera* cam = eng::Camera::main();
        if (rectRadialShine && cam && gm && gm->player)
            rectRadialShine->SetScreenPosition(glm::vec2(cam->WorldToScreenPoint(RunnerPosition(*gm->player))));
        if (rectRadialShine)
            eng::DORotate(rectRadialShine->transform(), {0.0f, 0.0f, 360.0f}, 2.5f, eng::RotateMode::FastBeyond360)
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Incremental);
        eng::Ref<UIEndGame> self(this);
        // The labels stand at "+0" and the old balance for 0.55 seconds before they start to
        // count.
        ToolUtils::DelayFunction(
            this,
            [self] {
                if (self) self->StartCountUp();
            },
            0.55f);
        audio::PlayOneHit(SoundFX::WinEndGame);
        // The rating check is skipped on the guide level. With no manager or runner the level
        // counts as an ordinary one.
        const bool guide = gm && gm->player && gm->player->isLevelGuide;
        if (!guide && RateMeDialog::Instance) RateMeDialog::Instance->CheckShowRateDialog(true, 5, 1.0f, gameObject());
    } else {
        // Goes back to the authored alpha, in case an earlier win on this screen lowered it.
        if (eng::Image* dim = GetComponent<eng::Image>()) dim->SetColor(WithAlpha(dim->color(), dimAlpha_));
        if (txtLevel) txtLevel->SetText(LevelText(level));
        ShowKeysCollected(gm && gm->player ? gm->player->totalColectedKey : 0);
        audio::PlayOneHit(SoundFX::LoseEndGame);
    }
    audio::StopBgMusic();
    GeneralGameEventTracker::LogGameOver(level, isWin ? GameResult::Win : GameResult::Lose);
}

// The first `keys` icons show as claimed at full alpha, the rest as locked at half. With 2 keys,
// icons 0 and 1 are claimed; a count above the list's size claims them all, and 0 claims none. An
// unset icon is skipped but still takes up its place in the count.
void UIEndGame::ShowKeysCollected(int keys) {
    for (size_t i = 0; i < listKeyImage.size(); ++i) {
        eng::Image* img = listKeyImage[i].Get();
        if (!img) continue;
        const bool claimed = static_cast<int>(i) < keys;
        img->SetSprite(claimed ? keyClaimedSprite : keyLockSprite);
        eng::Color c = img->color();
        c.a = claimed ? 1.0f : 0.5f;
        img->SetColor(c);
    }
}

void UIEndGame::StartCountUp() {
    eng::Ref<eng::Text> label = txtCoinReward;
    eng::Ref<eng::Text> balance = txtTotalCoin;
    // Worked out again from the stored total, so the count ends on it: 350 stored gives 250 here,
    // and the last step writes 250 + 100. This holds as long as the total has not changed since
    // SetupUI.
    const int before = CoinManager::TotalCoin() - amountCoinReward;
    eng::DOValueFrom(0, amountCoinReward, 1.2f,
                     [label, balance, before](int v) {
                         if (label) label->SetText("+" + std::to_string(v));
                         if (balance) balance->SetText(std::to_string(before + v));
                     })
        .SetTarget(this)
        .OnComplete([balance] {
            // The balance takes the last coin with a bump, so the eye follows the reward there.
            if (balance) eng::DOPunchScale(balance->transform(), glm::vec3(0.25f), 0.3f, 2, 1.0f);
        });
    audio::PlayOneHit(SoundFX::CountCoin);
    GameManager* gm = uiManager ? uiManager->gameManager.Get() : nullptr;
    if (trfCoinReward && gm && gm->effectManager) gm->effectManager->PlayEffectGetCoin(trfCoinReward.Get(), {});
}

// Nothing is logged or reloaded until the interstitial's callback runs, and nothing at all if the
// screen is gone by then.
void UIEndGame::OnButton(Choice c) {
    eng::Ref<UIEndGame> self(this);
    AdsManager::ShowInterstitial(
        [self, c] {
            if (!self) return;
            switch (c) {
                case Choice::Next:
                    GameEventTracker::LogClickNextGameButton();
                    break;
                case Choice::TryAgain:
                    GameEventTracker::LogClickTryAgainButton();
                    break;
                case Choice::Home:
                    GameEventTracker::LogClickGoHomeButton();
                    break;
            }
            // Set before the reload; being static, it outlives the scene's objects. Next and
            // TryAgain both set it to true and differ only in the event they log, so this screen
            // does not choose the level that follows.
            GameManager::isReplay = c != Choice::Home;
            GameManager* gm = self->uiManager ? self->uiManager->gameManager.Get() : nullptr;
            if (gm) gm->ReloadScene();
        },
        true, AdsSource::EndGame);
}

}  // namespace tarvex
