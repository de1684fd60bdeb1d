// A particle system: emits billboards from its node while playing with emission on.
// The simulation runs in the component (fixed-size pool, own random stream so effects
// never change the game's shared random sequence); the backend draws `particles()`.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectMemory.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector3.h"

namespace swell {

struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1, size = 0.5f;
    Color color;
};

class ParticleSystem final : public Behaviour<ParticleSystem> {
public:
    // Authoring data.
    bool playOnAwake = true;
    bool looping = true;
    bool emissionEnabled = true;
    float duration = 1.0f;          // seconds of one cycle
    float rateOverTime = 20;        // particles per second
    int burstCount = 0;             // particles emitted at once on Play
    int maxParticles = 128;
    // Share of every system's maxParticles that may be alive (0..1, default 1): lowered by
    // adaptive quality on a slow device. Emission stops at the budget; nothing is removed.
    // Kept in the engine context.
    static float Budget01();
    static void SetBudget01(float share);
    int ParticleLimit() const;
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float startSize = 0.5f;
    float gravity = 0;              // units/s² downwards
    float spreadDegrees = 25;       // cone around the node's up axis
    Color startColor = Color::White();
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear();
    bool isPlaying() const { return playing_; }
    void SetEmission(bool on) { emissionEnabled = on; }
    const ObjectVector<Particle>& particles() const { return particles_; }

    // Room for maxParticles now: a builder calls it for a system that first plays mid-race
    // (its object shown late), so that takes no allocation. OnCreate does it otherwise.
    void ReserveParticles() { particles_.reserve(size_t(maxParticles)); }

    void OnCreate() override;
    void OnUpdate() override;

private:
    void Emit(int count);
    void Age(float dt);
    ObjectVector<Particle> particles_;   // object memory: a reload refills the last level's buffers
    bool playing_ = false;
    float emitCarry_ = 0, cycleTime_ = 0;
    uint32_t rng_ = 0x12345u;
};

}  // namespace swell
