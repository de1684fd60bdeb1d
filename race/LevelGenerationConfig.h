// Level generation data asset, shared by the level controller, the player's column strip and
// the level creator. Loaded from assets/ (see scene/LevelAssets.h); read-only at run time.
#pragma once
#include <vector>

namespace swell {

struct LevelGenerationConfig {
    std::vector<float> ObstacleHeights{6, 17, 28};  // kept for the asset's shape; no code reads it
    std::vector<float> ObstacleZ{-1, 20, 10};       // kept for the asset's shape; no code reads it
    float CoinsHeihgt = 6;               // base height of coin arcs; each arc adds 0..20
    float minDisLevel = 3300;            // lower bound of the level's base length, course units
    float maxDisLevel = 3900;            // upper bound of the level's base length
    float addDistancePer10Level = 50;    // upper bound of the extra per level within ten levels
};

}  // namespace swell
