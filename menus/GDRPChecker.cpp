#include "menus/GDRPChecker.h"

#include "monetization/AdNetworkManager.h"

namespace swell {

void GDRPChecker::OnCreate() {
    sdk_ = &AdNetworkManager::Sdk();
    Ref<GDRPChecker> self(this);
    initSub_ = sdk_->OnSdkInitializedEvent.Add([self](const SdkConfiguration& configuration) {
        startUpResult = configuration.consentDialogState;
        if (GDRPChecker* c = self.Get()) c->Apply(configuration.consentDialogState);
    });
    if (startUpResult) Apply(*startUpResult);
}

void GDRPChecker::OnDestroy() {
    if (sdk_) sdk_->OnSdkInitializedEvent.Remove(initSub_);
}

void GDRPChecker::Apply(ConsentDialogState state) {
    if (state != ConsentDialogState::Applies) return;
    if (!sdk_->HasUserConsent())
        if (GameObject* popup = GDPRObj.Get()) popup->SetActive(true);
    if (GameObject* button = GDPRButton.Get()) button->SetActive(true);
}

}  // namespace swell
