/*
 * Each run of Generate() takes one copy from a randomly drawn pool, places it at currentX and
 * moves that cursor on by the spacing. OnCreate clones the closing piece before the first run,
 * because that run may already reach the finish. From then on generate is false, and the repeating
 * call still fires but returns at once.
 */
#include "content/DynamicObjectGenerator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace swell {

namespace {
constexpr float kPeriodSeconds = 0.02f;
}  // namespace

void DynamicObjectGenerator::OnCreate() {
    if (GameObject* tpl = endSand.Get()) {
        GameObject& copy = Instantiate(*tpl);
        copy.SetActive(false);
        endSandCopy_ = copy;
    }
    Generate();
    // The scene drops the call once this generator is gone; `this` alone also keeps the
    // callback in place, with no block of its own.
    CallRepeating([this] { Generate(); }, kPeriodSeconds, kPeriodSeconds);
}

GameObject* DynamicObjectGenerator::ClosingPiece() const { return endSandPlaced_ ? endSandCopy_.Get() : nullptr; }

void DynamicObjectGenerator::Generate() {
    Transform* player = Player.Get();
    // With a range of 300 and the player at 100, runs place objects until currentX reaches 400,
    // then wait for the player to advance.
    if (!generate || !player || currentX - player->position().x >= GenerationRange) return;
    if (Template.empty()) return;
    Pool* pool = Template[size_t(Random::Range(0, int(Template.size())))].Get();
    GameObject* obj = nullptr;
    // Returning before currentX advances leaves no gap, as the next run uses the same x.
    if (!pool || !pool->GetObject(0, obj) || !obj) return;   // nothing this run: try again next run

    const float shift = maxRandomZ == 0 ? 0.0f : Random::Range(minRandomZ, maxRandomZ);
    Vector3 p = obj->transform.position();
    p = {currentX, p.y + yOffset, p.z + shift};
    obj->transform.SetPosition(p);
    if (pool->randomRotation) obj->transform.SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 1.0f) * 360, 0));

    Transform* finish = Finish.Get();
    // With the finish at 1000 and DeltaX 20, the first object at 980 or beyond ends the strip.
    if (finish && finish->position().x <= p.x + DeltaX) {
        generate = false;
        if (GameObject* closing = endSandCopy_.Get(); closing && !endSandPlaced_) {
            closing->transform.SetPosition({currentX, p.y + yOffset, p.z});
            closing->SetActive(true);
            endSandPlaced_ = true;
        }
    }

    bool removed = false;
    if ((obj->CompareTag("Umbrella") && p.z < 0) || pool->IsObjectCollising(p, voidRadius)) {
        pool->DetroyObject(*obj);
        removed = true;
    }
    if (finish && !removed && p.x > finish->position().x) Destroy(*obj);

    // DeltaX 20 with RandomRate 0.5 gives steps between 20 and 30.
    if (RandomRate < 0.001f) currentX += DeltaX;
    else currentX += DeltaX * (1 + Random::Range(0.0f, RandomRate));
}

}  // namespace swell
