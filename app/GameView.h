// The game on screen: the level scene of a GameSession drawn through the GL backend into a
// window, a canvas or an offscreen target, with what every screen needs around the scene:
// - the pointer, in target pixels with y down: to the game (Input), or, while the ad
//   network's full-screen overlay is open, to the overlay only (a press is a tap on it);
// - focus: losing it pauses the game (time scale 0), regaining it restores the time scale
//   it had before;
// - size: the display size (Screen) and the UI layout (Canvas) follow the target;
// - the ad network's banner and overlay drawn over the scene's UI, and the draw-call overlay.
// The window, the web page and the screenshot all drive one of these; frames step through
// the session's loop, so play is the headless runner's, frame for frame.
#pragma once
#include <memory>
#include <string>

#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/GlSceneRenderer.h"

namespace swell {

class GameSession;
class LocalAdNetwork;

class GameView {
public:
    // `context` is current; `ads` may be null (no ad network). Both outlive the view.
    GameView(gl::GlContext& context, GameSession& session, LocalAdNetwork* ads);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // Builds the renderer (shaders, font, sprites); false with `error` set.
    bool Create(std::string& error);

    // The primary pointer, in target pixels, y down.
    void SetPointer(bool held, float x, float y);
    void SetFocused(bool focused);
    bool Focused() const { return focused_; }
    // The target's new size in pixels.
    void Resize(int width, int height);

    // A measured wall-clock frame time made fit to step: a stall (a dragged window, a
    // background tab) steps one frame of the engine's longest frame time, and a frame that
    // measured nothing steps a nominal 1/60 s.
    static float FrameSecondsFor(double measuredSeconds);
    // One frame of `seconds` (unscaled): input, the scene's frame, drawing into the bound
    // target when drawing is on. The frame is left unpresented (the caller may read it back).
    void Step(float seconds);
    // Off: frames step without drawing (a screenshot plays up to the frame it keeps).
    void SetDrawing(bool on);
    void SetStatsVisible(bool on);
    // Lets go of every GPU object (a lost context came back: they died with the old one);
    // the next drawn frame builds them again from the scene.
    void ReleaseGpuObjects();
    // Share of the target's pixels the world is drawn at (0.25..1; the UI stays sharp).
    void SetRenderScale(float scale);
    bool StatsVisible() const;
    // Each render pass finished and timed into LastFrameStats().passMs (the render bench).
    void SetTimingPasses(bool on) {
        if (renderer_) renderer_->timePasses = on;
    }
    // What the last drawn frame cost.
    const gl::FrameStats& LastFrameStats() const;

private:
    gl::GlContext& context_;
    GameSession& session_;
    LocalAdNetwork* ads_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<gl::GlSceneRenderer> scene_;
    bool focused_ = true;
    float scaleBeforePause_ = 1;
    bool overlayPressed_ = false;   // a press that went to the ad overlay, until release
    gl::FrameStats none_;
};

}  // namespace swell
