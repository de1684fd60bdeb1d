// The analytics registry's parameter splitting and pairing. The input is a parameter entry:
// - the split matches a plain reference (pieces between spaces, empty and all-white pieces
//   dropped, each trimmed of white space and no-break spaces; a tab inside a piece stays);
// - an event declared with that entry and given as many values reports exactly those names
//   paired with the values in order; one value more or less reports nothing and gives the
//   wrong-count error line.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "monetization/TelemetryManager.h"
#include "platform/backend/Runtime.h"
#include "platform/core/GameObject.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

std::vector<std::string> ReferenceSplit(std::string_view entry) {
    std::vector<std::string> out;
    std::string piece;
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    auto flush = [&] {
        // Trimmed of ASCII white space and no-break spaces (C2 A0) at both ends.
        size_t b = 0, e = piece.size();
        for (bool more = true; more;) {
            more = false;
            if (b < e && white(piece[b])) { ++b; more = true; }
            else if (e - b >= 2 && piece.compare(b, 2, "\xC2\xA0") == 0) { b += 2; more = true; }
            else if (b < e && white(piece[e - 1])) { --e; more = true; }
            else if (e - b >= 2 && piece.compare(e - 2, 2, "\xC2\xA0") == 0) { e -= 2; more = true; }
        }
        if (e > b) out.push_back(piece.substr(b, e - b));
        piece.clear();
    };
    for (char c : entry) {
        if (c == ' ') flush();
        else piece += c;
    }
    flush();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    static Runtime* runtime = new Runtime;
    static RecordingAnalytics* sdk = new RecordingAnalytics;
    static TelemetryManager* telemetry = [] {
        GameObject& global = runtime->scene.CreateObject("Global");
        TelemetryManager::UseSdk(sdk);
        return &global.AddComponent<TelemetryManager>();
    }();
    MemoryLogSink& log = QuietLog();
    const std::string entry(AsText(data, size));

    const std::vector<std::string> names = TelemetryManager::SplitParameters(entry);
    Check(names == ReferenceSplit(entry), "split differs from the reference");

    telemetry->eventNames = {"other", "fuzzed"};
    telemetry->eventParameters = {"a b", ObjectName(entry)};
    std::vector<EventValue> values;
    for (size_t i = 0; i < names.size(); ++i) values.emplace_back(int(i));
    sdk->events.clear();
    telemetry->SendEvent("fuzzed", values);
    Check(sdk->events.size() == 1 && sdk->events[0].name == "fuzzed", "a well-formed event was not reported");
    Check(sdk->events[0].fields.size() == names.size(), "reported a different number of fields");
    for (size_t i = 0; i < names.size(); ++i)
        Check(sdk->events[0].fields[i].first == names[i] && sdk->events[0].fields[i].second == EventValue(int(i)),
              "a name paired with the wrong value");

    for (size_t n : {names.size() + 1, names.empty() ? size_t(1) : names.size() - 1}) {
        sdk->events.clear();
        log.lines.clear();
        telemetry->SendEvent("fuzzed", std::vector<EventValue>(n, EventValue(1)));
        Check(sdk->events.empty(), "an event with the wrong count was reported");
        Check(ErrorLines(log) == 1 && log.Contains("' dont have "), "no wrong-count error line");
    }
    return 0;
}
