/*
 * Checks what a scene promises about its objects: ids that stay unique, Refs that go empty,
 * template copies that point at their own parts, lookups by name and type, world placement through
 * parents, and names in log lines. Each test makes its own Runtime and works on that scene
 * directly. Frames are stepped only where a destruction has to take effect; creation, copying,
 * lookups and transforms are checked at once.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/backend/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

using namespace swell;

TEST(Objects, IdsAreNeverReusedAndStaleRefsReadNone) {
    Runtime rt;
    std::set<uint64_t> seen;
    Ref<GameObject> first;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = rt.scene.CreateObject("o");
        // insert reports false for an id already in the set, so all 200 objects need different ids
        // even though they take over each other's slots.
        EXPECT_TRUE(seen.insert(go.GetInstanceId()).second);
        if (i == 0) first = &go;
        rt.scene.Destroy(go);
        rt.scene.Frame(1.0f / 60);   // frees the slot for the next one
    }
    // Later objects have used the freed slot since, and the Ref must read as none instead of
    // finding one of them.
    EXPECT_FALSE(first);
    // Ids that name no slot: none, and one far past the table (another context's, say).
    EXPECT_EQ(ObjectRegistry::Resolve(ObjectId{}), nullptr);
    EXPECT_EQ(ObjectRegistry::Resolve(ObjectId{1u << 30, 1}), nullptr);
}

namespace {
// The three Refs stand for the cases a copy has to tell apart: an object inside the copied tree, a
// component inside it, and an object outside it.
struct Link : Behaviour<Link> {
    Ref<GameObject> child;
    Ref<Transform> node;
    Ref<GameObject> outside;
    int value = 0;
    bool created = false;
    void OnCreate() override { created = true; }
};
}  // namespace

TEST(Objects, InstantiateDeepCopiesAndRemapsInternalRefs) {
    Runtime rt;
    GameObject& outside = rt.scene.CreateObject("outside");
    GameObject& tpl = rt.scene.CreateTemplate("coin");
    GameObject& inner = rt.scene.CreateObject("inner", &tpl);
    inner.transform.SetLocalPosition({0, 2, 0});
    auto& link = tpl.AddComponent<Link>();
    link.child = &inner;
    link.node = &inner.transform;
    link.outside = &outside;
    link.value = 5;
    EXPECT_FALSE(link.created);   // templates get no calls

    // Instantiate has already run OnCreate on the copy when it returns, though the template's own
    // component never got that call.
    GameObject& copy = rt.scene.Instantiate(tpl, Vector3{10, 0, 0}, Quaternion::Identity());
    auto* cl = copy.GetComponent<Link>();
    ASSERT_NE(cl, nullptr);
    EXPECT_TRUE(cl->created);
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(cl->value, 5);
    ASSERT_TRUE(cl->child);
    // The Ref must lead to the copy's own child; if it kept pointing at `inner`, changes made
    // through the copy would reach the template.
    EXPECT_NE(cl->child.Get(), &inner);
    EXPECT_EQ(&cl->child->transform, copy.transform.GetChild(0));
    EXPECT_EQ(cl->node.Get(), copy.transform.GetChild(0));
    EXPECT_EQ(cl->outside.Get(), &outside);   // outside the copy: unchanged
    // The child keeps its local (0, 2, 0) under a root placed at (10, 0, 0), which gives (10, 2,
    // 0).
    EXPECT_EQ(cl->child->transform.position(), (Vector3{10, 2, 0}));
}

TEST(Objects, FindByNameAndComponentSkipTemplatesAndInactive) {
    Runtime rt;
    GameObject& tpl = rt.scene.CreateTemplate("thing");
    tpl.AddComponent<Link>();
    EXPECT_EQ(rt.scene.FindObjectByName("thing"), nullptr);
    EXPECT_EQ(FindComponentInScene<Link>(), nullptr);
    GameObject& a = rt.scene.CreateObject("thing");
    GameObject& kid = rt.scene.CreateObject("kid", &a);
    kid.AddComponent<Link>();
    EXPECT_EQ(rt.scene.FindObjectByName("thing"), &a);
    EXPECT_EQ(a.GetComponentInChildren<Link>(), kid.GetComponent<Link>());
    kid.SetActive(false);
    // An inactive child is passed over by default; the true argument in the next check includes
    // it.
    EXPECT_EQ(a.GetComponentInChildren<Link>(), nullptr);
    EXPECT_NE(a.GetComponentInChildren<Link>(true), nullptr);
}

TEST(Objects, WorldTransformThroughParents) {
    Runtime rt;
    GameObject& p = rt.scene.CreateObject("p");
    p.transform.SetLocalPosition({5, 0, 0});
    p.transform.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p.transform.SetLocalScale({2, 2, 2});
    GameObject& c = rt.scene.CreateObject("c", &p);
    c.transform.SetLocalPosition({0, 0, 1});
    Vector3 w = c.transform.position();
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0), then
    // moved by the parent's 5 to x = 7. Another order of these steps would give a different place.
    EXPECT_NEAR(w.x, 7, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // A world position has to be taken back through the parent: (1, 1, 1) less (5, 0, 0) is (-4,
    // 1, 1), turned back (-1, 1, -4), and halved gives the local (-0.5, 0.5, -2).
    c.transform.SetPosition({1, 1, 1});
    Vector3 back = c.transform.position();
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    EXPECT_NEAR(back.z, 1, 1e-4);
    c.transform.SetParent(nullptr);   // keeps its world placement
    // Local x was -0.5 under the parent and must now equal the world x of 1.
    EXPECT_NEAR(c.transform.localPosition().x, 1, 1e-4);
}

// Components carry no name of their own: a line about one names the object it is on.
TEST(Objects, ALogLineAboutAComponentNamesItsObject) {
    Runtime rt;
    MemoryLogSink log;
    Log::AddSink(&log);
    GameObject& rock = rt.scene.CreateObject("Rock");
    struct Marker : Behaviour<Marker> {};
    Log::Warning("about the object", &rock);
    Log::Warning("about its component", &rock.AddComponent<Marker>());
    Log::Warning("about nothing");
    // The sink is a local registered by address, so it is taken out before it goes out of scope.
    Log::RemoveSink(&log);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].context, "Rock");
    EXPECT_EQ(log.lines[1].context, "Rock");
    EXPECT_EQ(log.lines[2].context, "");
}
