/*
 * Plays an ad network inside the process: start-up, loads and on-screen ads run on timers, and
 * their results go out as events. Load, Show and Close change state at once but put their events
 * in queue_ as closures. Update advances the clock, start-up, the loads and the overlay, in that
 * order, then raises what is queued. A slot stands for one format and ad unit; it goes from
 * Loading to Ready or Failed, and showing a ready ad makes it Idle. overlay_ holds the one
 * full-screen item, so ads and the debugger exclude each other.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>

#include "platform/ads/AdSettings.h"
#include "platform/core/Log.h"

namespace swell {
namespace {

const char* FormatName(bool rewarded) { return rewarded ? "Rewarded" : "Interstitial"; }

}  // namespace

// store_ needs def_, and consent_ needs store_. Members are initialised in the order the class
// declares them, so the declarations must keep this order.
LocalAdNetwork::LocalAdNetwork(LocalAdNetworkDef def)
    : def_(std::move(def)), store_(def_.dataDir), consent_(store_.Load()), rng_(def_.seed) {}

// A key of the wrong form is still kept and does not stop start-up; the debugger shows it as not
// valid.
void LocalAdNetwork::SetSdkKey(std::string_view key) {
    sdkKey_ = std::string(key);
    if (!IsValidSdkKey(key)) Log::Error("LocalAdNetwork: the SDK key is not of the right form");
}

// A repeated call is ignored, so it neither restarts the countdown nor leads to a second
// initialised event.
void LocalAdNetwork::InitializeSdk() {
    if (initRequested_) return;
    initRequested_ = true;
    initSecondsLeft_ = def_.initLatencySeconds;
}

void LocalAdNetwork::SetHasUserConsent(bool hasConsent) {
    consent_.hasUserConsent = hasConsent;
    // If the write fails, the new value still holds for this run.
    store_.Save(consent_);
}

bool LocalAdNetwork::IsNetworkReachable() const {
    // With noNetworkAtStart set and noNetworkSeconds at 5, the network counts as down until the
    // Update times add up to 5, whatever reachableInput_ says.
    const bool outage = def_.faults.noNetworkAtStart && clockSeconds_ < def_.faults.noNetworkSeconds;
    return reachableInput_ && !outage;
}

// The result is at least 0 and below 1: the largest is 16777215 / 16777216, which a float holds
// exactly. A fill rate of 1 therefore fills and a rate of 0 does not.
float LocalAdNetwork::Draw01() {
    // Top 24 bits of the engine's output: the same sequence on every standard library.
    return float(rng_() >> 8) * (1.0f / 16777216.0f);
}

// The same id used for both formats gives two separate slots. The pointer leads into slots_, so
// use it before another slot is added.
LocalAdNetwork::Slot* LocalAdNetwork::FindSlot(Format format, std::string_view adUnitId) {
    for (auto& s : slots_)
        if (s.format == format && s.adUnitId == adUnitId) return &s;
    return nullptr;
}

const LocalAdNetwork::Slot* LocalAdNetwork::FindSlot(Format format, std::string_view adUnitId) const {
    return const_cast<LocalAdNetwork*>(this)->FindSlot(format, adUnitId);
}

AdInfo LocalAdNetwork::InfoFor(Format format, std::string_view adUnitId) const {
    const double revenue = format == Format::Rewarded ? def_.rewardedRevenue : def_.interstitialRevenue;
    return AdInfo{std::string(adUnitId), kNetworkName, revenue};
}

// Looks at the id alone: if both formats use it, the slot requested first answers. The count is of
// failures since the last successful load.
int LocalAdNetwork::RetryCount(std::string_view adUnitId) const {
    for (const auto& s : slots_)
        if (s.adUnitId == adUnitId) return s.failedLoads;
    return 0;
}

void LocalAdNetwork::Load(Format format, std::string_view adUnitId) {
    Slot* slot = FindSlot(format, adUnitId);
    if (!slot) slot = &slots_.emplace_back(Slot{format, std::string(adUnitId)});
    if (slot->state == SlotState::Loading) return;   // one result per request in flight
    if (slot->state == SlotState::Ready) {           // the loaded ad stays; say so again
        // No timer and no random draw here, so a repeated request does not shift the fill
        // sequence.
        AdInfo info = InfoFor(format, adUnitId);
        if (format == Format::Rewarded) queue_.push_back([this, info] { OnRewardedAdLoadedEvent.Raise(info); });
        else queue_.push_back([this, info] { OnInterstitialLoadedEvent.Raise(info); });
        return;
    }
    // Start-up and network are checked when the timer ends, not here. With 0.5 seconds of start-up
    // and 0.8 of loading, both begun in the same frame, the load finds the SDK ready.
    slot->state = SlotState::Loading;
    slot->loadSecondsLeft = def_.loadLatencySeconds;
}

bool LocalAdNetwork::IsReady(Format format, std::string_view adUnitId) const {
    const Slot* slot = FindSlot(format, adUnitId);
    return slot && slot->state == SlotState::Ready;
}

void LocalAdNetwork::FinishLoad(Slot& slot) {
    const float draw = Draw01();   // drawn for every load so faults do not shift the sequence
    AdError error;
    // The first cause that applies is the one reported, so a load that ends during an outage says
    // no network even if it would also have had no fill. At a fill rate of 0.25, a draw of 0.24
    // gets an ad and 0.25 does not.
    if (!initialized_) error = {kAdErrorNotInitialized, "the SDK has not finished starting"};
    else if (!IsNetworkReachable()) error = {kAdErrorNoNetwork, "no network connection"};
    else if (def_.faults.noFill || draw >= def_.fillRate01) error = {kAdErrorNoFill, "no fill"};

    const bool rewarded = slot.format == Format::Rewarded;
    // The default code doubles as the mark of success: it is still in place when none of the
    // checks above set an error.
    if (error.code == kAdErrorUnspecified) {
        slot.state = SlotState::Ready;
        slot.failedLoads = 0;
        AdInfo info = InfoFor(slot.format, slot.adUnitId);
        if (rewarded) queue_.push_back([this, info] { OnRewardedAdLoadedEvent.Raise(info); });
        else queue_.push_back([this, info] { OnInterstitialLoadedEvent.Raise(info); });
        return;
    }
    slot.state = SlotState::Failed;
    ++slot.failedLoads;
    // The closure takes copies, because it runs after this call returns and the slot may have
    // changed by then.
    std::string id = slot.adUnitId;
    if (rewarded) queue_.push_back([this, id, error] { OnRewardedAdLoadFailedEvent.Raise(id, error); });
    else queue_.push_back([this, id, error] { OnInterstitialLoadFailedEvent.Raise(id, error); });
}

void LocalAdNetwork::QueueDisplayFailed(Format format, const AdInfo& info, int code, std::string message) {
    AdError error{code, std::move(message)};
    if (format == Format::Rewarded) queue_.push_back([this, info, error] { OnRewardedAdFailedToDisplayEvent.Raise(info, error); });
    else queue_.push_back([this, info, error] { OnInterstitialAdFailedToDisplayEvent.Raise(info, error); });
}

void LocalAdNetwork::Show(Format format, std::string_view adUnitId) {
    const bool rewarded = format == Format::Rewarded;
    AdInfo info = InfoFor(format, adUnitId);
    Slot* slot = FindSlot(format, adUnitId);
    // Tested before the slot is touched, so an ad refused for this reason stays loaded and can be
    // shown later. An open debugger blocks it too.
    if (overlay_.IsOpen()) return QueueDisplayFailed(format, info, kAdErrorDisplayFailed, "another overlay is on screen");
    if (!slot || slot->state != SlotState::Ready) return QueueDisplayFailed(format, info, kAdErrorNotReady, "no ad loaded");

    slot->state = SlotState::Idle;   // a shown ad is used up, whatever happens next
    if (def_.faults.failDisplay) return QueueDisplayFailed(format, info, kAdErrorDisplayFailed, "the ad could not be displayed");

    overlay_ = AdOverlay{};
    overlay_.kind = rewarded ? AdOverlayKind::Rewarded : AdOverlayKind::Interstitial;
    overlay_.adUnitId = info.adUnitId;
    overlay_.title = rewarded ? "Watch to the end for your reward" : "Advertisement";
    overlay_.secondsLeft = rewarded ? def_.rewardedSeconds : def_.interstitialSeconds;
    // An interstitial of zero length can be closed at once, without waiting for AdvanceOverlay to
    // reach zero.
    overlay_.closeAvailable = rewarded || overlay_.secondsLeft <= 0.0f;

    if (rewarded) {
        queue_.push_back([this, info] { OnRewardedAdDisplayedEvent.Raise(info); });
        queue_.push_back([this, info] { OnRewardedAdRevenuePaidEvent.Raise(info); });
        // Rewards held back by the lateReward fault go out when the next rewarded ad opens, after
        // its displayed and revenue events, and carry the earlier ad's info. The swap empties
        // heldRewards_, so each is released once.
        std::vector<AdInfo> late;
        late.swap(heldRewards_);
        for (const auto& held : late) QueueReward(held);
    } else {
        queue_.push_back([this, info] { OnInterstitialDisplayedEvent.Raise(info); });
        queue_.push_back([this, info] { OnInterstitialRevenuePaidEvent.Raise(info); });
    }
}

void LocalAdNetwork::QueueReward(const AdInfo& info) {
    AdReward reward = def_.reward;
    // With the fault on, one watched ad raises two identical reward events.
    const int times = def_.faults.rewardTwice ? 2 : 1;
    for (int i = 0; i < times; ++i)
        queue_.push_back([this, info, reward] { OnRewardedAdReceivedRewardEvent.Raise(info, reward); });
}

void LocalAdNetwork::QueueHidden(Format format, const AdInfo& info) {
    const int times = def_.faults.hiddenTwice ? 2 : 1;
    for (int i = 0; i < times; ++i) {
        if (format == Format::Rewarded) queue_.push_back([this, info] { OnRewardedAdHiddenEvent.Raise(info); });
        else queue_.push_back([this, info] { OnInterstitialHiddenEvent.Raise(info); });
    }
}

void LocalAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    banner_.created = true;
    banner_.adUnitId = std::string(adUnitId);
    banner_.position = position;
    // The rect's height decides the place: 1 - 0.07 puts a bottom banner at 0.93, and a top one
    // starts at 0.
    banner_.rect.y = position == BannerPosition::BottomCenter ? 1.0f - banner_.rect.h : 0.0f;
}

void LocalAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, AdColor color) {
    if (banner_.created && banner_.adUnitId == adUnitId) banner_.backgroundColor = color;
}

void LocalAdNetwork::ShowBanner(std::string_view adUnitId) {
    if (banner_.created && banner_.adUnitId == adUnitId) banner_.visible = true;
    else Log::Error("LocalAdNetwork: show banner before the banner was created");
}

void LocalAdNetwork::HideBanner(std::string_view adUnitId) {
    if (banner_.adUnitId == adUnitId) banner_.visible = false;
}

void LocalAdNetwork::ShowMediationDebugger() {
    if (overlay_.kind == AdOverlayKind::Interstitial || overlay_.kind == AdOverlayKind::Rewarded) {
        Log::Info("LocalAdNetwork: the mediation debugger opens once the ad on screen is closed");
        return;
    }
    overlay_ = AdOverlay{};
    overlay_.kind = AdOverlayKind::MediationDebugger;
    overlay_.title = "Mediation Debugger";
    overlay_.closeAvailable = true;
    RefreshDebuggerLines();
}

// Rebuilds the rows from current state, both on opening and on each Update while the debugger is
// open. It writes into overlay_, so call it after overlay_ has been reset.
void LocalAdNetwork::RefreshDebuggerLines() {
    auto& lines = overlay_.lines;
    lines.clear();
    if (sdkKey_.empty()) lines.push_back("SDK key: not set");
    else if (IsValidSdkKey(sdkKey_)) lines.push_back("SDK key: valid, " + MaskSecret(sdkKey_));
    else lines.push_back("SDK key: not valid (" + std::to_string(sdkKey_.size()) + " chars)");
    lines.push_back(std::string("SDK: ") + (initialized_ ? "initialised" : initRequested_ ? "starting" : "not started"));

    // slots_ is in order of first request; going through it once per format groups the rows.
    for (Format format : {Format::Interstitial, Format::Rewarded}) {
        const bool rewarded = format == Format::Rewarded;
        bool any = false;
        for (const auto& s : slots_) {
            if (s.format != format) continue;
            any = true;
            const char* state = s.state == SlotState::Loading  ? "loading"
                                : s.state == SlotState::Ready  ? "loaded"
                                : s.state == SlotState::Failed ? "load failed"
                                                               : "not loaded";
            lines.push_back(std::string(FormatName(rewarded)) + " " + s.adUnitId + ": " + state + ", retries " +
                            std::to_string(s.failedLoads));
        }
        if (!any) lines.push_back(std::string(FormatName(rewarded)) + ": not requested");
    }
    if (!banner_.created) lines.push_back("Banner: not created");
    else lines.push_back("Banner " + banner_.adUnitId + ": " + (banner_.visible ? "shown" : "hidden"));

    const ConsentDialogState state = consent_.consentDialogState.value_or(ConsentDialogState::Unknown);
    lines.push_back(std::string("Consent dialog: ") + ConsentDialogStateName(state) +
                    "; user consent: " + (consent_.hasUserConsent ? "given" : "not given"));
    lines.push_back(std::string("Network: ") + (IsNetworkReachable() ? "reachable" : "unreachable"));
}

bool LocalAdNetwork::HandleTap(float x01, float y01) {
    if (!overlay_.IsOpen()) return false;
    // The default corner spans x 0.86 to 0.98 and y 0.02 to 0.09. A tap at (0.9, 0.05) is taken
    // even when Close refuses, and raises no clicked event.
    if (overlay_.closeRect.Contains(x01, y01)) {   // a close control not shown yet takes no click
        Close();
        return true;
    }
    if (overlay_.kind == AdOverlayKind::Interstitial || overlay_.kind == AdOverlayKind::Rewarded) {
        const bool rewarded = overlay_.kind == AdOverlayKind::Rewarded;
        AdInfo info = InfoFor(rewarded ? Format::Rewarded : Format::Interstitial, overlay_.adUnitId);
        if (rewarded) queue_.push_back([this, info] { OnRewardedAdClickedEvent.Raise(info); });
        else queue_.push_back([this, info] { OnInterstitialClickedEvent.Raise(info); });
    }
    return true;   // a full-screen overlay keeps taps from the game
}

bool LocalAdNetwork::Close() {
    if (!overlay_.IsOpen() || !overlay_.closeAvailable) return false;
    const AdOverlayKind kind = overlay_.kind;
    if (kind != AdOverlayKind::MediationDebugger) {
        const Format format = kind == AdOverlayKind::Rewarded ? Format::Rewarded : Format::Interstitial;
        // Queued before the reset below, which empties the ad unit id. A rewarded ad closed early
        // gets this event and no reward; one watched to the end had its reward queued by
        // AdvanceOverlay, ahead of this, unless lateReward holds it.
        QueueHidden(format, InfoFor(format, overlay_.adUnitId));
    }
    overlay_ = AdOverlay{};
    return true;
}

void LocalAdNetwork::FinishInit() {
    initialized_ = true;
    // The configured state is used when none is on record; later starts report the saved one, even
    // if def_ now differs.
    if (!consent_.consentDialogState) {
        consent_.consentDialogState = def_.consentDialogState;
        store_.Save(consent_);
    }
    SdkConfiguration config{*consent_.consentDialogState};
    queue_.push_back([this, config] { OnSdkInitializedEvent.Raise(config); });
}

void LocalAdNetwork::AdvanceOverlay(float dt) {
    if (overlay_.kind != AdOverlayKind::Interstitial && overlay_.kind != AdOverlayKind::Rewarded) return;
    overlay_.secondsLeft = std::max(0.0f, overlay_.secondsLeft - dt);
    if (overlay_.secondsLeft > 0.0f) return;
    if (overlay_.kind == AdOverlayKind::Interstitial) {
        overlay_.closeAvailable = true;
    } else if (!overlay_.rewardEarned) {
        // The overlay stays open at zero until it is closed, so this branch is reached again on
        // later frames; without the flag each of them would queue another reward.
        overlay_.rewardEarned = true;
        overlay_.title = "Reward earned";
        AdInfo info = InfoFor(Format::Rewarded, overlay_.adUnitId);
        if (def_.faults.lateReward) heldRewards_.push_back(info);
        else QueueReward(info);
    }
}

void LocalAdNetwork::Update(float unscaledDt) {
    // A negative step counts as zero, so no timer runs backwards.
    const float dt = std::max(0.0f, unscaledDt);
    clockSeconds_ += dt;
    // Start-up goes before the loads so that a load ending in the same frame does not fail as not
    // initialised.
    if (initRequested_ && !initialized_) {
        initSecondsLeft_ -= dt;
        if (initSecondsLeft_ <= 0.0f) FinishInit();
    }
    for (auto& slot : slots_) {
        if (slot.state != SlotState::Loading) continue;
        slot.loadSecondsLeft -= dt;
        // FinishLoad queues its event and runs no handler, so slots_ cannot grow while this loop
        // holds a reference into it.
        if (slot.loadSecondsLeft <= 0.0f) FinishLoad(slot);
    }
    AdvanceOverlay(dt);
    if (overlay_.kind == AdOverlayKind::MediationDebugger) RefreshDebuggerLines();

    // Raise what is queued now; what the handlers queue waits for the next frame.
    raising_.swap(queue_);
    // A handler may call Load or Show, which add to queue_; looping over a separate list keeps the
    // iteration valid.
    for (auto& raise : raising_) raise();
    // Without this, the next swap would put the closures already raised back into queue_ and they
    // would be raised again.
    raising_.clear();
}

}  // namespace swell
