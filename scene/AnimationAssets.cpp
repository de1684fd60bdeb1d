#include "scene/AnimationAssets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "scene/LevelAssets.h"

namespace swell {

namespace {

using nlohmann::json;

struct Loaded {
    std::shared_ptr<const AnimatorController> controller;
    std::string directory;   // where it was read from; empty when a test put it in place
};

Loaded& Current() {
    static Loaded loaded;
    return loaded;
}

// Reads a field of the expected kind; a wrong kind throws with the field's name.
template <class T>
T Field(const json& j, const char* key, T fallback, bool (json::*is)() const noexcept, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!((*it).*is)()) throw std::runtime_error(where + "." + key);
    return it->get<T>();
}

Vector3 Vec(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        throw std::runtime_error(where + "." + key);
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

const json& Array(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw std::runtime_error(where + "." + key);
    return *it;
}

ClipTrack ReadTrack(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where);
    ClipTrack t;
    t.node = Field<std::string>(j, "node", "", &json::is_string, where);
    t.additive = Field<bool>(j, "additive", false, &json::is_boolean, where);
    const json& channels = Array(j, "channels", where);
    if (!channels.empty()) {
        t.position = t.rotation = false;
        for (const json& c : channels) {
            if (c == "position") t.position = true;
            else if (c == "rotation") t.rotation = true;
            else throw std::runtime_error(where + ".channels");
        }
    }
    const json& keys = Array(j, "keys", where);
    float last = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_object()) throw std::runtime_error(at);
        Keyframe k;
        k.time = Field<float>(keys[i], "t", 0, &json::is_number, at);
        k.position = Vec(keys[i], "p", at);
        k.eulerDegrees = Vec(keys[i], "r", at);
        if (k.time < last) throw std::runtime_error(at + ".t (keys must be in time order)");
        last = k.time;
        t.keys.push_back(k);
    }
    return t;
}

AnimatorState ReadState(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where);
    AnimatorState s;
    s.name = Field<std::string>(j, "name", "", &json::is_string, where);
    if (s.name.empty()) throw std::runtime_error(where + ".name");
    s.exitTo = Field<std::string>(j, "exitTo", "", &json::is_string, where);
    s.clip.name = s.name;
    s.clip.duration = Field<float>(j, "duration", 1, &json::is_number, where);
    s.clip.loop = Field<bool>(j, "loop", false, &json::is_boolean, where);
    const json& tracks = Array(j, "tracks", where);
    for (size_t i = 0; i < tracks.size(); ++i)
        s.clip.tracks.push_back(ReadTrack(tracks[i], where + ".tracks[" + std::to_string(i) + "]"));
    const json& events = Array(j, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = where + ".events[" + std::to_string(i) + "]";
        if (!events[i].is_object()) throw std::runtime_error(at);
        AnimationEventDef e;
        e.time = Field<float>(events[i], "t", 0, &json::is_number, at);
        e.function = Field<std::string>(events[i], "function", "", &json::is_string, at);
        s.clip.events.push_back(std::move(e));
    }
    return s;
}

AnimatorTransition ReadTransition(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where);
    AnimatorTransition t;
    t.from = Field<std::string>(j, "from", "", &json::is_string, where);
    t.to = Field<std::string>(j, "to", "", &json::is_string, where);
    const json& conditions = Array(j, "conditions", where);
    for (size_t i = 0; i < conditions.size(); ++i) {
        const std::string at = where + ".conditions[" + std::to_string(i) + "]";
        const json& c = conditions[i];
        if (!c.is_object()) throw std::runtime_error(at);
        AnimatorCondition cond;
        if (c.contains("trigger")) {
            cond.parameter = Field<std::string>(c, "trigger", "", &json::is_string, at);
        } else {
            cond.isTrigger = false;
            cond.parameter = Field<std::string>(c, "int", "", &json::is_string, at);
            cond.equals = Field<int>(c, "equals", 0, &json::is_number_integer, at);
        }
        if (cond.parameter.empty()) throw std::runtime_error(at);
        t.conditions.push_back(std::move(cond));
    }
    return t;
}

