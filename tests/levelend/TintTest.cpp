// The opponent's wave tint: once, on the first racer through its volume, the rival's wave
// gets its own copy of its material that fades to the player's wave colours, its side waves
// go and its root glides to height 0; nothing else that used the material changes.
#include "content/EnemyMaterialColorChanger.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

// Compares all four channels with no tolerance, so a fade that stops just short of its target
// colour counts as different.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

using OpponentTint = GameTest;

TEST_F(OpponentTint, TheRivalsWaveFadesToThePlayersColoursAndNothingElseChanges) {
    GameSession& s = Begin();
    auto& rivalWave = *Object("RivalColumns").GetComponent<HeightStripRenderer>();
    auto& playerWave = *Object("Player1Columns").GetComponent<HeightStripRenderer>();
    // Colours and material pointer are taken before play starts; the checks at the end need the
    // state from before the trigger fired.
    auto& tint = *Object("OpponentTint").GetComponent<EnemyMaterialColorChanger>();
    // Another user of the rival's material, and its colours now.
    MaterialPtr original = rivalWave.sharedMaterial();
    const Color main = original->GetColor("_Color"), shadow = original->GetColor("_SColor");
    // This renderer shares the rival's material. If the tint wrote its colours into that material
    // instead of a copy, the checks on original below would fail.
    GameObject& other = s.runtime.scene.CreateObject("OtherUser");
    auto& otherRenderer = other.AddComponent<MeshRenderer>();
    otherRenderer.SetSharedMaterial(original);
    const Color target = playerWave.sharedMaterial()->GetColor("_Color");
    const Color targetShadow = playerWave.sharedMaterial()->GetColor("_SColor");
    // Were the two colours equal at the start, the later comparison with the target would pass
    // even if no fade ever ran.
    ASSERT_FALSE(Same(main, target)) << "the rival's wave starts in its own colour";

    ASSERT_TRUE(s.TapObject("StartButton"));
    ASSERT_TRUE(s.loop.RunUntil([&] { return tint.issTriggered; }, 1.0f)) << "within the first second of play";
    EXPECT_NE(rivalWave.sharedMaterial(), original);
    // The rival's five side waves must be hidden as soon as the trigger has fired, while the
    // player's stay visible.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Object("RivalSideWave" + std::to_string(i)).GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(Object("Player1SideWave0").GetComponent<MeshRenderer>()->enabled());

    // The share of the fade grows by lerpSpeed per second and so reaches 1 after 1 / lerpSpeed
    // seconds. The extra 0.1 s leaves room for the closing frame that sets the exact values.
    RunFor(1.0f / tint.lerpSpeed + 0.1f);
    EXPECT_TRUE(Same(rivalWave.sharedMaterial()->GetColor("_Color"), target));
    EXPECT_TRUE(Same(rivalWave.sharedMaterial()->GetColor("_SColor"), targetShadow));
    EXPECT_EQ(Object("Rival").transform.position().y, 0);
    EXPECT_EQ(otherRenderer.sharedMaterial(), original);
    EXPECT_TRUE(Same(original->GetColor("_Color"), main));
    EXPECT_TRUE(Same(original->GetColor("_SColor"), shadow));
}

// A small world: a rival wave renderer, a player wave renderer and the trigger.
struct TintWorld {
    Runtime rt;
    HeadlessLoop loop;
    Ref<EnemyMaterialColorChanger> tint;
    Ref<MeshRenderer> enemy, player, side;
    Ref<Transform> root;
    MaterialPtr enemyMaterial = MakeMaterial("Enemy", Color(1, 0, 0, 1), Color(0.5f, 0, 0, 1));
    // Members are built in the order they are declared, so rt exists before loop takes it and
    // enemyMaterial is ready before the body uses it. A rootY other than 0 makes the glide to
    // height 0 visible.
    explicit TintWorld(float lerpSpeed, float frameSeconds, float rootY = 4) : loop(rt, frameSeconds) {
        GameObject& r = rt.scene.CreateObject("EnemyRoot");
        r.transform.SetLocalPosition({7, rootY, 20});
        auto& e = r.AddComponent<MeshRenderer>();
        e.SetSharedMaterial(enemyMaterial);
        GameObject& sw = rt.scene.CreateObject("Side");
        auto& sr = sw.AddComponent<MeshRenderer>();
        GameObject& p = rt.scene.CreateObject("PlayerWave");
        auto& pr = p.AddComponent<MeshRenderer>();
        pr.SetSharedMaterial(MakeMaterial("Player", Color(0, 0, 1, 1), Color(0, 0, 0.5f, 1)));
        GameObject& t = rt.scene.CreateObject("Tint");
        auto& c = t.AddComponent<EnemyMaterialColorChanger>();
        c.lerpSpeed = lerpSpeed;
        c.enemyRoot = r.transform;
        c.enemyWave.emplace_back(e);
        c.playerWaveExp = pr;
        c.sideWaves.emplace_back(sr);
        tint = c;
        enemy = e;
        player = pr;
        side = sr;
        root = r.transform;
    }
    // Calls the trigger handler directly with the collider of a new racer, so no physics step is
    // involved and the test decides between which frames it happens. The tag alone tells the calls
    // apart.
    void Enter(const char* tag) {
        GameObject& racer = rt.scene.CreateObject("Racer");
        racer.tag = tag;
        tint->OnTriggerEnter(racer.AddComponent<BoxCollider>());
    }
    // Reads through the renderer's current material, so it follows the copy once the tint has
    // swapped it in. The enemy starts at red 1 and the player's colour has red 0, which makes this
    // value the part of the fade still to go.
    float Red() const { return enemy->sharedMaterial()->GetColor("_Color").r; }
};

