#include "scene/LevelSceneUi.h"

#include "menus/PanelTapGuard.h"
#include "menus/PurseLabel.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "race/CoinController.h"
#include "race/GameStarter.h"
#include "race/LevelController.h"
#include "race/RivalProgressMarker.h"
#include "scene/FirstLevelHint.h"
#include "scene/MenuBuilders.h"
#include "scene/SceneKit.h"

namespace swell {

namespace {

const Color kInk = Color::Hex(0x1D2A5B);
const Color kDim = Color(0.05f, 0.1f, 0.25f, 0.55f);
const Color kCard = Color::Hex(0xFFFFFF, 0.95f);
const Color kCream = Color::Hex(0xFFF7E6);
const Color kGo = Color::Hex(0x34D46C);
const Color kGoShade = Color::Hex(0x16803F);
const Color kGold = Color::Hex(0xFFB400);
const Color kGoldShade = Color::Hex(0xC46A00);
const Color kOrange = Color::Hex(0xFF9F1C);
const Color kBlue = Color::Hex(0x2F80ED);
const Color kBlueShade = Color::Hex(0x1A4FA8);
const Color kTitle = Color::Hex(0xFFE45C);
const Color kCoral = Color::Hex(0xFF6B6B);
const Color kPlayer = Color::Hex(0xFF4D6D);   // the player's shirt
const Color kRival = Color::Hex(0x3DDB84);    // the rival's shirt

// The controller's buttons act through a reference that reads as none once it is gone.
void OnClick(Button& button, LevelController& lc, void (LevelController::*action)()) {
    Ref<LevelController> ref(lc);
    button.onClick.Add([ref, action] {
        if (LevelController* c = ref.Get()) (c->*action)();
    });
}

// A rounded box in `node`'s rect grown by `grow` on every side and moved by `offset`, with
// corners of `radius`: two crossed bands and four discs (the UiArt::Rounded sprite rounds by a
// share of the height, too much for a card). Opaque colours only: the parts overlap.
void AddRoundedBox(Scene& scene, GameObject& node, const std::string& name, Color color, float radius,
                   float grow = 0, Vector2 offset = {}) {
    const float g2 = 2 * grow, d = 2 * radius;
    AddUiImage(scene, node, name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, offset, {g2, g2 - d}}, color, kPlainRect);
    AddUiImage(scene, node, name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, offset, {g2 - d, g2}}, color, kPlainRect);
    for (int corner = 0; corner < 4; ++corner) {
        const float ax = float(corner % 2), ay = float(corner / 2);
        const float x = (ax > 0 ? -1.0f : 1.0f) * (radius - grow) + offset.x;
        const float y = (ay > 0 ? -1.0f : 1.0f) * (radius - grow) + offset.y;
        AddUiImage(scene, node, name, At(ax, ay, x, y, d, d), color, UiArt::Circle);
    }
}

// A card: an ink rim that is deeper at the bottom, then the face.
GameObject& AddCard(Scene& scene, GameObject& parent, const std::string& name, const UiRect& rect, Color face) {
    GameObject& card = AddUiNode(scene, parent, name, rect);
    AddRoundedBox(scene, card, "Rim", kInk, 44, 6, {0, 5});
    AddRoundedBox(scene, card, "Face", face, 38);
    return card;
}

// A button standing on a darker copy of itself, so it reads as a key to press.
Button& AddRaisedButton(Scene& scene, GameObject& parent, const std::string& name, const UiRect& rect,
                        const std::string& caption, Color face, Color shade, float fontSize) {
    UiRect under = rect;
    under.position.y += 10;
    AddUiImage(scene, parent, JoinName(name, "Shade"), under, shade);
    return AddUiButton(scene, parent, name, rect, caption, face, fontSize);
}

// A badge: a disc with an ink rim and a number on it.
Text& AddBadge(Scene& scene, GameObject& parent, const std::string& name, const std::string& textName, float x,
               Color color, float size) {
    const float ax = x > 0 ? 0.0f : 1.0f;   // x: from the left end when positive, the right end when negative
    AddUiImage(scene, parent, name + "Rim", At(ax, 0.5f, x, 0, size + 10, size + 10), kInk, UiArt::Circle);
    AddUiImage(scene, parent, name, At(ax, 0.5f, x, 0, size, size), color, UiArt::Circle);
    return AddUiText(scene, parent, textName, At(ax, 0.5f, x, -2, size, size), "1", size * 0.55f);
}

// A white pointing hand with an ink rim.
GameObject& AddHand(Scene& scene, GameObject& parent, const UiRect& rect) {
    GameObject& hand = AddUiNode(scene, parent, "Hand", rect);
    AddUiImage(scene, hand, "Rim", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 3}, {16, 16}}, kInk, UiArt::Hand);
    AddUiImage(scene, hand, "Glyph", Stretch(), Color::White(), UiArt::Hand);
    return hand;
}

