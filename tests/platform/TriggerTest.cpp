#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/Runtime.h"
#include "tests/platform/Recorder.h"

using namespace swell;
using namespace swell::test;

namespace {
// A racer moving along +x at `speed` through a thin gate at x = 10.
struct Mover : Behaviour<Mover> {
    float speed = 0;
    void OnFixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{speed * Time::DeltaTime(), 0, 0}); }
};

struct GateWorld {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    GameObject* racer;
    GameObject* gate;
    explicit GateWorld(float speed, float gateWidth = 0.2f) {
        racer = &rt.scene.CreateObject("racer");
        racer->AddComponent<SphereCollider>().SetRadius(0.5f);
        racer->AddComponent<Mover>().speed = speed;
        AddRecorder(*racer, j, "racer");
        gate = &rt.scene.CreateObject("gate");
        gate->transform.SetLocalPosition({10, 0, 0});
        gate->AddComponent<BoxCollider>().SetSize({gateWidth, 4, 4});
        AddRecorder(*gate, j, "gate");
    }
    void Run(int frames, float dt) { for (int i = 0; i < frames; ++i) rt.scene.Frame(dt); }
};
}  // namespace

TEST(Triggers, EntryOncePerOverlapStartOnBothObjects) {
    struct Case { float speed; int frames; int enters; };
    // slow, fast enough to cross the 0.2-unit gate within one step, standing still
    for (auto c : std::to_array<Case>({{5, 180, 1}, {300, 10, 1}, {0, 60, 0}})) {
        GateWorld w(c.speed);
        w.Run(c.frames, 1.0f / 60);
        EXPECT_EQ(w.j.Count("racer.enter:gate"), c.enters) << "speed " << c.speed;
        EXPECT_EQ(w.j.Count("gate.enter:racer"), c.enters) << "speed " << c.speed;
    }
}

TEST(Triggers, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    for (int variant = 0; variant < 2; ++variant) {
        GateWorld w(5);
        if (variant == 0) w.gate->SetActive(false);
        else w.gate->GetComponent<BoxCollider>()->SetEnabled(false);
        w.Run(180, 1.0f / 60);
        EXPECT_EQ(w.j.Count("racer.enter:gate"), 0) << variant;
    }
}

TEST(Triggers, ReenteringAfterLeavingCountsAgain) {
    GateWorld w(5);
    w.Run(180, 1.0f / 60);   // through the gate once
    w.racer->transform.SetLocalPosition({0, w.racer->transform.localPosition().y, w.racer->transform.localPosition().z});   // put back in one move: that move crosses the gate too
    w.Run(180, 1.0f / 60);
    EXPECT_EQ(w.j.Count("racer.enter:gate"), 3);
}

TEST(Triggers, DestroyingInsideTheCallbackIsSafe) {
    GateWorld w(5);
    struct Eater : Behaviour<Eater> {
        void OnTriggerEnter(Collider& other) override { Destroy(other.gameObject()); }
    };
    w.gate->AddComponent<Eater>();
    Ref<GameObject> racer = w.racer;
    w.Run(180, 1.0f / 60);
    EXPECT_FALSE(racer);
}

namespace {
// A racer at top speed (several Speed upgrades) moved once per frame, as racers are, along a
// lane of volumes sized like the level's.
constexpr float kTopSpeed = 250;

struct LaneRacer : Behaviour<LaneRacer> {
    std::vector<std::string>* log = nullptr;
    void OnUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{kTopSpeed * Time::DeltaTime(), 0, 0}); }
    void OnTriggerEnter(Collider& o) override { log->push_back("enter " + std::string(o.gameObject().name)); }
    void OnTriggerExit(Collider& o) override { log->push_back("exit " + std::string(o.gameObject().name)); }
};

