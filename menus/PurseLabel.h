// The purse's count on the end panels: the stored coins, rewritten only when they change (a
// five-times reward lands while the panel shows). While it shows, the race's coin counter,
// which counts only the level's coins, is hidden: the two are different widgets.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace swell {

class Text;

class PurseLabel final : public Behaviour<PurseLabel> {
public:
    Ref<Text> text;
    Ref<GameObject> raceCounter;   // hidden while this shows

    void OnEnable() override;
    void OnUpdate() override;

private:
    int shown_ = -1;
};

}  // namespace swell