// A coin icon with a count beside it, in a row centred on its node.
Text& CoinRow(Scene& scene, GameObject& parent, const UiRect& rect, float fontSize, Color color = kInk) {
    GameObject& row = AddUiNode(scene, parent, "CoinRow", rect);
    AddUiImage(scene, row, "CoinIcon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {rect.size.y, rect.size.y}}, kGold, UiArt::Coin);
    return AddUiText(scene, row, "Count", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {rect.size.y * 0.5f, 0}, {-rect.size.y, 0}},
                     "0", fontSize, color);
}

// An end panel (hidden): dimmed screen, a card with a caption and the level's coins.
struct EndPanel {
    GameObject* panel;
    GameObject* card;
    Text* coins;
};
EndPanel AddEndPanel(Scene& scene, GameObject& canvas, const std::string& name, const std::string& caption,
                     Color captionColor, float cardHeight, int stars) {
    GameObject& panel = AddUiImage(scene, canvas, name, Stretch(), kDim, kPlainRect).gameObject();
    // The card's top stands just under the level caption, so its buttons stay above the bottom
    // third of the screen, where the thumb rests during a race.
    GameObject& card = AddCard(scene, panel, "Card", At(0.5f, 0, 0, 300 + cardHeight * 0.5f, 600, cardHeight), kCream);
    // A row of stars at the top of the card, the middle one larger and higher.
    for (int i = 0; i < stars; ++i) {
        const float x = float(i - (stars - 1) / 2) * 120, big = i == stars / 2 ? 1.25f : 1.0f;
        const float size = 86 * big, y = i == stars / 2 ? 56.0f : 70.0f;
        AddUiImage(scene, card, "StarRim", At(0.5f, 0, x, y + 4, size + 16, size + 16), kInk, UiArt::Star);
        AddUiImage(scene, card, "Star", At(0.5f, 0, x, y, size, size), Color::Hex(0xFFD23F), UiArt::Star);
    }
    AddUiText(scene, card, "Caption", At(0.5f, 0, 0, stars > 0 ? 152.0f : 95.0f, 580, 100), caption, 84, captionColor);
    Text& coins = CoinRow(scene, card, At(0.5f, 0, 0, stars > 0 ? 238.0f : 205.0f, 240, 70), 56, Color::White());
    panel.SetActive(false);
    return {&panel, &card, &coins};
}

