/*
 * Turns the text of animations.json into an AnimatorController, checking it on the way, and keeps
 * the result for the running game. SurferAnimations reads the file and hands its text to
 * ParseAnimatorController, which lets ReadController work down through parameters, states and
 * transitions. Faults below that point travel as exceptions: a FieldFault holds a finished error
 * line, other exceptions only the place at fault. ParseAnimatorController catches both, logs one
 * line and returns the skeleton, so a bad file still gives a controller.
 */
#include "scene/AnimationAssets.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/ContextValue.h"
#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "scene/LevelAssets.h"

namespace swell {

namespace {

using nlohmann::json;

// A null controller means that nothing is loaded yet, whatever the directory says.
struct Loaded {
    std::shared_ptr<const AnimatorController> controller;
    std::string directory;   // where it was read from; empty when a test put it in place
};

// Per running game, like the level assets (scene/LevelAssets.cpp).
Loaded& Current() { return ContextState<Loaded>(); }

// The ranges the surfers' tricks can use: a clip of up to a minute, a lift of up to 100 units,
// turns of up to ten full turns. A number outside them, a field of the wrong kind or a broken
// structure (a state without a name, a link to no state, keys out of time order) refuses the
// whole file: half a state machine would leave a surfer stuck in a trick.
constexpr float kLongestClipSeconds = 60;
constexpr float kFarthestOffset = 100;
constexpr float kLargestTurnDegrees = 3600;
constexpr int kLargestParameter = 1000;

// A field at fault; its text is a whole error line (file, field, value, range).
struct FieldFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Reader {
    std::string origin;   // "assets: <path>", the start of every error line

    JsonFields Fields(const json& j, const std::string& where) const {
        // The dot turns a place into a prefix, "states[0]" into "states[0]."; at the top level the
        // prefix stays empty, without a stray dot.
        return JsonFields::Refusing(j, origin, where.empty() ? where : where + ".");
    }
};

// Throws the first fault that the reads noted in `f`. Each reader has to call it after its reads,
// or a refused value would go unnoticed.
void Check(const JsonFields& f) {
    if (!f.FirstError().empty()) throw FieldFault(f.FirstError());
}

// `fallback` is a copy that Read writes into, so it remains the answer when Read leaves it alone.
std::string Text(JsonFields& f, const char* key, std::string fallback = {}) {
    f.Read(key, fallback, 128);
    return fallback;
}

// The one limit holds for each axis and both signs; the vector starts at zero.
Vector3 Vec(JsonFields& f, const char* key, float limit) {
    float v[3] = {0, 0, 0};
    f.Read(key, v, -limit, limit);
    return {v[0], v[1], v[2]};
}

// An absent key gives a shared empty array, so callers loop without a null check; a key holding
// another kind, null included, throws. The result otherwise refers into `j`, which must outlive
// its use.
const json& Array(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw std::runtime_error(where + "." + key);
    return *it;
}

ClipTrack ReadTrack(const Reader& r, const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where);
    JsonFields f = r.Fields(j, where);
    ClipTrack t;
    t.node = Text(f, "node");
    f.Read("additive", t.additive);
    Check(f);
    const json& channels = Array(j, "channels", where);
    // An absent or empty list leaves both flags as ClipTrack sets them. A list with entries starts
    // from none: ["rotation"] gives rotation without position, and an unknown name refuses the
    // file.
    if (!channels.empty()) {
        t.position = t.rotation = false;
        for (const json& c : channels) {
            if (c == "position") t.position = true;
            else if (c == "rotation") t.rotation = true;
            else throw std::runtime_error(where + ".channels");
        }
    }
    const json& keys = Array(j, "keys", where);
    // Lies below the smallest time allowed, 0, so the first key cannot fail the order test.
    float last = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_object()) throw std::runtime_error(at);
        JsonFields k = r.Fields(keys[i], at);
        Keyframe key;
        k.Read("t", key.time, 0, kLongestClipSeconds);
        key.position = Vec(k, "p", kFarthestOffset);
        key.eulerDegrees = Vec(k, "r", kLargestTurnDegrees);
        Check(k);
        // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5 followed by 0.4 is refused. The
        // range check above comes first, so a time out of range is reported as that and not as
        // disorder.
        if (key.time < last) throw std::runtime_error(at + ".t (keys must be in time order)");
        last = key.time;
        t.keys.push_back(key);
    }
    return t;
}

