// A hidden hold gesture: holding the pointer on this element for more than `timeToOpen`
// seconds opens the ad-mediation SDK's debugger, once; to open it again the user lifts and
// presses again. The hold is counted on the frame time.
#pragma once
#include "platform/core/Component.h"

namespace swell {

class MediationDebuggerOpen final : public Behaviour<MediationDebuggerOpen> {
public:
    float timeToOpen = 5;        // seconds of holding
    bool isPointerDown = false;  // runtime: the pointer is down on the element
    float currentTime = 0;       // runtime: seconds held so far

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnUpdate() override;
};

}  // namespace swell
