// The caption of the win or lose panel: "LEVEL " and the number of the level just played,
// written on its first frame. The panels are hidden until the outcome, so that first frame
// comes after Win (which has advanced the stored level already) or Lose (which has not:
// hence the added 1 on the lose panel).
#pragma once
#include "platform/core/Component.h"

namespace swell {

class LevelEnds final : public Behaviour<LevelEnds> {
public:
    bool Lose = false;   // authoring: true on the lose panel's caption

    void OnStart() override;
};

}  // namespace swell
