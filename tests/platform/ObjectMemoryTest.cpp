// The engine context's object memory: a reloaded level is built in the blocks the last one
// gave back, and a block always goes home to the pool it came from, even after its runtime.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/ObjectMemory.h"
#include "platform/physics/Collider.h"

using namespace swell;

namespace {
struct Spin : Behaviour<Spin> {
    float speed = 0;
    void OnUpdate() override { transform().localPosition.y += speed; }
};

// A level of 300 objects, half of them copies of a template, each with two components.
void BuildLevel(Scene& s) {
    GameObject& pattern = s.CreateTemplate("a template with a name longer than small strings");
    pattern.AddComponent<Spin>().speed = 1;
    pattern.AddComponent<BoxCollider>();
    for (int i = 0; i < 150; ++i) {
        GameObject& o = s.CreateObject("o");
        o.AddComponent<Spin>();
        o.AddComponent<SphereCollider>();
        Instantiate(pattern, &o);
    }
}
}  // namespace

TEST(ObjectMemory, AReloadedLevelIsBuiltInTheMemoryTheLastOneGaveBack) {
    Runtime rt;
    HeadlessLoop loop{rt};
    rt.scene.RegisterScene(0, BuildLevel);
    rt.scene.LoadScene(0);
    loop.Step();
    ObjectMemory& memory = *rt.context.memory;
    const size_t blocks = memory.LiveBlocks(), chunks = memory.ChunkCount();
    ASSERT_GT(blocks, 600u);   // objects, components, their lists
    for (int reload = 0; reload < 3; ++reload) {
        rt.scene.LoadScene(0);
        loop.Step();
        EXPECT_EQ(memory.LiveBlocks(), blocks) << "reload " << reload;
        EXPECT_EQ(memory.ChunkCount(), chunks) << "reload " << reload;
    }
}

TEST(ObjectMemory, ABlockGoesBackToItsOwnPoolWhicheverContextIsCurrent) {
    auto a = std::make_unique<EngineContext>();
    EngineContext b;
    void* fromA;
    {
        ContextScope inA(*a);
        fromA = ObjectMemory::Allocate(40);
    }
    ObjectMemory& poolA = *a->memory;
    EXPECT_EQ(poolA.LiveBlocks(), 1u);
    {
        ContextScope inB(b);
        ObjectMemory::Free(fromA);
    }
    EXPECT_EQ(poolA.LiveBlocks(), 0u);
    EXPECT_EQ(b.memory->LiveBlocks(), 0u);

    // Outliving the context: the pool stays until its last block is back (ASan checks).
    void* late;
    {
        ContextScope inA(*a);
        late = ObjectMemory::Allocate(3000);   // beyond the size classes: the system heap
        ObjectMemory::Free(late);
        late = ObjectMemory::Allocate(24);
    }
    a.reset();
    static_cast<char*>(late)[0] = 1;
    ObjectMemory::Free(late);
}
