/*
 * Builds two overlays out of the same pieces: a settings panel opened from a menu, and a pause
 * overlay for the race. Both start as a full-screen dim image with a card on it, get the same rows
 * of setting toggles, and are hidden once built. The buttons that open them live outside them, so
 * they can be pressed while the overlay is hidden. The settings panel is shown and hidden by plain
 * button bindings, while the pause overlay is handed to a `PauseMenu` component.
 */
#include "scene/SettingsMenus.h"

#include "menus/ButtonBinding.h"
#include "menus/ConsentReviewButton.h"
#include "menus/MenuPalette.h"
#include "menus/PauseMenu.h"
#include "menus/SettingsToggle.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneKit.h"

namespace swell {

namespace {

using namespace menu_palette;

// A round ink control with bars drawn on it: three across (settings) or two upright (pause).
Button& AddRoundControl(Scene& scene, GameObject& parent, const std::string& name, const UiRect& rect, bool upright) {
    Button& b = AddUiButton(scene, parent, name, rect, "", kInk);
    for (int i = 0; i < (upright ? 2 : 3); ++i) {
        // Two upright bars sit at x -11 and 11; being 12 wide they leave a gap of 10. Three flat
        // bars sit at y -14, 0 and 14; being 8 high they leave gaps of 6.
        const UiRect bar = upright ? At(0.5f, 0.5f, float(i * 2 - 1) * 11, 0, 12, 40)
                                   : At(0.5f, 0.5f, 0, float(i - 1) * 14, 40, 8);
        AddUiImage(scene, b.gameObject(), "Bar", bar, Color::White(), kPlainRect);
    }
    return b;
}

void AddToggles(Scene& scene, GameObject& card, float top) {
    struct Row { const char* name; const char* label; Setting setting; };
    const Row rows[] = {{"EffectsToggle", "SOUND", Setting::SoundEffects},
                        {"MusicToggle", "MUSIC", Setting::Music},
                        {"VibrationToggle", "VIBRATION", Setting::Vibration}};
    for (int i = 0; i < 3; ++i) {
        // Rows step by 120 and are 96 high, so 24 stays free between them. With `top` 170 they
        // land at 170, 290 and 410, and whatever follows on the card must be placed below the last
        // one.
        Button& b = AddUiButton(scene, card, rows[i].name, At(0.5f, 0, 0, top + 120 * float(i), 480, 96), "", kGo, 44);
        auto& toggle = b.gameObject().AddComponent<SettingsToggle>();
        toggle.setting = rows[i].setting;
        toggle.label = rows[i].label;
        toggle.caption = b.gameObject().GetComponentInChildren<Text>();
        toggle.face = b.gameObject().GetComponent<Image>();
        Bind(b, toggle, &SettingsToggle::OnClick);
    }
}

// Returns the full-screen panel, which is what gets shown and hidden, and hands back the card
// through `cardOut` for the caller to fill.
GameObject& AddPanel(Scene& scene, GameObject& canvas, const std::string& name, const std::string& title,
                     float cardHeight, GameObject*& cardOut) {
    GameObject& panel = AddUiImage(scene, canvas, name, Stretch(), kDim, kPlainRect).gameObject();
    panel.GetComponent<RectTransform>()->raycastTarget = true;   // the game below takes no taps
    GameObject& card = AddUiImage(scene, panel, "Card", At(0.5f, 0.5f, 0, 0, 600, cardHeight), kCard).gameObject();
    Text& t = AddUiText(scene, card, "Title", At(0.5f, 0, 0, 70, 540, 80), title, 60, kInk);
    t.outline = false;
    cardOut = &card;
    return panel;
}

}  // namespace

GameObject& BuildSettingsPanel(Scene& scene, GameObject& canvas, GameObject& menuPanel, GameObject* consentPopup) {
    GameObject* card = nullptr;
    GameObject& panel = AddPanel(scene, canvas, "SettingsPanel", "Settings", 640, card);
    AddToggles(scene, *card, 170);
    Button& review = AddUiButton(scene, *card, "ConsentReview", At(0.5f, 0, 0, 520, 480, 80), "Privacy choice",
                                 Color::Hex(0xE8EEF5), 36);
    if (Text* t = review.gameObject().GetComponentInChildren<Text>()) {
        t->color = kJump;
        t->outline = false;
    }
    // The component sits on the card rather than on the button it controls, so hiding the button
    // leaves the component's own object active.
    auto& reviewer = card->AddComponent<ConsentReviewButton>();
    reviewer.look = review.gameObject();
    // Without a consent pop-up the reference stays unset.
    if (consentPopup) reviewer.consentPopup = *consentPopup;
    Bind(review, reviewer, &ConsentReviewButton::OnClick);
    review.gameObject().SetActive(false);
    // The pop-up opens over the panel, which closes so the pop-up's answer is the last word.
    BindShow(review, panel, false);
    Button& close = AddUiButton(scene, *card, "SettingsClose", At(1, 0, -50, 50, 70, 70), "", kGrey);
    AddUiImage(scene, close.gameObject(), "Cross", At(0.5f, 0.5f, 0, 0, 34, 34), Color::White(), UiArt::Cross);
    BindShow(close, panel, false);
    panel.SetActive(false);

    // Parented to the menu, not to the panel it opens, so it disappears together with the menu.
    Button& open = AddRoundControl(scene, menuPanel, "SettingsButton", At(0, 0, 172, 62, 76, 76), false);
    BindShow(open, panel, true);
    return panel;
}

PauseMenu& BuildPauseOverlay(Scene& scene, GameObject& canvas) {
    GameObject* card = nullptr;
    GameObject& overlay = AddPanel(scene, canvas, "PauseOverlay", "Paused", 700, card);
    Button& resume = AddUiButton(scene, *card, "ResumeButton", At(0.5f, 0, 0, 190, 480, 110), "RESUME", kJump, 56);
    AddToggles(scene, *card, 330);
    overlay.SetActive(false);

    Button& pause = AddRoundControl(scene, canvas, "PauseButton", At(0, 0, 40, 214, 72, 72), true);
    pause.gameObject().SetActive(false);
    // Placed on the canvas because both objects it is given, the overlay and the pause button,
    // start inactive.
    auto& menu = canvas.AddComponent<PauseMenu>();
    menu.overlay = overlay;
    menu.pauseButton = pause.gameObject();
    Bind(pause, menu, &PauseMenu::Pause);
    Bind(resume, menu, &PauseMenu::Resume);
    return menu;
}

}  // namespace swell
