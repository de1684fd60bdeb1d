/*
 * Places, grows and sinks ring pieces in answer to the racer's run-down and run-up events. OnStart
 * subscribes to them, so the racer must be set by then. The event handlers and OnUpdate share
 * `scale` and `y` for the piece in use; on release StartCorFor copies both into the piece's
 * `corList` entry, and OnLateUpdate carries the sinking on from there. GetNext ends that sinking
 * before the piece is used again.
 */
#include "racers/SideWaveController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "racers/PlayerController.h"

namespace swell {

void SideWaveController::Setup(const Def& def) {
    controller = def.controller;
    waveList.clear();
    for (Transform* t : def.waveList) waveList.emplace_back(t);
    waveScaleMod = def.waveScaleMod;
    yScaleConst = def.yScaleConst;
    posOffset = def.posOffset;
    xScaleStrechFactor = def.xScaleStrechFactor;
    corList.assign(waveList.size(), Sinking{});
}

void SideWaveController::OnCreate() { corList.resize(waveList.size()); }

void SideWaveController::OnStart() {
    PlayerController* racer = controller.Get();
    if (!racer) return;
    // Capturing a Ref instead of `this` makes a late event do nothing once the component is gone.
    Ref<SideWaveController> self(this);
    downSub_ = racer->AddOnWaveRunDownHandler([self] {
        if (SideWaveController* s = self.Get()) s->OnWaveRunDown();
    });
    upSub_ = racer->AddOnWaveRunUpHandler([self] {
        if (SideWaveController* s = self.Get()) s->OnWaveRunUp();
    });
}

void SideWaveController::OnDestroy() {
    if (PlayerController* racer = controller.Get()) {
        racer->RemoveOnWaveRunDownHandler(downSub_);
        racer->RemoveOnWaveRunUpHandler(upSub_);
    }
}

Transform* SideWaveController::CurrentWave() const { return wave.Get(); }

int SideWaveController::IndexOf(const Transform* piece) const {
    if (!piece) return -1;
    for (size_t i = 0; i < waveList.size(); ++i)
        if (waveList[i].Get() == piece) return int(i);
    return -1;
}

bool SideWaveController::IsSinking(const Transform* piece) const {
    const int i = IndexOf(piece);
    return i >= 0 && size_t(i) < corList.size() && corList[size_t(i)].running;
}

void SideWaveController::ApplyScale(Transform& piece, Vector3 s) const {
    piece.SetLocalScale({(defaultScale.x + waveScaleMod * s.x) * xScaleStrechFactor, yScaleConst,
                         defaultScale.z + waveScaleMod * s.z});
}

void SideWaveController::OnWaveRunDown() {
    const float dt = Time::DeltaTime();
    if (!isWaveDown) {   // the first run-down event since the last climb step
        isWaveDown = true;
        // Released before `scale` is reset, because StartCorFor copies the old piece's state. In a
        // ring of one piece, GetNext then stops the sinking just started.
        StartCorFor(wave.Get());
        wave = GetNext();
        scale = Vector3::Zero();
    }
    Transform* piece = wave.Get();
    if (!piece) return;
    piece->SetPosition(transform().position() + posOffset);
    y = 0;
    // Grows by 0.2 per second; OnUpdate's step takes back 0.1 per second once the piece is large
    // enough to shrink.
    scale = scale + One * (2 * dt);
    ApplyScale(*piece, scale);
}

void SideWaveController::OnWaveRunUp() {
    isWaveDown = false;
    internal_WaveUp(wave.Get(), scale, y);
}

void SideWaveController::OnUpdate() {
    // Keeps the piece sinking after the wave has gone flat and run-down events stop; `isWaveDown`
    // is cleared only by a climb step.
    if (isWaveDown) internal_WaveUp(wave.Get(), scale, y);
}

void SideWaveController::internal_WaveUp(Transform* piece, Vector3& s, float& d) {
    if (!piece) return;
    const float dt = Time::DeltaTime();
    d -= dt;
    // The node's height is not added here: the piece sinks from the offset's height.
    const Vector3 node = transform().position();
    piece->SetPosition({node.x + posOffset.x, posOffset.y + d, node.z + posOffset.z});
    const Vector3 shrunk = s - One * dt;
    // The limit applies to the squared length: equal components of 0.5 give 0.75, below 1, so such
    // a piece keeps its size and only sinks.
    if (shrunk.SqrLength() >= minScale) s = shrunk;
    ApplyScale(*piece, s);
}

Transform* SideWaveController::GetNext() {
    if (waveList.empty()) return nullptr;
    size_t index;
    // `iterator` is the next position: three pieces come as 0, 1, 2, then 0 again with `iterator`
    // left at 1.
    if (size_t(iterator) < waveList.size()) {
        index = size_t(iterator);
        ++iterator;
    } else {
        index = 0;
        iterator = 1;
    }
    Transform* piece = waveList[index].Get();
    StopCorFor(piece);
    return piece;
}

void SideWaveController::StartCorFor(Transform* piece) {
    const int i = IndexOf(piece);
    if (i < 0) return;
    if (corList.size() < waveList.size()) corList.resize(waveList.size());
    Sinking& s = corList[size_t(i)];   // replaces the piece's sinking, if it had one
    s.running = true;
    s.scale = scale;
    s.y = y;
    s.startFrame = Time::FrameCount();
    AutoDown(size_t(i));   // the first step at once
}

void SideWaveController::StopCorFor(Transform* piece) {
    const int i = IndexOf(piece);
    if (i >= 0 && size_t(i) < corList.size()) corList[size_t(i)].running = false;
}

void SideWaveController::AutoDown(size_t index) {
    Sinking& s = corList[index];
    internal_WaveUp(waveList[index].Get(), s.scale, s.y);
}

// Released pieces sink once per frame, from the frame after their release.
void SideWaveController::OnLateUpdate() {
    const int64_t frame = Time::FrameCount();
    // StartCorFor already took the release frame's step, so the frame test keeps a piece from
    // sinking twice in it.
    for (size_t i = 0; i < corList.size(); ++i)
        if (corList[i].running && corList[i].startFrame < frame) AutoDown(i);
}

}  // namespace swell
