// A button's action through a reference that reads as none once the target is gone.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace swell {

template <class C>
void Bind(Button& button, C& target, void (C::*action)()) {
    Ref<C> ref(target);
    button.onClick.Add([ref, action] {
        if (C* c = ref.Get()) (c->*action)();
    });
}

// Shows or hides `obj` on a click.
inline void BindShow(Button& button, GameObject& obj, bool show) {
    Ref<GameObject> ref(obj);
    button.onClick.Add([ref, show] {
        if (GameObject* o = ref.Get()) o->SetActive(show);
    });
}

}  // namespace swell
