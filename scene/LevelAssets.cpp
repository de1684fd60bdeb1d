/*
 * Turns JSON texts into the shared, read-only configs of the level scene. Each parser starts from
 * an object holding the built-in defaults and overwrites the fields it can read, so a result is
 * never null and is usable even when the text is not. CurrentLevelAssets loads all four files on
 * first use and keeps them with their folder in per-context state. SetAssetDirectory empties that
 * state, so the next request loads again, while UseLevelAssets puts ready-made assets in its
 * place.
 */
#include "scene/LevelAssets.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContextValue.h"
#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

#ifndef SWELL_ASSET_DIR
// A relative path, so it is resolved against the working directory unless the build defines the
// macro.
#define SWELL_ASSET_DIR "assets"
#endif

namespace swell {

namespace {

using nlohmann::json;

// Parses `text` as a JSON object; logs and returns a null json otherwise.
json ParseObject(const std::string& text, const std::string& origin) {
    json j;
    std::string error;
    if (!ParseJsonObject(text, j, error)) Log::Error("assets: " + origin + ": " + error + ", using the defaults");
    return j;
}

// A text the game reads once at start; a missing or unreadable file is one line and the defaults.
std::string ReadAsset(const std::string& path) {
    std::string text, error;
    if (ReadTextFile(path, text, error) != TextFileStatus::Read) {
        Log::Error("assets: " + error + ", using the defaults");
        // An empty object still parses, so a file that can't be read gives one error line and not
        // a second one from the parser.
        return "{}";
    }
    return text;
}

// The vector goes through a plain array seeded with its current value, and is written back only
// when the read succeeds.
void ReadVector(JsonFields& r, const char* key, Vector3& out, float min, float max) {
    float v[3] = {out.x, out.y, out.z};
    if (r.Read(key, v, min, max)) out = {v[0], v[1], v[2]};
}

// An unknown name leaves `out` untouched, which lets the caller keep the shape it had.
bool ParseShape(const std::string& name, ObstacleShape& out) {
    if (name == "pillar") out = ObstacleShape::Pillar;
    else if (name == "float") out = ObstacleShape::Float;
    else if (name == "beam") out = ObstacleShape::Beam;
    else return false;
    return true;
}

std::string ShapeName(ObstacleShape shape) {
    switch (shape) {
        case ObstacleShape::Float: return "float";
        case ObstacleShape::Beam: return "beam";
        case ObstacleShape::Pillar: break;
    }
    return "pillar";
}

// Names and parameters are parallel lists: index i in one belongs to index i in the other, so both
// must grow together.
TelemetryRegistryDef DefaultRegistry() {
    TelemetryRegistryDef r;
    const std::pair<const char*, const char*> events[] = {
        {"session_first", ""},      {"session_start", ""},         {"level_started", "level"},
        {"level_completed", "level"}, {"level_failed", "level"},    {"buy_upgrade_speed", ""},
        {"buy_upgrade_jump", ""},   {"inter_started", ""},         {"rewarded_started", "placement"},
        {"rewarded_completed", "placement"}, {"banner_started", ""}, {"interstitial_closed", ""},
    };
    for (auto [name, params] : events) {
        r.eventNames.emplace_back(name);
        r.eventParameters.emplace_back(params);
    }
    return r;
}

// Each running game has its own folder and loaded assets (a new one starts from copies of
// those of the context it was built under; the loaded assets themselves are shared, const).
struct AssetsInUse {
    LevelAssets assets;
    std::string directory = SWELL_ASSET_DIR;
};

LevelAssets& Current() { return ContextState<AssetsInUse>().assets; }
std::string& Directory() { return ContextState<AssetsInUse>().directory; }

}  // namespace

// The ranges below are what the game can use; every shipped value lies well inside them
// (assets/README.md gives the reasons).
std::shared_ptr<const LevelGenerationConfig> ParseLevelGenerationConfig(const std::string& text, const std::string& origin) {
    auto c = std::make_shared<LevelGenerationConfig>();
    json j = ParseObject(text, origin);
    if (j.is_null()) return c;
    JsonFields r(j, "assets: " + origin);
    r.Read("ObstacleHeights", c->ObstacleHeights, 0, 100, 16);
    r.Read("ObstacleZ", c->ObstacleZ, -100, 100, 16);
    r.Read("CoinsHeihgt", c->CoinsHeihgt, 0, 100);
    // An untouched copy, needed because `c` may already hold values from the file when the pair is
    // checked.
    const LevelGenerationConfig defaults;
    r.Read("minDisLevel", c->minDisLevel, 500, 20000);
    r.Read("maxDisLevel", c->maxDisLevel, 500, 20000);
    r.Read("addDistancePer10Level", c->addDistancePer10Level, 0, 1000);
    // Each limit can be in range and the pair still crossed, such as 3000 with 2000. Both are then
    // replaced, since keeping one could cross it with the other's default. Equal limits are
    // accepted.
    if (c->minDisLevel > c->maxDisLevel) {
        r.Complain("maxDisLevel", FormatNumber(c->maxDisLevel) + " is below minDisLevel " + FormatNumber(c->minDisLevel) +
                                      "; using " + FormatNumber(defaults.minDisLevel) + " to " +
                                      FormatNumber(defaults.maxDisLevel));
        c->minDisLevel = defaults.minDisLevel;
        c->maxDisLevel = defaults.maxDisLevel;
    }
    return c;
}

std::shared_ptr<const LevelSceneConfig> ParseLevelSceneConfig(const std::string& text, const std::string& origin) {
    auto c = std::make_shared<LevelSceneConfig>();
    json j = ParseObject(text, origin);
    if (j.is_null()) return c;
    JsonFields r(j, "assets: " + origin);
    r.Read("playerLaneZ", c->playerLaneZ, -100, 100);
    r.Read("rivalLaneZ", c->rivalLaneZ, -100, 100);
    r.Read("safeZone", c->safeZone, 0, 1000);
    r.Read("secondWaveZOffset", c->secondWaveZOffset, -100, 100);
    // The range check alone would let an even count such as 40 through. The 41 here and in the
    // message repeats the default in LevelSceneConfig, so change them together.
    if (r.Read("stripColumns", c->stripColumns, 3, 201) && c->stripColumns % 2 == 0) {
        r.Complain("stripColumns", "must be odd, not " + std::to_string(c->stripColumns) + "; using 41");
        c->stripColumns = 41;
    }
    r.Read("columnSpacing", c->columnSpacing, 0.1f, 10);
    // The upper limit keeps the cleaner at least 20 units behind the player.
    r.Read("cleanerOffsetX", c->cleanerOffsetX, -1000, -20);
    ReadVector(r, "cameraOffset", c->cameraOffset, -500, 500);
    r.Read("cameraPitchDegrees", c->cameraPitchDegrees, -89, 89);
    r.Read("cameraYawDegrees", c->cameraYawDegrees, -360, 360);
    r.Read("cameraFovDegrees", c->cameraFovDegrees, 10, 120);
    r.Read("cameraXOffset", c->cameraXOffset, -200, 200);
    r.Read("coinsPerArc", c->coinsPerArc, 1, 20);
    r.Read("coinArcLength", c->coinArcLength, 0, 200);
    r.Read("coinArcRise", c->coinArcRise, 0, 50);
    r.Read("coinArcPrewarm", c->coinArcPrewarm, 0, 200);
    r.Read("coinReserve", c->coinReserve, 0, 1000);
    if (const json* list = r.Find("obstacles")) {
        // The level creator needs at least one obstacle pool: keep the defaults otherwise.
        constexpr size_t kMostPools = 16;
        // The list is checked as a whole before a pool is read: one entry that is not an object
        // rejects it all, whereas a bad field inside an entry affects only that pool.
        bool ok = list->is_array() && !list->empty() && list->size() <= kMostPools;
        for (size_t i = 0; ok && i < list->size(); ++i) ok = (*list)[i].is_object();
        if (!ok) {
            r.Complain("obstacles", "must be a list of 1 to " + std::to_string(kMostPools) + " pool objects, not " +
                                        DescribeJsonValue(*list) + "; using the built-in Rock, Buoy and Bridge");
        } else {
            // Collected apart from `c->obstacles`, which must keep the built-in pools while
            // entries look up their defaults there.
            std::vector<ObstaclePoolDef> pools;
            for (size_t i = 0; i < list->size(); ++i) {
                // A pool named like a built-in one takes that pool's values for what is missing or bad.
                JsonFields p((*list)[i], "assets: " + origin, "obstacles[" + std::to_string(i) + "].");
                std::string name;
                p.Read("name", name, 64);
                ObstaclePoolDef def;
                // An entry with just the name "Buoy" and minHeight 15 becomes a float serving 15
                // to 21 with 10 copies. A name that matches no built-in pool starts from the plain
                // struct defaults: a pillar, 0 to 36, 4 copies.
                for (const ObstaclePoolDef& builtIn : c->obstacles)
                    if (builtIn.name == name) def = builtIn;
                def.name = name;
                std::string shape = ShapeName(def.shape);
                // Readable text can still name no shape. ParseShape then leaves `def.shape` alone,
                // so the message can report it as the value in use.
                if (p.Read("shape", shape, 16) && !ParseShape(shape, def.shape))
                    p.Complain("shape", "must be \"pillar\", \"float\" or \"beam\"", "\"" + ShapeName(def.shape) + "\"");
                p.Read("minHeight", def.minHeight, 0, 100);
                p.Read("maxHeight", def.maxHeight, 0, 100);
                // A single field can cross the pair: "Rock" with only minHeight 20 keeps maxHeight
                // 11, so both go back to 2 and 11. The pool's other fields stay as read.
                if (def.minHeight > def.maxHeight) {
                    // Looked up again because the heights in `def` may already come from the file.
                    ObstaclePoolDef defaults;
                    for (const ObstaclePoolDef& builtIn : c->obstacles)
                        if (builtIn.name == name) defaults = builtIn;
                    p.Complain("maxHeight", FormatNumber(def.maxHeight) + " is below minHeight " +
                                                FormatNumber(def.minHeight) + "; using " + FormatNumber(defaults.minHeight) +
                                                " to " + FormatNumber(defaults.maxHeight));
                    def.minHeight = defaults.minHeight;
                    def.maxHeight = defaults.maxHeight;
                }
                p.Read("bothWaves", def.bothWaves);
                p.Read("prewarm", def.prewarm, 0, 100);
                pools.push_back(std::move(def));
            }
            c->obstacles = std::move(pools);
        }
    }
    return c;
}

std::shared_ptr<const TelemetryRegistryDef> ParseTelemetryRegistry(const std::string& text, const std::string& origin) {
    auto registry = std::make_shared<TelemetryRegistryDef>(DefaultRegistry());
    json j = ParseObject(text, origin);
    if (j.is_null()) return registry;
    JsonFields r(j, "assets: " + origin);
    r.Read("debug", registry->debug);
    const json* list = r.Find("events");
    if (!list) return registry;
    // Starts empty, so a valid list replaces the built-in events and does not add to them. An
    // empty list is valid and leaves no events. The debug flag is carried over by hand.
    TelemetryRegistryDef read;
    read.debug = registry->debug;
    bool ok = list->is_array();
    for (size_t i = 0; ok && i < list->size(); ++i) {
        const json& e = (*list)[i];
        // The order matters: `e["name"]` on a const json object requires the key to exist, so
        // `contains` must come first.
        ok = e.is_object() && e.contains("name") && e["name"].is_string() &&
             (!e.contains("parameters") || e["parameters"].is_string());
        if (!ok) break;
        read.eventNames.push_back(e["name"].get<std::string>());
        // An absent "parameters" still adds an entry, which keeps the two lists the same length.
        read.eventParameters.push_back(e.value("parameters", std::string()));
    }
    if (!ok) {
        r.Complain("events", "must be a list of {\"name\": text, \"parameters\": text}; using the built-in registry");
        // One bad entry drops the whole list, but this registry keeps the debug flag read above.
        return registry;
    }
    return std::make_shared<TelemetryRegistryDef>(std::move(read));
}

LevelAssets LoadLevelAssets(const std::string& directory) {
    LevelAssets a;
    // Without this, an empty directory would give "/level_scene.json", a path at the file system
    // root.
    const std::string dir = directory.empty() ? std::string(".") : directory;
    // Generic because each parser returns a pointer to a different type. The path serves as the
    // origin too, so error lines name the file.
    auto load = [&](const char* file, auto parse, auto& out) {
        const std::string path = dir + "/" + file;
        out = parse(ReadAsset(path), path);
    };
    load("level_generation.json", ParseLevelGenerationConfig, a.levelGeneration);
    load("physics_parameters.json", ParsePhysicsParametersConfig, a.physics);
    load("level_scene.json", ParseLevelSceneConfig, a.scene);
    load("telemetry_events.json", ParseTelemetryRegistry, a.telemetry);
    return a;
}

const LevelAssets& CurrentLevelAssets() {
    LevelAssets& a = Current();
    // The scene pointer doubles as the loaded mark; its parser never returns null, so one load is
    // enough. Assets given to UseLevelAssets without a scene are replaced here by a load from the
    // folder. The returned reference shows later replacements, so copy a shared pointer to hold on
    // to one config.
    if (!a.scene) a = LoadLevelAssets(Directory());
    return a;
}

void UseLevelAssets(LevelAssets assets) { Current() = std::move(assets); }

const std::string& AssetDirectory() { return Directory(); }

void SetAssetDirectory(std::string directory) {
    Directory() = std::move(directory);
    // Also drops assets set through UseLevelAssets. Configs still held through a shared pointer
    // elsewhere stay alive.
    Current() = LevelAssets{};
}

}  // namespace swell
