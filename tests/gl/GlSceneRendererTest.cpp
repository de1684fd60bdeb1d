// The scene model drawn through the GL backend: a camera, renderers, a canvas, read back
// as pixels from an offscreen frame.
#include <gtest/gtest.h>

#include <set>

#include "GlTestSupport.h"

#include "platform/backend/gl/GlSceneRenderer.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace swell::gl::test {
namespace {

struct SceneFixture : ::testing::Test {
    void SetUp() override {
        Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
        ASSERT_TRUE(o.context && o.renderer) << "offscreen EGL context: " << o.error;
        ctx = o.context.get();
        sceneRenderer = std::make_unique<GlSceneRenderer>(rt.scene, *o.renderer, *ctx);
        RenderSettings::Reset();
        RenderSettings::fog = false;
        GameObject& cam = rt.scene.CreateObject("Main Camera");
        cam.transform.SetLocalPosition({0, 1, -10});   // looking along +z
        cam.AddComponent<Camera>().fieldOfViewDegrees = 50;
        cam.AddComponent<GradientSky>();
    }
    void TearDown() override { RenderSettings::Reset(); }
    MeshRenderer& AddBox(const char* name, Vector3 at, swell::Color color, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject& go = rt.scene.CreateObject(name);
        go.transform.SetLocalPosition(at);
        go.transform.SetLocalScale({2, 2, 2});
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = mesh ? std::move(mesh) : box;
        r.SetSharedMaterial(MakeMaterial(name, color, color * 0.6f));
        return r;
    }
    Image Frame() {
        loop.Step();   // the scene's render step draws into the bound offscreen frame
        Image img = ctx->ReadPixels();
        ctx->EndFrame();
        return img;
    }
    // Pixels in the left / right half that are mostly red.
    static std::pair<int, int> RedHalves(const Image& img) { return Halves(img, [](Rgb p) { return p.r > 150 && p.g < 80 && p.b < 80; }); }
    static std::pair<int, int> BlueHalves(const Image& img) { return Halves(img, [](Rgb p) { return p.b > 150 && p.r < 80 && p.g < 80; }); }
    template <typename Is>
    static std::pair<int, int> Halves(const Image& img, Is is) {
        int left = 0, right = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (is(PixelAt(img, x, y))) (x < img.width / 2 ? left : right)++;
        return {left, right};
    }
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(MakeBox());
    std::shared_ptr<Mesh> sphere = std::make_shared<Mesh>(MakeSphere());
    Runtime rt;
    HeadlessLoop loop{rt};
    GlContext* ctx = nullptr;
    std::unique_ptr<GlSceneRenderer> sceneRenderer;
};

TEST_F(SceneFixture, PlusXIsOnTheRightAndDisabledRenderersAreNotDrawn) {
    AddBox("Red", {2.5f, 1, 0}, swell::Color(1, 0, 0));
    MeshRenderer& hidden = AddBox("HiddenRed", {-2.5f, 1, 0}, swell::Color(1, 0, 0));
    hidden.SetEnabled(false);
    AddBox("Green", {0, -1, 0}, swell::Color(0, 1, 0), sphere);
    Image img = Frame();
    auto [left, right] = RedHalves(img);
    EXPECT_GT(right, 500) << "the box at +x shows on the right, as the scene's camera sees it";
    EXPECT_EQ(left, 0) << "a disabled renderer draws nothing";
    ctx->BeginFrame();
    const FrameStats s = sceneRenderer->DrawScene(ctx->Width(), ctx->Height());
    ctx->EndFrame();
    EXPECT_EQ(s.meshInstances, 2);
    EXPECT_EQ(s.drawCalls, 3) << "box, sphere, sky";

    hidden.SetEnabled(true);
    hidden.gameObject().SetActive(false);   // an inactive object draws nothing either
    EXPECT_EQ(RedHalves(Frame()).first, 0);
}

// A painted prop: one mesh of two parts (a block at +x, part 0, and one at -x, part 1) and
// a renderer with two materials. Each part shows its own slot's colour, and two such
// props are still one draw per part.
TEST_F(SceneFixture, EachPartOfAMeshShowsItsOwnMaterial) {
    auto twoParts = std::make_shared<Mesh>();
    AppendMesh(*twoParts, MakeBox(), Matrix4x4::Translate({1.4f, 0, 0}));
    EndSubMesh(*twoParts);
    AppendMesh(*twoParts, MakeBox(), Matrix4x4::Translate({-1.4f, 0, 0}));
    EndSubMesh(*twoParts);
    MeshRenderer& prop = AddBox("Prop", {0, 1, 0}, swell::Color(1, 0, 0), twoParts);
    prop.SetSharedMaterials({MakeMaterial("Red", {1, 0, 0}, {0.6f, 0, 0}), MakeMaterial("Blue", {0, 0, 1}, {0, 0, 0.6f})});
    Image img = Frame();
    auto [redLeft, redRight] = RedHalves(img);
    auto [blueLeft, blueRight] = BlueHalves(img);
    EXPECT_GT(redRight, 500) << "part 0 at +x wears slot 0";
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(blueLeft, 500) << "part 1 at -x wears slot 1";
    EXPECT_EQ(blueRight, 0);

    AddBox("Prop2", {0, 4, 0}, swell::Color(1, 0, 0), twoParts)
        .SetSharedMaterials({MakeMaterial("Green", {0, 1, 0}, {0, 0.6f, 0}), MakeMaterial("White", {1, 1, 1}, {1, 1, 1})});
    ctx->BeginFrame();
    const FrameStats s = sceneRenderer->DrawScene(ctx->Width(), ctx->Height());
    ctx->EndFrame();
    EXPECT_EQ(s.meshInstances, 4);
    EXPECT_EQ(s.drawCalls, 3) << "one per part, whatever the colours, and the sky";
}

// A lost context: every GPU object let go, the next frame builds them again from the scene
// and shows the same picture.
TEST_F(SceneFixture, AfterTheGpuObjectsAreReleasedTheNextFrameIsTheSame) {
    AddBox("Red", {2.5f, 1, 0}, swell::Color(1, 0, 0));
    AddBox("Green", {-2.5f, 1, 0}, swell::Color(0, 1, 0), sphere);
    const Image before = Frame();
    sceneRenderer->ReleaseGpuObjects();
    const Image after = Frame();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_LT(CountDifferent(before, after, 0, 0, before.width, before.height), 10);
    EXPECT_EQ(sceneRenderer->LastFrameStats().meshInstances, 2);
}

// A smaller world target stretched over the frame: the same scene where it was, and the UI
// still drawn over the whole frame.
TEST_F(SceneFixture, AtHalfRenderScaleTheWorldFillsTheFrameAndTheUiStaysSharp) {
    MeshRenderer& box = AddBox("Red", {2.5f, 1, 0}, swell::Color(1, 0, 0));
    const Image full = Frame();
    box.transform().SetLocalPosition({-2.5f, 1, 0});
    Frame();   // the box on the left: the half-scale frame must not show what was there before
    box.transform().SetLocalPosition({2.5f, 1, 0});
    sceneRenderer->renderScale = 0.5f;
    const Image half = Frame();
    ASSERT_EQ(half.width, full.width);
    const auto [fullLeft, fullRight] = RedHalves(full);
    const auto [halfLeft, halfRight] = RedHalves(half);
    EXPECT_EQ(halfLeft, 0);
    EXPECT_NEAR(halfRight, fullRight, fullRight * 0.1) << "the box covers as much of the frame";
    EXPECT_LT(CountDifferent(full, half, 0, 0, full.width, full.height), full.width * full.height / 10)
        << "the picture is the same but for softer edges";
    sceneRenderer->renderScale = 1.0f;
    EXPECT_LT(CountDifferent(full, Frame(), 0, 0, full.width, full.height), 10) << "and back at full scale";
}

// A wave strip running from behind the camera to far ahead is drawn from its first piece
// in view to its last: the rows just ahead of the camera show it, and it takes fewer
// triangles than from where the whole strip is in view.
TEST_F(SceneFixture, AStripPartlyBehindTheCameraShowsAllItsSeenPartInFewerTriangles) {
    GameObject& go = rt.scene.CreateObject("Wave");
    go.transform.SetLocalRotation(Quaternion::Euler(0, 90, 0));   // along z, through the camera's spot
    auto& wave = go.AddComponent<HeightStripRenderer>();
    wave.columnSpacing = 1.5f;
    wave.firstColumnX = -30;
    wave.SetHeights(std::vector<float>(40, 0.5f));
    wave.SetSharedMaterial(MakeMaterial("Wave", swell::Color(1, 0, 0), swell::Color(0.6f, 0, 0)));
    const Image img = Frame();
    auto redIn = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Rgb p = PixelAt(img, x, y);
                n += p.r > 100 && p.g < 60 && p.b < 60;
            }
        return n;
    };
    EXPECT_GT(redIn(img.height - img.height / 10, img.height), img.width * (img.height / 10) * 9 / 10)
        << "the strip just ahead of the camera shows";
    // Its far end, 40 m ahead and half a metre below the eye, just under the middle row.
    EXPECT_GT(redIn(img.height / 2, img.height / 2 + img.height / 40), 0) << "the strip's far end shows";
    ctx->BeginFrame();
    const int partTriangles = sceneRenderer->DrawScene(ctx->Width(), ctx->Height()).triangles;
    ctx->EndFrame();
    rt.scene.FindObjectByName("Main Camera")->transform.SetLocalPosition({0, 20, -120});   // the whole strip ahead
    ctx->BeginFrame();
    const int wholeTriangles = sceneRenderer->DrawScene(ctx->Width(), ctx->Height()).triangles;
    ctx->EndFrame();
    EXPECT_LT(partTriangles, wholeTriangles * 3 / 4);
    EXPECT_GT(partTriangles, wholeTriangles / 4);
}

