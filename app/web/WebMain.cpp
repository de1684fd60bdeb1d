// The web page's game: the level scene in the page's canvas (WebGL 2 through emscripten's
// GLFW), stepped once per animation frame by emscripten_set_main_loop at the measured frame
// time, through the same session loop as the headless runner and the window.
// - Pointer: the first touch, or the left mouse button, in canvas pixels. Later touches
//   while the first is down are ignored.
// - Size: the canvas's backing store follows its CSS size times the pixel ratio that
//   adaptive quality picks (app/AdaptiveQuality.h: the device pixel ratio, capped, times a
//   render scale from the measured frame time; off with ?adaptive=0 in the address), and the
//   UI layout follows the backing store, keeping clear of the safe-area insets the page reads.
// - Focus: a hidden page or a window that lost the focus pauses the game.
// - Graphics context loss: the game steps on without drawing; on restore the view's GPU
//   objects (renderer, meshes, font atlas) are built again, so the race goes on where it was.
// - Progress: the data folder /swell-data is IndexedDB-backed (app/web/pre.js mounts and
//   loads it before main). A save into it (the progress store, the ad network's consent
//   record) is the cue to write it back after the frame.
// - window.swellTest (the shell page) reads the game through the swell_* exports below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AdaptiveQuality.h"
#include "app/AudioOutput.h"
#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "app/web/WebCanvasContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "racers/HumanController.h"
#include "sound/GameSound.h"

namespace swell {
namespace {

constexpr const char* kDataFolder = "/swell-data";
constexpr const char* kCanvas = "#canvas";

struct WebGame {
    GameServices services;
    AudioOutput audio;
    std::unique_ptr<web::WebCanvasContext> context;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameView> view;
    double lastMs = 0;
    int touchId = -1;          // the touch that is the pointer; -1: none
    bool mouseHeld = false;
    float mouseCssX = 0, mouseCssY = 0;   // the mouse over the canvas, CSS pixels
    bool windowFocused = true;
    bool pageVisible = true;
    AdaptiveQuality quality;
    int framesDrawn = 0;       // frames drawn into a live context
    int viewsRebuilt = 0;      // after a lost context came back
    bool fitDirty = true;        // the canvas's laid-out size may have changed
    double fittedRatio = 0;      // the pixel ratio the canvas was last fitted at
    int framesSinceFit = 0;
};

WebGame* g_game = nullptr;

// Canvas pixels per CSS pixel, from the canvas's current layout.
void CssToCanvas(float cssX, float cssY, float& x, float& y) {
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    int w = 1, h = 1;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    x = cssX * float(w) / float(cssW > 0 ? cssW : 1);
    y = cssY * float(h) / float(cssH > 0 ? cssH : 1);
}

void Pointer(bool held, float cssX, float cssY) {
    float x = 0, y = 0;
    CssToCanvas(cssX, cssY, x, y);
    g_game->view->SetPointer(held, x, y);
}

// Down and moves come from the canvas; the release from the document (it may happen off the
// canvas), at the last position seen over the canvas.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebGame& g = *g_game;
    if (g.touchId >= 0) return EM_FALSE;   // a touch owns the pointer
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button != 0 || !g.mouseHeld) return EM_FALSE;
        g.mouseHeld = false;
    } else {
        g.mouseCssX = float(e->targetX);
        g.mouseCssY = float(e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            if (e->button != 0) return EM_FALSE;
            g.mouseHeld = true;
        } else if (!g.mouseHeld) {
            return EM_FALSE;
        }
    }
    Pointer(g.mouseHeld, g.mouseCssX, g.mouseCssY);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebGame& g = *g_game;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && g.touchId < 0) {
            g.touchId = t.identifier;
            Pointer(true, float(t.targetX), float(t.targetY));
        } else if (t.identifier == g.touchId) {
            const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            Pointer(!ended, float(t.targetX), float(t.targetY));
            if (ended) g.touchId = -1;
        }
    }
    return EM_TRUE;   // no emulated mouse events, no scrolling or zooming
}

// A hidden page pauses like a window without the focus; a press held then is let go (the
// view releases the game's pointer; its release event never comes).
void UpdateFocus() {
    WebGame& g = *g_game;
    const bool focused = g.windowFocused && g.pageVisible;
    if (!focused) {
        g.mouseHeld = false;
        g.touchId = -1;
    }
    g.view->SetFocused(focused);
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    g_game->windowFocused = type == EMSCRIPTEN_EVENT_FOCUS;
    UpdateFocus();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_game->pageVisible = !e->hidden;
    UpdateFocus();
    return EM_FALSE;
}

