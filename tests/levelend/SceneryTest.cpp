// Scenery and moving hazards: the decoration generator's spacing, shifts, thinning and its
// stop at the finish with one closing piece; the shark's leap; the plane's flight; and both
// strips of the real level closing at the finish.
#include "content/DynamicObjectGenerator.h"
#include "content/Plane.h"
#include "content/Pool.h"
#include "content/SharkObstacle.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {
namespace {

// Has to stay an aggregate: the tests name just the fields they change, and those names must
// follow the order of declaration.
struct StripDef {
    float deltaX = 20;
    float randomRate = 0;
    float minZ = 0, maxZ = 0;
    float yOffset = 0;
    float finishX = 10000;     // < 0: no finish
    float range = 200;
    const char* tag = "Untagged";
    // The far x keeps the template away from the strip. Its y and z do matter, since placed
    // objects and the closing piece take them over.
    Vector3 templateAt{-1000, 0, 3};
};

// A generator over one pool, a player node at x 0 and a finish node.
struct Strip {
    Runtime rt;
    HeadlessLoop loop{rt};
    Ref<DynamicObjectGenerator> gen;
    Ref<Pool> pool;
    Ref<Transform> player, finish;
    Ref<GameObject> endSand;

    // The generator makes its first run during construction, so everything it depends on,
    // including the random seed, has to be set beforehand.
    explicit Strip(const StripDef& d) {
        Scene& scene = rt.scene;
        GameObject& tpl = scene.CreateTemplate("Prop");
        tpl.tag = d.tag;
        tpl.transform.SetLocalPosition(d.templateAt);
        GameObject& sand = scene.CreateTemplate("EndSand");
        // The marker that ClosingPieces searches for.
        sand.AddComponent<BoxCollider>();
        GameObject& p = scene.CreateObject("Player");
        GameObject& f = scene.CreateObject("Finish");
        f.transform.SetLocalPosition({d.finishX, 0, 0});
        scene.BeginBuild();
        GameObject& host = scene.CreateObject("Strip");
        auto& pl = host.AddComponent<Pool>();
        pl.Template = tpl;
        // No spread in height, so the tests can compare y exactly.
        pl.heightRange = {0, 0};
        auto& g = host.AddComponent<DynamicObjectGenerator>();
        g.Player = p.transform;
        // With a negative finishX the node still exists but the generator is not given it, which
        // is the endless case.
        if (d.finishX >= 0) g.Finish = f.transform;
        g.DeltaX = d.deltaX;
        g.RandomRate = d.randomRate;
        g.minRandomZ = d.minZ;
        g.maxRandomZ = d.maxZ;
        g.yOffset = d.yOffset;
        g.GenerationRange = d.range;
        g.Template.emplace_back(pl);
        g.endSand = sand;
        scene.EndBuild();
        gen = g;
        pool = pl;
        player = p.transform;
        finish = f.transform;
        endSand = sand;
    }
    // The placed objects (alive, active), in order of x.
    std::vector<GameObject*> Placed() const {
        std::vector<GameObject*> out;
        // The parent's children can include inactive objects and ones whose destruction is still
        // pending; neither counts as placed.
        for (Transform* t : pool->Parent()->children())
            if (t->gameObject().activeSelf() && !t->gameObject().destroyPending()) out.push_back(&t->gameObject());
        // Sorted so that neighbours in the list are neighbours on the course, which the gap checks
        // rely on.
        std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->transform.position().x < b->transform.position().x; });
        return out;
    }
    // Closing pieces on show (the fixture's closing piece carries a marker volume).
    int ClosingPieces() const {
        std::vector<BoxCollider*> volumes;
        rt.scene.FindComponentsInScene(volumes);
        int n = 0;
        // The template has the same name and collider, so the expected count of 1 also depends on
        // the search passing over templates.
        for (BoxCollider* b : volumes) n += b->gameObject().name == "EndSand";
        return n;
    }
};

