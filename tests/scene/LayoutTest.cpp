// Every screen lays out cleanly on the phone and tablet shapes players have: at each size the
// menu (with the shop), the race, the win and lose panels and the consent pop-up keep their
// widgets apart and clear of the ad banner at the bottom. A widget is a button, a text that is
// not part of a button, or one of the heads-up pieces (purse, coin counter, progress bar).
#include <sstream>

#include "platform/ads/AdOverlay.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

struct Widget {
    std::string name;
    Rect rect;
    const GameObject* object = nullptr;
};

bool IsUnder(const GameObject& o, const GameObject& ancestor) {
    for (const Transform* t = &o.transform; t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

bool InsideButton(const GameObject& o) {
    for (const Transform* t = o.transform.parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Button>()) return true;
    return false;
}

bool IsHudPiece(const GameObject& o) {
    return o.name == "Purse" || o.name == "CoinCounter" || o.name == "ProgressBar";
}

std::vector<Widget> Widgets(Scene& scene, const GameObject* only) {
    std::vector<Widget> out;
    std::vector<RectTransform*> rects;
    scene.FindComponentsInScene(rects);
    for (RectTransform* r : rects) {
        const GameObject& o = r->gameObject();
        if (!o.activeInHierarchy() || (only && !IsUnder(o, *only))) continue;
        const auto* text = o.GetComponent<Text>();
        const bool widget = o.GetComponent<Button>() || IsHudPiece(o) || (text && !text->text.empty() && !InsideButton(o));
        if (!widget) continue;
        out.push_back({std::string(o.name), r->ScreenRect(), &o});
    }
    return out;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float e = 0.5f;   // touching edges are fine
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

// Every pair of widgets that overlap, but for a widget and its own parts.
std::string Clashes(Scene& scene, int width, int height, const GameObject* only = nullptr) {
    std::vector<Widget> ws = Widgets(scene, only);
    const BannerModel banner;
    ws.push_back({"ad banner", {banner.rect.x * width, banner.rect.y * height, banner.rect.w * width, banner.rect.h * height}});
    std::ostringstream out;
    for (size_t i = 0; i < ws.size(); ++i)
        for (size_t j = i + 1; j < ws.size(); ++j) {
            const Widget &a = ws[i], &b = ws[j];
            if (a.object && b.object && (IsUnder(*a.object, *b.object) || IsUnder(*b.object, *a.object))) continue;
            if (Overlap(a.rect, b.rect))
                out << "  " << a.name << " [" << a.rect.x << "," << a.rect.y << " " << a.rect.w << "x" << a.rect.h << "] ~ "
                    << b.name << " [" << b.rect.x << "," << b.rect.y << " " << b.rect.w << "x" << b.rect.h << "]\n";
            if (a.object && (a.rect.x < -0.5f || a.rect.y < -0.5f || a.rect.x + a.rect.w > width + 0.5f ||
                             a.rect.y + a.rect.h > height + 0.5f) && j == i + 1)
                out << "  " << a.name << " runs off the screen\n";
        }
    return out.str();
}

// The window's size, as the backends hand it to the engine each frame.
void SetScreen(int w, int h) {
    Screen::SetDisplaySize(w, h);
    Canvas::screenSize = {float(w), float(h)};
}

class Layout : public GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override {
        SetScreen(720, 1280);
        GameTest::TearDown();
    }
};

TEST_P(Layout, EveryScreenKeepsItsWidgetsApartAndClearOfTheBanner) {
    const auto [w, h] = GetParam();
    SetScreen(w, h);
    GameSession& s = Begin();
    s.loop.RunFor(0.3f);
    EXPECT_EQ(Clashes(s.runtime.scene, w, h), "") << "menu at " << w << "x" << h;

    GameObject* consentCanvas = s.runtime.scene.FindObjectByName("ConsentCanvas");
    ASSERT_TRUE(consentCanvas);
    Transform* popup = consentCanvas->transform.Find("ConsentPopup");
    ASSERT_TRUE(popup);
    popup->gameObject().SetActive(true);
    s.loop.Step();
    // The pop-up covers the menu on purpose: only its own widgets, and the banner, count.
    EXPECT_EQ(Clashes(s.runtime.scene, w, h, &popup->gameObject()), "") << "consent at " << w << "x" << h;
    popup->gameObject().SetActive(false);
    s.loop.Step();

    ASSERT_TRUE(s.TapObject("StartButton"));
    s.loop.RunFor(2);
    EXPECT_EQ(Clashes(s.runtime.scene, w, h), "") << "race at " << w << "x" << h;

    LevelController* lc = LevelController::Self();
    for (GameObject* panel : {lc->WinPanel.Get(), lc->LosePanel.Get()}) {
        panel->SetActive(true);
        s.loop.Step();
        EXPECT_EQ(Clashes(s.runtime.scene, w, h), "") << panel->name << " at " << w << "x" << h;
        panel->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, Layout,
                         ::testing::Values(std::pair{360, 640}, std::pair{390, 844}, std::pair{412, 915}, std::pair{720, 1280},
                                           std::pair{768, 1024}, std::pair{1280, 720}, std::pair{400, 1200}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace swell::test
