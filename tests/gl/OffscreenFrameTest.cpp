// Whole frames rendered offscreen through EGL (no X server), in both shader variants: the
// desktop GL 3.3 one and the GL ES 3.0 one the web build uses.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/Shader.h"
#include "platform/render/MeshPrimitives.h"
#include "stb_image.h"

namespace swell::gl::test {
namespace {

// Runs each test once per API on the context and renderer shared by the whole program. A test
// draws between the context's BeginFrame and Finish, then checks the returned image and the counts
// left in `last`.
class OffscreenFrame : public ::testing::TestWithParam<GlApiKind> {
protected:
    // A fatal failure here keeps the test body from running, but TearDown still runs. `created` is
    // empty then, so the null renderer is not touched.
    void SetUp() override {
        Offscreen& o = SharedOffscreen(GetParam());
        // No skip: CI has Mesa, so a missing EGL is a broken machine and must show up red.
        ASSERT_TRUE(o.context) << "offscreen EGL context (" << ApiName(GetParam()) << "): " << o.error;
        ASSERT_TRUE(o.renderer) << "renderer: " << o.error;
        ctx = o.context.get();
        r = o.renderer.get();
    }
    // The renderer outlives the test, so meshes left behind would stay in it for the tests that
    // follow.
    void TearDown() override {
        for (MeshId id : created) r->DestroyMesh(id);
    }
    MeshId Upload(const swell::Mesh& m) {
        created.push_back(r->CreateMesh(m));
        return created.back();
    }
    FrameView Camera() const {
        // The 50 degrees are the vertical angle. At the target, about 8.06 away, half the height
        // is 8.06 * tan(25°) = 3.76, and the 360:640 shape makes half the width 3.76 * 0.5625 =
        // 2.1.
        FrameView v = MakeLookAtView({0, 2, 8}, {0, 1, 0}, 50.0f, float(ctx->Width()) / float(ctx->Height()));
        v.lightDirection = {1, 0, 0};   // from +x: right halves lit, left halves in shadow
        v.toonSoftness = 0.05f;
        return v;
    }
    // Closes the renderer's frame first, which yields the counts, then reads the pixels before the
    // context ends its own frame. Each call overwrites `last`, so a test that compares two frames
    // copies the first counts.
    Image Finish() {
        last = r->EndFrame();
        Image img = ctx->ReadPixels();
        ctx->EndFrame();
        return img;
    }
    // Both are borrowed from the shared target and must not be deleted here.
    GlContext* ctx = nullptr;
    GlRenderer* r = nullptr;
    std::vector<MeshId> created;
    FrameStats last;
};

// The key at 1 is the top of the frame and the key at 0 the bottom; the test below checks the top
// pixels against the first colour.
const SkyGradient kSky{.keys = {{1.0f, Color::Hex(0x2060FF)}, {0.0f, Color::Hex(0xE0F4FF)}}};

TEST_P(OffscreenFrame, SkyMeshesAndTextRenderAndTheTextShows) {
    MeshId box = Upload(MakeBox()), ball = Upload(MakeSphere()), ground = Upload(MakeGrid(20, 20));
    auto draw = [&](bool withText) {
        ctx->BeginFrame();
        r->SetSky(kSky);
        r->BeginFrame(ctx->Width(), ctx->Height(), Camera());
        r->DrawMesh(ground, Matrix4x4::Translate({0, -0.5f, 0}), {.color = Color::Hex(0x30C0E0), .shadowColor = Color::Hex(0x1080C0)});
        for (int i = 0; i < 5; ++i)
            r->DrawMesh(box, Matrix4x4::TRS(Vector3{-2.0f + i, 0, 0}, Vector3{0, 20.0f * i, 0}, Vector3{0.6f, 0.6f, 0.6f}),
                        {.color = Color::Hex(0xFF4040), .shadowColor = Color::Hex(0x802040)});
        for (int i = 0; i < 3; ++i)
            r->DrawMesh(ball, Matrix4x4::Translate({-1.0f + i, 1.2f, 0}), {.color = Color::Hex(0x40E060), .shadowColor = Color::Hex(0x208060)});
        if (withText)
            r->Ui().DrawText("SWELL 123", Vector2{180, 60}, {.sizePx = 48, .color = {1, 1, 1, 1}, .align = TextAlign::Center,
                                                           .outlinePx = 3, .outlineColor = Color::Hex(0x102040)});
        return Finish();
    };
    Image withText = draw(true);
    // Copied now, since the next draw replaces `last`.
    const FrameStats stats = last;
    Image without = draw(false);

    ASSERT_EQ(withText.width, 360);
    ASSERT_EQ(withText.height, 640);
    EXPECT_EQ(stats.drawCalls, 5) << "sky + box + sphere + ground + UI, whatever the instance count";
    EXPECT_EQ(last.drawCalls, 4) << "no UI quads, no UI draw";
    // One ground, five boxes and three balls; the sky and the text are not mesh instances.
    EXPECT_EQ(stats.meshInstances, 9);
    EXPECT_GT(DistinctColors(withText), 40) << "a frame that is (nearly) one colour means nothing was drawn";

    // The text lands where it was put (top centre) and nowhere else.
    const int inText = CountDifferent(withText, without, 40, 50, 320, 125);
    // Both frames hold the same scene, so whatever differs is text. The rectangle surrounds the
    // centred anchor at (180, 60).
    EXPECT_GT(inText, 1500) << "text pixels";
    EXPECT_LT(CountDifferent(withText, without, 0, 140, 360, 640), 10) << "text drawn outside its place";
    // Sky behind everything: top of the frame is the top key.
    EXPECT_LT(ColorDistance(PixelAt(without, 180, 2), {0x20, 0x60, 0xFF}), 12);
}

TEST_P(OffscreenFrame, AFlatShinySurfaceGlintsAndRimsAsACurvedOneWould) {
    // The sea's pixels take a cheaper path than curved shiny meshes (lit once per triangle,
    // the half vector unnormalised); drawn double-sided, the same plane takes the curved
    // path. Both must show the same highlight and rim.
    MeshId plane = Upload(MakeGrid(30, 30));
    auto draw = [&](bool doubleSided, float shine) {
        ctx->BeginFrame();
        // An empty gradient draws no sky and adds no draw call, so the clear colour is the
        // background.
        r->SetSky({});
        FrameView v = Camera();
        v.lightDirection = {0, 0.5f, -1};   // low behind the plane: it glints towards the camera
        v.clearColor = {0, 0, 0, 1};
        r->BeginFrame(ctx->Width(), ctx->Height(), v);
        r->DrawMesh(plane, Matrix4x4::Translate({0, -0.5f, 0}),
                    {.color = Color::Hex(0x1CB0EA), .shadowColor = Color::Hex(0x0F7CC4), .shine = shine, .doubleSided = doubleSided});
        return Finish();
    };
    // The dull frame is the control: without it, two paths that both lost their highlight would
    // still agree.
    const Image flat = draw(false, 1.0f), curved = draw(true, 1.0f), dull = draw(false, 0.0f);
    const int w = ctx->Width(), h = ctx->Height();
    // At 360 x 640 this asks for more than 4608 changed pixels. The comparison of the two paths
    // allows fewer than 230, and counts a pixel from a channel difference of 4 instead of the
    // default 25.
    EXPECT_GT(CountDifferent(flat, dull, 0, 0, w, h), w * h / 50) << "the highlight and rim show";
    EXPECT_LT(CountDifferent(flat, curved, 0, 0, w, h, 3), w * h / 1000) << "the flat path shades as the curved one";
}

TEST_P(OffscreenFrame, AFrameWithASkyKeepsNothingOfTheFrameBefore) {
    // With a sky the colour clear may be left out: the sky must then cover every pixel that
    // nothing else was drawn on.
    MeshId box = Upload(MakeBox());
    ctx->BeginFrame();
    r->SetSky({});
    FrameView v = Camera();
    v.clearColor = {1, 0, 1, 1};
    r->BeginFrame(ctx->Width(), ctx->Height(), v);
    // No sky and no mesh, so the clear colour fills the target and anything kept from this frame
    // is easy to tell apart.
    Finish();   // all magenta
    ctx->BeginFrame();
    r->SetSky(kSky);
    // The second frame clears to black and draws nothing near magenta, so a magenta pixel could
    // only be left over from the first.
    v.clearColor = {0, 0, 0, 1};
    r->BeginFrame(ctx->Width(), ctx->Height(), v);
    r->DrawMesh(box, Matrix4x4::Translate({0, 1, 0}), {.color = {0, 1, 0, 1}, .shadowColor = {0, 0.5f, 0, 1}});
    const Image img = Finish();
    int magenta = 0;
    // Each comparison adds 0 or 1. The wide limit of 60 also catches magenta slightly blended with
    // another colour.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) magenta += ColorDistance(PixelAt(img, x, y), {255, 0, 255}) < 60;
    EXPECT_EQ(magenta, 0);
}

TEST_P(OffscreenFrame, ToonLightingMixesShadowToMainColourAndFogCoversDistance) {
    MeshId ball = Upload(MakeSphere(1.0f, 48, 32));
    auto draw = [&](Vector3 at, bool fog) {
        ctx->BeginFrame();
        r->SetSky({});
        FrameView v = Camera();
        v.fog = {.enabled = fog, .color = Color::Hex(0xFFFFFF), .startDistance = 5, .endDistance = 20};
        v.clearColor = {0, 0, 0, 1};
        r->BeginFrame(ctx->Width(), ctx->Height(), v);
        r->DrawMesh(ball, Matrix4x4::Translate(at), {.color = {1, 0, 0, 1}, .shadowColor = {0, 0, 1, 1}});
        return Finish();
    };
    Image near = draw({0, 1, 4}, false);
    // The sphere fills the centre: its right side faces the light, its left side does not.
    const int y = ctx->Height() / 2;
    // The sphere is about 4 units away, where one unit spans some 170 pixels. Sixty pixels to each
    // side is therefore about a third of the radius: still on the sphere, and well clear of the
    // narrow band where light turns to shadow.
    const Rgb lit = PixelAt(near, ctx->Width() / 2 + 60, y), shade = PixelAt(near, ctx->Width() / 2 - 60, y);
    EXPECT_LT(ColorDistance(lit, {255, 0, 0}), 8) << "lit side shows _Color";
    EXPECT_LT(ColorDistance(shade, {0, 0, 255}), 8) << "shadow side shows _SColor";
    EXPECT_EQ(last.drawCalls, 1);

    // The camera is at z = 8, so the sphere is about 48 units away against a fog end of 20, and
    // covers a disc some 28 pixels across.
    Image foggy = draw({0, 1, -40}, true);   // far beyond the fog's end distance
    int fogged = 0, reddish = 0;   // on a black background, only the sphere can be white
    for (int py = 0; py < foggy.height; ++py)
        for (int px = 0; px < foggy.width; ++px) {
            Rgb c = PixelAt(foggy, px, py);
            fogged += ColorDistance(c, {255, 255, 255}) < 4;
            // White has a high green value and is not counted, so this finds only the sphere's own
            // red showing through the fog.
            reddish += c.r > 128 && c.g < 100;
        }
    EXPECT_GT(fogged, 20) << "a sphere past the fog end reads as the fog colour";
    EXPECT_EQ(reddish, 0);
}

TEST_P(OffscreenFrame, DrawCallsAreOnePerMeshAndBlendModeNotPerObject) {
    MeshId box = Upload(MakeBox()), ball = Upload(MakeSphere(0.5f, 8, 6));
    ctx->BeginFrame();
    r->SetSky({});
    r->BeginFrame(ctx->Width(), ctx->Height(), Camera());
    for (int i = 0; i < 300; ++i)   // every object its own colour: materials must not split batches
        r->DrawMesh(box, Matrix4x4::TRS(Vector3{-3.0f + (i % 20) * 0.3f, (i / 20) * 0.3f, -2}, Vector3{0, float(i), 0}, Vector3{0.2f, 0.2f, 0.2f}),
                    {.color = {i / 300.0f, 0.5f, 1.0f - i / 300.0f, 1}, .shine = (i % 3) * 0.5f});
    for (int i = 0; i < 50; ++i) r->DrawMesh(ball, Matrix4x4::Translate({-2.0f + i * 0.08f, 3, -1}), {});
    // The same mesh as the opaque boxes, but blended, which has to cost a draw call of its own.
    for (int i = 0; i < 10; ++i) r->DrawMesh(box, Matrix4x4::Translate({i * 0.4f, 0.5f, 1}), {.color = {1, 1, 1, 0.5f}, .transparent = true});
    for (int i = 0; i < 100; ++i) r->DrawParticle({.position = {i * 0.05f, 2, 0}});
    r->DrawMesh(MeshId{}, Matrix4x4{}, {});   // a null mesh draws nothing
    Finish();
    EXPECT_EQ(last.drawCalls, 4) << "boxes, spheres, transparent boxes, particles";
    // 300 boxes, 50 spheres and 10 transparent boxes. The sum is checked because some may fall
    // outside the view; the null mesh must appear in neither count, and particles have their own.
    EXPECT_EQ(last.meshInstances + last.culledInstances, 360) << "each object drawn, or outside the view";
    EXPECT_EQ(last.particles, 100);
    // An upper bound, as culled objects need not add triangles: 310 boxes of 12 triangles each,
    // plus the 50 spheres.
    EXPECT_LE(last.triangles, 310 * 12 + 50 * int(MakeSphere(0.5f, 8, 6).TriangleCount()));
}

TEST_P(OffscreenFrame, MeshesOutsideTheViewAreNotDrawnAndOnesAtItsEdgeAre) {
    MeshId box = Upload(MakeBox());
    struct Case {
        const char* where;
        Vector3 at;
        bool drawn;
    };
    // The camera at (0, 2, 8) looks at (0, 1, 0): at that depth the view is about 2.1 wide
    // each side of the centre; the unit box reaches 0.5 from its centre.
    const Case cases[] = {
        {"in front", {0, 1, 0}, true},
        {"behind the camera", {0, 1, 12}, false},
        {"far to the left", {-30, 1, 0}, false},
        {"high above", {0, 40, 0}, false},
        {"beyond the far plane", {0, 1, -600}, false},
        {"its centre just outside the left edge, an edge inside", {-2.5f, 1, 0}, true},
    };
    // One object per frame, so the counts speak for that case alone. The last case spans x from -3
    // to -2, and the view's edge near -2.1 cuts through it.
    for (const Case& c : cases) {
        ctx->BeginFrame();
        r->SetSky({});
        r->BeginFrame(ctx->Width(), ctx->Height(), Camera());
        r->DrawMesh(box, Matrix4x4::Translate(c.at), {.color = {1, 0, 0, 1}});
        Finish();
        EXPECT_EQ(last.meshInstances, c.drawn ? 1 : 0) << c.where;
        EXPECT_EQ(last.culledInstances, c.drawn ? 0 : 1) << c.where;
    }
    // The box test a partly seen mesh draws its pieces by: the box in its model's space.
    struct BoxCase {
        const char* where;
        Matrix4x4 model;
        bool inView;
    };
    // Scaling by 60 gives the box a half length of 30. Centred at x = -30 it reaches from -60 to
    // 0, into the view; turned by 90 degrees it stays near x = -30 and misses. Centred at z = 20
    // and turned, it runs from -10 to 50, past the camera at 8 and into the view.
    const BoxCase boxes[] = {
        {"in front", Matrix4x4::Translate({0, 1, 0}), true},
        {"behind the camera", Matrix4x4::Translate({0, 1, 12}), false},
        {"far to the left", Matrix4x4::Translate({-30, 1, 0}), false},
        {"far to the left, stretched along x into the view", Matrix4x4::TRS({-30, 1, 0}, Vector3{0, 0, 0}, {60, 1, 1}), true},
        {"far to the left, turned so its length runs along z", Matrix4x4::TRS({-30, 1, 0}, Vector3{0, 90, 0}, {60, 1, 1}), false},
        {"behind the camera, turned so its length runs along z into the view", Matrix4x4::TRS({0, 1, 20}, Vector3{0, 90, 0}, {60, 1, 1}), true},
    };
    // BoxInView is asked inside a frame because the view it tests against is the one given to
    // BeginFrame. The corners passed are in model space, before the matrix is applied.
    ctx->BeginFrame();
    r->BeginFrame(ctx->Width(), ctx->Height(), Camera());
    for (const BoxCase& c : boxes) EXPECT_EQ(r->BoxInView(c.model, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), c.inView) << c.where;
    Finish();
}

TEST_P(OffscreenFrame, ScreenshotPngIsTopRowFirst) {
    ctx->BeginFrame();
    r->SetSky({});
    FrameView v = Camera();
    v.clearColor = {0, 0, 1, 1};
    r->BeginFrame(ctx->Width(), ctx->Height(), v);
    // UI coordinates are pixels with y growing downwards, so the band covers rows 0 to 39.
    r->Ui().DrawRect({.rect = {0, 0, float(ctx->Width()), 40}, .color = {1, 0, 0, 1}});   // a red band along the top
    Image img = Finish();
    EXPECT_LT(ColorDistance(PixelAt(img, 10, 5), {255, 0, 0}), 2);
    // OpenGL hands back the bottom row first. An image left that way up would have its red band
    // here, at row 635.
    EXPECT_LT(ColorDistance(PixelAt(img, 10, img.height - 5), {0, 0, 255}), 2);

    const std::string path = ::testing::TempDir() + "swell_gl_shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, img, error)) << error;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file stores, so the bytes can be compared
    // directly with the image's.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, img.width);
    EXPECT_EQ(h, img.height);
    EXPECT_EQ(std::memcmp(png, img.rgba.data(), img.rgba.size()), 0);
    stbi_image_free(png);
    std::remove(path.c_str());
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", img, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST_P(OffscreenFrame, DestroyedMeshIdsStopDrawingEvenWhenTheSlotIsReused) {
    // Made without Upload because the test destroys it itself; the second mesh goes through Upload
    // and is left to TearDown.
    MeshId first = r->CreateMesh(MakeBox());
    r->DestroyMesh(first);
    MeshId second = Upload(MakeSphere());
    EXPECT_EQ(second.index, first.index) << "slot reused";
    // Both ids have the same index, so an id must carry more than the index for the old one to be
    // told apart.
    EXPECT_FALSE(r->IsValid(first));
    EXPECT_TRUE(r->IsValid(second));
    r->DestroyMesh(first);   // a stale id is a no-op, the new mesh survives
    EXPECT_TRUE(r->IsValid(second));
    ctx->BeginFrame();
    r->SetSky({});
    r->BeginFrame(ctx->Width(), ctx->Height(), Camera());
    r->DrawMesh(first, Matrix4x4{}, {});
    Finish();
    // Drawing through the stale id must not show the sphere that now holds the slot.
    EXPECT_EQ(last.drawCalls, 0);
}

TEST_P(OffscreenFrame, AProgramThatDoesNotBuildNamesItselfTheStageAndTheDriversReason) {
    // None of these sources has a version line. Create is told whether the program is for GL ES
    // and has to supply what that variant needs in front of them.
    const char* vs = "layout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    const char* fs = "out vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    const char* broken = "void main() { this is not glsl }\n";
    // Each stage builds; the two disagree on the type of what passes between them.
    const char* vs2 = "layout(location = 0) in vec3 p;\nout vec2 tint;\nvoid main() { tint = p.xy; gl_Position = vec4(p, 1.0); }\n";
    const char* fs3 = "in vec3 tint;\nout vec4 c;\nvoid main() { c = vec4(tint, 1.0); }\n";
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* says;   // null: builds
    };
    for (const Case& k : {Case{vs, fs, nullptr}, Case{broken, fs, "probe vertex shader: "},
                          Case{vs, broken, "probe fragment shader: "}, Case{vs2, fs3, "probe link: "}}) {
        ShaderProgram program;
        std::string error;
        const bool built = program.Create("probe", k.vertex, k.fragment, GetParam() == GlApiKind::Gles, error);
        // Checked after failed builds too: an error left pending on the shared context would
        // surface in some later check.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (!k.says) {
            EXPECT_TRUE(built) << error;
            EXPECT_NE(program.Id(), 0u);
            continue;
        }
        EXPECT_FALSE(built);
        EXPECT_EQ(program.Id(), 0u) << "a failed program is not kept";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix: the program's name, then the stage.
        EXPECT_EQ(error.rfind(k.says, 0), 0u) << error;
        EXPECT_GT(error.size(), std::strlen(k.says)) << "the driver's log follows: " << error;
    }
}

// The suffix becomes part of each test's name, so a failure shows which API it happened on.
INSTANTIATE_TEST_SUITE_P(Apis, OffscreenFrame, ::testing::Values(GlApiKind::Desktop, GlApiKind::Gles),
                         [](const auto& info) { return std::string(ApiName(info.param)); });

TEST(OffscreenContext, RejectsNonPositiveSizesClearly) {
    std::string error;
    // The height is valid, so the zero width alone must be enough for a null result, and the
    // message has to give both sizes.
    EXPECT_EQ(GlContext::Create({.kind = GlContextKind::Offscreen, .width = 0, .height = 640}, error), nullptr);
    EXPECT_NE(error.find("0x640"), std::string::npos) << error;
}

TEST(Renderer, MissingFontFailsWithItsPath) {
    Offscreen& o = SharedOffscreen(GlApiKind::Desktop);
    ASSERT_TRUE(o.context) << o.error;
    // A renderer of the test's own, so the failed Create leaves the shared one as it was. Only the
    // shared context is needed.
    GlRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Create({.font = {.path = "/nonexistent/font.ttf"}}, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace swell::gl::test
