#include "scene/CoinArc.h"

#include "platform/core/Scene.h"

namespace swell {

int CoinArc::CoinsPresent() const {
    int n = 0;
    for (const Ref<GameObject>& c : coins) n += bool(c) && !c->destroyPending();
    return n;
}

void CoinArc::OnEnable() {
    GameObject* tpl = coinTemplate.Get();
    if (!tpl) return;
    coins.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        if (coins[i] && !coins[i]->destroyPending()) continue;
        GameObject& coin = Instantiate(*tpl, &gameObject());
        coin.transform.localPosition = slots[i];
        coins[i] = coin;
    }
}

}  // namespace swell
