// The upgrade shop on the menu shown before each level: the purse and two upgrades, Speed and
// Jump, each priced 20 coins more per level already bought (Speed 20 x level + 35, Jump
// 20 x level + 40).
// - Each button is in coin mode or advertisement mode. The mode is chosen 0.1 s after the
//   shop is created and after every purchase attempt: advertisement when the purse is below
//   the price, coins otherwise; the look (coin or advertisement) follows the mode.
// - Once an upgrade has been paid by an advertisement (`watchRewarded`, until the level
//   ends), every later choice of look shows the coin look and the first icon sprite without
//   changing the mode: a button left in advertisement mode still asks for an ad.
// - A coin purchase also raises the running "Player1" racer's bonus, so it acts at once.
// - Creating the shop loads the persistent values (GameStats::Init).
// - While the shop is enabled the in-game coin counter is hidden.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/SpriteId.h"
#include "race/LevelController.h"

namespace swell {

class Image;
class Text;

class MainMenuController final : public Behaviour<MainMenuController> {
public:
    // --- authoring data and runtime state, in declaration order ---
    Ref<GameObject> inGameMoneyCounter;    // hidden while the shop is enabled
    int _speedUpCost = 0;                  // current Speed price; 0 until the first Refresh
    int _jumpUpCost = 0;
    Ref<Text> Coins;                       // the purse
    Ref<Text> SpeedUpCost;
    Ref<Text> SpeedUpLevel;                // "Lv." + (SpeedLevel + 1)
    Ref<Text> JumpUpCost;
    Ref<Text> JumpUpLevel;
    ObjectVector<SpriteId> spriteSpeed;     // element 0 goes on imgSpeed after an ad-paid upgrade
    ObjectVector<SpriteId> spriteJump;
    Ref<Image> imgSpeed;                   // the Speed button's icon
    Ref<Image> imgJump;
    ObjectVector<Ref<GameObject>> upgradeSpeed;   // [0] coin look, [1] advertisement look
    ObjectVector<Ref<GameObject>> upgradeJump;

    // --- state of the running game, across its levels (platform/core/ContextValue.h) ---
    struct PerGame {
        bool upgradeSpeedAds = false;
        bool upgradeJumpAds = false;
        Event<> OnUpgradeBoughtHandler;
    };
    static constexpr ContextValue<&PerGame::upgradeSpeedAds> upgradeSpeedAds{};  // the Speed button buys with an advertisement
    static constexpr ContextValue<&PerGame::upgradeJumpAds> upgradeJumpAds{};
    static constexpr auto& watchRewarded = LevelController::upgradePaidByAd;   // an upgrade was paid by an ad since the last level end
    static constexpr ContextValue<&PerGame::OnUpgradeBoughtHandler> OnUpgradeBoughtHandler{};  // after an upgrade was paid with coins

    // Bound to the buttons.
    void BuySpeedUp();
    void BuyJumpUp();
    // Recomputes both prices and rewrites the five texts.
    void Refresh();
    // The price of the next level from the stored levels (saturating at the int range).
    static int SpeedPrice();
    static int JumpPrice();
    // Purse and both upgrade levels back to 0 (level index and wear-off counters kept).
    void RestartData();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    static void ResetForTests();

private:
    void updateCostSpeed();
    void updateCostJump();
    // Reward callbacks: static so an ad that pays after this shop is gone still pays.
    static void OnSpeedRewarded(Ref<MainMenuController> shop);
    static void OnJumpRewarded(Ref<MainMenuController> shop);
    Routine InvokeDelay(float delaySeconds);
};

}  // namespace swell
