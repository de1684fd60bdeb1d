/*
 * Builds the menu-side interface of a level scene and attaches the components that run it.
 * BuildLevelMenus drives the other builders from a set of optional parts and skips what has no
 * parent to sit under. The larger builders share one pattern: lay out nodes with the SceneKit
 * helpers, add a controller component, hand it references to the nodes it works on, then bind the
 * buttons to its methods. The consent pop-up has to exist before the settings panel, which
 * receives a pointer to it. The one thing kept between calls is the cache of loaded AiConfig
 * objects.
 */
#include "scene/MenuBuilders.h"

#include <map>

#include "menus/AiNames.h"
#include "menus/ButtonBinding.h"
#include "menus/FpsCounter.h"
#include "menus/GDRPChecker.h"
#include "menus/GDRPMenu.h"
#include "menus/MainMenuController.h"
#include "menus/MediationDebuggerOpen.h"
#include "menus/MenuPalette.h"
#include "menus/OpenGDRPButton.h"
#include "menus/ScreenResolution.h"
#include "menus/UpgradeGain.h"
#include "monetization/AdNetworkManager.h"
#include "monetization/AdTelemetryConnector.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scene/LevelAssets.h"
#include "scene/SceneKit.h"
#include "scene/SettingsMenus.h"
#include "scene/art/FlagArt.h"

namespace swell {

namespace {

using namespace menu_palette;


void BindHide(Button& button, GameObject& obj) { BindShow(button, obj, false); }

// An icon with a label to its right, centred together in a row node.
struct IconRow {
    GameObject* row;
    Image* icon;
    Text* label;
};
// The icon is a square as tall as the row, at its left end; the label stretches over the row but
// is one icon narrower and moved right by half an icon, so it takes exactly the rest. In a 170x48
// row the icon covers 0..48 and the label 48..170.
IconRow AddIconRow(Scene& scene, GameObject& parent, const std::string& name, const UiRect& rect,
                   SpriteId sprite, Color iconColor, const std::string& text, float fontSize,
                   Color textColor) {
    GameObject& row = AddUiNode(scene, parent, name, rect);
    const float h = rect.size.y;
    Image& icon = AddUiImage(scene, row, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {h, h}}, iconColor, sprite);
    Text& label = AddUiText(scene, row, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {h * 0.5f, 0}, {-h, 0}}, text,
                            fontSize, textColor);
    label.outline = false;   // every row sits on a light plate
    return {&row, &icon, &label};
}

// What BuildShopMenu needs from one upgrade button to wire it to the controller. coinLook and
// adLook are the two alternative rows on the price plate; price is the label inside the coin row,
// while the ad row's fixed "FREE" label is not handed out.
struct UpgradeButton {
    Button* button;
    Image* icon;
    Text* level;
    Text* price;
    GameObject* coinLook;
    GameObject* adLook;
};
UpgradeButton AddUpgradeButton(Scene& scene, GameObject& card, const std::string& name, float x,
                               const std::string& caption, SpriteId iconSprite, Color color) {
    // The root takes the tap itself; the images and texts under it are created with raycasts off,
    // so they cannot catch it first. At x = -165 and 165 the 290-wide buttons leave 40 pixels
    // between them and 20 at each side of the 660-wide card.
    GameObject& root = AddUiNode(scene, card, name, At(0.5f, 0, x, 165, 290, 300), true);
    auto& bg = root.AddComponent<Image>();
    bg.color = color;
    bg.sprite = UiArt::Rounded;
    AddUiText(scene, root, "Caption", At(0.5f, 0, 0, 36, 260, 50), caption, 42);
    Image& icon = AddUiImage(scene, root, "Icon", At(0.5f, 0, -92, 96, 64, 64), Color::White(), iconSprite);
    // What it does and what the next level gives, beside the icon.
    Text& gain = AddUiText(scene, root, "Gain", At(0.5f, 0, 34, 96, 196, 64), "", 22);
    auto& gainLabel = root.AddComponent<UpgradeGainLabel>();
    gainLabel.text = gain;
    // The caption text picks the kind: exactly "SPEED" gives Speed, anything else gives Jump.
    // Rewording or translating that caption would also change which gain is shown.
    gainLabel.kind = caption == "SPEED" ? UpgradeKind::Speed : UpgradeKind::Jump;
    Text& level = AddUiText(scene, root, "Level", At(0.5f, 0, 0, 180, 260, 44), "Lv.1", 36);
    // The price plate: exactly one of the two looks is shown.
    GameObject& plate = AddUiImage(scene, root, "Plate", At(0.5f, 0, 0, 254, 250, 64), kCard).gameObject();
    IconRow coin = AddIconRow(scene, plate, "CoinLook", At(0.5f, 0.5f, 0, 0, 170, 48), UiArt::Coin, Color::White(), "0",
                              40, kInk);
    IconRow ad = AddIconRow(scene, plate, "AdLook", At(0.5f, 0.5f, 0, 0, 170, 48), UiArt::AdVideo, kAd, "FREE", 40, kAd);
    // Both looks lie on the same spot of the plate, so one must be off from the start; the button
    // begins with its coin price.
    ad.row->SetActive(false);
    return {&root.AddComponent<Button>(), &icon, &level, coin.label, coin.row, ad.row};
}

}  // namespace

