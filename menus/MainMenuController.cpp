/*
 * Runs two purchase buttons over the stored coins and levels. Creation loads the stored values,
 * and shortly afterwards each button's mode is chosen by comparing its cached price with the
 * purse. A press either charges coins and raises the racer's bonus, or shows an ad whose callback
 * hands the upgrade to GameManager through flags that outlive the shop. Either way a live shop
 * then chooses the look again before it refreshes prices and texts.
 */
#include "menus/MainMenuController.h"

#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Scene.h"
#include "platform/math/SaturatingInt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "racers/HumanController.h"

namespace swell {

namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(const ObjectVector<Ref<GameObject>>& looks, size_t i, bool on) {
    if (i < looks.size())
        if (GameObject* look = looks[i].Get()) look->SetActive(on);
}

// Shows exactly one look: 0 the coin look, 1 the advertisement look.
void ShowLook(const ObjectVector<Ref<GameObject>>& looks, size_t shown) {
    // The other look's index is 1 - shown, so shown must be 0 or 1. A list with fewer entries is
    // tolerated, because SetActive skips an index past the end.
    SetActive(looks, 1 - shown, false);
    SetActive(looks, shown, true);
}

// The shop of the running scene: the one that asked for an ad, or, once that one has gone
// with its scene, the next level's.
MainMenuController* LiveShop(const Ref<MainMenuController>& asked) {
    if (MainMenuController* shop = asked.Get()) return shop;
    Scene* scene = Scene::Current();
    return scene ? scene->FindComponentInScene<MainMenuController>() : nullptr;
}

HumanController* PlayerRacer() {
    GameObject* player = FindObjectByName("Player1");
    return player ? player->GetComponent<HumanController>() : nullptr;
}

void ShowRewarded(const char* place, std::function<void()> onWatched) {
    AdNetworkManager* ads = AdNetworkManager::instance.Get();
    // Without a manager or a rewarded placement the callback is dropped uncalled, so the press
    // grants nothing.
    if (Rewarded* rewarded = ads ? ads->Rewarded.Get() : nullptr) rewarded->Show(place, std::move(onWatched));
}

void Report(const char* name) {
    if (TelemetryManager* t = TelemetryManager::instance.Get()) t->SendEvent(name, false, {});
}

// The look and mode rule shared by both buttons.
void ChooseLook(int price, bool& adsMode, const ObjectVector<Ref<GameObject>>& looks,
                const ObjectVector<SpriteId>& sprites, const Ref<Image>& icon) {
    if (MainMenuController::watchRewarded) {
        ShowLook(looks, 0);
        if (Image* img = icon.Get(); img && !sprites.empty()) img->sprite = sprites[0];
        return;
    }
    // A purse equal to the price still buys with coins: 35 coins against a price of 35 keeps coin
    // mode, 34 switches to the ad.
    adsMode = GameStats::Coins() < price;
    ShowLook(looks, adsMode ? 1 : 0);
}

}  // namespace

void MainMenuController::ResetForTests() { upgradeSpeedAds = upgradeJumpAds = watchRewarded = false; }

void MainMenuController::OnCreate() {
    GameStats::Init();
    StartRoutine(InvokeDelay(0.1f));
    // The modes belong to the running game, not to this shop, so a choice left by the previous
    // level is cleared until InvokeDelay makes a new one.
    upgradeSpeedAds = false;
    upgradeJumpAds = false;
}

void MainMenuController::OnStart() { Refresh(); }

void MainMenuController::OnEnable() {
    if (GameObject* counter = inGameMoneyCounter.Get()) counter->SetActive(false);
}

void MainMenuController::OnDisable() {
    if (GameObject* counter = inGameMoneyCounter.Get()) counter->SetActive(true);
}

Routine MainMenuController::InvokeDelay(float delaySeconds) {
    co_await WaitSeconds{delaySeconds};
    updateCostSpeed();
    updateCostJump();
}

// Level 0 costs 35 and level 2 costs 75. Saturation keeps a huge level at the int maximum instead
// of wrapping to a negative price that any purse could meet.
int MainMenuController::SpeedPrice() { return SaturatingAdd(SaturatingMul(20, GameStats::SpeedLevel()), 35); }
int MainMenuController::JumpPrice() { return SaturatingAdd(SaturatingMul(20, GameStats::JumpLevel()), 40); }