TEST(DecorationStrip, SpacingFollowsDeltaXAndTheRandomRate) {
    struct Case { float rate; float lo, hi; };
    // The widest gap is DeltaX * (1 + rate): 20 * 1.5 = 30. At 0.0005 the extra would be 0.01,
    // above the 0.001 tolerance, so the test expects so small a rate to leave the spacing at 20.
    for (const Case c : {Case{0.0005f, 20, 20}, Case{0.5f, 20, 30}}) {
        SCOPED_TRACE(c.rate);
        // A fixed seed makes the gaps the same each time, and it comes before the strip because
        // the first object is placed at creation.
        Random::Seed(4);
        Strip s({.randomRate = c.rate, .range = 400});
        s.loop.RunFor(1);
        std::vector<GameObject*> placed = s.Placed();
        ASSERT_GT(placed.size(), 10u);
        EXPECT_FLOAT_EQ(placed[0]->transform.position().x, 0) << "the first run, at creation";
        bool spread = false;
        for (size_t i = 1; i < placed.size(); ++i) {
            const float gap = placed[i]->transform.position().x - placed[i - 1]->transform.position().x;
            EXPECT_GE(gap, c.lo - 1e-3f);
            EXPECT_LE(gap, c.hi + 1e-3f);
            spread |= gap > c.lo + 0.01f;
        }
        // Some gap must be visibly wider than the minimum when the rate allows it, and none when
        // it does not.
        EXPECT_EQ(spread, c.lo != c.hi);
        EXPECT_GE(s.gen->currentX, 400) << "filled up to the generation range ahead of the player";
        // At the narrowest spacing, x from 0 to 400 holds 400 / 20 + 1 = 21 objects.
        EXPECT_LE(placed.size(), 21u);
    }
}

TEST(DecorationStrip, AtMostOneObjectPerRunThenItFollowsThePlayer) {
    // A range far beyond what six runs can fill, so the count is limited by the runs and not by
    // the distance.
    Strip s({.range = 1000});
    s.loop.Run(6);   // 0.1 s: the run at creation and five more
    EXPECT_EQ(s.Placed().size(), 6u);
    s.loop.RunFor(2);
    const size_t filled = s.Placed().size();
    s.player->SetLocalPosition({200, s.player->localPosition().y, s.player->localPosition().z});
    s.loop.RunFor(0.5f);
    // 200 / 20 = 10. Half a second allows 25 runs, so time is not the limit.
    EXPECT_EQ(s.Placed().size(), filled + 10) << "ten more once the player moved on 200";
}

