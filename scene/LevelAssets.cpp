#include "scene/LevelAssets.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

#ifndef SWELL_ASSET_DIR
#define SWELL_ASSET_DIR "assets"
#endif

namespace swell {

namespace {

using nlohmann::json;

// Reads fields of one JSON object into typed values; wrong types keep the default and are
// gathered into one error line per file.
class FieldReader {
public:
    FieldReader(const json& object, std::string origin) : j_(object), origin_(std::move(origin)) {}
    ~FieldReader() {
        if (!bad_.empty()) Log::Error("assets: " + origin_ + ": wrong type for " + bad_ + ", using the default");
    }
    void Read(const char* key, float& out) { Get(key, out, &json::is_number); }
    void Read(const char* key, int& out) { Get(key, out, &json::is_number_integer); }
    void Read(const char* key, bool& out) { Get(key, out, &json::is_boolean); }
    void Read(const char* key, std::string& out) { Get(key, out, &json::is_string); }
    void Read(const char* key, std::vector<float>& out) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        std::vector<float> values;
        bool ok = it->is_array();
        if (ok)
            for (const json& v : *it) {
                if (!v.is_number()) { ok = false; break; }
                values.push_back(v.get<float>());
            }
        if (ok) out = std::move(values);
        else Bad(key);
    }
    void Read(const char* key, Vector3& out) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
            out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else Bad(key);
    }
    void Bad(const std::string& key) { bad_ += (bad_.empty() ? "'" : ", '") + key + "'"; }
    const std::string& origin() const { return origin_; }

private:
    template <class T>
    void Get(const char* key, T& out, bool (json::*is)() const noexcept) {
        auto it = j_.find(key);
        if (it == j_.end()) return;
        if ((*it.*is)()) out = it->get<T>();
        else Bad(key);
    }
    const json& j_;
    std::string origin_;
    std::string bad_;
};

// Parses `text` as a JSON object; logs and returns a null json otherwise.
json ParseObject(const std::string& text, const std::string& origin) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("assets: " + origin + ": not a JSON object, using the defaults");
        return json();
    }
    return j;
}

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("assets: can't read " + path + ", using the defaults");
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool ParseShape(const std::string& name, ObstacleShape& out) {
    if (name == "pillar") out = ObstacleShape::Pillar;
    else if (name == "float") out = ObstacleShape::Float;
    else if (name == "beam") out = ObstacleShape::Beam;
    else return false;
    return true;
}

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

LevelAssets& Current() {
    static LevelAssets assets;
    return assets;
}

std::string& Directory() {
    static std::string dir = SWELL_ASSET_DIR;
    return dir;
}

}  // namespace

std::shared_ptr<const LevelGenerationConfig> ParseLevelGenerationConfig(const std::string& text, const std::string& origin) {
    auto c = std::make_shared<LevelGenerationConfig>();
    json j = ParseObject(text, origin);
    if (j.is_null()) return c;
    FieldReader r(j, origin);
    r.Read("ObstacleHeights", c->ObstacleHeights);
    r.Read("ObstacleZ", c->ObstacleZ);
    r.Read("CoinsHeihgt", c->CoinsHeihgt);
    r.Read("minDisLevel", c->minDisLevel);
    r.Read("maxDisLevel", c->maxDisLevel);
    r.Read("addDistancePer10Level", c->addDistancePer10Level);
    return c;
}