Text& AddPurseWidget(Scene& scene, GameObject& parent) {
    // A gold-rimmed card with a stack of coins: not the race's single-coin counter.
    GameObject& purse = AddUiImage(scene, parent, "Purse", At(1, 0, -118, 160, 204, 72), kGold, UiArt::Rounded).gameObject();
    // The face is 12 pixels smaller than the gold card both ways, which leaves a 6-pixel rim.
    AddUiImage(scene, purse, "Face", At(0.5f, 0.5f, 0, 0, 192, 60), Color::White(), UiArt::Rounded);
    for (int i = 0; i < 3; ++i)   // the stack, bottom coin first
        AddUiImage(scene, purse, "StackCoin", At(0, 0.5f, 34, 12 - 9 * float(i), 40, 26), i == 2 ? kGold : Color::Hex(0xD68A10),
                   UiArt::Circle);
    // The text box starts 5 pixels right of the coin stack: in the 204-wide card the stack covers
    // 14..54 and the box 59..189. A wider box would run into the coins or over the rim.
    Text& count = AddUiText(scene, purse, "Count", At(0.5f, 0.5f, 22, 0, 130, 52), "0", 40, kInk);
    count.outline = false;
    return count;
}

// Everything goes on the one persistent object. The manager gets its three ad formats before the
// connector is given the manager, so the connector is never handed a half-filled one.
AdNetworkManager& AddAdComponents(GameObject& persistent, TelemetryManager& telemetry) {
    auto& manager = persistent.AddComponent<AdNetworkManager>();
    manager.Interstitial = persistent.AddComponent<Interstitial>();
    manager.Rewarded = persistent.AddComponent<Rewarded>();
    manager.Banner = persistent.AddComponent<Banner>();
    auto& connector = persistent.AddComponent<AdTelemetryConnector>();
    connector.telemetry = telemetry;
    connector.adNetwork = manager;
    return manager;
}

// The counter may be null; the controller's reference to it is then left as it was constructed.
// The returned pointers let the caller reach the controller and both buttons.
ShopMenu BuildShopMenu(Scene& scene, GameObject& menuPanel, GameObject* inGameMoneyCounter) {
    // The purse where the in-game coin counter sits during the race (hidden while the menu
    // shows); the two buttons between the level text and the how-to line (y 445..775).
    Text& purse = AddPurseWidget(scene, menuPanel);
    GameObject& card = AddUiNode(scene, menuPanel, "Shop", At(0.5f, 0, 0, 610, 660, 330));
    UpgradeButton speed = AddUpgradeButton(scene, card, "SpeedButton", -165, "SPEED", UiArt::Play, kSpeed);
    UpgradeButton jump = AddUpgradeButton(scene, card, "JumpButton", 165, "JUMP", UiArt::Star, kJump);

    auto& shop = card.AddComponent<MainMenuController>();
    if (inGameMoneyCounter) shop.inGameMoneyCounter = *inGameMoneyCounter;
    shop.Coins = purse;
    shop.SpeedUpCost = *speed.price;
    shop.SpeedUpLevel = *speed.level;
    shop.JumpUpCost = *jump.price;
    shop.JumpUpLevel = *jump.level;
    // After an ad-paid upgrade the icons turn to coins: the buttons now sell for coins.
    shop.spriteSpeed = {UiArt::Coin, UiArt::AdVideo};
    shop.spriteJump = {UiArt::Coin, UiArt::AdVideo};
    shop.imgSpeed = *speed.icon;
    shop.imgJump = *jump.icon;
    // Same order as the sprite pairs above: the coin entry first, the ad entry second. Swap one
    // pair and the icon and the price plate would no longer agree.
    shop.upgradeSpeed = {*speed.coinLook, *speed.adLook};
    shop.upgradeJump = {*jump.coinLook, *jump.adLook};
    Bind(*speed.button, shop, &MainMenuController::BuySpeedUp);
    Bind(*jump.button, shop, &MainMenuController::BuyJumpUp);
    return {&shop, speed.button, jump.button};
}

