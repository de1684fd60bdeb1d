// Object pools: height screening, reuse first in first out, return on the cleaner.
#include <gtest/gtest.h>

#include "content/Pool.h"
#include "content/PoolObject.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace swell::test {
namespace {

// One runtime with a single pool serving heights 0 to 36, already stepped one frame when a test
// receives it. The loop is built on rt, so rt must stay declared before it.
struct PoolWorld {
    PoolWorld() : loop(rt) {
        GameObject& tpl = rt.scene.CreateTemplate("Rock");
        tpl.transform.SetLocalPosition({5, 1, 2});
        tpl.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        GameObject& host = rt.scene.CreateObject("Pools");
        // The build bracket holds back the pool's start-up until EndBuild, so Template and
        // heightRange must be set inside it.
        rt.scene.BeginBuild();
        auto& p = host.AddComponent<Pool>();
        p.Template = tpl;
        p.heightRange = {0, 36};
        rt.scene.EndBuild();
        pool = p;
        loop.Step();
    }
    GameObject* Get(float h = 0) {
        GameObject* o = nullptr;
        EXPECT_TRUE(pool->GetObject(h, o));
        return o;
    }
    Runtime rt;
    HeadlessLoop loop;
    Ref<Pool> pool;
};

TEST(Pool, ServesOnlyItsHeightBandAndNothingWhenSwitchedOff) {
    PoolWorld w;
    struct Case { float height; bool accepted; };
    // Both ends of the band belong to it: 0 and 36 are served, 36.5 and -0.1 are refused.
    for (auto c : {Case{0, true}, Case{36, true}, Case{18, true}, Case{36.5f, false}, Case{-0.1f, false}}) {
        // A non-null marker that is never dereferenced. It shows that a refusal writes null to the
        // out parameter instead of leaving it untouched.
        GameObject* o = reinterpret_cast<GameObject*>(1);
        EXPECT_EQ(w.pool->GetObject(c.height, o), c.accepted) << c.height;
        EXPECT_EQ(o != nullptr, c.accepted) << c.height;
    }
    // A switched-off pool answers true with a null object, even for 100 and -5, which lie outside
    // the band. True alone therefore does not promise an object, and callers have to check the
    // pointer.
    w.pool->isEnabled = false;
    for (float h : {0.0f, 36.0f, 100.0f, -5.0f}) {
        GameObject* o = nullptr;
        EXPECT_TRUE(w.pool->GetObject(h, o)) << h;
        EXPECT_EQ(o, nullptr) << h;
    }
}

TEST(Pool, NewClonesGoUnderTheParentNamedAfterTheTemplate) {
    PoolWorld w;
    GameObject* a = w.Get();
    GameObject* b = w.Get();
    ASSERT_NE(a, b);
    Transform* parent = w.pool->Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject().name, "RockParent");
    EXPECT_EQ(a->transform.parent(), parent);
    EXPECT_EQ(b->transform.parent(), parent);
    EXPECT_EQ(a->transform.position(), (Vector3{5, 1, 2})) << "a clone starts where the template stands";
    EXPECT_TRUE(a->activeInHierarchy());
    ASSERT_NE(a->GetComponent<PoolObject>(), nullptr);
    EXPECT_EQ(a->GetComponent<PoolObject>()->Pool.Get(), w.pool.Get());
}

TEST(Pool, ReturnedCopiesAreReusedFirstInFirstOutWhereTheyWereLeft) {
    PoolWorld w;
    GameObject* copies[3] = {w.Get(), w.Get(), w.Get()};
    // Positions 0, 10 and 20 tell the copies apart and show later that neither caching nor reuse
    // moves them.
    for (int i = 0; i < 3; ++i) copies[i]->transform.SetPosition({float(10 * i), 0, 0});
    for (GameObject* c : copies) w.pool->CashObject(*c);
    for (GameObject* c : copies) EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(w.pool->CachedCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* o = w.Get();
        EXPECT_EQ(o, copies[i]) << i;
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->transform.position().x, float(10 * i));
    }
    // All three copies are in play again by now, so this request finds nothing waiting.
    EXPECT_NE(w.Get(), copies[0]) << "an empty cache clones again";
}

