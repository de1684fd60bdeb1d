// Side waves: each racer gets a ring of foam pieces on the outer side of its wave, driven by
// a `SideWaveController` on a node at the racer's origin (height 0, moving with the racer).
// Pieces start far below the sea, so a piece not yet used is never seen.
#include "platform/render/Renderer.h"
#include "racers/SideWaveController.h"
#include "scene/CourseKit.h"

namespace swell {

namespace {

constexpr int kPiecesPerRing = 5;
const Vector3 kHidden{0, -80, 0};

void BuildRing(CourseContext& c, RacerRig& r, float outward, const MaterialPtr& foam) {
    GameObject& node = c.scene.CreateObject(r.root->name + "SideWaves", r.root);
    SideWaveController::Def def;
    def.controller = r.racer;
    // A short pump leaves a ripple 6 long; a run-down of 1 s a swell about 27 long and 9 wide.
    def.waveScaleMod = 40;
    def.yScaleConst = 5;
    def.posOffset = {-6, -1.0f, outward * 7};
    def.xScaleStrechFactor = 3;
    for (int i = 0; i < kPiecesPerRing; ++i) {
        GameObject& piece = AddVisual(c.scene, nullptr, {.name = JoinName(r.root->name, "SideWave", i),
                                                         .mesh = c.mesh.sphere, .material = foam,
                                                         .position = kHidden});
        def.waveList.push_back(&piece.transform);
        r.sideWaves.push_back(piece.GetComponent<MeshRenderer>());
    }
    node.AddComponent<SideWaveController>().Setup(def);
}

}  // namespace

void BuildSideWaves(CourseContext& c) {
    // See-through, so the swell takes the colour of whatever sea the pattern gives.
    const MaterialPtr foam = MakeMaterial("SideWaveFoam", Color::Hex(0xE8FBFF, 0.55f), Color::Hex(0xB8EEFF, 0.55f));
    foam->shader = "water";
    // Outward: away from the other lane.
    const float playerSide = c.playerLaneZ <= c.rivalLaneZ ? -1.0f : 1.0f;
    BuildRing(c, c.player, playerSide, foam);
    BuildRing(c, c.rival, -playerSide, foam);
}

}  // namespace swell
