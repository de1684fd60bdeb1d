/*
 * Turns event logs into per-level counts and a report. ReadFunnel opens each path and passes it as
 * one stream to AddDevice, which adds to the shared Funnel, so several inputs sum up.
 * FunnelSummary lays the counts out as a text table, and WriteFunnelReport puts that same text
 * with three charts into a Markdown and an HTML page. Nothing resets the counts: start each new
 * tally from a fresh Funnel, and expect one left by a failed ReadFunnel to hold the devices read
 * before the failure.
 */
#include "tools/balance/AnalyticsFunnel.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/FileIO.h"
#include "tools/balance/SvgPlot.h"

namespace swell::balance {

namespace {

// The integer "level" parameter of an event, when it has one.
bool LevelParam(const nlohmann::json& params, int& level) {
    // Leaves level untouched on false. A level written as 3.0 or as a string is refused too, since
    // neither is a JSON integer.
    auto it = params.find("level");
    if (it == params.end() || !it->is_number_integer()) return false;
    const long long v = it->get<long long>();
    // Checked before narrowing to int, so 4294967297 is refused instead of wrapping to 1. The cap
    // also leaves room for the level + 1 used by level_failed.
    if (v < 0 || v > 1000000) return false;
    level = int(v);
    return true;
}

// Walks the input one character at a time, so the ampersand of an inserted entity is not escaped
// again. Quotes pass unchanged: the result suits element text, not attribute values.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

// A report file, replaced whole (a reader never sees half of one).
bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    return WriteFileAtomic(path.string(), text, error);
}

}  // namespace

// Needs the device's whole history in one stream, oldest line first, because each call counts a
// device and forgets the last level. For example, level_started 3, inter_started, level_failed 2
// gives level 3 one start, one interstitial, one failure and one stop.
void AddDevice(std::istream& in, Funnel& f) {
    ++f.devices;
    int current = 0;        // the level last started on this device
    bool startedAny = false;
    for (std::string line; std::getline(in, line);) {
        // Blank lines count neither as events nor as bad lines.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions off, a malformed or cut-off line comes back as a discarded value instead
        // of throwing, and the loop goes on.
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded() || !e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            ++f.badLines;
            continue;
        }
        // Missing params stand for an empty object, so events that need none still count; params
        // of another type make the line bad.
        const nlohmann::json params = e.contains("params") ? e["params"] : nlohmann::json::object();
        if (!params.is_object()) {
            ++f.badLines;
            continue;
        }
        const std::string name = e["name"].get<std::string>();
        int level = 0;
        const bool needsLevel = name == "level_started" || name == "level_completed" || name == "level_failed";
        // Checked before events is raised, so each non-blank line lands in exactly one of events
        // and badLines. Unknown names still count as events.
        if (needsLevel && !LevelParam(params, level)) {
            ++f.badLines;
            continue;
        }
        ++f.events;
        if (name == "session_start") ++f.sessions;
        else if (name == "session_first") ++f.firstSessions;
        else if (name == "level_started") {
            // Only a start moves current. An ad shown after level 3 is won still belongs to level
            // 3, until the next level_started.
            current = level;
            startedAny = true;
            ++f.levels[level].started;
        } else if (name == "level_completed") ++f.levels[level].completed;   // the number of the level won
        else if (name == "level_failed") ++f.levels[level + 1].failed;      // the stored index: shown number - 1
        else if (name == "inter_started") ++f.levels[current].interstitials;
        else if (name == "rewarded_started") ++f.levels[current].rewardedOffers;
        else if (name == "rewarded_completed") {
            ++f.levels[current].rewardedTaken;
            auto p = params.find("placement");
            ++f.rewardedByPlacement[p != params.end() && p->is_string() ? p->get<std::string>() : "?"];
        }
    }
    // A device that completed its last started level is counted here too; one that started no
    // level has no stop at all.
    if (startedAny) ++f.levels[current].stoppedHere;
}

