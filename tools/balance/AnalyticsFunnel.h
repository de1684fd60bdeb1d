// Reads the analytics JSON lines the game writes (one file per device, as a fleet would send
// them: {"name": ..., "params": {...}, "time": ...}) and counts the funnel: sessions, levels
// started, completed and failed per level, the level where each device stopped, ad
// impressions and rewarded takes per level. Lines that are not such an event are counted and
// skipped. An event between levels belongs to the level last started on that device (0 before
// any).
#pragma once
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace swell::balance {

struct LevelFunnel {
    int started = 0, completed = 0, failed = 0;
    int interstitials = 0;       // "inter_started": requests to show one
    int rewardedOffers = 0;      // "rewarded_started"
    int rewardedTaken = 0;       // "rewarded_completed"
    int stoppedHere = 0;         // devices whose last started level is this one
};

struct Funnel {
    int devices = 0;
    int sessions = 0;            // "session_start"
    int firstSessions = 0;       // "session_first"
    int events = 0;              // good lines
    int badLines = 0;            // skipped
    std::map<int, LevelFunnel> levels;
    std::map<std::string, int> rewardedByPlacement;   // "rewarded_completed" per placement
};

// Adds one device's lines to `funnel`.
void AddDevice(std::istream& in, Funnel& funnel);
// Each path a file (or a folder: every *.jsonl file in it, in name order, rotated ones too).
bool ReadFunnel(const std::vector<std::string>& paths, Funnel& funnel, std::string& error);
std::string FunnelSummary(const Funnel& funnel);
bool WriteFunnelReport(const Funnel& funnel, const std::string& dir, std::string& error);

}  // namespace swell::balance
