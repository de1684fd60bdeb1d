/*
 * Simulates short-lived particles in a compact array. Play starts a cycle and may emit a burst;
 * each OnUpdate then ages what is alive, advances the cycle and emits by rate. Stop only ends
 * emission, so OnUpdate goes on ageing the remaining particles until none are left.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/EngineContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Float4.h"
#include "platform/math/Mathf.h"

namespace swell {

float ParticleSystem::Budget01() { return EngineContext::Current().render.particleBudget01; }
void ParticleSystem::SetBudget01(float share) { EngineContext::Current().render.particleBudget01 = share; }

void ParticleSystem::OnCreate() {
    particles_.reserve(size_t(maxParticles));
    // Xorshift never leaves zero, so the low bit is forced on. The seed must be set before Play,
    // whose burst already draws from it.
    rng_ = uint32_t(GetInstanceId() * 2654435761u) | 1u;
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    cycleTime_ = 0;
    if (burstCount > 0) Emit(burstCount);
    if (withChildren)
        for (Transform* c : transform().children())
            if (auto* ps = c->gameObject().GetComponent<ParticleSystem>()) ps->Play(true);
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    if (withChildren)
        for (Transform* c : transform().children())
            if (auto* ps = c->gameObject().GetComponent<ParticleSystem>()) ps->Stop(true);
}

void ParticleSystem::Clear() { particles_.clear(); }

// A budget of 0.25 turns 128 into 32. Rounding never takes a system with a positive maximum below
// one particle.
int ParticleSystem::ParticleLimit() const {
    const float budget01 = Budget01();
    const float share = budget01 < 0 ? 0.0f : (budget01 > 1 ? 1.0f : budget01);
    return maxParticles > 0 ? std::max(1, int(std::lround(float(maxParticles) * share))) : 0;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;   // most frames of a steady rate emit nothing
    auto rnd = [this] {   // xorshift32 in [0, 1]
        rng_ ^= rng_ << 13; rng_ ^= rng_ >> 17; rng_ ^= rng_ << 5;
        return float(rng_ >> 8) / float((1u << 24) - 1);
    };
    Vector3 origin = transform().position();
    Quaternion rot = transform().rotation();
    const int limit = ParticleLimit();
    for (int i = 0; i < count && int(particles_.size()) < limit; ++i) {
        float yaw = rnd() * 2 * Mathf::Pi;
        float tilt = rnd() * spreadDegrees * Mathf::Deg2Rad;
        Vector3 dir{std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw)};
        Particle p;
        p.position = origin;
        // Speed varies from 0.7 to 1.3 times startSpeed, and lifetime below from 0.8 to 1.2 times
        // startLifetime.
        p.velocity = rot * dir * (startSpeed * (0.7f + 0.6f * rnd()));
        p.lifetime = startLifetime * (0.8f + 0.4f * rnd());
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

// A particle at the end of its lifetime takes the last one in its place.
void ParticleSystem::Age(float dt) {
    // Read once: a particle's stores could be to these, as far as the compiler knows.
    const float fall = gravity * dt;
    Float4 tint;
    // Copies raw bytes, so Color must hold r, g, b and a in that order, as Float4 does.
    std::memcpy(&tint, &startColor, sizeof tint);
    const bool overLifetime = colorOverLifetimeEnabled;
    Particle* const all = particles_.data();
    size_t live = particles_.size();
    for (size_t i = 0; i < live;) {
        Particle& p = all[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, because the particle moved into this slot has not been aged yet in this
            // pass.
            p = all[--live];
            continue;
        }
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        Float4 c = tint;
        if (overLifetime) {
            const Color g = colorOverLifetime.Evaluate(p.age / p.lifetime);
            c *= Float4{g.r, g.g, g.b, g.a};
        }
        p.color = {c[0], c[1], c[2], c[3]};
        ++i;
    }
    particles_.erase(particles_.begin() + std::ptrdiff_t(live), particles_.end());
}

void ParticleSystem::OnUpdate() {
    if (!playing_ && particles_.empty()) return;   // idle: nothing to age or emit
    const float dt = Time::DeltaTime();
    // Ageing comes before emission, so a new particle is first moved on the next frame.
    Age(dt);
    if (!playing_) return;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (!looping) { playing_ = false; return; }
        cycleTime_ -= duration;
    }
    if (!emissionEnabled) return;
    // The fraction is carried over: at 20 per second and 0.016 s a frame adds 0.32, so from zero
    // the fourth reaches 1.28, emits one and keeps 0.28.
    emitCarry_ += rateOverTime * dt;
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
}

}  // namespace swell