// The backing store follows the canvas's laid-out size times the pixel ratio adaptive
// quality picks; the UI keeps clear of the page's safe-area insets (CSS px, from the shell).
// Reading the laid-out size makes the browser lay the page out, too dear for every frame on
// a slow phone: it is read again when the window's size or orientation changed, when the
// ratio changed, and every kRefitFrames frames in case a layout change fired no event.
constexpr int kRefitFrames = 30;

void FitCanvas() {
    WebGame& g = *g_game;
    const double ratio = g.quality.PixelRatio(float(emscripten_get_device_pixel_ratio()));
    if (!g.fitDirty && ratio == g.fittedRatio && ++g.framesSinceFit < kRefitFrames) return;
    g.fitDirty = false;
    g.fittedRatio = ratio;
    g.framesSinceFit = 0;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
    if (cssW <= 0 || cssH <= 0) return;
    if (w != g.context->Width() || h != g.context->Height()) {
        std::string error;
        if (!g.context->Resize(w, h, error)) {
            Log::Error("web: " + error);
            return;
        }
        g.view->Resize(w, h);
    }
    const float toPixels = float(w / cssW);
    auto inset = [&](int side) { return toPixels * float(EM_ASM_DOUBLE({ return Module.swellSafeInset($0); }, side)); };
    Canvas::SafeAreaInsets() = {inset(0), inset(1), inset(2), inset(3)};
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    g_game->fitDirty = true;
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
    g_game->fitDirty = true;
    return EM_FALSE;
}

// A context that came back has none of the old one's GPU objects: the view lets go of them
// and its next frame builds them again (renderer, meshes, font atlas) from the scene, so the
// race and its pause state go on untouched.
void RebuildGpuObjects() {
    WebGame& g = *g_game;
    g.view->ReleaseGpuObjects();
    g.fitDirty = true;
    ++g.viewsRebuilt;
}

// Writes the data folder back to IndexedDB after a save into it (app/web/pre.js marks the
// folder changed when a file in it is written, renamed or removed).
void SyncAfterSave() {
    EM_ASM({
        if (Module.swellDataChanged) {
            Module.swellDataChanged = false;
            Module.swellSync();
        }
    });
}

// A frame longer than this is a stall (a background tab, a debugger), not the device's pace.
constexpr double kStallSeconds = 0.5;

void Frame() {
    WebGame& g = *g_game;
    const double now = emscripten_get_now();
    const double seconds = (now - g.lastMs) / 1000.0;
    g.lastMs = now;
    if (g.context->TakeRestored()) {
        RebuildGpuObjects();
        g.quality.Restart();
    }
    const bool live = !g.context->IsLost();
    if (live && g.view->Focused()) {
        if (seconds > kStallSeconds) g.quality.Restart();
        else g.quality.AddFrame(float(seconds));
    }
    ParticleSystem::SetBudget01(g.quality.ParticleBudget());
    FitCanvas();
    g.view->SetDrawing(live);
    g.view->Step(GameView::FrameSecondsFor(seconds));
    g.context->EndFrame();
    if (live) ++g.framesDrawn;
    SyncAfterSave();
}

HumanController* PlayerRacer() {
    if (!g_game || !g_game->session) return nullptr;
    GameObject* player = g_game->session->runtime.scene.FindObjectByName("Player1");
    return player ? player->GetComponent<HumanController>() : nullptr;
}

}  // namespace
}  // namespace swell