TEST(OpponentTintFades, ByAGrowingShareOfWhatIsLeftAndExactlyOnTheTarget) {
    TintWorld w(1, 0.25f);
    // Without a frame beforehand, the first fade step, which is taken inside the trigger call,
    // would not have the 0.25 s frame time that expected[0] relies on.
    w.loop.Step();   // the trigger comes in a frame of 0.25 s
    w.Enter("Player");
    // The first step in the trigger's frame; f = 0.25, 0.5, 0.75, 1 on the remaining red.
    float red = 1;
    // Each share applies to what is left, not to the starting colour: 1 becomes 0.75, then 0.375,
    // then 0.09375, then 0. An even fade would give 0.75, 0.5, 0.25, 0 and fail at the second
    // value.
    std::vector<float> expected;
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) expected.push_back(red += (0 - red) * f);
    EXPECT_FLOAT_EQ(w.Red(), expected[0]);
    for (size_t i = 1; i < expected.size(); ++i) {
        w.loop.Step();
        EXPECT_FLOAT_EQ(w.Red(), expected[i]) << i;
    }
    w.loop.Step();   // the fifth frame: set exactly and done
    EXPECT_EQ(w.Red(), 0);
    EXPECT_EQ(w.enemy->sharedMaterial()->GetColor("_SColor").b, 0.5f);
    EXPECT_EQ(w.root->position().y, 0);
    EXPECT_FALSE(w.side->enabled());
    EXPECT_EQ(w.enemyMaterial->GetColor("_Color").r, 1) << "the copied material keeps its colour";
}

TEST(OpponentTintFades, OnceOnlyForRacersAndFasterWithAHigherSpeed) {
    {
        TintWorld w(2, 1.0f / 60);
        // Neither tag may start the tint. The second of play that follows also rules out a start
        // that comes some frames late.
        w.Enter("Untagged");
        w.Enter("Obstacle");
        w.loop.RunFor(1);
        EXPECT_FALSE(w.tint->issTriggered);
        EXPECT_EQ(w.enemy->sharedMaterial(), w.enemyMaterial);
        w.Enter("Player");
        MaterialPtr copy = w.enemy->sharedMaterial();
        // At speed 2 and 60 frames per second the share grows by 1/30 a frame, so 30 steps bring
        // it to 1. 0.52 s is a little over 31 frames, enough for the closing frame too.
        w.loop.RunFor(0.52f);
        EXPECT_EQ(w.Red(), 0) << "done after half a second";
        EXPECT_EQ(w.root->position().y, 0);
        // Red is already 0 here, so a restarted fade would not show in the colour. It would show
        // as another material copy, which is why the pointer is compared.
        w.Enter("Player");   // a second racer changes nothing
        w.loop.Step();
        EXPECT_EQ(w.enemy->sharedMaterial(), copy);
    }
    // Here the root starts at its target height. Its x of 7 must survive as well, since the glide
    // may change the height only.
    TintWorld level(1, 1.0f / 60, 0);
    level.Enter("Player");
    level.loop.RunFor(1.1f);
    EXPECT_EQ(level.root->position().y, 0) << "a root at 0 stays there";
    EXPECT_EQ(level.root->position().x, 7);
}

}  // namespace
}  // namespace swell::test
