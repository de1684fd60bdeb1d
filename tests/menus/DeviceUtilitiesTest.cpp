// The small utilities around the game: the rendering resolution on old Android versions, the
// hidden debugger gesture, the frame-rate counter and the computer racer's name tag.
#include <algorithm>
#include <stdexcept>

#include "menus/AiNames.h"
#include "scene/art/FlagArt.h"
#include "menus/FpsCounter.h"
#include "menus/MediationDebuggerOpen.h"
#include "menus/ScreenResolution.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "scene/LevelAssets.h"
#include "scene/MenuBuilders.h"
#include "tests/menus/MenuSceneTest.h"
#include "tests/sdk/SdkTestSupport.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace swell::test {
namespace {

using DeviceUtilities = MenuScene;

// expectSet also decides how often the API level is read: a run that has changed the resolution
// does not ask again, while one that left it alone asks in each scene.
struct ResolutionCase {
    const char* name;
    int apiLevel;   // -1: reading it fails
    int displayW, displayH;
    int expectW, expectH;   // 0: left alone
    bool expectSet;
};

TEST_F(DeviceUtilities, OldAndroidVersionsRenderAt1280PixelsHighOncePerRun) {
    // The width keeps the display's proportions and is rounded to the nearest pixel: 1080 * 1280 /
    // 2340 = 590.77 gives 591. API levels 27 and 28 stand on either side of the limit.
    const ResolutionCase cases[] = {
        {"API 27, 1080 x 2340", 27, 1080, 2340, 591, 1280, true},
        {"API 27, 720 x 1280 stays the same size", 27, 720, 1280, 720, 1280, true},
        {"API 28 is left alone", 28, 1080, 2340, 0, 0, false},
        {"no Android bridge", -1, 1080, 2340, 0, 0, false},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // isSetted is static and lasts for the whole run. Without this reset the first case would
        // keep the later ones from reading the API level at all.
        ResetAllStatics();
        UseSdks();
        Screen::SetDisplaySize(c.displayW, c.displayH);
        int reads = 0;
        ScreenResolution::readApiLevel = [&] {
            ++reads;
            // The component has to absorb this exception: Begin must still finish, with the
            // resolution untouched and isSetted false.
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
    // The point to press comes from the corner's actual screen rectangle, so the test follows the
    // layout if the corner is moved or resized.
    const Rect r = corner->GetComponent<RectTransform>()->ScreenRect();
    const float x = r.x + r.w * 0.5f, y = r.y + r.h * 0.5f;
    auto hold = [&](float seconds) {
        session->loop.SetPointer(true, x, y);
        RunFor(seconds);
        session->loop.SetPointer(false, x, y);
        // One more frame with the pointer up lets the corner notice the release before the next
        // hold begins.
        session->loop.Step();
    };
    hold(4.9f);
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 0);
    // Together the two holds last 9.8 s, so a count that survived the release would open the
    // debugger here.
    hold(4.9f);   // the count starts again from 0
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 0);
    hold(5.1f);
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 1);
    EXPECT_EQ(log.Count("Show Mediation Debugger"), 1);
    // 12 s holds two spans of more than five seconds, so a count that restarted under the finger
    // would open it twice. The expected 2 is the running total: one from the hold before and one
    // from this.
    hold(12);   // a long hold opens it once only
    EXPECT_EQ(sdk.Count("ShowMediationDebugger"), 2);
    EXPECT_EQ(log.Count("Show Mediation Debugger"), 2);
}

TEST(FrameRateCounter, ShowsTheTruncatedRateOverTheLastTwoFrames) {
    ResetAllStatics();
    Text* label = nullptr;
    Runtime rt;
    // The label is assigned while the scene is being built, so it stays null until LoadScene has
    // run this function.
    rt.scene.RegisterScene(0, [&](Scene& scene) {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        label = BuildFpsCounter(scene, canvas).GetComponent<Text>();
    });
    rt.scene.LoadScene(0);
    HeadlessLoop loop(rt, 1.0f / 50);
    loop.Step();
    // The average covers two frames, and the one before the first counts as 0 s: 1 / ((0 + 1/50) /
    // 2) = 100.
    EXPECT_EQ(label->text, "100") << "the first frame shows twice the rate";
    loop.frameSeconds = 1.0f / 30;
    loop.Step();
    EXPECT_EQ(label->text, "37") << "1 / ((1/50 + 1/30) / 2) = 37.5";
    loop.frameSeconds = 1.0f / 25;
    loop.Step();
    // 1 / ((1/30 + 1/25) / 2) = 27.27, cut to 27; the 1/50 s frame has already dropped out of the
    // average.
    EXPECT_EQ(label->text, "27");
    Time::SetTimeScale(0);   // a paused clock: two frames without time leave the label alone
    loop.Step();
    // The text is taken after one paused frame because that frame still averages in the 1/25 s
    // before it. Only the next has two zero times, where the rate would be a division by zero.
    const ObjectString paused = label->text;
    loop.Step();
    EXPECT_EQ(label->text, paused);
    Time::SetTimeScale(1);
    // A steady rate reads as itself, not one less from the float error of its frame time.
    for (int fps : {60, 30, 144, 50, 120, 24}) {
        loop.frameSeconds = 1.0f / float(fps);
        loop.Step();
        // After one step the average still mixes in the previous rate; the second step fills both
        // places with the new frame time.
        loop.Step();
        EXPECT_EQ(std::string(label->text), std::to_string(fps));
    }
}

