// A button: pressed while the pointer that went down on it is held; clicked when that
// pointer comes up over it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"

namespace swell {

class Button final : public Behaviour<Button> {
public:
    Event<> onClick;
    // Every click of every button of the running game, after its own onClick (the interface's
    // tap sound); kept in its engine context (platform/core/ContextValue.h).
    struct PerGame { Event<> OnAnyClick; };
    static constexpr ContextValue<&PerGame::OnAnyClick> OnAnyClick{};
    bool interactable = true;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override { pressed_ = interactable; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnPointerClick(const PointerEventData&) override {
        if (!interactable) return;
        onClick.Raise();
        OnAnyClick.Raise();
    }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace swell
