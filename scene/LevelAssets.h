// The level scene's data assets, read from JSON files in the assets folder:
//   level_generation.json     LevelGenerationConfig (course length, coin height)
//   physics_parameters.json   PhysicsParametersConfig (wave height and rates)
//   level_scene.json          LevelSceneConfig (lanes, pools, strips, camera, cleaner)
//   telemetry_events.json     the analytics registry (event names and parameter names)
// Every field has a default in code equal to the shipped file, so a missing file or field keeps
// playing: a missing or malformed file is one error line naming the file; a field of the wrong
// type or outside its range is one line naming the file, the field, the value and the range, and
// that field keeps its default.
// Assets are loaded once per process and shared read-only by every load of the scene.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "race/LevelGenerationConfig.h"
#include "racers/PhysicsParametersConfig.h"

namespace swell {

// The shape an obstacle template takes around its pivot (the placed height):
enum class ObstacleShape {
    Pillar,   // stands up from the sea to the pivot: climb over it
    Float,    // floats around the pivot: pass above or below
    Beam,     // hangs from the pivot upwards across both lanes: stay under it
};

struct ObstaclePoolDef {
    std::string name;
    ObstacleShape shape = ObstacleShape::Pillar;
    float minHeight = 0;    // heights served, inclusive
    float maxHeight = 36;
    bool bothWaves = false;
    int prewarm = 4;        // copies made when the level loads, so play clones nothing
};

struct LevelSceneConfig {
    float playerLaneZ = 0;         // the player's lane; coin arcs of the player's strip
    float rivalLaneZ = 20;         // the computer racer's lane (the creator's second coin lane)
    float safeZone = 150;          // no content before this x
    float secondWaveZOffset = 8;   // second copy of a single-lane obstacle: between the lanes
    int stripColumns = 41;         // columns per wave strip (odd)
    float columnSpacing = 1.5f;    // world units between columns
    float cleanerOffsetX = -160;   // cleaner behind the player, beyond the rival's lag
    Vector3 cameraOffset{-54, 25, -24};   // from the player's rider before play starts
    float cameraPitchDegrees = 22;
    float cameraYawDegrees = 63;   // 90 looks straight along the course (+x), less toward the rival's lane
    float cameraFovDegrees = 58;   // vertical field of view
    float cameraXOffset = 17.7f;   // the camera moves this much closer when play starts
    int coinsPerArc = 5;
    float coinArcLength = 24;      // along x
    float coinArcRise = 5;         // middle coin above the ends
    int coinArcPrewarm = 20;       // arcs made when the level loads (more are cloned if needed)
    int coinReserve = 64;          // spare coins for refilling arcs that come back into play
    std::vector<ObstaclePoolDef> obstacles{
        {"Rock", ObstacleShape::Pillar, 2, 11, false, 12},
        {"Buoy", ObstacleShape::Float, 13, 21, false, 10},
        {"Bridge", ObstacleShape::Beam, 25, 34, true, 6},
    };
};

struct TelemetryRegistryDef {
    bool debug = false;
    std::vector<std::string> eventNames;
    std::vector<std::string> eventParameters;
};

struct LevelAssets {
    std::shared_ptr<const LevelGenerationConfig> levelGeneration;
    std::shared_ptr<const PhysicsParametersConfig> physics;
    std::shared_ptr<const LevelSceneConfig> scene;
    std::shared_ptr<const TelemetryRegistryDef> telemetry;
};

// Loads every asset from `directory` (errors logged, defaults kept).
LevelAssets LoadLevelAssets(const std::string& directory);

// The assets the level scene uses: loaded from AssetDirectory() on first use.
const LevelAssets& CurrentLevelAssets();
// Replaces what CurrentLevelAssets gives (tests, tuning runs).
void UseLevelAssets(LevelAssets assets);
// The folder the game reads its assets from: the repository's assets/ unless changed.
const std::string& AssetDirectory();
void SetAssetDirectory(std::string directory);

// Parsers over JSON text, `origin` naming the source in error lines.
std::shared_ptr<const LevelGenerationConfig> ParseLevelGenerationConfig(const std::string& text, const std::string& origin);
std::shared_ptr<const LevelSceneConfig> ParseLevelSceneConfig(const std::string& text, const std::string& origin);
std::shared_ptr<const TelemetryRegistryDef> ParseTelemetryRegistry(const std::string& text, const std::string& origin);

}  // namespace swell