// The pop-up gets a canvas of its own with a raised sorting order, while the button that reopens
// it goes under reopenParent and so is shown and hidden together with that menu.
ConsentPopup BuildConsentPopup(Scene& scene, GameObject& reopenParent) {
    GameObject& canvasObj = scene.CreateObject("ConsentCanvas");
    canvasObj.AddComponent<Canvas>().sortingOrder = 10;
    auto& canvasRect = canvasObj.AddComponent<RectTransform>();
    canvasRect.anchorMin = {0, 0};
    canvasRect.anchorMax = {1, 1};
    canvasRect.sizeDelta = {0, 0};
    // The canvas root spans the whole screen and stays active while the pop-up is hidden, so it
    // must not take touches itself.
    canvasRect.raycastTarget = false;

    // The dim backdrop takes every tap, so nothing under the pop-up reacts while it is open.
    GameObject& popup = AddUiNode(scene, canvasObj, "ConsentPopup", Stretch(), true);
    popup.AddComponent<Image>().color = kDim;
    auto& menu = popup.AddComponent<GDRPMenu>();
    // Opaque, on an ink rim: nothing of the menu below may show through the text.
    AddUiImage(scene, popup, "CardRim", At(0.5f, 0.5f, 0, 4, 636, 716), kInk, kPlainRect);
    // The rim behind is 16 pixels larger each way and sits 4 lower, so it shows 8 pixels at the
    // sides, 4 at the top and 12 at the bottom.
    GameObject& card = AddUiImage(scene, popup, "Card", At(0.5f, 0.5f, 0, 0, 620, 700), Color::White(), kPlainRect).gameObject();
    AddUiText(scene, card, "Title", At(0.5f, 0, 0, 80, 420, 70), "Your privacy", 56, kInk).outline = false;   // clear of the close control
    AddUiText(scene, card, "Body", At(0.5f, 0, 0, 250, 560, 230),
              "We and our ad partners use data\nfrom this device to show ads\nand to measure them.\n"
              "Tap Accept to agree.",
              31, kInk)
        .outline = false;
    Button& policy = AddUiButton(scene, card, "PolicyLink", At(0.5f, 0, 0, 440, 400, 70), "Privacy policy",
                                 Color::Hex(0xE8EEF5), 34);
    // AddUiButton creates a caption text for every button, even for an empty caption, so the
    // lookup finds one here.
    Text& link = *policy.gameObject().GetComponentInChildren<Text>();
    link.color = kJump;
    link.outline = false;
    Button& accept = AddUiButton(scene, card, "AcceptButton", At(0.5f, 0, 0, 570, 440, 120), "ACCEPT", kGo, 52);
    Button& close = AddUiButton(scene, card, "CloseButton", At(1, 0, -50, 50, 70, 70), "", Color::Hex(0x9AA7B4));
    AddUiImage(scene, close.gameObject(), "Cross", At(0.5f, 0.5f, 0, 0, 34, 34), Color::White(), UiArt::Cross);
    Bind(policy, menu, &GDRPMenu::OnLinkClick);
    Bind(accept, menu, &GDRPMenu::OnAcceptClick);
    BindHide(accept, popup);   // the pop-up's own control closes it after the consent is recorded
    // The close control only hides the pop-up; unlike Accept it does not call OnAcceptClick.
    BindHide(close, popup);
    popup.SetActive(false);

    // The reopen button: top right of the menu, under the purse.
    Button& reopen = AddUiButton(scene, reopenParent, "ConsentButton", At(1, 0, -64, 250, 84, 84), "", kInk);
    AddUiImage(scene, reopen.gameObject(), "Lock", At(0.5f, 0.5f, 0, 0, 44, 44), Color::White(), UiArt::Lock);
    auto& opener = reopen.gameObject().AddComponent<OpenGDRPButton>();
    opener.GDPRObj = popup;
    Bind(reopen, opener, &OpenGDRPButton::OnClick);
    reopen.gameObject().SetActive(false);

    // The checker sits on the canvas object, which stays active, because both objects it is given
    // start inactive.
    auto& checker = canvasObj.AddComponent<GDRPChecker>();
    checker.GDPRObj = popup;
    checker.GDPRButton = reopen.gameObject();
    return {&checker, &popup, &reopen.gameObject(), &accept, &policy, &close};
}