struct Volume { const char* name; Vector3 at; Vector3 box; float sphere; bool hit; };
// The racer's box is 3 x 4 x 3 standing on y = 0 in lane z = 0.
const Volume kLane[] = {
    {"coin low", {60, 2, 0}, {}, 1.44f, true},
    {"coin reach", {66, 4.9f, 2.3f}, {}, 1.44f, true},   // corner of the box within the reach
    {"coin beside", {72, 5.2f, 2.7f}, {}, 1.44f, false},  // its bounds touch the box, the coin does not
    {"coin high", {78, 7.6f, 0}, {}, 1.44f, false},      // over the head
    {"buoy", {120, 3, 0}, {4, 6, 5}, 0, true},
    {"stack below", {160, -21, 0}, {5, 40, 5}, 0, false},
    {"beam", {200, 4, 0}, {4, 6, 40}, 0, true},
    {"finish", {400, 0, 0}, {0.5f, 160, 40}, 0, true},
    {"control", {430, 50, 0}, {4, 160, 40}, 0, true},
    {"beach", {663, 40, 0}, {6, 160, 150}, 0, true},
};
}  // namespace

TEST(Triggers, ALongFrameMeetsEveryVolumeOfTheLaneInTheOrderOfCrossing) {
    std::vector<std::string> expected;
    for (const Volume& v : kLane)
        if (v.hit) expected.insert(expected.end(), {std::string("enter ") + v.name, std::string("exit ") + v.name});
    for (float dt : {1.0f / 120, 1.0f / 60, 1.0f / 30, 0.1f, 0.2f, 1.0f / 3}) {
        std::vector<std::string> log;
        Runtime rt;
        // Far volumes first: their ids run against the order of crossing.
        for (size_t i = std::size(kLane); i-- > 0;) {
            const Volume& v = kLane[i];
            GameObject& go = rt.scene.CreateObject(v.name);
            go.transform.SetLocalPosition(v.at);
            if (v.sphere > 0) go.AddComponent<SphereCollider>().SetRadius(v.sphere);
            else go.AddComponent<BoxCollider>().SetSize(v.box);
        }
        GameObject& racer = rt.scene.CreateObject("racer");
        auto& box = racer.AddComponent<BoxCollider>();
        box.SetSize({3, 4, 3});
        box.SetCenter({0, 2, 0});
        racer.AddComponent<LaneRacer>().log = &log;
        while (racer.transform.localPosition().x < 800) rt.scene.Frame(dt);
        EXPECT_EQ(log, expected) << "frame time " << dt;
    }
}

TEST(Triggers, ARacerInsideALongVolumeIsNotToldItLeftUntilItDoes) {
    // A zone 60 long (x 100 to 160) that the racer rides through over many steps, and a
    // short gate inside it: leaving is heard once, where the racer's box really leaves.
    struct Rider : Behaviour<Rider> {
        std::vector<std::pair<std::string, float>> heard;   // what, and the racer's x then
        void OnFixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{40 * Time::DeltaTime(), 0, 0}); }
        void OnTriggerEnter(Collider& o) override { heard.emplace_back("enter " + o.gameObject().name, transform().localPosition().x); }
        void OnTriggerExit(Collider& o) override { heard.emplace_back("exit " + o.gameObject().name, transform().localPosition().x); }
    };
    for (float dt : {1.0f / 60, 0.1f, 1.0f / 3}) {
        Runtime rt;
        GameObject& zone = rt.scene.CreateObject("zone");
        zone.transform.SetLocalPosition({130, 0, 0});
        zone.AddComponent<BoxCollider>().SetSize({60, 10, 10});
        GameObject& gate = rt.scene.CreateObject("gate");
        gate.transform.SetLocalPosition({140, 0, 0});
        gate.AddComponent<BoxCollider>().SetSize({1, 10, 10});
        GameObject& racer = rt.scene.CreateObject("racer");
        racer.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        auto& rider = racer.AddComponent<Rider>();
        while (racer.transform.localPosition().x < 200) rt.scene.Frame(dt);
        ASSERT_EQ(rider.heard.size(), 4u) << "frame time " << dt;
        EXPECT_EQ(rider.heard[0].first, "enter zone") << dt;
        EXPECT_EQ(rider.heard[1].first, "enter gate") << dt;
        EXPECT_EQ(rider.heard[2].first, "exit gate") << dt;
        EXPECT_EQ(rider.heard[3].first, "exit zone") << dt;
        EXPECT_GE(rider.heard[3].second, 161.0f) << "left the zone early, frame time " << dt;
    }
}

