// What the player feels when its surfer hits an obstacle, on top of the splash the contact
// itself plays: the camera jolts and the surfer flashes red for a moment. Hits are read from
// the contact handler's clock (it starts again at every hit), so the rules' code needs no
// hook. The flash recolours the materials only this surfer uses (found on the first frame:
// its outfit and board, not the skin both surfers share), so it costs no material copies, no
// draw calls and no allocation.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace swell {

class CameraController;
class Character;
class GameObject;
class Material;

class HitFeedback final : public Behaviour<HitFeedback> {
public:
    Ref<Character> character;
    Ref<CameraController> camera;
    Ref<GameObject> model;              // its renderers flash
    float shakeSeconds = 0.35f;
    float shakeAmplitude = 0.9f;        // world units
    float flashSeconds = 0.25f;
    Color flashColor = Color::Hex(0xFFFFFF);

    int hits() const { return hits_; }
    bool flashing() const { return flashLeft_ > 0; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Tint(float amount);

    struct Flashed { std::shared_ptr<Material> material; Color base; };
    ObjectVector<Flashed> flashed_;
    float lastPeriod_ = 0;
    float flashLeft_ = 0;
    int hits_ = 0;
};

}  // namespace swell
