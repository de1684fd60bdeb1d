#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "tests/platform/Recorder.h"

using namespace swell;
using namespace swell::test;

namespace {
// A racer moving along +x at `speed` through a thin gate at x = 10.
struct Mover : Behaviour<Mover> {
    float speed = 0;
    void OnFixedUpdate() override { transform().localPosition.x += speed * Time::DeltaTime(); }
};

struct GateWorld {
    Journal j;   // outlives the runtime, whose teardown still reports
    Runtime rt;
    GameObject* racer;
    GameObject* gate;
    explicit GateWorld(float speed, float gateWidth = 0.2f) {
        racer = &rt.scene.CreateObject("racer");
        racer->AddComponent<SphereCollider>().radius = 0.5f;
        racer->AddComponent<Mover>().speed = speed;
        AddRecorder(*racer, j, "racer");
        gate = &rt.scene.CreateObject("gate");
        gate->transform.localPosition = {10, 0, 0};
        gate->AddComponent<BoxCollider>().size = {gateWidth, 4, 4};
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
    w.racer->transform.localPosition.x = 0;
    w.Run(180, 1.0f / 60);
    EXPECT_EQ(w.j.Count("racer.enter:gate"), 2);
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
