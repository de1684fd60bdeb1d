// The consent pop-up's two actions: the privacy-policy link, opened outside the game without
// a shell (Application::OpenURL), and accept, which records the user's consent in the
// ad-mediation SDK. Closing the pop-up is left to its own close control.
// The address is the publisher's setting (AdSettings::privacyPolicyUrl); an address of the
// wrong form was already reported by the settings and the link then does nothing.
#pragma once
#include "platform/core/Component.h"

namespace swell {

class GDRPMenu final : public Behaviour<GDRPMenu> {
public:
    void OnLinkClick();
    void OnAcceptClick();
};

}  // namespace swell
