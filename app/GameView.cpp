#include "app/GameView.h"

#include <algorithm>

#include "app/HeadlessRunner.h"
#include "platform/device/AppFocus.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/backend/gl/AdOverlayLayer.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "scene/art/UiArt.h"

namespace swell {
namespace {
// The ad overlay's icons, from the game's pictures.
constexpr gl::AdOverlayIcons kAdOverlayIcons{
    .video = UiArt::AdVideo, .disc = UiArt::Circle, .cross = UiArt::Cross, .ring = UiArt::Ring};
}  // namespace

GameView::GameView(gl::GlContext& context, GameSession& session, LocalAdNetwork* ads)
    : context_(context), session_(session), ads_(ads) {}

GameView::~GameView() {
    scene_.reset();   // before the renderer: it holds the renderer's meshes
    if (renderer_) renderer_->Destroy();
}

bool GameView::Create(std::string& error) {
    renderer_ = std::make_unique<gl::GlRenderer>();
    renderer_->Ui().SetSprites(&session_.sprites);   // before Create, which bakes their shapes
    if (!renderer_->Create({.gles = context_.IsGles()}, error)) return false;
    scene_ = std::make_unique<gl::GlSceneRenderer>(session_.runtime.scene, *renderer_, context_);
    if (ads_) {
        LocalAdNetwork* ads = ads_;
        scene_->drawOverlay = [ads](gl::UiBatch& ui, int w, int h) {
            gl::DrawAdBanner(ui, ads->Banner(), w, h);
            gl::DrawAdOverlay(ui, ads->Overlay(), w, h, kAdOverlayIcons);
        };
    }
    Resize(context_.Width(), context_.Height());
    return true;
}

void GameView::SetPointer(bool held, float x, float y) {
    const bool overlay = ads_ && ads_->Overlay().IsOpen();
    if (overlay || overlayPressed_) {
        // The overlay covers the game: a press is a tap on it, and the game sees no pointer.
        // A hold that began on the game before the ad opened is no tap on the ad.
        const bool continuing = overlayPressed_ || Input::IsHeld();
        if (held && !continuing && overlay) {
            const float w = float(context_.Width()), h = float(context_.Height());
            if (w > 0 && h > 0) ads_->HandleTap(x / w, y / h);
        }
        overlayPressed_ = held;
        if (Input::IsHeld()) Input::SetPointer(false, x, y);
        return;
    }
    Input::SetPointer(held, x, y);
}

void GameView::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // First the game (its pause overlay keeps a race stopped after the focus comes back).
    AppFocus::Set(focused);
    if (!focused) {
        scaleBeforePause_ = Time::TimeScale();
        Time::SetTimeScale(0);
        // The release of a press held while the focus went is never seen: let go now.
        if (Input::IsHeld()) Input::SetPointer(false, Input::X(), Input::Y());
    } else {
        Time::SetTimeScale(scaleBeforePause_);
    }
}

void GameView::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Screen::SetDisplaySize(width, height);
    Canvas::screenSize = {float(width), float(height)};
}

float GameView::FrameSecondsFor(double measuredSeconds) {
    if (!(measuredSeconds > 0)) return 1.0f / 60.0f;
    return float(std::min(measuredSeconds, double(Time::MaximumDeltaTime())));
}

void GameView::Step(float seconds) {
    // An ad that opened under a held thumb takes the pointer from the game at once.
    if (ads_ && ads_->Overlay().IsOpen() && Input::IsHeld()) {
        overlayPressed_ = true;
        Input::SetPointer(false, Input::X(), Input::Y());
    }
    session_.loop.frameSeconds = seconds;
    session_.loop.Step();
}

void GameView::SetDrawing(bool on) {
    if (scene_) scene_->enabled = on;
}

void GameView::SetRenderScale(float scale) {
    if (scene_) scene_->renderScale = std::clamp(scale, 0.25f, 1.0f);
}

void GameView::ReleaseGpuObjects() {
    if (scene_) scene_->ReleaseGpuObjects();
}

void GameView::SetStatsVisible(bool on) {
    if (scene_) scene_->showStats = on;
}

bool GameView::StatsVisible() const { return scene_ && scene_->showStats; }

const gl::FrameStats& GameView::LastFrameStats() const { return scene_ ? scene_->LastFrameStats() : none_; }

}  // namespace swell
