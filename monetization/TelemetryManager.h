// The game's only path to the analytics SDK: an event is reported by its name and its values
// in a fixed order; the registry (authoring data) names each event's parameters. Undeclared
// events and events with the wrong number of values are not reported; they give an error line.
//
// The manager sits on the persistent object and is reached through `instance`; a copy brought
// by a reloaded scene destroys its own object. The SDK behind it is process-wide (`UseSdk`);
// without one, events go nowhere.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Ref.h"

namespace swell {

class TelemetryManager final : public Behaviour<TelemetryManager> {
public:
    // Kept per running game (platform/core/ContextValue.h); the names read like statics.
    struct PerGame {
        Ref<TelemetryManager> instance;
        AnalyticsSdk* sdk_ = nullptr;
    };
    static constexpr ContextValue<&PerGame::instance> instance{};

    bool debug = false;                       // also log every reported event
    int eventsCount = 0;                      // authoring only; not read at run time
    // In object memory: the copy a reloaded scene brings reuses the last level's blocks.
    ObjectVector<ObjectName> eventNames;      // the known events
    ObjectVector<ObjectName> eventParameters; // entry i: parameter names of eventNames[i], space separated

    void SendEvent(std::string_view name, const std::vector<EventValue>& parameters);
    void SendEvent(std::string_view name, bool force, const std::vector<EventValue>& parameters) {
        Send(name, force, parameters.data(), parameters.size());
    }
    // Values written in place ({level}): nothing is allocated to pass them.
    void SendEvent(std::string_view name, bool force, std::initializer_list<EventValue> parameters) {
        Send(name, force, parameters.begin(), parameters.size());
    }
    // True when the device reports a network connection of any kind.
    bool CheckConnection() const;

    void OnCreate() override;

    // The analytics SDK's shared instance; not owned. nullptr: events are dropped.
    static void UseSdk(AnalyticsSdk* sdk) { sdk_ = sdk; }
    static AnalyticsSdk* Sdk() { return sdk_; }
    // Clears `instance` and the SDK.
    static void ResetForTests();

    // The pieces of a parameter entry: split at spaces, empty and all-white pieces dropped.
    static std::vector<std::string> SplitParameters(std::string_view entry);

private:
    void Send(std::string_view name, bool force, const EventValue* values, size_t count);
    // The split parameter names of each event, kept from one report to the next (split again
    // when the authored entry changed); and the fields handed to the SDK, reused.
    struct SplitEntry { std::string entry; std::vector<std::string> names; };
    const std::vector<std::string>& ParameterNames(size_t index);
    std::vector<SplitEntry> split_;
    EventFields fields_;
    static constexpr ContextValue<&PerGame::sdk_> sdk_{};
};

}  // namespace swell
