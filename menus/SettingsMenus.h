// Builders of the settings panel and the paused overlay, on the level's 720x1280 canvas.
// - Settings: a round control at the menu's top, left of the middle ("SettingsButton") opens a panel
//   ("SettingsPanel") with the three switches ("EffectsToggle", "MusicToggle",
//   "VibrationToggle"), "ConsentReview" where consent rules apply, and "SettingsClose".
// - Pause: a round control at the race's left edge, under the rival's name ("PauseButton") and the overlay
//   ("PauseOverlay") with "ResumeButton" and the same three switches.
#pragma once

namespace swell {

class GameObject;
class PauseMenu;
class Scene;

// `consentPopup` (may be null) is what the review control re-opens.
GameObject& BuildSettingsPanel(Scene& scene, GameObject& canvas, GameObject& menuPanel, GameObject* consentPopup);
PauseMenu& BuildPauseOverlay(Scene& scene, GameObject& canvas);

}  // namespace swell
