/*
 * Ties each component class to the string by which the engine's registry knows it.
 * RegisterGameComponents builds no component itself; it only hands over pairs of type and name,
 * which have to be in the registry before a scene or template asks for one of them. Each class
 * needs its full definition here, hence the long list of includes.
 */
#include "app/component_table.h"

#include "ads/ads_manager.h"
#include "ads/banner_ads_simulator.h"
#include "ads/wait_loading_ads_screen.h"
#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/input_manager.h"
#include "core/level_manager.h"
#include "core/loading_screen.h"
#include "core/object_base.h"
#include "core/player.h"
#include "core/runner_flip_pose.h"
#include "core/spawn_manager.h"
#include "core/startup_scene_manager.h"
#include "core/world_theme.h"
#include "economy/coin_manager.h"
#include "economy/skin_manager.h"
#include "feedback/audio_controller.h"
#include "feedback/coin_fly_preview.h"
#include "feedback/effect_get_coin.h"
#include "feedback/effect_get_coin_ui.h"
#include "feedback/effect_manager.h"
#include "feedback/flip_feedback.h"
#include "feedback/runner_impact.h"
#include "feedback/runner_look.h"
#include "screens/store_cell_view_element.h"
#include "screens/store_cell_view_group.h"
#include "screens/store_scroll_controller.h"
#include "screens/ui_end_game.h"
#include "screens/ui_game_play.h"
#include "screens/ui_lobby.h"
#include "screens/ui_manager.h"
#include "screens/ui_quit_dialog.h"
#include "screens/ui_random_skin_dialog.h"
#include "screens/ui_revive.h"
#include "screens/ui_setting.h"
#include "screens/ui_store_dialog.h"
#include "screens/widgets/animated_button.h"
#include "screens/widgets/back_button_action.h"
#include "screens/widgets/popup.h"
#include "screens/widgets/toast_ui_script.h"
#include "screens/widgets/ui_bg_banner.h"
#include "screens/widgets/ui_coin.h"
#include "services/in_app_update_dialog.h"
#include "services/notification.h"
#include "services/play_services_manager.h"
#include "services/rate_me_dialog.h"
#include "util/daily_timer.h"
#include "util/date_time_play_game.h"
#include "util/do_on_main_thread.h"
#include "util/gui_log.h"
#include "util/model_rotate_it_self.h"

// Every game component that scenes and templates create, by its type name.
void RegisterGameComponents(eng::ComponentRegistry& r) {
    using namespace tarvex;
    // The string is a literal of its own, with no link to the class name that the compiler could
    // check. A class can be renamed by changing the template argument alone; a changed string no
    // longer matches data that holds the old one.
    r.Register<StartupSceneManager>("StartupSceneManager");
    r.Register<SingletonLoaderScript>("SingletonLoaderScript");
    r.Register<LoadingScreen>("LoadingScreen");
    r.Register<GameManager>("GameManager");
    r.Register<LevelManager>("LevelManager");
    r.Register<SpawnManager>("SpawnManager");
    r.Register<ObjectBase>("ObjectBase");
    // No include is named after QuadObstacle, SphereObstacle or Key; as with SingletonLoaderScript
    // and ParallaxLayer, their classes arrive through other headers in the list. Removing an
    // include can therefore break rows that do not share its name.
    r.Register<QuadObstacle>("QuadObstacle");
    r.Register<SphereObstacle>("SphereObstacle");
    // Short names such as this one resolve through the using-directive at the top of the function.
    // A class of the same name in the global namespace would make the row ambiguous and stop the
    // build.
    r.Register<Key>("Key");
    r.Register<Player>("Player");
    r.Register<PlayerCollisionDetection>("PlayerCollisionDetection");
    r.Register<RunnerFlipPose>("RunnerFlipPose");
    r.Register<RunnerLook>("RunnerLook");
    r.Register<RunnerImpact>("RunnerImpact");
    r.Register<FlipFeedback>("FlipFeedback");
    r.Register<InputManager>("InputManager");
    r.Register<CameraManager>("CameraManager");
    r.Register<WorldTheme>("WorldTheme");
    r.Register<ParallaxLayer>("ParallaxLayer");
    r.Register<CoinManager>("CoinManager");
    r.Register<SkinManager>("SkinManager");
    r.Register<AudioController>("AudioController");
    r.Register<EffectManager>("EffectManager");
    // This name and the next differ only in their ending but belong to two classes. Swapped
    // strings would still compile, and each name would then stand for the other class.
    r.Register<EffectGetCoinUI>("EffectGetCoinUI");
    r.Register<EffectGetCoin>("EffectGetCoin");
    r.Register<CoinFlyPreview>("CoinFlyPreview");
    r.Register<UIManager>("UIManager");
    r.Register<UILobby>("UILobby");
    r.Register<UIGamePlay>("UIGamePlay");
    r.Register<UIRevive>("UIRevive");
    r.Register<UIEndGame>("UIEndGame");
    r.Register<UIStoreDialog>("UIStoreDialog");
    r.Register<UIQuitDialog>("UIQuitDialog");
    r.Register<BackButtonAction>("BackButtonAction");
    r.Register<StoreScrollController>("StoreScrollController");
    r.Register<StoreCellViewGroup>("StoreCellViewGroup");
    r.Register<StoreCellViewElement>("StoreCellViewElement");
    r.Register<UIRandomSkinDialog>("UIRandomSkinDialog");
    r.Register<UISetting>("UISetting");
    r.Register<AnimatedButton>("AnimatedButton");
    r.Register<Popup>("Popup");
    r.Register<ToastUIScript>("ToastUIScript");
    r.Register<UICoin>("UICoin");
    r.Register<UIBgBanner>("UIBgBanner");
    // The interstitial and rewarded managers have no row: they derive from eng::LifeTracked, not
    // eng::Component, and belong to AdsManager.
    r.Register<AdsManager>("AdsManager");
    // The fields of this class are named in the same way, by strings in its static Describe, so
    // renaming a member there leaves the field's name as it was.
    r.Register<WaitLoadingAdsScreen>("WaitLoadingAdsScreen");
    r.Register<BannerAdsSimulator>("BannerAdsSimulator");
    r.Register<InAppUpdateDialog>("InAppUpdateDialog");
    r.Register<RateMeDialog>("RateMeDialog");
    r.Register<PlayServicesManager>("PlayServicesManager");
    r.Register<Notification>("Notification");
    r.Register<DoOnMainThread>("DoOnMainThread");
    r.Register<DateTimePlayGame>("DateTimePlayGame");
    r.Register<DailyTimer>("DailyTimer");
    r.Register<GUILog>("GUILog");
    // A new component needs its header above and a row here. Leaving out the row does not stop the
    // build, because nothing in this function compares the table with the classes that exist.
    r.Register<ModelRotateItSelf>("ModelRotateItSelf");
}