TEST_F(DeviceUtilities, TheRivalsNameTagGetsANameAndAFlagFromTheAsset) {
    // Holding the shared pointer keeps this configuration alive through the resets in the loop.
    // The lists must not be empty, or no name or flag on the tag could match.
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
        const SpriteId flag = tag->GetComponent<Image>()->sprite;
        const std::string name = TextOf("RivalNameTag");
        // The tag holds only a sprite id, so each listed flag is turned into its sprite and
        // compared with that.
        EXPECT_TRUE(std::any_of(config->flagCountry.begin(), config->flagCountry.end(),
                                [&](const std::string& f) { return FlagSprite(f) == flag; }))
            << "sprite " << flag.value;
        EXPECT_NE(std::find(config->namesAi.begin(), config->namesAi.end(), name), config->namesAi.end()) << name;
        if (seed == 1) firstName = name;
        // Seed 1 sets the name to compare with and adds 0 itself. One different name among the
        // other seven seeds is enough, so repeats are allowed.
        differentNames += name != firstName;
        session.reset();
    }
    EXPECT_GT(differentNames, 0) << "the name is drawn at random";
}

TEST(AiConfigAsset, TheShippedAssetReadsCleanlyAndBadFieldsKeepTheBuiltInLists) {
    MemoryLogSink log;
    Log::AddSink(&log);
    // Messages go to the memory sink only, where they can be counted. The local sink must be
    // removed again before it goes out of scope, and the standard one put back for later tests.
    Log::RemoveSink(Log::StderrSink());
    auto shipped = LoadAiConfig(AssetDirectory() + "/ai_config.json");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_GE(shipped->namesAi.size(), 5u);
    EXPECT_GE(shipped->flagCountry.size(), 5u);

    const AiConfig builtIn;
    // A field is taken whole or not at all: the number 3 discards the valid "flag_nz" beside it,
    // and an empty list of names counts as bad too. Each bad field logs one message.
    auto bad = ParseAiConfig(R"({"namesAi": [], "flagCountry": ["flag_nz", 3]})", "ai.json");
    EXPECT_EQ(bad->namesAi, builtIn.namesAi);
    EXPECT_EQ(bad->flagCountry, builtIn.flagCountry);
    EXPECT_EQ(log.Count("'namesAi'"), 1);
    EXPECT_EQ(log.Count("'flagCountry'"), 1);
    // A field that is absent keeps its built-in list, while the one that is present replaces its
    // list completely instead of adding to it.
    auto partial = ParseAiConfig(R"({"namesAi": ["Ana"]})", "ai.json");
    EXPECT_EQ(partial->namesAi, std::vector<std::string>{"Ana"});
    EXPECT_EQ(partial->flagCountry, builtIn.flagCountry);
    Log::RemoveSink(&log);
    Log::AddSink(Log::StderrSink());
}

// The children of this process that have ended but were never waited for.
int ZombieChildren() {
    // Walks the process entries in /proc. Entries without a readable stat file, such as those that
    // are not processes or have just gone, are skipped.
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t close = line.rfind(')');   // the name may hold spaces
        if (close == std::string::npos) continue;
        // Skips the bracket and the space after it, so the state and the parent's id come next.
        // From "42 (sh) Z 17" it reads Z and 17, which counts if 17 is this process.
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        zombies += state == 'Z' && ppid == long(::getpid());
    }
    return zombies;
}

// The privacy link goes to the opener as one argument exactly as written (quotes and a
// semicolon reach no shell), and every opener that ended is waited for.
TEST(OpenUrl, TheAddressIsOneArgumentAndNoOpenerIsLeftBehind) {
    TempDir dir;
    const std::filesystem::path script = dir.path / "opener", out = dir.path / "args";
    {
        std::ofstream f(script);
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" << out.string() << "'\n";
    }
    // A freshly written file is not executable, and the opener is started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string saved = Application::urlOpener;
    const bool savedRecordOnly = Application::recordOnly;
    Application::urlOpener = script.string();
    Application::recordOnly = false;
    const std::string url = "https://example.org/p?q='a\"b';touch " + (dir.path / "pwned").string() + " c";
    const int openings = 5;
    for (int i = 0; i < openings; ++i) ASSERT_TRUE(Application::OpenURL(url));
    Application::urlOpener = saved;
    Application::recordOnly = savedRecordOnly;

    // Spaces arrive as %20, while the quotes and the semicolon pass through unchanged.
    const std::string expected = "https://example.org/p?q='a\"b';touch%20" + (dir.path / "pwned").string() + "%20c";
    std::string lines;
    int zombies = -1;
    // The openers run on their own, so the test polls for up to about 2 s until all ten lines are
    // written and no ended child is left. On a timeout the last values read go to the checks
    // below.
    for (int wait = 0; wait < 200; ++wait) {
        std::ifstream f(out);
        std::stringstream text;
        text << f.rdbuf();
        lines = text.str();
        zombies = ZombieChildren();
        if (std::count(lines.begin(), lines.end(), '\n') == 2 * openings && zombies == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string all;
    for (int i = 0; i < openings; ++i) all += "1\n" + expected + "\n";
    EXPECT_EQ(lines, all);
    // Had a shell split the address at the semicolon, its touch command would have created this
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "pwned")) << "nothing ran through a shell";
    EXPECT_EQ(zombies, 0);
}

}  // namespace
}  // namespace swell::test
