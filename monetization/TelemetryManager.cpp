/*
 * Checks each event against the registry and passes it to the analytics SDK. The SendEvent
 * overloads end in Send, which finds the name's index, gets that entry's parameter names from the
 * split cache, compares the counts and pairs names with values by position. OnCreate fills the
 * cache ahead of the first report. The field list is shared by all reports, so Send must not be
 * entered again while the SDK is still reading it.
 */
#include "monetization/TelemetryManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"

namespace swell {

namespace {

std::string ValueText(const EventValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        char buf[32];
        // %g keeps six significant digits and drops trailing zeros: 2.50 reads 2.5, and 1234567
        // reads 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", double(*f));
        return buf;
    }
    // std::get throws when the value holds another type, so a type added to EventValue needs its
    // own branch above.
    return std::get<std::string>(v);
}

// The white space trimmed off every parameter name: ASCII white space and the no-break space
// (U+00A0, C2 A0 in UTF-8), which editors slip into authored text.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
bool IsAsciiWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimWhite(std::string_view piece) {
    // Takes one white character off one end per pass, so mixed runs go too. The no-break space is
    // two bytes and must come off whole, or half a character would stay behind.
    for (;;) {
        if (!piece.empty() && IsAsciiWhite(piece.front())) piece.remove_prefix(1);
        else if (piece.substr(0, 2) == kNoBreakSpace) piece.remove_prefix(2);
        else if (!piece.empty() && IsAsciiWhite(piece.back())) piece.remove_suffix(1);
        else if (piece.size() >= 2 && piece.substr(piece.size() - 2) == kNoBreakSpace) piece.remove_suffix(2);
        else return piece;
    }
}

}  // namespace

std::vector<std::string> TelemetryManager::SplitParameters(std::string_view entry) {
    std::vector<std::string> names;
    size_t start = 0;
    // Also runs with start equal to the size, for an empty entry or one ending in a space; that
    // piece is empty and dropped. Two spaces in a row likewise give an empty piece between two
    // names.
    while (start <= entry.size()) {
        size_t end = entry.find(' ', start);
        if (end == std::string_view::npos) end = entry.size();
        std::string_view piece = TrimWhite(entry.substr(start, end - start));
        if (!piece.empty()) names.emplace_back(piece);
        start = end + 1;
    }
    return names;
}

void TelemetryManager::OnCreate() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // Split every entry now, and make room for the largest event's fields: reporting then
    // allocates nothing on our side.
    size_t most = 0;
    for (size_t i = 0; i < eventNames.size(); ++i) most = std::max(most, ParameterNames(i).size());
    fields_.reserve(most);
}

void TelemetryManager::SendEvent(std::string_view name, const std::vector<EventValue>& parameters) {
    SendEvent(name, false, parameters);
}

const std::vector<std::string>& TelemetryManager::ParameterNames(size_t index) {
    if (split_.size() < eventNames.size()) split_.resize(eventNames.size());
    // An event without an entry of its own declares no parameters, so it passes the count check
    // only when sent with no values.
    const std::string_view entry = index < eventParameters.size() ? std::string_view(eventParameters[index]) : std::string_view();
    SplitEntry& s = split_[index];
    if (s.names.empty() || s.entry != entry) {   // an empty split is cheap to redo
        s.entry = entry;
        s.names = SplitParameters(entry);
    }
    return s.names;
}

void TelemetryManager::Send(std::string_view name, bool force, const EventValue* parameters, size_t count) {
    size_t index = eventNames.size();
    // The first match wins, so a duplicate name further down is not reached.
    for (size_t i = 0; i < eventNames.size(); ++i)
        if (eventNames[i] == name) {
            index = i;
            break;
        }
    if (index == eventNames.size()) {
        Log::Error("TelemetryManager: Event with name '" + std::string(name) + "' dont exists", &gameObject());
        return;
    }
    const std::vector<std::string>& names = ParameterNames(index);
    if (names.size() != count) {
        // The count is the number of parameters the event declares.
        Log::Error("TelemetryManager: Event with name '" + std::string(name) + "' dont have " +
                       std::to_string(names.size()) + " parameters",
                   &gameObject());
        return;
    }
    // Comes after the checks, so a wrong name or count gives its error line even when no SDK is
    // set.
    if (!sdk_ && !debug) return;   // nobody reads the fields
    EventFields& fields = fields_;
    fields.clear();
    for (size_t k = 0; k < names.size(); ++k) fields.emplace_back(names[k], parameters[k]);
    if (sdk_) sdk_->ReportEvent(name, fields);
    if (debug) {
        std::string line = "Send '" + std::string(name) + "' event \n";
        for (const auto& [key, value] : fields) line += key + ": " + ValueText(value) + "\n";
        Log::Info(line, &gameObject());
    }
    // The buffer is sent after ReportEvent, so a forced event has been handed over before the
    // flush.
    if (force && sdk_) sdk_->SendEventsBuffer();
}

bool TelemetryManager::CheckConnection() const {
    return Application::InternetReachability() != NetworkReachability::NotReachable;
}

void TelemetryManager::ResetForTests() {
    instance.Reset();
    sdk_ = nullptr;
}

}  // namespace swell