TEST(DecorationStrip, TheShiftAcrossTheCourseAndTheHeightOffset) {
    struct Case { float minZ, maxZ, yOffset; bool shifted; };
    // The first case has its minimum above its maximum, which must give no shift. The second may
    // move objects up to 2 either way from the template's z of 3.
    for (const Case c : {Case{5, 0, 0, false}, Case{-2, 2, 0, true}, Case{0, 0, 1.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.minZ << ".." << c.maxZ << " y+" << c.yOffset);
        Strip s({.minZ = c.minZ, .maxZ = c.maxZ, .yOffset = c.yOffset});
        s.loop.RunFor(0.3f);
        bool anyShift = false;
        for (GameObject* o : s.Placed()) {
            const Vector3 p = o->transform.position();
            EXPECT_FLOAT_EQ(p.y, c.yOffset);
            EXPECT_GE(p.z, 3 + std::min(c.minZ, 0.0f) - 1e-4f);
            // An exact comparison, since an unshifted object must keep the template's z unchanged.
            anyShift |= p.z != 3;
            if (!c.shifted) EXPECT_FLOAT_EQ(p.z, 3);
            else EXPECT_LE(std::abs(p.z - 3), 2 + 1e-4f);
        }
        EXPECT_EQ(anyShift, c.shifted);
    }
}

TEST(DecorationStrip, UmbrellasBelowZeroAreThinnedOut) {
    struct Case { float templateZ; bool stays; };
    // The limit is strict: an umbrella at exactly 0 stays. No shift is set, so all objects of a
    // case share one z and are kept or dropped together.
    for (const Case c : {Case{-0.5f, false}, Case{0, true}, Case{4, true}}) {
        SCOPED_TRACE(c.templateZ);
        Strip s({.tag = "Umbrella", .templateAt = {-1000, 0, c.templateZ}});
        s.loop.RunFor(0.2f);
        EXPECT_EQ(!s.Placed().empty(), c.stays);
        // If a dropped umbrella held the spacing back, the generator would try the same spot again
        // and again.
        EXPECT_GT(s.gen->currentX, 100) << "the spacing advances all the same";
    }
}

TEST(DecorationStrip, AtTheFinishItPlacesTheLastObjectAndOneClosingPieceAndStops) {
    // The range reaches well past the finish at 200, so it is the finish that stops the strip.
    // Objects stand at 0, 20 and so on up to 180.
    Strip s({.deltaX = 20, .finishX = 200, .range = 1000, .templateAt = {-1000, 0.5f, 3}});
    s.loop.RunFor(1);
    EXPECT_FALSE(s.gen->generate);
    std::vector<GameObject*> placed = s.Placed();
    ASSERT_FALSE(placed.empty());
    EXPECT_FLOAT_EQ(placed.back()->transform.position().x, 180) << "Finish.x - DeltaX: the last one";
    ASSERT_NE(s.gen->ClosingPiece(), nullptr);
    GameObject& closing = *s.gen->ClosingPiece();
    EXPECT_TRUE(closing.activeSelf());
    EXPECT_LT(Vector3::Distance(closing.transform.position(), {180, 0.5f, 3}), 1e-4f);
    EXPECT_EQ(s.ClosingPieces(), 1);
    const size_t count = placed.size();
    // From 900 the range would reach 1900, so only the stopped generator keeps the count from
    // growing.
    s.player->SetLocalPosition({900, s.player->localPosition().y, s.player->localPosition().z});
    s.loop.RunFor(1);
    EXPECT_EQ(s.Placed().size(), count) << "nothing more";
    EXPECT_EQ(s.ClosingPieces(), 1) << "one closing piece";
}

TEST(DecorationStrip, AnObjectBeyondTheFinishIsDestroyedInTheSameRunAndNoFinishNeverStops) {
    Strip s({.range = 1000});
    s.loop.RunFor(0.2f);
    const size_t before = s.Placed().size();
    s.finish->SetLocalPosition({50, s.finish->localPosition().y, s.finish->localPosition().z});   // the finish is now behind the next placement
    // Called directly, so exactly one run sees the moved finish. The strip has already passed x
    // 50, which puts this placement beyond it.
    s.gen->Generate();
    EXPECT_FALSE(s.gen->generate);
    ASSERT_NE(s.gen->ClosingPiece(), nullptr);
    // Gives the pending destruction a frame to go through before counting.
    s.loop.Step();
    EXPECT_EQ(s.Placed().size(), before) << "the object beyond the finish is gone";

    Strip endless({.finishX = -1, .range = 3000});
    endless.loop.RunFor(2);
    EXPECT_TRUE(endless.gen->generate);
    EXPECT_EQ(endless.gen->ClosingPiece(), nullptr);
    // One object at creation and 2 * 50 runs make 101, with 1 to spare for a run on the edge of
    // the time span. They reach about x 2000, short of the 3000 range.
    EXPECT_NEAR(double(endless.Placed().size()), 101, 1) << "one a run, 50 runs a second";
}

TEST(Shark, LeapsInATwoSecondCycleTurnedOverOnTheWayUp) {
    Runtime rt;
    HeadlessLoop loop(rt, 0.125f);
    GameObject& holder = rt.scene.CreateObject("Holder");
    holder.transform.SetLocalPosition({10, -2, 4});
    GameObject& shark = rt.scene.CreateObject("Shark", &holder);
    // An offset the leap must override: the samples expect x 10, the holder's own, and not 13.
    shark.transform.SetLocalPosition({3, 3, 3});
    auto& leap = holder.AddComponent<SharkObstacle>();
    leap.Height = 4;
    leap.Shark = shark;
    leap.t = -1.125f;   // after its first frame's step: -1
    loop.Step();
    EXPECT_EQ(leap.defaultPos, Vector3(10, -2, 4));
    struct Sample { float t, y; bool over; };
    // The heights fit -2 + 4 * (1 - 2 * t * t): 2 at t 0, 0 at half a second either side and -6 at
    // both ends. The shark is already upright at t 0.
    const Sample samples[] = {{-1, -6, true}, {-0.5f, -2 + 4 * 0.5f, true}, {0, 2, false}, {0.5f, -2 + 4 * 0.5f, false}, {1, -6, false}};
    // Samples must be in rising order, because the loop steps forward to each one. The small
    // margin avoids one frame too many from rounding.
    for (const Sample& s : samples) {
        while (leap.t < s.t - 1e-4f) loop.Step();
        SCOPED_TRACE(s.t);
        EXPECT_FLOAT_EQ(leap.t, s.t);
        EXPECT_NEAR(shark.transform.position().y, s.y, 1e-4f);
        EXPECT_FLOAT_EQ(shark.transform.position().x, 10);
        EXPECT_EQ(leap.rot, s.over);
        const Vector3 up = shark.transform.rotation() * Vector3::Up();
        EXPECT_NEAR(up.y, s.over ? -1 : 1, 1e-4f);
    }
    loop.Step();
    // 1 + 0.125 = 1.125, less the cycle length of 2.
    EXPECT_FLOAT_EQ(leap.t, -0.875f) << "past 1 the cycle starts over";

    // A long frame wraps more than once; a destroyed shark switches the leap off.
    leap.t = 0.5f;
    // Raised so that the 3 second frame is not cut short. The limit is shared, so it is put back
    // right after the step.
    Time::SetMaximumDeltaTime(3);
    HeadlessLoop slow(rt, 3);
    slow.Step();
    Time::SetMaximumDeltaTime(1.0f / 3.0f);
    // 0.5 + 3 = 3.5, and taking off 2 twice gives -0.5; a single wrap would leave 1.5.
    EXPECT_FLOAT_EQ(leap.t, -0.5f);
    rt.scene.Destroy(shark);
    loop.Step();
    loop.Step();
    EXPECT_FALSE(leap.enabled());
}

TEST(Plane, FliesTowardTheStartAtItsSpeed) {
    Runtime rt;
    HeadlessLoop loop(rt, 0.02f);
    GameObject& plane = rt.scene.CreateObject("Plane");
    plane.transform.SetLocalPosition({100, 40, 7});
    plane.AddComponent<Plane>().Speed = 10;
    loop.Step();
    // The start lies toward smaller x: 100 - 10 * 0.02 = 99.8.
    EXPECT_NEAR(plane.transform.position().x, 99.8f, 1e-4f);
    EXPECT_EQ(plane.transform.position().y, 40);
    EXPECT_EQ(plane.transform.position().z, 7);
}

using SceneryInTheLevel = GameTest;

TEST_F(SceneryInTheLevel, BothStripsEndAtTheFinishWithOneClosingPieceEach) {
    GameSession& s = Begin();
    ASSERT_TRUE(s.TapObject("StartButton"));
    const float finishX = Level().Finish->position().x;
    std::vector<DynamicObjectGenerator*> gens;
    s.runtime.scene.FindComponentsInScene(gens);
    // An ASSERT, because the wait below indexes both generators.
    ASSERT_EQ(gens.size(), 2u);
    Place(finishX - 300, finishX - 320, finishX);
    ASSERT_TRUE(s.loop.RunUntil([&] { return !gens[0]->generate && !gens[1]->generate; }, 5));
    for (DynamicObjectGenerator* g : gens) {
        SCOPED_TRACE(g->gameObject().name);
        GameObject* closing = g->ClosingPiece();
        ASSERT_NE(closing, nullptr);
        EXPECT_TRUE(closing->activeInHierarchy());
        EXPECT_EQ(closing->name, "EndSand");
        // The piece may miss the finish by at most one widest gap; a spacing of 20 with a rate of
        // 0.5 would allow 30.
        EXPECT_LE(std::abs(closing->transform.position().x - finishX), g->DeltaX * (1 + g->RandomRate));
    }
    // Counted over the whole scene through the renderers, so an extra piece that no generator
    // reports would show up too.
    int shown = 0;
    std::vector<MeshRenderer*> renderers;
    s.runtime.scene.FindComponentsInScene(renderers);
    for (MeshRenderer* r : renderers) shown += r->gameObject().name == "EndSand";
    EXPECT_EQ(shown, 2) << "one closing piece per strip";
}

}  // namespace
}  // namespace swell::test