std::shared_ptr<const LevelSceneConfig> ParseLevelSceneConfig(const std::string& text, const std::string& origin) {
    auto c = std::make_shared<LevelSceneConfig>();
    json j = ParseObject(text, origin);
    if (j.is_null()) return c;
    FieldReader r(j, origin);
    r.Read("playerLaneZ", c->playerLaneZ);
    r.Read("rivalLaneZ", c->rivalLaneZ);
    r.Read("safeZone", c->safeZone);
    r.Read("secondWaveZOffset", c->secondWaveZOffset);
    r.Read("stripColumns", c->stripColumns);
    r.Read("columnSpacing", c->columnSpacing);
    r.Read("cleanerOffsetX", c->cleanerOffsetX);
    r.Read("cameraOffset", c->cameraOffset);
    r.Read("cameraPitchDegrees", c->cameraPitchDegrees);
    r.Read("cameraYawDegrees", c->cameraYawDegrees);
    r.Read("cameraFovDegrees", c->cameraFovDegrees);
    r.Read("cameraXOffset", c->cameraXOffset);
    r.Read("coinsPerArc", c->coinsPerArc);
    r.Read("coinArcLength", c->coinArcLength);
    r.Read("coinArcRise", c->coinArcRise);
    r.Read("coinArcPrewarm", c->coinArcPrewarm);
    r.Read("coinReserve", c->coinReserve);
    if (auto it = j.find("obstacles"); it != j.end()) {
        std::vector<ObstaclePoolDef> pools;
        bool ok = it->is_array() && !it->empty();
        for (size_t i = 0; ok && i < it->size(); ++i) {
            const json& p = (*it)[i];
            if (!p.is_object()) { ok = false; break; }
            ObstaclePoolDef def;
            std::string shape = "pillar";
            FieldReader pr(p, origin + " obstacles[" + std::to_string(i) + "]");
            pr.Read("name", def.name);
            pr.Read("shape", shape);
            pr.Read("minHeight", def.minHeight);
            pr.Read("maxHeight", def.maxHeight);
            pr.Read("bothWaves", def.bothWaves);
            pr.Read("prewarm", def.prewarm);
            if (!ParseShape(shape, def.shape)) pr.Bad("shape");
            pools.push_back(std::move(def));
        }
        // The level creator needs at least one obstacle pool: keep the defaults otherwise.
        if (ok) c->obstacles = std::move(pools);
        else r.Bad("obstacles");
    }
    if (c->stripColumns < 3 || c->stripColumns % 2 == 0) {
        Log::Error("assets: " + origin + ": stripColumns must be odd and at least 3, using 41");
        c->stripColumns = 41;
    }
    return c;
}

std::shared_ptr<const TelemetryRegistryDef> ParseTelemetryRegistry(const std::string& text, const std::string& origin) {
    auto registry = std::make_shared<TelemetryRegistryDef>(DefaultRegistry());
    json j = ParseObject(text, origin);
    if (j.is_null()) return registry;
    FieldReader r(j, origin);
    r.Read("debug", registry->debug);
    auto it = j.find("events");
    if (it == j.end()) return registry;
    TelemetryRegistryDef read;
    read.debug = registry->debug;
    bool ok = it->is_array();
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const json& e = (*it)[i];
        ok = e.is_object() && e.contains("name") && e["name"].is_string() &&
             (!e.contains("parameters") || e["parameters"].is_string());
        if (!ok) break;
        read.eventNames.push_back(e["name"].get<std::string>());
        read.eventParameters.push_back(e.value("parameters", std::string()));
    }
    if (!ok) {
        r.Bad("events");
        return registry;
    }
    return std::make_shared<TelemetryRegistryDef>(std::move(read));
}

LevelAssets LoadLevelAssets(const std::string& directory) {
    LevelAssets a;
    std::string text;
    const std::string dir = directory.empty() ? std::string(".") : directory;
    auto load = [&](const char* file, auto parse, auto& out) {
        const std::string path = dir + "/" + file;
        out = ReadText(path, text) ? parse(text, path) : parse("{}", path);
    };
    load("level_generation.json", ParseLevelGenerationConfig, a.levelGeneration);
    load("physics_parameters.json", ParsePhysicsParametersConfig, a.physics);
    load("level_scene.json", ParseLevelSceneConfig, a.scene);
    load("telemetry_events.json", ParseTelemetryRegistry, a.telemetry);
    return a;
}

const LevelAssets& CurrentLevelAssets() {
    LevelAssets& a = Current();
    if (!a.scene) a = LoadLevelAssets(Directory());
    return a;
}

void UseLevelAssets(LevelAssets assets) { Current() = std::move(assets); }

const std::string& AssetDirectory() { return Directory(); }

void SetAssetDirectory(std::string directory) {
    Directory() = std::move(directory);
    Current() = LevelAssets{};
}

}  // namespace swell
