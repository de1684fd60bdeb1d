#include "scene/LevelSceneUi.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "race/CoinController.h"
#include "race/GameStarter.h"
#include "race/LevelController.h"
#include "scene/SceneKit.h"

namespace swell {

namespace {

const Color kInk = Color::Hex(0x17324D);
const Color kDim = Color(0.05f, 0.1f, 0.18f, 0.55f);
const Color kCard = Color::Hex(0xFFFFFF, 0.95f);
const Color kGo = Color::Hex(0x2ECC71);
const Color kGold = Color::Hex(0xFFB400);
const Color kBlue = Color::Hex(0x2F80ED);
const Color kRed = Color::Hex(0xEB5757);

// The controller's buttons act through a reference that reads as none once it is gone.
void OnClick(Button& button, LevelController& lc, void (LevelController::*action)()) {
    Ref<LevelController> ref(lc);
    button.onClick.Add([ref, action] {
        if (LevelController* c = ref.Get()) (c->*action)();
    });
}

// A coin icon with a count beside it, in a row centred on its node.
Text& CoinRow(Scene& scene, GameObject& parent, const UiRect& rect, float fontSize) {
    GameObject& row = AddUiNode(scene, parent, "CoinRow", rect);
    AddUiImage(scene, row, "CoinIcon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {rect.size.y, rect.size.y}}, kGold, "coin");
    return AddUiText(scene, row, "Count", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {rect.size.y * 0.5f, 0}, {-rect.size.y, 0}},
                     "0", fontSize, kInk);
}

// An end panel (hidden): dimmed screen, a card with a caption and the level's coins.
struct EndPanel {
    GameObject* panel;
    GameObject* card;
    Text* coins;
};
EndPanel AddEndPanel(Scene& scene, GameObject& canvas, const std::string& name, const std::string& caption,
                     Color captionColor, float cardHeight) {
    GameObject& panel = AddUiImage(scene, canvas, name, Stretch(), kDim, "rect").gameObject();
    GameObject& card = AddUiImage(scene, panel, "Card", At(0.5f, 0.5f, 0, -40, 600, cardHeight), kCard).gameObject();
    AddUiText(scene, card, "Caption", At(0.5f, 0, 0, 90, 560, 100), caption, 84, captionColor);
    Text& coins = CoinRow(scene, card, At(0.5f, 0, 0, 220, 260, 72), 56);
    panel.SetActive(false);
    return {&panel, &card, &coins};
}

}  // namespace

void BuildLevelUi(Scene& scene, LevelController& lc) {
    GameObject& canvasObj = scene.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    auto& canvasRect = canvasObj.AddComponent<RectTransform>();
    canvasRect.anchorMin = {0, 0};
    canvasRect.anchorMax = {1, 1};
    canvasRect.sizeDelta = {0, 0};
    canvasRect.raycastTarget = false;

    // Menu: title, level, how to play. The shop's controls will sit in its middle band.
    GameObject& menu = AddUiNode(scene, canvasObj, "MenuPanel", Stretch());
    AddUiText(scene, menu, "Title", At(0.5f, 0, 0, 290, 640, 110), "SWELL", 104, Color::White());
    Text& levelText = AddUiText(scene, menu, "LevelText", At(0.5f, 0, 0, 390, 480, 70), "Level 1", 56, Color::White());
    AddUiText(scene, menu, "HowTo", At(0.5f, 1, 0, -430, 640, 110),
              "Hold to ride the wave up\nrelease to race down", 38, Color::White());
    lc.MenuPanel = menu;
    lc.LevelText = levelText;

    // Start control: above the menu, so the first touch there starts the level.
    GameObject& start = AddUiNode(scene, canvasObj, "StartButton", At(0.5f, 1, 0, -260, 520, 150), true);
    start.AddComponent<Image>().color = kGo;
    start.GetComponent<Image>()->sprite = "rounded";
    AddUiText(scene, start, "Caption", Stretch(), "TAP TO START", 54);
    start.AddComponent<GameStarter>().LevelController = lc;
    lc.butStart = start;

    // Progress bar: level number at each end, fill and a scrollbar marker between them.
    GameObject& bar = AddUiNode(scene, canvasObj, "ProgressBar", At(0.5f, 0, 0, 80, 600, 64));
    AddUiImage(scene, bar, "Track", At(0.5f, 0.5f, 0, 0, 470, 26), Color(1, 1, 1, 0.45f));
    Image& fill = AddUiImage(scene, bar, "Fill", At(0.5f, 0.5f, 0, 0, 470, 26), kBlue);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    GameObject& marker = AddUiNode(scene, bar, "Marker", At(0.5f, 0.5f, 0, 0, 470, 40));
    auto& scroll = marker.AddComponent<Scrollbar>();
    scroll.size = 0.06f;
    scroll.trackColor = Color::Clear();
    scroll.handleColor = Color::White();
    AddUiImage(scene, bar, "FromBadge", At(0, 0.5f, 32, 0, 64, 64), kBlue, "circle");
    Text& from = AddUiText(scene, bar, "FromLevel", At(0, 0.5f, 32, 0, 64, 64), "1", 34);
    AddUiImage(scene, bar, "ToBadge", At(1, 0.5f, -32, 0, 64, 64), kGold, "circle");
    Text& to = AddUiText(scene, bar, "ToLevel", At(1, 0.5f, -32, 0, 64, 64), "2", 34);
    bar.SetActive(false);
    lc.progressBarObj = bar;
    lc.ProgressBar = fill;
    lc.scrollbarProgress = scroll;
    lc.progressTxtLvl = from;
    lc.progressTxtLvlNext = to;

    // Coin counter, top right.
    GameObject& counter = AddUiImage(scene, canvasObj, "CoinCounter", At(1, 0, -110, 160, 180, 64), kCard).gameObject();
    Text& count = CoinRow(scene, counter, At(0.5f, 0.5f, 0, 0, 150, 48), 40);
    // The count lives on an object of its own: the shop hides the counter's look while the
    // menu shows, and the level's count must still start again on the first frame.
    AddUiNode(scene, canvasObj, "CoinCount", Stretch()).AddComponent<CoinController>().text = count;

    // Win panel: the level's coins, the five-times reward and continue.
    EndPanel win = AddEndPanel(scene, canvasObj, "WinPanel", "YOU WIN!", kGo, 640);
    lc.LowCoinsButton = win.coins;
    Button& x5 = AddUiButton(scene, *win.card, "X5Button", At(0.5f, 0, 0, 360, 440, 120), "GET x5", kGold, 52);
    OnClick(x5, lc, &LevelController::GetReward);
    Button& next = AddUiButton(scene, *win.card, "ContinueButton", At(0.5f, 0, 0, 520, 440, 110), "CONTINUE", kGo, 48);
    OnClick(next, lc, &LevelController::RestartLevel);
    lc.WinPanel = *win.panel;

    // Lose panel: the level's coins and retry.
    EndPanel lose = AddEndPanel(scene, canvasObj, "LosePanel", "SO CLOSE!", kRed, 520);
    lc.CoinsToLose = lose.coins;
    Button& retry = AddUiButton(scene, *lose.card, "RetryButton", At(0.5f, 0, 0, 390, 440, 120), "RETRY", kBlue, 52);
    OnClick(retry, lc, &LevelController::RestartLevel);
    lc.LosePanel = *lose.panel;
}

}  // namespace swell
