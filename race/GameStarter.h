// The start control: the pointer going down on it starts the level.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class LevelController;

class GameStarter final : public Behaviour<GameStarter> {
public:
    Ref<swell::LevelController> LevelController;
    void OnPointerDown(const PointerEventData&) override;
};

}  // namespace swell