extern "C" {

// The player's wave height under its racer, world units (0 before the level is up).
EMSCRIPTEN_KEEPALIVE float swell_player_wave_height() {
    swell::HumanController* r = swell::PlayerRacer();
    return r ? r->_waveHeight : 0.0f;
}
// The player's racer along the course, world units.
EMSCRIPTEN_KEEPALIVE float swell_player_x() {
    swell::HumanController* r = swell::PlayerRacer();
    return r ? r->transform().position().x : 0.0f;
}
// The render scale adaptive quality holds (1: full), and the particle budget (0..1).
EMSCRIPTEN_KEEPALIVE float swell_render_scale() { return swell::g_game ? swell::g_game->quality.Scale() : 1.0f; }
EMSCRIPTEN_KEEPALIVE float swell_particle_budget() { return swell::ParticleSystem::Budget01(); }
// Frames drawn into a live context, and views rebuilt after a lost context came back.
EMSCRIPTEN_KEEPALIVE int swell_frames_drawn() { return swell::g_game ? swell::g_game->framesDrawn : 0; }
EMSCRIPTEN_KEEPALIVE int swell_views_rebuilt() { return swell::g_game ? swell::g_game->viewsRebuilt : 0; }
// The level number the player sees (the stored level + 1).
EMSCRIPTEN_KEEPALIVE int swell_level() { return swell::GameStats::CurrentLvl() + 1; }
// 1 from the start tap until the level scene reloads.
EMSCRIPTEN_KEEPALIVE int swell_started() { return swell::LevelController::GameStarted ? 1 : 0; }
// 1 once the level scene is up and its menu shown.
EMSCRIPTEN_KEEPALIVE int swell_ready() {
    swell::LevelController* lc = swell::LevelController::Self();
    return lc && lc->MenuPanel ? 1 : 0;
}
// Part `i` (0 x, 1 y, 2 width, 3 height) of the screen rect of the active UI object `name`, in
// CSS pixels of the canvas; -1 when there is none. The test taps controls where they are drawn.
EMSCRIPTEN_KEEPALIVE float swell_ui_rect(const char* name, int i) {
    if (!swell::g_game || !swell::g_game->session || i < 0 || i > 3) return -1;
    swell::GameObject* obj = swell::g_game->session->runtime.scene.FindObjectByName(name);
    swell::RectTransform* rect = obj && obj->activeInHierarchy() ? obj->GetComponent<swell::RectTransform>() : nullptr;
    if (!rect) return -1;
    const swell::Rect r = rect->ScreenRect();
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(swell::kCanvas, &cssW, &cssH);
    int w = 1, h = 1;
    emscripten_get_canvas_element_size(swell::kCanvas, &w, &h);
    const float sx = float(cssW) / float(w > 0 ? w : 1), sy = float(cssH) / float(h > 0 ? h : 1);
    const float parts[4] = {r.x * sx, r.y * sy, r.w * sx, r.h * sy};
    return parts[i];
}
// Stores the level the player sees as `shown` (saved, so it reaches IndexedDB) and reloads it.
EMSCRIPTEN_KEEPALIVE void swell_set_level(int shown) {
    swell::GameStats::SetCurrentLvl(shown > 1 ? shown - 1 : 0);
    if (swell::LevelController* lc = swell::LevelController::Self()) lc->RestartLevel();
}

}  // extern "C"

int main() {
    using namespace swell;
    static WebGame game;
    g_game = &game;
    std::string error;
    if (!game.services.Open({.dataDir = kDataFolder, .ads = true}, error)) {
        Log::Error("web: " + error);
        return 1;
    }
    game.audio.OpenDevice();
    // The page's audio cannot start before the first tap: the sounds and music are made over
    // the frames after the menu is up, not before its first frame (GameSound.h).
    GameSound::Get().MakeClipsOverFrames(true);
    // Adaptive quality is on unless the address asks for ?adaptive=0.
    const bool adaptive = EM_ASM_INT({ return Module.swellAdaptive ? 1 : 0; }) != 0;
    game.quality = AdaptiveQuality({.enabled = adaptive});
    // On a dense phone screen pixels are too small for multisampling to pay for its cost; a
    // WebGL drawn without a GPU (the shell finds out) pays for every sample, and adaptive
    // quality then goes without it too.
    const bool dense = emscripten_get_device_pixel_ratio() >= 2;
    const bool softwareGl = EM_ASM_INT({ return Module.swellSoftwareGl() ? 1 : 0; }) != 0;
    game.context = web::WebCanvasContext::Create({.canvas = kCanvas, .antialias = !dense && !(adaptive && softwareGl)}, error);
    if (!game.context) {
        Log::Error("web: " + error);
        return 1;
    }
    game.session = std::make_unique<GameSession>();
    game.view = std::make_unique<GameView>(*game.context, *game.session, game.services.Ads());
    if (!game.view->Create(error)) {
        Log::Error("web: " + error);
        return 1;
    }
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
    emscripten_set_orientationchange_callback(nullptr, EM_TRUE, OnOrientation);
    FitCanvas();
    game.lastMs = emscripten_get_now();
    EM_ASM(Module.swellDataChanged = false);   // the folder as loaded is what is stored
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
