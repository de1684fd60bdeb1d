/*
 * Links the ad SDK's start-up event to two scene objects: creation subscribes and also replays a
 * kept result, so both routes end in Apply.
 */
#include "menus/GDRPChecker.h"

#include "monetization/AdNetworkManager.h"

namespace swell {

void GDRPChecker::OnCreate() {
    sdkGeneration_ = AdNetworkManager::SdkGeneration();
    Ref<GDRPChecker> self(this);
    initSub_ = AdNetworkManager::Sdk().OnSdkInitializedEvent.Add([self](const SdkConfiguration& configuration) {
        // Stored before the checker is looked up, so the result survives even if this checker has
        // gone by then.
        startUpResult = configuration.consentDialogState;
        if (GDRPChecker* c = self.Get()) c->Apply(configuration.consentDialogState);
    });
    if (startUpResult) Apply(*startUpResult);
}

void GDRPChecker::OnDestroy() {
    // An SDK replaced since may be gone already: only the one in use is touched.
    if (sdkGeneration_ == AdNetworkManager::SdkGeneration())
        AdNetworkManager::Sdk().OnSdkInitializedEvent.Remove(initSub_);
}

void GDRPChecker::Apply(ConsentDialogState state) {
    // Any other state leaves both objects untouched; nothing is hidden here.
    if (state != ConsentDialogState::Applies) return;
    if (!AdNetworkManager::Sdk().HasUserConsent())
        if (GameObject* popup = GDPRObj.Get()) popup->SetActive(true);
    if (GameObject* button = GDPRButton.Get()) button->SetActive(true);
}

}  // namespace swell
