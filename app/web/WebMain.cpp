// The web page's game: the level scene in the page's canvas (WebGL 2 through emscripten's
// GLFW), stepped once per animation frame by emscripten_set_main_loop at the measured frame
// time, through the same session loop as the headless runner and the window.
// - Pointer: the first touch, or the left mouse button, in canvas pixels.
// - Size: the canvas's backing store follows its CSS size times devicePixelRatio (the page
//   lays the canvas out in portrait), and the UI layout follows the backing store.
// - Focus: a hidden page or a window that lost the focus pauses the game.
// - Progress: the data folder /swell-data is IndexedDB-backed (app/web/pre.js mounts and
//   loads it before main). Each save of the store replaces its file; the file's inode
//   changing is the cue to write the folder back to IndexedDB.
// - window.swellTest (the shell page) reads the game through the swell_* exports below.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AudioOutput.h"
#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "racers/HumanController.h"

namespace swell {
namespace {

constexpr const char* kDataFolder = "/swell-data";
constexpr const char* kCanvas = "#canvas";

struct WebGame {
    GameServices services;
    AudioOutput audio;
    std::unique_ptr<gl::GlContext> context;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameView> view;
    double lastMs = 0;
    int touchId = -1;          // the touch that is the pointer; -1: none
    bool mouseHeld = false;
    float mouseCssX = 0, mouseCssY = 0;   // the mouse over the canvas, CSS pixels
    bool windowFocused = true;
    bool pageVisible = true;
    ino_t storeInode = 0;
    time_t storeTime = 0;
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

void UpdateFocus() { g_game->view->SetFocused(g_game->windowFocused && g_game->pageVisible); }

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    g_game->windowFocused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!g_game->windowFocused) {
        g_game->mouseHeld = false;
        g_game->touchId = -1;
    }
    UpdateFocus();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_game->pageVisible = !e->hidden;
    UpdateFocus();
    return EM_FALSE;
}

// The backing store follows the canvas's laid-out size times the device pixel ratio.
void FitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double dpr = emscripten_get_device_pixel_ratio();
    const int w = int(std::lround(cssW * dpr)), h = int(std::lround(cssH * dpr));
    if (w <= 0 || h <= 0) return;
    if (w == g_game->context->Width() && h == g_game->context->Height()) return;
    std::string error;
    g_game->context->Resize(w, h, error);
    g_game->view->Resize(w, h);
}

// The store file's identity: a save replaces the file, so its inode (or time) changes.
bool StoreFileChanged() {
    struct stat st {};
    const std::string path = std::string(kDataFolder) + "/" + GameServices::kStoreFileName;
    if (::stat(path.c_str(), &st) != 0) st = {};
    const bool changed = st.st_ino != g_game->storeInode || st.st_mtime != g_game->storeTime;
    g_game->storeInode = st.st_ino;
    g_game->storeTime = st.st_mtime;
    return changed;
}

// Writes the data folder back to IndexedDB after each save of the store.
void SyncAfterSave() {
    if (StoreFileChanged()) EM_ASM(Module.swellSync());
}

void Frame() {
    WebGame& g = *g_game;
    const double now = emscripten_get_now();
    const double seconds = (now - g.lastMs) / 1000.0;
    g.lastMs = now;
    FitCanvas();
    g.view->Step(GameView::FrameSecondsFor(seconds));
    g.context->EndFrame();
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
    // On a dense phone screen pixels are too small for multisampling to pay for its cost.
    const int samples = emscripten_get_device_pixel_ratio() >= 2 ? 0 : 4;
    game.context = gl::GlContext::Create({.kind = gl::GlContextKind::Window, .api = gl::GlApiKind::Gles, .width = 720,
                                          .height = 1280, .samples = samples},
                                         error);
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
    game.lastMs = emscripten_get_now();
    StoreFileChanged();   // remember the store file as loaded
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
