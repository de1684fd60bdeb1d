// What a player sees around the race in the real level scene: the end panels ignore a thumb
// that is still down and taps in their first half second; their buttons stay out of the
// bottom third, where the thumb rests during a race; the rival has its own marker on the
// progress bar; the level's coin counter shows during the race and the purse, a widget of its
// own, in the menu and on the end panels; the shop says what each upgrade's next level gives.
#include "menus/PanelTapGuard.h"
#include "menus/UpgradeGain.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Scrollbar.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

using EndOfLevelScreens = GameTest;

GameObject* Find(GameSession& s, const char* name) { return s.runtime.scene.FindObjectByName(name); }

bool Shows(GameSession& s, const char* name) {
    GameObject* o = Find(s, name);
    return o && o->activeInHierarchy();
}

// Plays the level with the thumb held down until the finish is crossed and the outcome shows.
void RaceToThePanelHolding(GameSession& s) {
    LevelController* lc = LevelController::Self();
    ASSERT_TRUE(s.loop.RunUntil([&] {
        // Ride in pulses so the racer moves, but be holding whenever the level ends.
        s.loop.SetPointer(int(Time::Now() * 2) % 2 == 0 || lc->gameOver);
        return lc->outcomeApplied();
    }, 240));
}

TEST_F(EndOfLevelScreens, APanelIgnoresTheThumbThatIsStillDownAndTapsInItsFirstHalfSecond) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    RaceToThePanelHolding(s);
    const char* panelName = LevelController::Self()->playerIsWin.value_or(false) ? "WinPanel" : "LosePanel";
    ASSERT_TRUE(Shows(s, panelName));
    auto* guard = Find(s, panelName)->GetComponent<PanelTapGuard>();
    ASSERT_TRUE(guard);
    s.loop.RunFor(1.0f);
    EXPECT_FALSE(guard->armed()) << "the finger that rode the wave is still down";

    const char* button = std::string(panelName) == "WinPanel" ? "ContinueButton" : "RetryButton";
    const ObjectId level = LevelController::_self.get().id;
    s.loop.SetPointer(false);
    s.loop.Step();
    ASSERT_TRUE(s.TapObject(button));   // a habitual tap right after letting go
    s.loop.Run(5);
    EXPECT_EQ(LevelController::_self.get().id, level) << "a tap within half a second of letting go did nothing";

    s.loop.RunFor(0.5f);
    EXPECT_TRUE(guard->armed());
    ASSERT_TRUE(s.TapObject(button));
    ASSERT_TRUE(s.WaitForLevel());
    EXPECT_FALSE(LevelController::_self.get().id == level) << "a deliberate tap later goes on";
}

TEST_F(EndOfLevelScreens, EndPanelButtonsStayOutOfTheBottomThird) {
    GameSession& s = Begin();
    LevelController* lc = LevelController::Self();
    lc->WinPanel->SetActive(true);
    lc->LosePanel->SetActive(true);
    s.loop.Step();
    for (const char* name : {"X5Button", "ContinueButton", "RetryButton"}) {
        GameObject* b = Find(s, name);
        ASSERT_TRUE(b) << name;
        const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(r.y + r.h, 1280.0f * 2 / 3) << name << " reaches into the thumb's zone";
    }
}

TEST_F(EndOfLevelScreens, TheRivalHasItsOwnMarkerOnTheProgressBar) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    auto* rivalBar = Find(s, "RivalMarker")->GetComponent<Scrollbar>();
    auto* playerBar = Find(s, "Marker")->GetComponent<Scrollbar>();
    LevelController* lc = LevelController::Self();
    PlayerController* rival = nullptr;
    for (auto& r : LevelController::PlayerControllers)
        if (r && &r->Player->transform != lc->Player.Get()) rival = r.Get();
    ASSERT_TRUE(rival);
    float apart = 0;
    for (int second = 0; second < 20; ++second) {
        s.loop.SetPointer(second % 3 == 0);
        s.loop.RunFor(1);
        const float span = lc->Finish->position().x - lc->_startX;
        const float expected = 1 - (lc->Finish->position().x - rival->Player->transform.position().x) / span;
        EXPECT_NEAR(rivalBar->value, expected, 0.01f) << "second " << second;
        apart = std::max(apart, std::fabs(rivalBar->value - playerBar->value));
    }
    EXPECT_GT(apart, 0.001f) << "the two markers tell the racers apart";
}

TEST_F(EndOfLevelScreens, TheLevelsCoinsShowDuringTheRaceAndThePurseInTheMenuAndOnThePanels) {
    GameStats::SetCoins(300);
    GameSession& s = Begin();
    EXPECT_TRUE(Shows(s, "Purse"));
    EXPECT_FALSE(Shows(s, "CoinCounter"));
    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.RunFor(1);
    EXPECT_TRUE(Shows(s, "CoinCounter"));
    EXPECT_FALSE(Shows(s, "Purse"));
    const Rect counter = Find(s, "CoinCounter")->GetComponent<RectTransform>()->ScreenRect();

    RaceToThePanelHolding(s);
    s.loop.RunFor(0.2f);
    EXPECT_FALSE(Shows(s, "CoinCounter"));
    GameObject* purse = nullptr;
    for (GameObject* panel : {LevelController::Self()->WinPanel.Get(), LevelController::Self()->LosePanel.Get()})
        if (panel->activeSelf())
            for (Transform* c : panel->transform.children())
                if (c->gameObject().name == "Purse") purse = &c->gameObject();
    ASSERT_TRUE(purse && purse->activeInHierarchy());
    const Rect r = purse->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FALSE(r.x + 0.5f < counter.x + counter.w && counter.x + 0.5f < r.x + r.w && r.y < counter.y + counter.h &&
                 counter.y < r.y + r.h)
        << "the purse has its own place";
    Text* count = purse->GetComponentInChildren<Text>();
    ASSERT_TRUE(count);
    EXPECT_EQ(std::string(count->text), std::to_string(GameStats::Coins()));
    EXPECT_GE(GameStats::Coins(), 300);
}

TEST(UpgradeGain, TheShopSaysWhatTheNextLevelGives) {
    struct Case { UpgradeKind kind; int bought; const char* text; };
    for (const Case& c : {Case{UpgradeKind::Speed, 0, "Faster run down\nnext 130 > 130"},
                          Case{UpgradeKind::Speed, 2, "Faster run down\nnext 160 > 190"},
                          Case{UpgradeKind::Speed, -4, "Faster run down\nnext 130 > 130"},
                          Case{UpgradeKind::Jump, 3, "Faster rise\nnext 35 > 40"}})
        EXPECT_EQ(UpgradeGainText(c.kind, c.bought, 20), c.text) << c.bought;
}

}  // namespace
}  // namespace swell::test
