/*
 * Plays a level into an offscreen target and keeps one frame as a picture. RenderLevelFrame opens
 * the services and the context, lets the session and its view play through menu, consent, race and
 * optional tap, then draws and reads back the kept frame. The bot's decisions go in through the
 * view's pointer, and frames are stepped by the view except while waiting for the level and during
 * taps, which step the session's loop directly. The services are closed before success is
 * reported, since a failed save also fails the run. RunScreenshot adds the PNG and the exit
 * status.
 */
#include "app/ScreenshotApp.h"

#include "feedback/HitFeedback.h"

#include <algorithm>
#include <ostream>

#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "race/LevelController.h"

namespace swell {

namespace {

// Where the bot's thumb rests, as a fraction of the screen: the open middle of the view.
constexpr float kThumbX01 = 0.5f, kThumbY01 = 0.6f;
constexpr float kMenuPauseSeconds = 0.6f;
// The end panel has come in and settled this long after the outcome.
constexpr float kEndPanelSeconds = 1.5f;
// The hit's jolt and flash are at their height a few frames after it.
constexpr int kAfterHitFrames = 4;

// An object that is itself active under a hidden parent does not count as shown.
bool IsShown(GameSession& session, const char* name) {
    GameObject* obj = session.runtime.scene.FindObjectByName(name);
    return obj && obj->activeInHierarchy();
}

}  // namespace

bool RenderLevelFrame(const ScreenshotOptions& options, ScreenshotResult& result, std::string& error,
                      bool drawEveryFrame) {
    GameServices services;
    if (!services.Open({.dataDir = options.dataDir, .ads = options.ads}, error)) return false;
    auto context = gl::GlContext::Create({.kind = gl::GlContextKind::Offscreen, .width = options.width,
                                          .height = options.height, .samples = options.samples},
                                         error);
    if (!context) return false;
    // ok turns true only after the kept frame has been read. The block below ends the view and the
    // session while the context still exists and before the services close.
    bool ok = false;
    {
        Random::Seed(options.seed);
        SurferBot bot(options.seed);
        GameSession session;
        GameView view(*context, session, services.Ads());
        if (!view.Create(error)) return false;
        view.SetStatsVisible(options.stats);
        view.SetDrawing(drawEveryFrame);
        const float dt = session.loop.frameSeconds;
        // The resting point scales with the target: 720 by 1280 puts it at about (360, 768).
        const float thumbX = kThumbX01 * float(options.width), thumbY = kThumbY01 * float(options.height);
        // One frame through the view. Undrawn frames have nothing to present, so EndFrame and the
        // draw-call maximum are left to drawn ones.
        auto step = [&] {
            view.Step(dt);
            if (drawEveryFrame) {
                result.maxDrawCalls = std::max(result.maxDrawCalls, view.LastFrameStats().drawCalls);
                context->EndFrame();
            }
        };
        if (!session.WaitForLevel()) {
            error = "the level scene did not come up";
            return false;
        }
        // A person looks at the menu first, and agrees to the consent pop-up when it comes up.
        for (int i = int(kMenuPauseSeconds / dt); i > 0; --i) step();
        if (IsShown(session, "ConsentPopup") && !options.leaveConsent) {
            session.TapObject("AcceptButton");
            for (int i = int(kMenuPauseSeconds / dt); i > 0; --i) step();
        }
        if (options.frames > 0) {
            // Play needs the menu to take taps, so a pop-up still up is answered here even with
            // leaveConsent; that option keeps it in the picture when frames is 0.
            session.AcceptConsentIfAsked();
            if (!session.TapObject("StartButton")) {
                error = "no start button on the menu";
                return false;
            }
            bot.BeginLevel(session.runtime.scene);
            Ref<LevelController> lc = LevelController::Self();
            int endFrames = int(kEndPanelSeconds / dt);
            // Without afterHit this stays null, so the after-hit countdown never moves and cannot
            // end the loop.
            HitFeedback* hits = options.afterHit ? session.runtime.scene.FindComponentInScene<HitFeedback>() : nullptr;
            int afterHitFrames = kAfterHitFrames;
            // Counting starts at 1 because the kept frame is drawn after the loop: 240 frames are
            // 239 here and the kept one, when no countdown ends it sooner and no wait or tap is
            // added.
            for (int i = 1; i < options.frames && endFrames > 0 && afterHitFrames > 0; ++i) {
                // Taken before the step, so the bot is no longer asked once the outcome is applied
                // and the end-panel countdown starts with the next frame.
                const bool playing = lc && !lc->outcomeApplied();
                view.SetPointer(playing && bot.Decide(dt), thumbX, thumbY);
                step();
                if (!playing) --endFrames;
                // The frame in which the first hit shows up is already counted, so the loop stops
                // after that frame and three more.
                if (hits && hits->hits() > 0) --afterHitFrames;
            }
            view.SetPointer(false, thumbX, thumbY);
            result.levelEnded = lc && lc->outcomeApplied();
        }
        for (int i = int(options.waitSeconds / dt); i > 0; --i) step();
        if (!options.tap.empty()) {
            if (!session.TapObject(options.tap)) {
                error = "no control '" + options.tap + "' shown to tap";
                return false;
            }
            step();   // what the tap opened has had its first frame
        }
        // The kept frame; drawn twice so the stats overlay shows this frame's own numbers.
        view.SetDrawing(true);
        // The overlay shows the numbers of the frame drawn before it, so this extra frame supplies
        // them.
        if (options.stats) {
            view.Step(dt);
            context->EndFrame();
        }
        view.Step(dt);
        result.stats = view.LastFrameStats();
        result.maxDrawCalls = std::max(result.maxDrawCalls, result.stats.drawCalls);
        // Pixels are read before EndFrame, while the drawn frame is still in the bound target.
        result.image = context->ReadPixels();
        context->EndFrame();
        ok = true;
    }
    services.Close();
    // Asked only after Close, so that what fails to be written while closing is reported as well.
    if (ok && !services.NotSaved().empty()) {
        error = "not saved: " + services.NotSaved();
        return false;
    }
    return ok;
}

int RunScreenshot(const ScreenshotOptions& options, std::ostream& out, std::ostream& err) {
    ScreenshotResult result;
    std::string error;
    if (!RenderLevelFrame(options, result, error)) {
        err << "swell: screenshot: " << error << "\n";
        return 1;
    }
    // A picture that cannot be written ends with status 1, just like a failed render.
    if (!gl::WritePng(options.file, result.image, error)) {
        err << "swell: screenshot: " << error << "\n";
        return 1;
    }
    out << options.file << ": " << result.image.width << "x" << result.image.height << ", " << result.stats.drawCalls
        << " draw calls\n";
    return 0;
}

}  // namespace swell
