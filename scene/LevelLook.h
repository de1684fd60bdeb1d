// The level's art: its palette and the visible parts of the surfers, the crown, coins,
// obstacles and the finish gate, all composed from primitives as children of the object they
// dress. Colliders, names the game looks up and the racers' logic stay with the level builder;
// these functions only add visuals.
//
// Themes: the registry dresses parts by their path of names. A part that should follow the
// level's pattern carries a registered name ("Rock/Stack", "Finish/BannerDark", ...); a
// thing made of several such parts repeats the name (as the bridge's two "Pier"s do), and
// the functions return every registered part so the builder can hand them to the themes.
// Parts with their own names ("LegNear", "CoinFace", "BuoyLight", ...) keep the colours below in
// every pattern, so they are chosen to sit well in all three.
#pragma once
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/render/Material.h"
#include "scene/LevelAssets.h"
#include "scene/SceneKit.h"

namespace swell {

// The authored materials. Registered parts start with the "Day" pattern's colours; the
// themes replace them when the level picks its pattern.
struct LevelPalette {
    MaterialPtr sea, foam;
    MaterialPtr playerWave, rivalWave;
    MaterialPtr skin, hair;
    MaterialPtr crown, crownJewel;
    MaterialPtr rock, moss;
    MaterialPtr buoy, buoyBand, buoyLight;
    MaterialPtr bridge, bridgeRail, pier;
    MaterialPtr coin, coinFace;
    MaterialPtr finishLight, finishDark, finishPost;
    LevelPalette();
};

struct SurferColors {
    MaterialPtr shirt, shorts, board;
};
// The player's and the computer racer's outfits.
SurferColors PlayerOutfit();
SurferColors RivalOutfit();

// A surfer standing sideways on its board, feet at the model's origin, board along +x.
// Makes "Board" (the node the tricks carry away), "Body" (torso, arms, shorts), "Head" and
// "Legs", all direct children of `model`. `faceYawDegrees` turns the figure, not the board,
// towards the camera.
void AddSurferLook(Scene& scene, GameObject& model, const SurferColors& outfit, const LevelPalette& mat,
                   const PrimitiveMeshes& mesh, float faceYawDegrees);

// A gold crown on `crown` (its node sits over the rider's head).
void AddCrownLook(Scene& scene, GameObject& crown, const LevelPalette& mat, const PrimitiveMeshes& mesh);

// A shiny coin facing the camera (`faceYawDegrees`, the camera's yaw) on the coin template,
// `diameter` world units across. Returns the registered rim "CoinRing".
GameObject& AddCoinLook(Scene& scene, GameObject& coin, float diameter, float faceYawDegrees,
                        const LevelPalette& mat, const PrimitiveMeshes& mesh);

// An obstacle template's visuals around its pivot (the placed height): a sea stack whose top
// is the pivot, a marker buoy floating about it, or a barrier bar across both lanes
// (`laneSpan` wide, centred between them) whose underside is the pivot; `cameraSide` (-1 or
// 1) is the side along z the camera looks from. Returns the registered parts.
ObjectVector<GameObject*> AddObstacleLook(Scene& scene, GameObject& root, ObstacleShape shape, float laneSpan,
                                         float cameraSide, const LevelPalette& mat, const PrimitiveMeshes& mesh);

// The finish gate: posts at local z `nearPostZ` and `farPostZ` with a checkered banner high
// between them, and a checkered line on the water `lineSpan` wide. Returns the registered parts.
ObjectVector<GameObject*> AddFinishLook(Scene& scene, GameObject& finish, float nearPostZ, float farPostZ,
                                       const LevelPalette& mat, const PrimitiveMeshes& mesh);

}  // namespace swell