// The strip's drawn range changes as the camera moves along it; the batches the renderer
// keeps across frames stay as many (each new range kept a batch of its own before).
TEST_F(SceneFixture, AStripSeenFromManyPlacesKeepsAsManyBatches) {
    GameObject& go = rt.scene.CreateObject("Wave");
    go.transform.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto& wave = go.AddComponent<HeightStripRenderer>();
    wave.columnSpacing = 1.5f;
    wave.firstColumnX = -30;
    wave.SetHeights(std::vector<float>(40, 0.5f));
    wave.SetSharedMaterial(MakeMaterial("Wave", swell::Color(1, 0, 0), swell::Color(0.6f, 0, 0)));
    Transform& cam = rt.scene.FindObjectByName("Main Camera")->transform;
    std::set<int> triangles;
    int kept = -1;
    for (int step = 0; step < 12; ++step) {
        cam.SetLocalPosition({0, 1, -10 + 4.0f * float(step)});
        ctx->BeginFrame();
        const FrameStats s = sceneRenderer->DrawScene(ctx->Width(), ctx->Height());
        ctx->EndFrame();
        triangles.insert(s.triangles);
        if (step == 0) kept = s.keptBatches;
        EXPECT_EQ(s.keptBatches, kept) << "camera at step " << step;
    }
    EXPECT_GT(triangles.size(), size_t(3)) << "the drawn range changed along the way";
}

