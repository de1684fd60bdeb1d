#include "menus/AiNames.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace swell {

void AiNames::OnStart() {
    // An empty list or a missing label is a scene fault: say so rather than draw from nothing.
    if (!configAI || configAI->namesAi.empty() || configAI->flagCountry.empty() || !flagSprite) {
        Log::Error("AiNames: no names, no flags or no flag pictures to choose from", &gameObject());
        return;
    }
    const auto& flags = configAI->flagCountry;
    const auto& names = configAI->namesAi;
    const int flag = Random::Range(0, int(flags.size()));
    if (Image* image = GetComponent<Image>()) image->sprite = flagSprite(flags[size_t(flag)]);
    else Log::Error("AiNames: the name tag has no image for the flag", &gameObject());
    const int name = Random::Range(0, int(names.size()));
    if (Text* label = GetComponentInChildren<Text>()) label->text = names[size_t(name)];
    else Log::Error("AiNames: the name tag has no text label", &gameObject());
}

}  // namespace swell
