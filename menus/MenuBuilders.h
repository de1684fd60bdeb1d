// Builders for the level scene's menus and device utilities, on the 720x1280 portrait
// reference canvas (y down). The level scene calls them from its builder; each creates its
// objects and wires their components. menus/README-integration.md lists the calls and where
// they go.
#pragma once
#include <memory>
#include <string>

#include "menus/AiConfig.h"

namespace swell {

class AdNetworkManager;
class Button;
class GameObject;
class GDRPChecker;
class MainMenuController;
class Scene;
class TelemetryManager;
class Text;

// The ad manager with its three placements, and the ad-to-analytics connector, added to the
// persistent object next to its analytics registry. The SDK and settings come from
// AdNetworkManager::UseSdk, which the app calls once at start-up.
AdNetworkManager& AddAdComponents(GameObject& persistent, TelemetryManager& telemetry);

// The purse: the stored coins at the top right of `parent`, a gold-rimmed card with a stack of
// coins (the race's own counter shows only the level's coins, elsewhere). Returns its count.
Text& AddPurseWidget(Scene& scene, GameObject& parent);

struct ShopMenu {
    MainMenuController* controller = nullptr;   // on the "Shop" card, so it is disabled with the menu
    Button* speedButton = nullptr;
    Button* jumpButton = nullptr;
};
// The upgrade shop on the menu panel: the purse at the top right (where the in-game coin
// counter sits during the race), and in the middle band (y 445..775) a button each for Speed
// and Jump with its icon, "Lv." text and the coin look (coin icon, price) or the
// advertisement look (ad icon, "FREE"). `inGameMoneyCounter` is hidden while the shop shows.
ShopMenu BuildShopMenu(Scene& scene, GameObject& menuPanel, GameObject* inGameMoneyCounter);

struct ConsentPopup {
    GDRPChecker* checker = nullptr;
    GameObject* popup = nullptr;          // hidden until the SDK says consent rules apply
    GameObject* reopenButton = nullptr;   // hidden likewise
    Button* acceptButton = nullptr;
    Button* policyLink = nullptr;
    Button* closeButton = nullptr;
};
// The consent pop-up on its own canvas above the level's interface (it takes the pointer
// first), and its reopen button at the top right of `reopenParent` (the menu panel), under
// the purse.
ConsentPopup BuildConsentPopup(Scene& scene, GameObject& reopenParent);

// Dresses the win panel's five-times button (already bound to LevelController::GetReward)
// with the advertisement icon, so it reads as "watch an ad".
void DressFiveTimesButton(Scene& scene, GameObject& fiveTimesButton);

// An invisible square in the canvas' top left corner that opens the mediation debugger
// after a 5-second hold.
GameObject& BuildDebuggerElement(Scene& scene, GameObject& canvas);

// A small frame-rate label in the canvas' top right corner.
GameObject& BuildFpsCounter(Scene& scene, GameObject& canvas);

// The computer racer's name tag: a flag with a name beside it, under the progress bar.
GameObject& BuildRivalNameTag(Scene& scene, GameObject& canvas, std::shared_ptr<const AiConfig> config);

// The AiConfig asset from <asset directory>/ai_config.json, loaded once per directory.
std::shared_ptr<const AiConfig> CurrentAiConfig();

// What the level scene has already built, for BuildLevelMenus.
struct LevelMenuParts {
    GameObject* persistent = nullptr;       // "Global"
    TelemetryManager* telemetry = nullptr;  // its analytics registry
    GameObject* canvas = nullptr;           // "Canvas"
    GameObject* menuPanel = nullptr;        // "MenuPanel"
    GameObject* coinCounter = nullptr;      // "CoinCounter"
    GameObject* fiveTimesButton = nullptr;  // "X5Button" on the win panel
    GameObject* deviceObject = nullptr;     // carries ScreenResolution; null: a new "Device" object
};
// Everything above in one call, plus the once-per-run rendering resolution.
void BuildLevelMenus(Scene& scene, const LevelMenuParts& parts);

}  // namespace swell