TEST_F(SceneFixture, OwnMaterialCopiesChangeOnlyTheirRenderer) {
    MeshRenderer& a = AddBox("A", {2.5f, 1, 0}, swell::Color(1, 0, 0));
    MeshRenderer& b = AddBox("B", {-2.5f, 1, 0}, swell::Color(1, 0, 0));
    b.SetSharedMaterial(a.sharedMaterial());
    b.material()->SetColor("_Color", swell::Color(0, 0, 1));   // b's own copy turns blue
    b.material()->SetColor("_SColor", swell::Color(0, 0, 0.6f));
    auto [left, right] = RedHalves(Frame());
    EXPECT_GT(right, 500);
    EXPECT_EQ(left, 0);
}

TEST_F(SceneFixture, CanvasTextAndPressedButtonsDraw) {
    GameObject& canvasObj = rt.scene.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    canvasObj.AddComponent<RectTransform>();
    GameObject& label = rt.scene.CreateObject("Label", &canvasObj);
    auto& rtLabel = label.AddComponent<RectTransform>();
    rtLabel.anchoredPosition = {0, -400};
    rtLabel.sizeDelta = {600, 120};
    label.AddComponent<Text>().text = "LEVEL 3";
    GameObject& buttonObj = rt.scene.CreateObject("Play", &canvasObj);
    auto& rtButton = buttonObj.AddComponent<RectTransform>();
    rtButton.anchoredPosition = {0, 300};
    rtButton.sizeDelta = {400, 140};
    auto& image = buttonObj.AddComponent<swell::Image>();
    image.color = swell::Color(0.2f, 0.85f, 0.4f);
    buttonObj.AddComponent<Button>();

    Image shown = Frame();
    label.SetActive(false);
    Image hidden = Frame();
    // Canvas 720 x 1280 on a 360 x 640 frame: scale 0.5; the label sits 200 px above the centre.
    EXPECT_GT(CountDifferent(shown, hidden, 30, 90, 330, 150), 500) << "text pixels";
    const Rgb before = PixelAt(hidden, 180, 470);
    loop.SetPointer(true, 180, 470);   // hold the button down
    Image pressed = Frame();
    const Rgb during = PixelAt(pressed, 180, 470);
    EXPECT_LT(ColorDistance(before, {51, 217, 102}), 6) << "the button's colour";
    EXPECT_LT(during.g, before.g - 20) << "a pressed button darkens";
    loop.SetPointer(false, 180, 470);
}

}  // namespace
}  // namespace swell::gl::test