// The purse on an end panel, in place of the race's coin counter.
void AddPanelPurse(Scene& scene, GameObject& panel, GameObject& raceCounter) {
    auto& label = panel.AddComponent<PurseLabel>();
    label.text = AddPurseWidget(scene, panel);
    label.raceCounter = raceCounter;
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

    // Menu: title, level, how to play. The shop's controls sit in its middle band.
    GameObject& menu = AddUiNode(scene, canvasObj, "MenuPanel", Stretch());
    AddUiText(scene, menu, "Title", At(0.5f, 0, 0, 290, 640, 130), "SWELL", 120, kTitle);
    Text& levelText = AddUiText(scene, menu, "LevelText", At(0.5f, 0, 0, 392, 480, 70), "Level 1", 56, Color::White());
    AddUiText(scene, menu, "HowTo", At(0.5f, 1, 0, -430, 640, 110),
              "Hold to ride the wave up\nrelease to race down", 38, Color::White());
    lc.MenuPanel = menu;
    lc.LevelText = levelText;

    // Start control: above the menu, so the first touch there starts the level. Its look is
    // drawn by children: the control itself only takes the touch.
    GameObject& start = AddUiNode(scene, canvasObj, "StartButton", At(0.5f, 1, 0, -260, 520, 150), true);
    AddUiImage(scene, start, "Shade", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {0, 0}}, kGoShade);
    AddUiImage(scene, start, "Face", Stretch(), kGo);
    Text& startCaption = AddUiText(scene, start, "Caption", Stretch(), "TAP TO START", 60);
    GameObject& hand = AddHand(scene, start, At(1, 1, -40, 20, 130, 130));
    start.AddComponent<GameStarter>().LevelController = lc;
    lc.butStart = start;

    // The first level's hint over the race: a holding finger with a pulse ring.
    GameObject& riseHint = AddUiNode(scene, canvasObj, "RiseHint", Stretch());
    Image& ring = AddUiImage(scene, riseHint, "Pulse", At(0.5f, 1, 0, -370, 180, 180), Color(1, 1, 1, 0.8f), UiArt::Ring);
    AddHand(scene, riseHint, At(0.5f, 1, 14, -350, 150, 150));
    AddUiText(scene, riseHint, "Caption", At(0.5f, 1, 0, -200, 640, 80), "HOLD TO RISE", 64);
    auto& hint = canvasObj.AddComponent<FirstLevelHint>();
    hint.startCaption = startCaption;
    hint.startHand = hand;
    hint.playHint = riseHint;
    hint.pulse = ring.GetComponent<RectTransform>();
    riseHint.SetActive(false);

    // Progress bar: level number at each end, fill and a scrollbar marker between them.
    GameObject& bar = AddUiNode(scene, canvasObj, "ProgressBar", At(0.5f, 0, 0, 84, 600, 80));
    AddUiImage(scene, bar, "TrackRim", At(0.5f, 0.5f, 0, 2, 488, 42), kInk);
    AddUiImage(scene, bar, "Track", At(0.5f, 0.5f, 0, 0, 476, 30), Color::White());
    Image& fill = AddUiImage(scene, bar, "Fill", At(0.5f, 0.5f, 0, 0, 476, 30), kOrange);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    // The rival's marker, smaller and in its shirt's colour, rides just under the track: the
    // two racers are seldom far apart, and on the track the player's marker would hide it.
    GameObject& rivalMarker = AddUiNode(scene, bar, "RivalMarker", At(0.5f, 0.5f, 0, 30, 476, 24));
    auto& rivalScroll = rivalMarker.AddComponent<Scrollbar>();
    rivalScroll.size = 0.05f;
    rivalScroll.trackColor = Color::Clear();
    rivalScroll.handleColor = kRival;
    auto& rivalFollow = rivalMarker.AddComponent<RivalProgressMarker>();
    rivalFollow.marker = rivalScroll;
    rivalFollow.level = lc;
    GameObject& marker = AddUiNode(scene, bar, "Marker", At(0.5f, 0.5f, 0, 0, 476, 44));
    auto& scroll = marker.AddComponent<Scrollbar>();
    scroll.size = 0.09f;
    scroll.trackColor = Color::Clear();
    scroll.handleColor = kPlayer;
    Text& from = AddBadge(scene, bar, "FromBadge", "FromLevel", 44, kOrange, 76);
    Text& to = AddBadge(scene, bar, "ToBadge", "ToLevel", -44, kCream, 76);
    to.color = kInk;
    to.outline = false;
    bar.SetActive(false);
    lc.progressBarObj = bar;
    lc.ProgressBar = fill;
    lc.scrollbarProgress = scroll;
    lc.progressTxtLvl = from;
    lc.progressTxtLvlNext = to;

    // The level's coin counter, under the progress bar right of the rival's name during the race; the purse,
    // a widget of its own at the top right, shows in the menu and on the end panels instead.
    GameObject& counter = AddUiImage(scene, canvasObj, "CoinCounter", At(0.5f, 0, 60, 160, 160, 64), kCard).gameObject();
    Text& count = CoinRow(scene, counter, At(0.5f, 0.5f, 0, 0, 140, 48), 40);
    // The count lives on an object of its own: the shop hides the counter's look while the
    // menu shows, and the level's count must still start again on the first frame.
    AddUiNode(scene, canvasObj, "CoinCount", Stretch()).AddComponent<CoinController>().text = count;

    // Win panel: stars, the level's coins, the five-times reward and continue.
    EndPanel win = AddEndPanel(scene, canvasObj, "WinPanel", "YOU WIN!", kTitle, 560, 3);
    lc.LowCoinsButton = win.coins;
    Button& x5 = AddRaisedButton(scene, *win.card, "X5Button", At(0.5f, 0, 0, 345, 460, 110), "GET x5", kGold,
                                 kGoldShade, 56);
    OnClick(x5, lc, &LevelController::GetReward);
    Button& next = AddRaisedButton(scene, *win.card, "ContinueButton", At(0.5f, 0, 0, 470, 400, 96), "CONTINUE",
                                   kGo, kGoShade, 48);
    OnClick(next, lc, &LevelController::RestartLevel);
    AddPanelPurse(scene, *win.panel, counter);
    auto& winGuard = win.panel->AddComponent<PanelTapGuard>();
    winGuard.buttons = {x5, next};
    lc.WinPanel = *win.panel;

    // Lose panel: the level's coins and retry.
    EndPanel lose = AddEndPanel(scene, canvasObj, "LosePanel", "SO CLOSE!", kCoral, 460, 0);
    lc.CoinsToLose = lose.coins;
    Button& retry = AddRaisedButton(scene, *lose.card, "RetryButton", At(0.5f, 0, 0, 350, 440, 120), "RETRY", kBlue,
                                    kBlueShade, 60);
    OnClick(retry, lc, &LevelController::RestartLevel);
    AddPanelPurse(scene, *lose.panel, counter);
    lose.panel->AddComponent<PanelTapGuard>().buttons = {retry};
    lc.LosePanel = *lose.panel;
}

}  // namespace swell