TEST(Pool, CopiesReturnWhenTheyTouchTheCleanerOnly) {
    PoolWorld w;
    GameObject* copy = w.Get();
    copy->transform.SetPosition({100, 0, 0});
    // The buoy stands exactly where the copy does, so the tag is the only thing that can keep the
    // copy in play.
    GameObject& other = w.rt.scene.CreateObject("Buoy");
    other.tag = "Untagged";
    other.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    other.transform.SetLocalPosition({100, 0, 0});
    w.loop.Run(3);
    EXPECT_TRUE(copy->activeSelf()) << "any other tag is ignored";
    EXPECT_EQ(w.pool->CachedCount(), 0u);

    GameObject& cleaner = w.rt.scene.CreateObject("Cleaner");
    cleaner.tag = "Cleaner";
    cleaner.AddComponent<BoxCollider>().SetSize({1, 50, 50});
    // Starts 10 units short of the copy, so the first three frames also show that a cleaner at a
    // distance takes nothing. At 1 unit per frame the centres meet after 10 steps, well inside the
    // limit of 20.
    cleaner.transform.SetLocalPosition({90, 0, 0});
    w.loop.Run(3);
    EXPECT_TRUE(copy->activeSelf());
    // The cleaner sweeps along behind the player.
    for (int i = 0; i < 20 && copy->activeSelf(); ++i) {
        cleaner.transform.SetLocalPosition(cleaner.transform.localPosition() + Vector3{1, 0, 0});
        w.loop.Step();
    }
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(w.pool->CachedCount(), 1u);
    // Being handed the same pointer proves the copy went through the cache and was not destroyed
    // by the cleaner.
    GameObject* again = w.Get();
    EXPECT_EQ(again, copy);
}

TEST(Pool, CollisionTestLooksAtWaitingCopiesWithTheRadiusAsSquaredDistance) {
    PoolWorld w;
    GameObject* inPlay = w.Get();
    inPlay->transform.SetPosition({0, 0, 0});
    EXPECT_FALSE(w.pool->IsObjectCollising({0, 0, 0}, 10)) << "copies in play never count";
    GameObject* waiting = w.Get();
    // From the origin the squared distance is 3 x 3 = 9, under 10. From x = -1 it is 4 x 4 = 16,
    // over 10, although the plain distance of 4 would be well within it.
    waiting->transform.SetPosition({3, 0, 0});
    w.pool->CashObject(*waiting);
    EXPECT_TRUE(w.pool->IsObjectCollising({0, 0, 0}, 10)) << "squared distance 9";
    EXPECT_FALSE(w.pool->IsObjectCollising({-1, 0, 0}, 10)) << "squared distance 16";
    // The limit is inclusive: a squared distance of exactly 16 passes against 16.
    EXPECT_TRUE(w.pool->IsObjectCollising({-1, 0, 0}, 16));
}

TEST(Pool, DestroyingTakesACopyOutForGood) {
    PoolWorld w;
    GameObject* inPlay = w.Get();
    GameObject* waiting = w.Get();
    w.pool->CashObject(*waiting);
    // The raw pointers must not be used once the objects are gone. A Ref turns false when its
    // object is destroyed, which is what the checks after the frame rely on.
    Ref<GameObject> inPlayRef = inPlay, waitingRef = waiting;
    w.pool->DetroyObject(*inPlay);
    EXPECT_EQ(w.pool->CachedCount(), 1u) << "a copy in play leaves the cache as it was";
    w.pool->DetroyObject(*waiting);
    // The cache drops the copy at once, while the objects themselves are checked only after the
    // next frame.
    EXPECT_EQ(w.pool->CachedCount(), 0u);
    w.loop.Step();
    EXPECT_FALSE(inPlayRef);
    EXPECT_FALSE(waitingRef);
    EXPECT_NE(w.Get(), nullptr);
}

// A waiting copy can be destroyed behind the pool's back (a sweep beyond the finish, the
// level end): the pool hands out the next live copy instead.
TEST(Pool, CopiesDestroyedWhileWaitingAreSkipped) {
    PoolWorld w;
    GameObject* a = w.Get();
    GameObject* b = w.Get();
    w.pool->CashObject(*a);
    w.pool->CashObject(*b);
    // The copy at the head of the queue is the one destroyed, so the pool meets the dead entry
    // first.
    Destroy(*a);
    w.loop.Step();
    GameObject* next = w.Get();
    EXPECT_EQ(next, b);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeSelf());
    // Zero means the dead entry left the queue too; had it only been passed over, it would still
    // be counted.
    EXPECT_EQ(w.pool->CachedCount(), 0u);
}

TEST(Pool, PrewarmedCopiesWaitInTheCache) {
    Runtime rt;
    HeadlessLoop loop(rt);
    GameObject& tpl = rt.scene.CreateTemplate("Coin");
    GameObject& host = rt.scene.CreateObject("Pools");
    rt.scene.BeginBuild();
    auto& p = host.AddComponent<Pool>();
    p.Template = tpl;
    p.prewarmCount = 4;
    rt.scene.EndBuild();
    // The count is already 4 before any frame has run, so prewarming happens within EndBuild and
    // needs prewarmCount set before it.
    EXPECT_EQ(p.CachedCount(), 4u);
    EXPECT_EQ(p.Parent()->childCount(), 4u);
    loop.Step();
    for (Transform* t : p.Parent()->children())
        EXPECT_FALSE(t->gameObject().activeSelf()) << "a waiting copy is out of play after the first frame";
    GameObject* o = nullptr;
    ASSERT_TRUE(p.GetObject(0, o));
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(p.Parent()->childCount(), 4u) << "handed out from the cache, not cloned";
}

}  // namespace
}  // namespace swell::test
