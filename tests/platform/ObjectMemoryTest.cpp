// The engine context's object memory: a reloaded level is built in the blocks the last one
// gave back, and a block always goes home to the pool it came from, even after its runtime;
// functions keep their bigger targets there.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/ObjectFunction.h"
#include "platform/core/ObjectMemory.h"
#include "platform/physics/Collider.h"

using namespace swell;

namespace {
struct Spin : Behaviour<Spin> {
    float speed = 0;
    void OnUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{0, speed, 0}); }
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
        ObjectMemory::Free(fromA, 40);
    }
    EXPECT_EQ(poolA.LiveBlocks(), 0u);
    EXPECT_EQ(b.memory->LiveBlocks(), 0u);

    // Outliving the context: the pool stays until its last block is back (ASan checks).
    void* late;
    {
        ContextScope inA(*a);
        late = ObjectMemory::Allocate(20000);   // a big block
        ObjectMemory::Free(late, 20000);
        late = ObjectMemory::Allocate(24);
    }
    a.reset();
    static_cast<char*>(late)[0] = 1;
    ObjectMemory::Free(late, 24);
}

TEST(ObjectMemory, ABigBlockGivenBackIsTakenAgainByTheNextRequestOfItsSize) {
    EngineContext context;
    ContextScope scope(context);
    ObjectMemory& memory = *context.memory;
    struct Case { size_t first, again; bool reused; };
    const Case cases[] = {
        {20000, 20000, true},    // the same list next level
        {20000, 30000, true},    // within the same power of two
        {20000, 40000, false},   // the next size up: a block of its own
    };
    for (const Case& c : cases) {
        void* p = ObjectMemory::Allocate(c.first);
        static_cast<char*>(p)[c.first - 1] = 1;
        const size_t taken = memory.BigBlockCount();
        ObjectMemory::Free(p, c.first);
        void* q = ObjectMemory::Allocate(c.again);
        static_cast<char*>(q)[c.again - 1] = 1;
        EXPECT_EQ(q == p, c.reused) << c.first << " then " << c.again;
        EXPECT_EQ(memory.BigBlockCount(), taken + (c.reused ? 0 : 1)) << c.first << " then " << c.again;
        ObjectMemory::Free(q, c.again);
    }
    // Beyond the biggest class: the system heap, not counted.
    const size_t before = memory.BigBlockCount();
    ObjectMemory::Free(ObjectMemory::Allocate(ObjectMemory::kMaxBigBlock + 1), ObjectMemory::kMaxBigBlock + 1);
    EXPECT_EQ(memory.BigBlockCount(), before);
    EXPECT_EQ(memory.LiveBlocks(), 0u);
}

// A callable that counts its live copies, `Pad` bytes big.
template <size_t Pad>
struct Counted {
    int* live;
    int* calls;
    char pad[Pad] = {};
    Counted(int* l, int* c) : live(l), calls(c) { ++*live; }
    Counted(const Counted& o) : live(o.live), calls(o.calls) { ++*live; }
    Counted(Counted&& o) noexcept : live(o.live), calls(o.calls) { ++*live; }
    ~Counted() { --*live; }
    int operator()(int v) const { return ++*calls, v * 2; }
};

TEST(ObjectMemory, AFunctionKeepsASmallTargetInPlaceAndABigOneInObjectMemory) {
    EngineContext context;
    ContextScope scope(context);
    ObjectMemory& memory = *context.memory;
    const size_t base = memory.LiveBlocks();
    int live = 0, calls = 0;
    {
        ObjectFunction<int(int)> small(Counted<0>(&live, &calls));
        ObjectFunction<int(int)> big(Counted<40>(&live, &calls));
        EXPECT_EQ(memory.LiveBlocks(), base + 1) << "only the big target takes a block";
        EXPECT_EQ(live, 2);
        ObjectFunction<int(int)> bigCopy = big, smallCopy = small;
        EXPECT_EQ(memory.LiveBlocks(), base + 2);
        EXPECT_EQ(live, 4);
        ObjectFunction<int(int)> moved = std::move(big);   // the block changes hands
        EXPECT_FALSE(big);
        EXPECT_EQ(memory.LiveBlocks(), base + 2);
        EXPECT_EQ(moved(3) + bigCopy(4) + small(5) + smallCopy(6), 36);
        EXPECT_EQ(calls, 4);
        small = std::move(moved);
        EXPECT_EQ(live, 3);
        EXPECT_EQ(small(1), 2);
    }
    EXPECT_EQ(live, 0) << "every copy destroyed";
    EXPECT_EQ(memory.LiveBlocks(), base) << "every block back";

    ObjectFunction<void()> empty, fromNull(static_cast<void (*)()>(nullptr)), fromEmpty(std::function<void()>{});
    EXPECT_FALSE(empty || fromNull || fromEmpty);
    EXPECT_THROW(empty(), std::bad_function_call);
}

// An object of a line or more (a component, a node's object) is read from as few lines as it
// can span; the gap left before it holds the small blocks asked for next.
TEST(ObjectMemory, ABlockOfALineOrMoreStartsOnALineAndTheGapBeforeItServesSmallBlocks) {
    EngineContext context;
    ContextScope scope(context);
    auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    void* small = ObjectMemory::Allocate(16);   // the first block of a fresh chunk, on a line
    void* big = ObjectMemory::Allocate(100);
    void* a = ObjectMemory::Allocate(32);
    void* b = ObjectMemory::Allocate(16);
    EXPECT_EQ(at(small) % 64, 0u);
    EXPECT_EQ(at(big), at(small) + 64);
    EXPECT_EQ(at(a), at(small) + 16);
    EXPECT_EQ(at(b), at(small) + 48);
    std::vector<std::pair<void*, size_t>> out{{small, 16}, {big, 100}, {a, 32}, {b, 16}};
    for (size_t bytes : {size_t(64), size_t(280), size_t(24), size_t(1000), size_t(48), ObjectMemory::kMaxBlock}) {
        out.emplace_back(ObjectMemory::Allocate(bytes), bytes);
        if (bytes >= 64) {
            EXPECT_EQ(at(out.back().first) % 64, 0u) << bytes;
        }
    }
    for (auto [p, n] : out) ObjectMemory::Free(p, n);
    EXPECT_EQ(context.memory->LiveBlocks(), 0u);
}