// Builds a state together with its clip, which takes the state's name. `exitTo` is stored
// unchecked here, because the state it names may not have been read yet.
AnimatorState ReadState(const Reader& r, const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where);
    JsonFields f = r.Fields(j, where);
    AnimatorState s;
    s.name = Text(f, "name");
    if (s.name.empty()) throw std::runtime_error(where + ".name");
    s.exitTo = Text(f, "exitTo");
    s.clip.name = s.name;
    s.clip.duration = 1;
    // The lower bound keeps a clip from having no length; the value set above, 1 second, stands
    // when the file gives none.
    f.Read("duration", s.clip.duration, 0.01f, kLongestClipSeconds);
    s.clip.loop = false;
    f.Read("loop", s.clip.loop);
    Check(f);
    const json& tracks = Array(j, "tracks", where);
    for (size_t i = 0; i < tracks.size(); ++i)
        s.clip.tracks.push_back(ReadTrack(r, tracks[i], where + ".tracks[" + std::to_string(i) + "]"));
    const json& events = Array(j, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = where + ".events[" + std::to_string(i) + "]";
        if (!events[i].is_object()) throw std::runtime_error(at);
        JsonFields e = r.Fields(events[i], at);
        AnimationEventDef event;
        event.time = 0;
        e.Read("t", event.time, 0, kLongestClipSeconds);
        event.function = Text(e, "function");
        Check(e);
        s.clip.events.push_back(std::move(event));
    }
    return s;
}

// Only the shape is checked here; ReadController checks both state names later. An absent "to"
// stays empty and fails there, while an empty "from" is allowed.
AnimatorTransition ReadTransition(const Reader& r, const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where);
    JsonFields f = r.Fields(j, where);
    AnimatorTransition t;
    t.from = Text(f, "from");
    t.to = Text(f, "to");
    Check(f);
    const json& conditions = Array(j, "conditions", where);
    for (size_t i = 0; i < conditions.size(); ++i) {
        const std::string at = where + ".conditions[" + std::to_string(i) + "]";
        const json& c = conditions[i];
        if (!c.is_object()) throw std::runtime_error(at);
        JsonFields cf = r.Fields(c, at);
        AnimatorCondition cond;
        // The presence of "trigger" decides the kind, so it wins over an "int" beside it. {"int":
        // "Animation_Index", "equals": 2} becomes a comparison with 2.
        if (c.contains("trigger")) {
            cond.parameter = Text(cf, "trigger");
        } else {
            cond.isTrigger = false;
            cond.parameter = Text(cf, "int");
            cond.equals = 0;
            cf.Read("equals", cond.equals, -kLargestParameter, kLargestParameter);
        }
        Check(cf);
        // A condition with neither "trigger" nor "int" ends up here with an empty name.
        if (cond.parameter.empty()) throw std::runtime_error(at);
        t.conditions.push_back(std::move(cond));
    }
    return t;
}

// Reads the lists first and checks the links between states last, so the file may list states in
// whatever order it likes. Throws on the first fault, and the half-built controller is dropped
// with it.
std::shared_ptr<AnimatorController> ReadController(const Reader& r, const json& j) {
    auto c = std::make_shared<AnimatorController>();
    JsonFields top = r.Fields(j, "");
    c->defaultState = Text(top, "defaultState");
    Check(top);
    const json& params = Array(j, "parameters", "animations");
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string at = "parameters[" + std::to_string(i) + "]";
        if (!params[i].is_object()) throw std::runtime_error(at);
        JsonFields f = r.Fields(params[i], at);
        AnimatorParameter p;
        p.name = Text(f, "name");
        // A parameter without a type counts as an int.
        const std::string type = Text(f, "type", "int");
        Check(f);
        if (p.name.empty() || (type != "int" && type != "trigger")) throw std::runtime_error(at);
        p.isTrigger = type == "trigger";
        p.defaultValue = 0;
        f.Read("default", p.defaultValue, -kLargestParameter, kLargestParameter);
        // Needed a second time, since "default" is read after the first Check.
        Check(f);
        c->parameters.push_back(std::move(p));
    }
    const json& states = Array(j, "states", "animations");
    for (size_t i = 0; i < states.size(); ++i)
        c->states.push_back(ReadState(r, states[i], "states[" + std::to_string(i) + "]"));
    const json& transitions = Array(j, "transitions", "animations");
    for (size_t i = 0; i < transitions.size(); ++i)
        c->transitions.push_back(ReadTransition(r, transitions[i], "transitions[" + std::to_string(i) + "]"));
    // Every name a state machine follows must be a state.
    if (!c->Find(c->defaultState)) throw std::runtime_error("defaultState (no such state)");
    // An empty exitTo names no following state and passes.
    for (const AnimatorState& s : c->states)
        if (!s.exitTo.empty() && !c->Find(s.exitTo)) throw std::runtime_error("states '" + s.name + "'.exitTo (no such state)");
    for (const AnimatorTransition& t : c->transitions)
        if (!c->Find(t.to) || (!t.from.empty() && !c->Find(t.from)))
            throw std::runtime_error("transitions '" + t.from + "' -> '" + t.to + "' (no such state)");
    return c;
}

}  // namespace

