#include "menus/GameSettings.h"

#include "platform/store/KeyValueStore.h"

namespace swell {

void GameSettings::Load() {
    for (int i = 0; i < int(Setting::Count); ++i) {
        const int v = Store::GetInt(kKeys[i], 1);
        on_[i] = v != 0;   // only 0 is off: anything else reads as the default
    }
    OnChanged.Raise();
}

void GameSettings::Set(Setting s, bool on) {
    on_[int(s)] = on;
    Store::SetInt(kKeys[int(s)], on ? 1 : 0);
    Store::Save();
    OnChanged.Raise();
}

void GameSettings::ResetForTests() {
    for (bool& on : on_) on = true;
    OnChanged.Clear();
}

}  // namespace swell
