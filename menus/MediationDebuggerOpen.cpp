/*
 * Turns pointer events into a hold timer that a press restarts, a release stops and the frame
 * update checks against the limit.
 */
#include "menus/MediationDebuggerOpen.h"

#include "monetization/AdNetworkManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace swell {

void MediationDebuggerOpen::OnPointerDown(const PointerEventData&) {
    currentTime = 0;
    isPointerDown = true;
}

void MediationDebuggerOpen::OnPointerUp(const PointerEventData&) { isPointerDown = false; }

void MediationDebuggerOpen::OnUpdate() {
    if (isPointerDown) currentTime += Time::DeltaTime();
    if (currentTime > timeToOpen) {
        AdNetworkManager::Sdk().ShowMediationDebugger();
        // Both resets matter: one stops the counting, the other keeps the next frame from firing
        // again.
        isPointerDown = false;
        currentTime = 0;
        Log::Info("Show Mediation Debugger", &gameObject());
    }
}

}  // namespace swell