TEST(Triggers, CoinsSwitchedOffAsTheyAreCollectedLeaveTheRestOfTheLaneWhole) {
    // Collection puts a coin back in its pool (inactive): the racer must still meet every coin
    // after it, in order, while the volumes it left go out one by one.
    struct Collector : Behaviour<Collector> {
        std::vector<std::string> met;
        void OnFixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vector3{30 * Time::DeltaTime(), 0, 0}); }
        void OnTriggerEnter(Collider& o) override {
            met.emplace_back(o.gameObject().name);
            o.gameObject().SetActive(false);
        }
    };
    Runtime rt;
    GameObject& racer = rt.scene.CreateObject("racer");   // first in, so each coin leaving moves a later one
    racer.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    auto& collector = racer.AddComponent<Collector>();
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        GameObject& coin = rt.scene.CreateObject("coin " + std::to_string(i));
        coin.transform.SetLocalPosition({5.0f + 4.0f * float(i), 0, 0});
        coin.AddComponent<SphereCollider>().SetRadius(0.5f);
        expected.emplace_back(coin.name);
    }
    GameObject& wall = rt.scene.CreateObject("wall");   // stays: the last one in the lane
    wall.transform.SetLocalPosition({60, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({1, 4, 4});
    expected.push_back("wall");
    collector.met.reserve(16);
    while (racer.transform.localPosition().x < 70) rt.scene.Frame(1.0f / 60);
    EXPECT_EQ(collector.met, expected);
}

TEST(Triggers, AVolumeUnderAStillNodeIsSeenWhereItsCentreOrSizeTakesIt) {
    // Bounds found through a parent are kept while the chain stands still: a change to the
    // collider itself must still move them.
    enum Change { kCentre, kBoxSize, kRadius };
    for (Change change : {kCentre, kBoxSize, kRadius}) {
        Journal j;
        Runtime rt;
        GameObject& racer = rt.scene.CreateObject("racer");
        racer.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        AddRecorder(racer, j, "racer");
        GameObject& holder = rt.scene.CreateObject("holder");
        holder.transform.SetLocalPosition({10, 0, 0});
        GameObject& volume = rt.scene.CreateObject("volume");
        volume.transform.SetParent(&holder.transform, false);
        Collider* c = change == kRadius ? static_cast<Collider*>(&volume.AddComponent<SphereCollider>())
                                        : &volume.AddComponent<BoxCollider>();
        if (change == kRadius) static_cast<SphereCollider*>(c)->SetRadius(0.5f);
        else static_cast<BoxCollider*>(c)->SetSize({1, 1, 1});
        for (int i = 0; i < 10; ++i) rt.scene.Frame(1.0f / 60);
        ASSERT_EQ(j.Count("racer.enter:volume"), 0) << change;
        if (change == kCentre) c->SetCenter({-10, 0, 0});
        else if (change == kBoxSize) static_cast<BoxCollider*>(c)->SetSize({21, 1, 1});
        else static_cast<SphereCollider*>(c)->SetRadius(10);
        for (int i = 0; i < 10; ++i) rt.scene.Frame(1.0f / 60);
        EXPECT_EQ(j.Count("racer.enter:volume"), 1) << change;
    }
}

TEST(Triggers, AVolumeAtRestIsMetWhereverAChangeAboveItOrToItTakesIt) {
    // A volume that stood still is skipped by the steps until something it hangs from changes:
    // every kind of change must end that, and none may be missed.
    enum Change { kHolderMoves, kHolderScales, kGrandparentMoves, kReparented, kReparentedThenMoved, kMadeATrigger };
    for (Change change : {kHolderMoves, kHolderScales, kGrandparentMoves, kReparented, kReparentedThenMoved, kMadeATrigger}) {
        Journal j;
        Runtime rt;
        GameObject& racer = rt.scene.CreateObject("racer");
        racer.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        racer.GetComponent<BoxCollider>()->SetTrigger(change != kMadeATrigger);
        AddRecorder(racer, j, "racer");
        GameObject& top = rt.scene.CreateObject("top");
        GameObject& holder = rt.scene.CreateObject("holder", &top);
        holder.transform.SetLocalPosition({10, 0, 0});
        GameObject& other = rt.scene.CreateObject("other");
        other.transform.SetLocalPosition({change == kReparented ? 0.0f : 50.0f, 0, 0});
        GameObject& volume = rt.scene.CreateObject("volume", &holder);
        auto& box = volume.AddComponent<BoxCollider>();
        box.SetSize({1, 1, 1});
        if (change == kMadeATrigger) {   // on the racer from the start, but neither is a trigger
            box.SetTrigger(false);
            holder.transform.SetLocalPosition({0, 0, 0});
        }
        for (int i = 0; i < 10; ++i) rt.scene.Frame(1.0f / 60);
        ASSERT_EQ(j.Count("racer.enter:volume"), 0) << change;
        switch (change) {
            case kHolderMoves: holder.transform.SetLocalPosition({0, 0, 0}); break;
            case kHolderScales: holder.transform.SetLocalScale({21, 1, 1}); break;
            case kGrandparentMoves: top.transform.SetLocalPosition({-10, 0, 0}); break;
            case kReparented: volume.transform.SetParent(&other.transform, false); break;
            case kReparentedThenMoved:
                volume.transform.SetParent(&other.transform);   // stays where it is
                for (int i = 0; i < 10; ++i) rt.scene.Frame(1.0f / 60);
                ASSERT_EQ(j.Count("racer.enter:volume"), 0);
                other.transform.SetLocalPosition({40, 0, 0});
                break;
            case kMadeATrigger: box.SetTrigger(true); break;
        }
        for (int i = 0; i < 10; ++i) rt.scene.Frame(1.0f / 60);
        EXPECT_EQ(j.Count("racer.enter:volume"), 1) << change;
    }
}

TEST(Triggers, AVolumeAtRestWokenWhileAnotherGameIsCurrentIsMetInItsOwnGame) {
    // Two games in one process: a write to one game's node while the other is current wakes
    // the volume in the trigger world it rests in, not in the current one.
    Journal j;
    Runtime first;
    GameObject& racer = first.scene.CreateObject("racer");
    racer.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    AddRecorder(racer, j, "racer");
    GameObject& volume = first.scene.CreateObject("volume");
    volume.transform.SetLocalPosition({10, 0, 0});
    volume.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    for (int i = 0; i < 10; ++i) first.scene.Frame(1.0f / 60);
    Runtime second;   // current now, with colliders of its own
    for (int i = 0; i < 3; ++i) second.scene.CreateObject("other").AddComponent<BoxCollider>();
    for (int i = 0; i < 10; ++i) second.scene.Frame(1.0f / 60);
    volume.transform.SetLocalPosition({0, 0, 0});
    first.MakeCurrent();
    for (int i = 0; i < 10; ++i) first.scene.Frame(1.0f / 60);
    EXPECT_EQ(j.Count("racer.enter:volume"), 1);
}

TEST(Triggers, AMovingBoxIsMetByItsNewShapeFromTheStepAfterAChange) {
    // A box on a root node that keeps moving is stepped from what it read of its shape: every
    // change to that shape, on the node or on the collider, must be read again.
    enum Change { kSize, kCentre, kScale, kTurn, kParent, kMadeATrigger };
    for (Change change : {kSize, kCentre, kScale, kTurn, kParent, kMadeATrigger}) {
        Journal j;
        Runtime rt;
        GameObject& racer = rt.scene.CreateObject("racer");
        auto& box = racer.AddComponent<BoxCollider>();
        box.SetSize(change == kTurn ? Vector3{1, 1, 25} : Vector3{1, 1, 1});
        box.SetTrigger(change != kMadeATrigger);
        racer.AddComponent<Mover>().speed = 1;   // creeping: far from the volume all along
        AddRecorder(racer, j, "racer");
        GameObject& holder = rt.scene.CreateObject("holder");
        holder.transform.SetLocalPosition({10, 0, 0});
        GameObject& volume = rt.scene.CreateObject("volume");
        volume.transform.SetLocalPosition({change == kMadeATrigger ? 0.0f : 10.0f, 0, 0});   // on it, but neither is a trigger
        volume.AddComponent<BoxCollider>().SetTrigger(false);
        for (int i = 0; i < 10; ++i) rt.scene.Frame(1.0f / 60);
        ASSERT_EQ(j.Count("racer.enter:volume"), 0) << change;
        switch (change) {
            case kSize: box.SetSize({30, 1, 1}); break;
            case kCentre: box.SetCenter({10, 0, 0}); break;
            case kScale: racer.transform.SetLocalScale({30, 1, 1}); break;
            case kTurn: racer.transform.SetLocalRotation(Quaternion::Euler(0, 90, 0)); break;
            case kParent: racer.transform.SetParent(&holder.transform, false); break;
            case kMadeATrigger: box.SetTrigger(true); break;
        }
        rt.scene.Frame(Time::kFixedStep);
        EXPECT_EQ(j.Count("racer.enter:volume"), 1) << change;
    }
}

TEST(Triggers, VolumesSwitchedOnTogetherAreMetInTheirFirstStep) {
    // A pool switches a batch of coins on in one frame, in no particular order, among volumes
    // that stood there before: every coin on the racer is met in the very next step.
    Journal j;
    Runtime rt;
    GameObject& racer = rt.scene.CreateObject("racer");
    racer.transform.SetLocalPosition({30, 0, 0});
    racer.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    racer.AddComponent<Mover>().speed = 1;   // creeping: it still has a path to sweep
    AddRecorder(racer, j, "racer");
    for (float x : {20.0f, 29.0f, 31.0f, 32.0f, 40.0f}) {   // standing gates around it
        GameObject& gate = rt.scene.CreateObject("gate");
        gate.transform.SetLocalPosition({x, 0, 5});
        gate.AddComponent<BoxCollider>().SetSize({0.5f, 1, 1});
    }
    std::vector<GameObject*> coins;
    for (float x : {30.4f, 45.0f, 29.6f, 30.2f, 12.0f, 29.8f, 30.0f}) {   // five of them on the racer
        GameObject& coin = rt.scene.CreateObject("coin");
        coin.transform.SetLocalPosition({x, 0, 0});
        coin.AddComponent<SphereCollider>().SetRadius(0.5f);
        coin.SetActive(false);
        coins.push_back(&coin);
    }
    for (int i = 0; i < 5; ++i) rt.scene.Frame(Time::kFixedStep);   // one step a frame
    ASSERT_EQ(j.Count("racer.enter:coin"), 0);
    for (GameObject* coin : coins) coin->SetActive(true);
    rt.scene.Frame(Time::kFixedStep);
    EXPECT_EQ(j.Count("racer.enter:coin"), 5);
}

TEST(Colliders, ATurnedBoxsBoundsAreTheBoxOfItsTurnedCorners) {
    // Each chain the bounds have a path of their own for: a root, a holder that only moves,
    // a turned holder and a scaled one (evenly: under an uneven scale a turned box shears).
    enum Holder { kNone, kMoved, kTurned, kScaled };
    const Vector3 turns[] = {{0, 35, 0}, {20, -60, 10}, {90, 0, 0}, {-30, 150, 75}, {0, 0, 180}};
    for (Holder holder : {kNone, kMoved, kTurned, kScaled})
        for (const Vector3& turn : turns) {
            Runtime rt;
            GameObject& box = rt.scene.CreateObject("box");
            if (holder != kNone) {
                GameObject& h = rt.scene.CreateObject("holder");
                h.transform.SetLocalPosition({5, -2, 3});
                if (holder == kTurned) h.transform.SetLocalEulerAngles({0, 40, 15});
                if (holder == kScaled) h.transform.SetLocalScale({2, 2, 2});
                box.transform.SetParent(&h.transform, false);
            }
            box.transform.SetLocalPosition({1, 2, -1});
            box.transform.SetLocalEulerAngles(turn);
            box.transform.SetLocalScale({1, 1.5f, 1});
            auto& c = box.AddComponent<BoxCollider>();
            c.SetSize({2, 0.5f, 3});
            c.SetCenter({0.5f, 0, -0.25f});
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
            for (int k = 0; k < 8; ++k) {
                const Vector3 corner = c.center() + Vector3::Scale(c.size(), {k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f});
                const Vector3 w = box.transform.TransformPoint(corner);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            }
            const Bounds b = c.WorldBounds();
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR((&b.min.x)[a], (&lo.x)[a], 1e-4f) << holder << " turn " << turn.x << "," << turn.y << "," << turn.z << " axis " << a;
                EXPECT_NEAR((&b.max.x)[a], (&hi.x)[a], 1e-4f) << holder << " turn " << turn.x << "," << turn.y << "," << turn.z << " axis " << a;
            }
        }
}
