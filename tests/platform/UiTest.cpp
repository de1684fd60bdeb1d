/*
 * Feeds pointer input through a headless loop to check which of two overlapping elements gets a
 * press and when a button's click fires, then checks a corner-anchored rectangle at three screen
 * sizes. Both tests write the static Canvas::screenSize, which outlives each Runtime, so it has to
 * be set before any layout or tap depends on it.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

using namespace swell;

namespace {
struct DownCounter : Behaviour<DownCounter> {
    int downs = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
};
GameObject& AddElement(Scene& s, GameObject& parent, const char* name, Vector2 pos, Vector2 size) {
    GameObject& go = s.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}
}  // namespace

TEST(Ui, PointerGoesToTheTopmostElementAndClickNeedsUpOverIt) {
    Runtime rt;
    HeadlessLoop loop(rt);
    Canvas::screenSize = {720, 1280};
    GameObject& canvas = rt.scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& back = AddElement(rt.scene, canvas, "back", {0, 0}, {400, 400});
    auto& backCount = back.AddComponent<DownCounter>();
    GameObject& front = AddElement(rt.scene, canvas, "front", {0, 0}, {200, 100});
    auto& button = front.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    loop.Tap(360, 640);   // centre: both rects, the later one wins
    loop.Run(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backCount.downs, 0);
    // 800 is 160 below the centre at 640: past front's half height of 50, but within back's 200.
    loop.Tap(360, 800);   // inside back only
    loop.Run(3);
    EXPECT_EQ(backCount.downs, 1);
    // Press and release are stepped separately here so that the held state can be seen between
    // them.
    loop.SetPointer(true, 360, 640);
    loop.Step();
    EXPECT_TRUE(button.pressed());
    loop.SetPointer(false, 10, 10);   // released away from the button: no click
    loop.Step();
    EXPECT_EQ(clicks, 1);
    // With front inactive the same centre tap reaches back, taking its count from 1 to 2; the held
    // press above went to the button and added nothing.
    front.SetActive(false);
    loop.Tap(360, 640);
    loop.Run(2);
    EXPECT_EQ(backCount.downs, 2);
}

TEST(Ui, LayoutFitsPortraitAndLandscape) {
    Runtime rt;
    GameObject& canvas = rt.scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& corner = rt.scene.CreateObject("corner", &canvas);
    auto& r = corner.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {1, 0};   // top right
    r.pivot = {1, 0};
    r.sizeDelta = {100, 50};
    struct Case { Vector2 screen; Rect expect; };
    // Expected sizes scale by the smaller of width/720 and height/1280: in landscape 720/1280 =
    // 0.5625, so 100 x 50 becomes 56.25 x 28.125.
    for (auto c : std::to_array<Case>({{{720, 1280}, {620, 0, 100, 50}},
                                       {{1440, 2560}, {1240, 0, 200, 100}},
                                       {{1280, 720}, {1280 - 56.25f, 0, 56.25f, 28.125f}}})) {
        Canvas::screenSize = c.screen;
        Rect got = r.ScreenRect();
        EXPECT_NEAR(got.x, c.expect.x, 0.01);
        EXPECT_NEAR(got.w, c.expect.w, 0.01);
        EXPECT_NEAR(got.h, c.expect.h, 0.01);
    }
    Canvas::screenSize = {720, 1280};
}