void DressFiveTimesButton(Scene& scene, GameObject& fiveTimesButton) {
    AddUiImage(scene, fiveTimesButton, "AdIcon", At(0, 0.5f, 56, 0, 64, 64), Color::White(), UiArt::AdVideo);
}

GameObject& BuildDebuggerElement(Scene& scene, GameObject& canvas) {
    // A bare touch area with no image added here: it covers the first 120 pixels from the top left
    // corner in both directions.
    GameObject& element = AddUiNode(scene, canvas, "DebuggerCorner", At(0, 0, 60, 60, 120, 120), true);
    element.AddComponent<MediationDebuggerOpen>();
    return element;
}

GameObject& BuildFpsCounter(Scene& scene, GameObject& canvas) {
    Text& label = AddUiText(scene, canvas, "FpsCounter", At(1, 0, -56, 26, 96, 36), "", 28, Color::White(),
                            TextAlign::Right);
    label.gameObject().AddComponent<FpsCounter>().Fps = label;
    return label.gameObject();
}

// The name is anchored to the flag's right edge with its pivot on the left, so it begins 12 pixels
// after the flag and grows rightwards. On the 720-wide reference the flag covers 44..104 and the
// name 116..336, just short of the race's coin counter, which begins at 340.
GameObject& BuildRivalNameTag(Scene& scene, GameObject& canvas, std::shared_ptr<const AiConfig> config) {
    // The tag's own image is the flag; the name sits to its right.
    Image& flag = AddUiImage(scene, canvas, "RivalNameTag", At(0, 0, 74, 150, 60, 40), Color::White(), kPlainRect);
    AddUiText(scene, flag.gameObject(), "Name", {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {12, 0}, {220, 44}}, "", 34,
              Color::White(), TextAlign::Left);
    auto& names = flag.gameObject().AddComponent<AiNames>();
    names.configAI = std::move(config);
    names.flagSprite = FlagSprite;
    return flag.gameObject();
}

// Loads the config once per asset directory and shares it from then on. The lookup creates an
// empty entry for a new directory; if loading yields null, the entry stays empty and the next call
// tries again.
std::shared_ptr<const AiConfig> CurrentAiConfig() {
    static std::map<std::string, std::shared_ptr<const AiConfig>> loaded;
    std::shared_ptr<const AiConfig>& config = loaded[AssetDirectory()];
    if (!config) config = LoadAiConfig(AssetDirectory() + "/ai_config.json");
    return config;
}

// Any part may be null. The ad components need both the persistent object and the telemetry, and
// the settings panel needs both the canvas and the menu panel.
void BuildLevelMenus(Scene& scene, const LevelMenuParts& parts) {
    if (parts.persistent && parts.telemetry) AddAdComponents(*parts.persistent, *parts.telemetry);
    GameObject* consentPopup = nullptr;
    // This block must run before the canvas block, which passes consentPopup on to the settings
    // panel.
    if (parts.menuPanel) {
        BuildShopMenu(scene, *parts.menuPanel, parts.coinCounter);
        consentPopup = BuildConsentPopup(scene, *parts.menuPanel).popup;
    }
    if (parts.fiveTimesButton) DressFiveTimesButton(scene, *parts.fiveTimesButton);
    if (parts.canvas) {
        BuildRivalNameTag(scene, *parts.canvas, CurrentAiConfig());
        BuildFpsCounter(scene, *parts.canvas);
        BuildDebuggerElement(scene, *parts.canvas);
        BuildPauseOverlay(scene, *parts.canvas);
        if (parts.menuPanel) BuildSettingsPanel(scene, *parts.canvas, *parts.menuPanel, consentPopup);
    }
    // Without a device object one is created, so the ScreenResolution component is added in every
    // case.
    GameObject& device = parts.deviceObject ? *parts.deviceObject : scene.CreateObject("Device");
    device.AddComponent<ScreenResolution>();
}

}  // namespace swell