// Its clips have no tracks, only lengths and events. Idle is the hub: each trick starts from it
// and names it as its exit.
std::shared_ptr<const AnimatorController> SurferAnimatorSkeleton() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    c->parameters = {{"Animation_Index", false, 0}, {"IsJump", true, 0}, {"Finish", true, 0}};
    c->states.push_back({"Idle", {"Idle", 1, true, {}, {}}, ""});
    const char* tricks[] = {"Spin", "Flip", "Grab"};
    for (int k = 0; k < 3; ++k) {
        c->states.push_back({tricks[k], {tricks[k], 1, false, {}, {{0.85f, "OnChangeBoardParent"}, {1, "OnResetTransform"}}}, "Idle"});
        // Both conditions go with the trick's place in the list: IsJump with Animation_Index 1
        // leads to Flip. An index outside 0 to 2 matches none of these transitions.
        c->transitions.push_back({"Idle", tricks[k], {{"IsJump", true, 0}, {"Animation_Index", false, k}}});
    }
    c->states.push_back({"Finish", {"Finish", 1, true, {}, {}}, ""});
    // The empty source ties this transition to no particular state, unlike the tricks, which start
    // from Idle.
    c->transitions.push_back({"", "Finish", {{"Finish", true, 0}}});
    return c;
}

std::shared_ptr<const AnimatorController> ParseAnimatorController(const std::string& text, const std::string& origin) {
    json j;
    std::string error;
    if (!ParseJsonObject(text, j, error)) {
        Log::Error("assets: " + origin + ": " + error + ", using still surfers");
        return SurferAnimatorSkeleton();
    }
    try {
        return ReadController(Reader{"assets: " + origin}, j);
    } catch (const FieldFault& e) {
        Log::Error(std::string(e.what()) + "; using still surfers");
        return SurferAnimatorSkeleton();
    } catch (const std::exception& e) {
        // The exception text is just a place here, so the line is built around it, as in "bad
        // 'states[2].name'".
        Log::Error("assets: " + origin + ": bad '" + e.what() + "', using still surfers");
        return SurferAnimatorSkeleton();
    }
}

// Reads the file at most once per asset folder. Editing the file inside the same folder has no
// effect while a controller is held.
std::shared_ptr<const AnimatorController> SurferAnimations() {
    Loaded& c = Current();
    // Read again when the game's asset folder changed since (tests, tuning runs).
    if (c.controller && (c.directory.empty() || c.directory == AssetDirectory())) return c.controller;
    // Stored before the read, so a failure is remembered for this folder too: the skeleton is kept
    // and the error is not logged again on every call.
    c.directory = AssetDirectory();
    const std::string path = c.directory + "/animations.json";
    std::string text, error;
    if (ReadTextFile(path, text, error) != TextFileStatus::Read) {
        Log::Error("assets: " + error + ", using still surfers");
        c.controller = SurferAnimatorSkeleton();
        return c.controller;
    }
    c.controller = ParseAnimatorController(text, path);
    return c.controller;
}

void UseSurferAnimations(std::shared_ptr<const AnimatorController> controller) {
    // The empty directory exempts the given controller from the folder comparison in
    // SurferAnimations.
    Current() = {std::move(controller), std::string()};
}

}  // namespace swell
