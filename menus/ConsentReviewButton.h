// The settings panel's "review privacy choice" control: shown only where the ad layer said at
// start-up that consent rules apply; a click re-opens the consent pop-up.
#pragma once
#include "menus/GDRPChecker.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class ConsentReviewButton final : public Behaviour<ConsentReviewButton> {
public:
    Ref<GameObject> consentPopup;   // the pop-up to show
    Ref<GameObject> look;           // the control's own object, hidden where rules don't apply

    void OnUpdate() override {
        const bool applies = GDRPChecker::startUpResult.get() == ConsentDialogState::Applies;
        if (GameObject* l = look.Get(); l && l->activeSelf() != applies) l->SetActive(applies);
    }
    void OnClick() {
        if (GameObject* popup = consentPopup.Get()) popup->SetActive(true);
    }
};

}  // namespace swell
