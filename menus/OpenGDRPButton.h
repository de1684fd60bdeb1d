// The button that reopens the consent pop-up.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class OpenGDRPButton final : public Behaviour<OpenGDRPButton> {
public:
    Ref<GameObject> GDPRObj;   // the pop-up to show
    void OnClick() {
        if (GameObject* popup = GDPRObj.Get()) popup->SetActive(true);
    }
};

}  // namespace swell