bool ReadFunnel(const std::vector<std::string>& paths, Funnel& funnel, std::string& error) {
    for (const std::string& path : paths) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // For a missing path this is false rather than an exception, and the open further down
        // then reports it.
        if (std::filesystem::is_directory(path, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(path, ec))
                if (entry.is_regular_file() && entry.path().string().find(".jsonl") != std::string::npos)
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            if (files.empty()) {
                error = path + ": no .jsonl files";
                return false;
            }
            // One folder is one device: its rotated file holds the older lines, read first.
            std::string all;
            // The extension decides first: events.jsonl.1 has extension .1 and goes before
            // events.jsonl, where plain name order would put it after. AddDevice depends on this
            // order for the last level started.
            std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
                const bool ao = a.extension() != ".jsonl", bo = b.extension() != ".jsonl";
                return ao != bo ? ao : a < b;
            });
            for (const auto& file : files) {
                std::ifstream in(file, std::ios::binary);
                all.append(std::istreambuf_iterator<char>(in), {});
                // Keeps the last line of one file from joining the first line of the next, which
                // would spoil both.
                if (!all.empty() && all.back() != '\n') all += '\n';
            }
            std::istringstream in(all);
            AddDevice(in, funnel);
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "can't read " + path;
            return false;
        }
        AddDevice(in, funnel);
    }
    return true;
}

std::string FunnelSummary(const Funnel& f) {
    std::string s = "devices " + std::to_string(f.devices) + ", sessions " + std::to_string(f.sessions) +
                    " (first " + std::to_string(f.firstSessions) + "), events " + std::to_string(f.events) +
                    ", bad lines skipped " + std::to_string(f.badLines) + "\n";
    s += "level  started  completed  failed  stopped  interstitials  rewarded offers  rewarded taken\n";
    // The map yields levels in ascending order. Row 0 holds what came before any level start.
    for (const auto& [level, l] : f.levels) {
        char line[160];
        // Even with every int at its longest, 11 characters, a row takes 112 characters, so the
        // buffer holds it whole.
        std::snprintf(line, sizeof line, "%5d  %7d  %9d  %6d  %7d  %13d  %15d  %14d\n", level, l.started, l.completed,
                      l.failed, l.stoppedHere, l.interstitials, l.rewardedOffers, l.rewardedTaken);
        s += line;
    }
    for (const auto& [placement, n] : f.rewardedByPlacement) s += "rewarded " + placement + ": " + std::to_string(n) + "\n";
    return s;
}

bool WriteFunnelReport(const Funnel& f, const std::string& dirName, std::string& error) {
    const std::filesystem::path dir(dirName);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    PlotSeries started{.label = "started"}, completed{.label = "completed"}, failed{.label = "failed"},
        stopped{.label = "stopped here"}, inter{.label = "interstitials"}, rewarded{.label = "rewarded taken"};
    for (const auto& [level, l] : f.levels) {
        // Level 0 stays in the summary table but off the charts.
        if (level == 0) continue;
        const double x = level;
        // All series get a point for the same levels. A level without any event is not in the map,
        // so it gets no point rather than a zero.
        started.x.push_back(x), started.y.push_back(l.started);
        completed.x.push_back(x), completed.y.push_back(l.completed);
        failed.x.push_back(x), failed.y.push_back(l.failed);
        stopped.x.push_back(x), stopped.y.push_back(l.stoppedHere);
        inter.x.push_back(x), inter.y.push_back(l.interstitials);
        rewarded.x.push_back(x), rewarded.y.push_back(l.rewardedTaken);
    }
    const std::string levels = LinePlot({"Levels started, completed and failed", "level", "events"}, {started, completed, failed});
    const std::string stops = LinePlot({"Where devices stopped (last level started)", "level", "devices"}, {stopped});
    const std::string ads = LinePlot({"Ads per level", "level", "events"}, {inter, rewarded});
    const std::string summary = FunnelSummary(f);
    std::string md = "# Analytics funnel\n\n```\n" + summary + "```\n\n![levels](funnel-levels.svg)\n\n"
                     "![stops](funnel-stops.svg)\n\n![ads](funnel-ads.svg)\n";
    // The charts are embedded as SVG text, so the HTML page stands alone, while the Markdown page
    // links to the .svg files by name and must stay beside them.
    std::string html = "<!doctype html><meta charset=\"utf-8\"><title>Analytics funnel</title>"
                       "<body style=\"font-family:sans-serif;max-width:1320px;margin:2em auto\"><h1>Analytics funnel</h1><pre>" +
                       EscapeHtml(summary) + "</pre>" + levels + stops + ads + "</body>\n";
    // Stops at the first failed write and leaves the files already written. The names must match
    // the links in the Markdown text.
    return WriteText(dir / "funnel-levels.svg", levels, error) && WriteText(dir / "funnel-stops.svg", stops, error) &&
           WriteText(dir / "funnel-ads.svg", ads, error) && WriteText(dir / "funnel.md", md, error) &&
           WriteText(dir / "funnel.html", html, error);
}

}  // namespace swell::balance