std::shared_ptr<AnimatorController> ReadController(const json& j) {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = Field<std::string>(j, "defaultState", "", &json::is_string, "animations");
    const json& params = Array(j, "parameters", "animations");
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string at = "parameters[" + std::to_string(i) + "]";
        if (!params[i].is_object()) throw std::runtime_error(at);
        AnimatorParameter p;
        p.name = Field<std::string>(params[i], "name", "", &json::is_string, at);
        const std::string type = Field<std::string>(params[i], "type", "int", &json::is_string, at);
        if (p.name.empty() || (type != "int" && type != "trigger")) throw std::runtime_error(at);
        p.isTrigger = type == "trigger";
        p.defaultValue = Field<int>(params[i], "default", 0, &json::is_number_integer, at);
        c->parameters.push_back(std::move(p));
    }
    const json& states = Array(j, "states", "animations");
    for (size_t i = 0; i < states.size(); ++i) c->states.push_back(ReadState(states[i], "states[" + std::to_string(i) + "]"));
    const json& transitions = Array(j, "transitions", "animations");
    for (size_t i = 0; i < transitions.size(); ++i)
        c->transitions.push_back(ReadTransition(transitions[i], "transitions[" + std::to_string(i) + "]"));
    // Every name a state machine follows must be a state.
    if (!c->Find(c->defaultState)) throw std::runtime_error("defaultState (no such state)");
    for (const AnimatorState& s : c->states)
        if (!s.exitTo.empty() && !c->Find(s.exitTo)) throw std::runtime_error("states '" + s.name + "'.exitTo (no such state)");
    for (const AnimatorTransition& t : c->transitions)
        if (!c->Find(t.to) || (!t.from.empty() && !c->Find(t.from)))
            throw std::runtime_error("transitions '" + t.from + "' -> '" + t.to + "' (no such state)");
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> SurferAnimatorSkeleton() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    c->parameters = {{"Animation_Index", false, 0}, {"IsJump", true, 0}, {"Finish", true, 0}};
    c->states.push_back({"Idle", {"Idle", 1, true, {}, {}}, ""});
    const char* tricks[] = {"Spin", "Flip", "Grab"};
    for (int k = 0; k < 3; ++k) {
        c->states.push_back({tricks[k], {tricks[k], 1, false, {}, {{0.85f, "OnChangeBoardParent"}, {1, "OnResetTransform"}}}, "Idle"});
        c->transitions.push_back({"Idle", tricks[k], {{"IsJump", true, 0}, {"Animation_Index", false, k}}});
    }
    c->states.push_back({"Finish", {"Finish", 1, true, {}, {}}, ""});
    c->transitions.push_back({"", "Finish", {{"Finish", true, 0}}});
    return c;
}

std::shared_ptr<const AnimatorController> ParseAnimatorController(const std::string& text, const std::string& origin) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("assets: " + origin + ": not a JSON object, using still surfers");
        return SurferAnimatorSkeleton();
    }
    try {
        return ReadController(j);
    } catch (const std::exception& e) {
        Log::Error("assets: " + origin + ": bad '" + e.what() + "', using still surfers");
        return SurferAnimatorSkeleton();
    }
}

std::shared_ptr<const AnimatorController> SurferAnimations() {
    Loaded& c = Current();
    // Read again when the game's asset folder changed since (tests, tuning runs).
    if (c.controller && (c.directory.empty() || c.directory == AssetDirectory())) return c.controller;
    c.directory = AssetDirectory();
    const std::string path = c.directory + "/animations.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("assets: can't read " + path + ", using still surfers");
        c.controller = SurferAnimatorSkeleton();
        return c.controller;
    }
    std::ostringstream s;
    s << in.rdbuf();
    c.controller = ParseAnimatorController(s.str(), path);
    return c.controller;
}

void UseSurferAnimations(std::shared_ptr<const AnimatorController> controller) {
    Current() = {std::move(controller), std::string()};
}

}  // namespace swell