void MainMenuController::Refresh() {
    _speedUpCost = SpeedPrice();
    _jumpUpCost = JumpPrice();
    SetText(Coins, std::to_string(GameStats::Coins()));
    SetText(SpeedUpCost, std::to_string(_speedUpCost));
    SetText(JumpUpCost, std::to_string(_jumpUpCost));
    SetText(SpeedUpLevel, "Lv." + std::to_string(SaturatingAdd(GameStats::SpeedLevel(), 1)));
    SetText(JumpUpLevel, "Lv." + std::to_string(SaturatingAdd(GameStats::JumpLevel(), 1)));
}

void MainMenuController::updateCostSpeed() {
    // Compares the price cached by the last Refresh, not a fresh one, so a Refresh must have run
    // before; with the initial 0, any purse of 0 or more selects coin mode.
    ChooseLook(_speedUpCost, upgradeSpeedAds, upgradeSpeed, spriteSpeed, imgSpeed);
    Refresh();
}

void MainMenuController::updateCostJump() {
    ChooseLook(_jumpUpCost, upgradeJumpAds, upgradeJump, spriteJump, imgJump);
    Refresh();
}

void MainMenuController::BuySpeedUp() {
    if (upgradeSpeedAds) {
        ShowRewarded("upgrade_Speed", [shop = Ref<MainMenuController>(this)] { OnSpeedRewarded(shop); });
    } else if (_speedUpCost == SpeedPrice() && GameStats::BuySpeedLevel(_speedUpCost)) {
        // Charged only at the price on the label; a label gone stale is redrawn below instead.
        if (HumanController* racer = PlayerRacer()) racer->bonusSpeed = SaturatingAdd(racer->bonusSpeed, 1);
        updateCostSpeed();
        Report("buy_upgrade_speed");
        OnUpgradeBoughtHandler.Raise();
    }
    // Needed again after a purchase, since the call above still compared the old price. With 80
    // coins at level 0, paying 35 leaves 45: the first call sees 45 against 35 and keeps coins,
    // then refreshes the price to 55; this one sees 45 against 55 and picks the ad.
    updateCostSpeed();
    updateCostJump();
    Refresh();
}

void MainMenuController::BuyJumpUp() {
    if (upgradeJumpAds) {
        ShowRewarded("upgrade_Jump", [shop = Ref<MainMenuController>(this)] { OnJumpRewarded(shop); });
    } else if (_jumpUpCost == JumpPrice() && GameStats::BuyJumpLevel(_jumpUpCost)) {
        if (HumanController* racer = PlayerRacer()) racer->bonusHeihgtWave = SaturatingAdd(racer->bonusHeihgtWave, 1);
        updateCostJump();
        Report("buy_upgrade_jump");
        OnUpgradeBoughtHandler.Raise();
    }
    // Speed is rechecked too, because both buttons draw on one purse.
    updateCostJump();
    updateCostSpeed();
    Refresh();
}

void MainMenuController::OnSpeedRewarded(Ref<MainMenuController> shop) {
    GameManager::upSpeed = true;
    watchRewarded = true;
    LevelController::watchRewarded = true;
    // Cleared by hand because watchRewarded makes ChooseLook return before it sets the mode;
    // otherwise this button would go on asking for ads.
    upgradeSpeedAds = false;
    GameManager::GetRewarded();
    if (MainMenuController* s = LiveShop(shop)) s->updateCostSpeed();
}

void MainMenuController::OnJumpRewarded(Ref<MainMenuController> shop) {
    GameManager::upJump = true;
    watchRewarded = true;
    LevelController::watchRewarded = true;
    upgradeJumpAds = false;
    GameManager::GetRewarded();
    // Only the redraw needs a shop; the reward above is already given when none is found.
    if (MainMenuController* s = LiveShop(shop)) s->updateCostJump();
}

void MainMenuController::RestartData() {
    GameStats::SetCoins(0);
    GameStats::SetSpeedLevel(0);
    GameStats::SetJumpLevel(0);
    // Redraws the purse as 0 and the prices as 35 and 40; the button modes stay as they were.
    Refresh();
}

}  // namespace swell
