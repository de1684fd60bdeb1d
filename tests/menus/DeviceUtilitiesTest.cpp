// The small utilities around the game: the rendering resolution on old Android versions, the
// hidden debugger gesture, the frame-rate counter and the computer racer's name tag.
#include <algorithm>
#include <stdexcept>

#include "menus/AiNames.h"
#include "menus/FpsCounter.h"
#include "menus/MediationDebuggerOpen.h"
#include "menus/ScreenResolution.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "scene/LevelAssets.h"
#include "scene/MenuBuilders.h"
#include "tests/menus/MenuSceneTest.h"

namespace swell::test {
namespace {

using DeviceUtilities = MenuScene;

struct ResolutionCase {
    const char* name;
    int apiLevel;   // -1: reading it fails
    int displayW, displayH;
    int expectW, expectH;   // 0: left alone
    bool expectSet;
};

TEST_F(DeviceUtilities, OldAndroidVersionsRenderAt1280PixelsHighOncePerRun) {
    const ResolutionCase cases[] = {
        {"API 27, 1080 x 2340", 27, 1080, 2340, 591, 1280, true},
        {"API 27, 720 x 1280 stays the same size", 27, 720, 1280, 720, 1280, true},
        {"API 28 is left alone", 28, 1080, 2340, 0, 0, false},
        {"no Android bridge", -1, 1080, 2340, 0, 0, false},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllStatics();
        UseSdks();
        Screen::SetDisplaySize(c.displayW, c.displayH);
        int reads = 0;
        ScreenResolution::readApiLevel = [&] {
            ++reads;
            if (c.apiLevel < 0) throw std::runtime_error("java.lang.ClassNotFoundException");
            return c.apiLevel;
        };
        Begin();   // the level scene carries a ScreenResolution
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(Screen::RenderWidth(), c.expectW);
        EXPECT_EQ(Screen::RenderHeight(), c.expectH);
        EXPECT_EQ(ScreenResolution::isSetted, c.expectSet);
        Reload();
        EXPECT_EQ(reads, c.expectSet ? 1 : 2) << "once changed, later scenes do not even ask";
        EXPECT_EQ(Screen::RenderWidth(), c.expectW);
        session.reset();
    }
}

TEST_F(DeviceUtilities, HoldingTheHiddenCornerForMoreThanFiveSecondsOpensTheDebuggerOnce) {
    Begin();
    GameObject* corner = Find("DebuggerCorner");
    ASSERT_NE(corner, nullptr);
    const Rect r = corner->GetComponent<RectTransform>()->ScreenRect();
    const float x = r.x + r.w * 0.5f, y = r.y + r.h * 0.5f;
    auto hold = [&](float seconds) {
        session->loop.SetPointer(true, x, y);
        RunFor(seconds);
        session->loop.SetPointer(false, x, y);
        session->loop.Step();
    };
    hold(4.9f);
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 0);
    hold(4.9f);   // the count starts again from 0
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 0);
    hold(5.1f);
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 1);
    EXPECT_EQ(log.Count("Show Mediation Debugger"), 1);
    hold(12);   // a long hold opens it once only
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 2);
    EXPECT_EQ(log.Count("Show Mediation Debugger"), 2);
}

TEST(FrameRateCounter, ShowsTheTruncatedRateOverTheLastTwoFrames) {
    ResetAllStatics();
    Text* label = nullptr;
    Runtime rt;
    rt.scene.RegisterScene(0, [&](Scene& scene) {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        label = BuildFpsCounter(scene, canvas).GetComponent<Text>();
    });
    rt.scene.LoadScene(0);
    HeadlessLoop loop(rt, 1.0f / 50);
    loop.Step();
    EXPECT_EQ(label->text, "100") << "the first frame shows twice the rate";
    loop.frameSeconds = 1.0f / 30;
    loop.Step();
    EXPECT_EQ(label->text, "37") << "1 / ((1/50 + 1/30) / 2) = 37.5";
    loop.frameSeconds = 1.0f / 25;
    loop.Step();
    EXPECT_EQ(label->text, "27");
    Time::SetTimeScale(0);   // a paused clock: two frames without time leave the label alone
    loop.Step();
    const std::string paused = label->text;
    loop.Step();
    EXPECT_EQ(label->text, paused);
    Time::SetTimeScale(1);
}

TEST_F(DeviceUtilities, TheRivalsNameTagGetsANameAndAFlagFromTheAsset) {
    const std::shared_ptr<const AiConfig> config = CurrentAiConfig();
    ASSERT_FALSE(config->namesAi.empty());
    ASSERT_FALSE(config->flagCountry.empty());
    int differentNames = 0;
    std::string firstName;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        ResetAllStatics(seed);
        UseSdks();
        Begin();
        GameObject* tag = Find("RivalNameTag");
        ASSERT_NE(tag, nullptr);
        const std::string flag = tag->GetComponent<Image>()->sprite;
        const std::string name = TextOf("RivalNameTag");
        EXPECT_NE(std::find(config->flagCountry.begin(), config->flagCountry.end(), flag), config->flagCountry.end()) << flag;
        EXPECT_NE(std::find(config->namesAi.begin(), config->namesAi.end(), name), config->namesAi.end()) << name;
        if (seed == 1) firstName = name;
        differentNames += name != firstName;
        session.reset();
    }
    EXPECT_GT(differentNames, 0) << "the name is drawn at random";
}

TEST(AiConfigAsset, TheShippedAssetReadsCleanlyAndBadFieldsKeepTheBuiltInLists) {
    MemoryLogSink log;
    Log::AddSink(&log);
    Log::RemoveSink(Log::StderrSink());
    auto shipped = LoadAiConfig(AssetDirectory() + "/ai_config.json");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_GE(shipped->namesAi.size(), 5u);
    EXPECT_GE(shipped->flagCountry.size(), 5u);

    const AiConfig builtIn;
    auto bad = ParseAiConfig(R"({"namesAi": [], "flagCountry": ["flag_nz", 3]})", "ai.json");
    EXPECT_EQ(bad->namesAi, builtIn.namesAi);
    EXPECT_EQ(bad->flagCountry, builtIn.flagCountry);
    EXPECT_EQ(log.Count("'namesAi'"), 1);
    EXPECT_EQ(log.Count("'flagCountry'"), 1);
    auto partial = ParseAiConfig(R"({"namesAi": ["Ana"]})", "ai.json");
    EXPECT_EQ(partial->namesAi, std::vector<std::string>{"Ana"});
    EXPECT_EQ(partial->flagCountry, builtIn.flagCountry);
    Log::RemoveSink(&log);
    Log::AddSink(Log::StderrSink());
}

}  // namespace
}  // namespace swell::test
