#include "scene/CoinArc.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace swell {

int CoinArc::CoinsPresent() const {
    int n = 0;
    for (const Ref<GameObject>& c : coins) n += bool(c) && !c->destroyPending();
    return n;
}

GameObject* CoinArc::TakeSpareCoin() {
    GameObject* spares = reserve.Get();
    if (!spares || spares->transform.childCount() == 0) return nullptr;
    GameObject& coin = spares->transform.GetChild(spares->transform.childCount() - 1)->gameObject();
    coin.transform.SetParent(&transform(), false);
    return &coin;
}

void CoinArc::OnEnable() {
    // A new copy clones its coins (that happens when the level loads); a copy handed out
    // again takes spares for the ones collected.
    const bool refill = !coins.empty();
    lastSlotX_ = slots.empty() ? 0 : slots.front().x;
    for (const Vector3& slot : slots) lastSlotX_ = std::max(lastSlotX_, slot.x);
    coins.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        if (coins[i] && !coins[i]->destroyPending()) continue;
        GameObject* coin = refill ? TakeSpareCoin() : nullptr;
        if (!coin && coinTemplate) coin = &Instantiate(*coinTemplate, &gameObject());
        if (!coin) return;
        coin->transform.SetLocalPosition(slots[i]);
        coin->transform.SetLocalRotation(Quaternion::Identity());
        coins[i] = *coin;
    }
    passed_ = false;
    passerXAtStep_ = -1e30f;
    for (Ref<GameObject>& c : coins)
        if (GameObject* coin = c.Get(); coin && !coin->activeSelf()) coin->SetActive(true);
}

void CoinArc::OnFixedUpdate() {
    if (passed_) return;   // nothing more to watch until the copy is handed out again
    if (const Transform* p = passer_.Get()) passerXAtStep_ = p->position().x;
}

void CoinArc::OnLateUpdate() {
    if (passed_ || slots.empty()) return;
    const Transform* p = passer_.Get();
    if (!p)
        if (GameObject* player = gameObject().scene().FindObjectByName("Player1")) {
            passer_ = player->transform;
            p = &player->transform;
        }
    if (!p) return;
    const float arcEndX = transform().position().x + lastSlotX_;
    if (p->position().x - arcEndX <= hideBehind) return;
    if (passerXAtStep_ <= arcEndX) return;   // the step that sweeps the surfer's move past the coins is still to come
    passed_ = true;
    for (Ref<GameObject>& c : coins)
        if (GameObject* coin = c.Get(); coin && !coin->destroyPending()) coin->SetActive(false);
}

}  // namespace swell
