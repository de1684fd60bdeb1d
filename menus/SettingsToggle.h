// A switch of one setting: its caption reads "<label> ON" or "<label> OFF", and a click flips
// the setting. Several switches of one setting (the settings panel, the paused overlay)
// always read the same, since they show the setting, not a copy of it.
#pragma once
#include <string>

#include "menus/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class Image;
class Text;

class SettingsToggle final : public Behaviour<SettingsToggle> {
public:
    Setting setting = Setting::SoundEffects;
    std::string label;
    Ref<Text> caption;
    Ref<Image> face;   // coloured by the state

    void OnClick() { GameSettings::Toggle(setting); }
    void OnUpdate() override;

private:
    int shown_ = -1;   // the state the caption shows; none yet
};

}  // namespace swell
