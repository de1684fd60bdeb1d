/*
 * Compares the setting with the state last shown in each update and rewrites caption and face only
 * on a change; the initial -1 forces the first write.
 */
#include "menus/SettingsToggle.h"

#include "menus/MenuPalette.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace swell {

void SettingsToggle::OnUpdate() {
    const int on = GameSettings::IsOn(setting) ? 1 : 0;
    if (on == shown_) return;
    shown_ = on;
    if (Text* t = caption.Get()) t->text = label + (on ? " ON" : " OFF");
    if (Image* f = face.Get()) f->color = on ? menu_palette::kGo : menu_palette::kGrey;
}

}  // namespace swell
