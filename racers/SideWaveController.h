// The side waves of one racer: a ring of pieces beside its wave. Each time the racer's wave
// starts to run down, the next piece of the ring is placed beside the racer and grows for as
// long as the wave runs down; when the racer climbs again (or a newer piece is taken) it
// sinks away at 1 unit per second, shrinking toward a minimum size, until the ring comes back
// to it. Driven by the racer's `OnWaveRunDownHandler` (each descent step while the wave is
// up) and `OnWaveRunUpHandler` (each climb step).
//
// A piece's local scale from a grown scale s: x = (defaultScale.x + waveScaleMod * s.x) *
// xScaleStrechFactor, y = yScaleConst, z = defaultScale.z + waveScaleMod * s.z.
//
// A released piece sinks under its own per-frame step (`AutoDown`) until `GetNext` takes it
// again. Those steps run after every per-frame call, each from the frame after the piece was
// released, like a routine started then; their state lives in `corList`, one entry per piece
// made when the component is created, so a run of side waves allocates nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class PlayerController;
class Transform;

class SideWaveController final : public Behaviour<SideWaveController> {
public:
    // Authoring.
    struct Def {
        PlayerController* controller = nullptr;
        ObjectVector<Transform*> waveList;
        float waveScaleMod = 1;
        float yScaleConst = 1;
        Vector3 posOffset{};
        float xScaleStrechFactor = 1;
    };
    void Setup(const Def& def);

    void OnWaveRunDown();
    void OnWaveRunUp();
    void StartCorFor(Transform* piece);
    void StopCorFor(Transform* piece);
    Transform* GetNext();

    // The current piece and its grown scale and depth; whether a piece sinks on its own.
    Transform* CurrentWave() const;
    Vector3 GrownScale() const { return scale; }
    float Depth() const { return y; }
    bool IsWaveDown() const { return isWaveDown; }
    bool IsSinking(const Transform* piece) const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    // The sinking of one released piece: its own grown scale and depth.
    struct Sinking {
        bool running = false;
        Vector3 scale;
        float y = 0;
        int64_t startFrame = 0;
    };

    void internal_WaveUp(Transform* piece, Vector3& s, float& d);
    void AutoDown(size_t index);   // one step of a released piece's sinking
    void ApplyScale(Transform& piece, Vector3 s) const;
    int IndexOf(const Transform* piece) const;

    Ref<PlayerController> controller;
    ObjectVector<Ref<Transform>> waveList;
    float waveScaleMod = 1;
    float yScaleConst = 1;
    Vector3 posOffset{};
    float xScaleStrechFactor = 1;
    Ref<Transform> wave;
    static constexpr float minScale = 1;
    const Vector3 One{0.1f, 0.1f, 0.1f};
    Vector3 defaultScale{1, 1, 1};
    Vector3 scale{0, 0, 0};
    float y = 0;
    bool isWaveDown = false;
    int32_t iterator = 0;
    ObjectVector<Sinking> corList;   // by ring position
    Subscription downSub_ = 0, upSub_ = 0;
};

}  // namespace swell
