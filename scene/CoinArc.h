// A coin arc copy from the coin pool: a row of coins along a low arch. Collected coins are
// destroyed by the racer, so when the pool hands the copy out again (it is enabled anew) the
// missing coins are put back: taken from the level's coin reserve (inactive coins made when
// the level loads, so play allocates nothing), or cloned from `coinTemplate` when the reserve
// is empty. Every arc in play is whole.
// Once the player's surfer is `hideBehind` past an arc, its coins left uncollected are hidden:
// they can no longer be had, and between the follow camera and the surfer they would crowd
// the view. A copy handed out again shows them again. They are hidden only once a physics
// step has seen the surfer past the arc: a long frame that carries the surfer through the
// arc still collects the coins on its path (trigger detection follows the whole move).
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class CoinArc final : public Behaviour<CoinArc> {
public:
    Ref<GameObject> coinTemplate;        // authoring: a template outside this hierarchy
    Ref<GameObject> reserve;             // authoring: inactive object whose children are spare coins
    // Both in object memory, so the arcs of a reloaded level reuse the last level's lists.
    ObjectVector<Vector3> slots;         // authoring: local position of each coin
    ObjectVector<Ref<GameObject>> coins; // coin in each slot; none once collected
    float hideBehind = 6;                // world units the surfer must be past the last coin

    int CoinsPresent() const;
    bool passed() const { return passed_; }
    void OnEnable() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

private:
    GameObject* TakeSpareCoin();

    Ref<Transform> passer_;              // the player's surfer, found on first use
    bool passed_ = false;
    float passerXAtStep_ = -1e30f;       // the surfer's x when the last physics step began
    float lastSlotX_ = 0;                // the largest slot x, from the slots the coins were placed at
};

}  // namespace swell
