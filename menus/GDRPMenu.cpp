/*
 * Two stateless button handlers that pass each press straight on to the ad manager's settings or
 * its SDK.
 */
#include "menus/GDRPMenu.h"

#include "monetization/AdNetworkManager.h"
#include "platform/device/Application.h"

namespace swell {

void GDRPMenu::OnLinkClick() {
    const std::string& url = AdNetworkManager::Settings().privacyPolicyUrl;
    if (!url.empty()) Application::OpenURL(url);
}

void GDRPMenu::OnAcceptClick() { AdNetworkManager::Sdk().SetHasUserConsent(true); }

}  // namespace swell
