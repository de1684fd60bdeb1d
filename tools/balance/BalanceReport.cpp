/*
 * Turns the rows of a run into SVG charts, two Markdown tables and two pages that show them.
 * WriteBalanceReport works from top to bottom: its blocks group the same rows by level, seed,
 * policy or skill in ordered maps, so groups come out sorted by name. The charts and tables are
 * built in memory first; then the charts are written, then report.md, then report.html. The
 * Markdown page refers to the charts by file name, while the HTML page carries the same SVG text
 * inline and rebuilds its tables from the Markdown ones.
 */
#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "platform/core/FileIO.h"
#include "tools/balance/SvgPlot.h"

namespace swell::balance {

// The band stays useful at the ends, where a plain mean-and-deviation band would shrink to
// nothing: 5 wins of 5 give p = 1 with a band of about 0.566 to 1, and 8 of 10 give 0.8 with about
// 0.490 to 0.943. The band is not centred on p, it is pulled towards one half. With no trials the
// result is all zeros, which also avoids dividing by n.
Interval WilsonInterval(int k, int n) {
    if (n <= 0) return {};
    const double z = 1.96, p = double(k) / n, z2 = z * z / n;
    const double centre = (p + z2 / 2) / (1 + z2);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z2);
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Takes the first row at or above the level, so the rows must be one player's and in attempt
// order. Using >= rather than == still finds a player whose rows skip the exact level.
int AttemptsToReach(const std::vector<LevelRow>& playerRows, int level) {
    for (const LevelRow& r : playerRows)
        if (r.level >= level) return r.attempt;
    return 0;
}

namespace {

// The format must take one double; text longer than 63 characters is cut to fit the buffer.
std::string Fmt(const char* format, double v) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

// Win rate by level for the rows grouped by `key`; levels with fewer than `minAttempts`
// attempts in a group are left out, their band would say nothing.
std::vector<PlotSeries> WinRateByLevel(const std::vector<LevelRow>& rows, std::string LevelRow::*key, int minAttempts) {
    // A timeout is neither a win nor a loss, so it is left out of both numbers. A group whose rows
    // are all timeouts gets no entry here and so no series.
    std::map<std::string, std::map<int, std::pair<int, int>>> counts;   // group -> level -> (wins, finished)
    for (const LevelRow& r : rows) {
        if (r.outcome == "timeout") continue;
        // The member pointer picks the column to group by, which lets one function serve both the
        // policy and the skill chart.
        auto& c = counts[r.*key][r.level];
        c.first += r.outcome == "win";
        c.second += 1;
    }
    std::vector<PlotSeries> out;
    for (const auto& [group, byLevel] : counts) {
        PlotSeries s{.label = group};
        for (const auto& [level, c] : byLevel) {
            if (c.second < minAttempts) continue;
            const Interval i = WilsonInterval(c.first, c.second);
            s.x.push_back(level);
            // The line shows the raw share of wins, not the middle of the band, so it can sit off
            // centre between lo and hi.
            s.y.push_back(i.p);
            s.lo.push_back(i.lo);
            s.hi.push_back(i.hi);
        }
        // A group is kept even when none of its levels had enough attempts; its series then has a
        // label and no points.
        out.push_back(std::move(s));
    }
    return out;
}

// A report file, replaced whole (a reader never sees half of one).
bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    return WriteFileAtomic(path.string(), text, error);
}

}  // namespace

bool WriteBalanceReport(const std::vector<LevelRow>& rows, const std::string& dirName, std::string& error) {
    const std::filesystem::path dir(dirName);
    std::map<std::string, std::string> charts;   // file name -> svg
    std::set<uint64_t> seeds;
    for (const LevelRow& r : rows) seeds.insert(r.seed);
    // The threshold grows with the number of distinct players: 1000 seeds ask for 25 attempts per
    // point, while anything below 240 seeds stays at the floor of 5.
    const int minAttempts = std::max(5, int(seeds.size() / 40));

    charts["winrate-policy.svg"] = LinePlot({"Win rate by level, per policy (95% band)", "level", "win rate", 0, 1},
                                            WinRateByLevel(rows, &LevelRow::policy, minAttempts));
    charts["winrate-skill.svg"] = LinePlot({"Win rate by level, per skill (95% band)", "level", "win rate", 0, 1},
                                           WinRateByLevel(rows, &LevelRow::skill, minAttempts));

    // Level length: a histogram of finished levels in 2-second bins.
    {
        // A bin is keyed by its lower edge: 13.7 s gives int(6.85) * 2 = 12, and the point is
        // drawn at 13, the middle of 12 to 14.
        std::map<int, int> bins;
        int finished = 0;
        for (const LevelRow& r : rows)
            if (r.outcome != "timeout") ++bins[int(r.seconds / 2) * 2], ++finished;
        PlotSeries s{.label = "share of levels"};
        for (const auto& [bin, n] : bins) {
            s.x.push_back(bin + 1);
            // The max keeps the divisor above zero; the share is of finished levels, so the points
            // add up to 1.
            s.y.push_back(double(n) / std::max(1, finished));
        }
        charts["duration.svg"] = LinePlot({"Level length (start tap to finish)", "seconds", "share of levels"}, {s});
    }

    // Coins per level and the purse against the next upgrade price, by level, per policy.
    {
        // The four slots are coins, purse, the cheaper of the two prices, and the row count that
        // turns the sums into means. Timeouts are included here, unlike in the win rates, so the
        // threshold below also counts them.
        std::map<std::string, std::map<int, std::array<double, 4>>> acc;   // policy -> level -> sums
        for (const LevelRow& r : rows) {
            auto& a = acc[r.policy][r.level];
            a[0] += r.coins;
            a[1] += r.purse;
            a[2] += std::min(r.speedPrice, r.jumpPrice);
            a[3] += 1;
        }
        std::vector<PlotSeries> coins, purse;
        int color = 0;
        for (const auto& [policy, byLevel] : acc) {
            // Purse and price of one policy share a colour; the price is dashed.
            PlotSeries c{.label = policy}, p{.label = policy + " purse", .color = color},
                q{.label = policy + " price", .dashed = true, .color = color};
            // Moves on for policies skipped further down too, so a policy's colour index is its
            // place in the sorted map.
            ++color;
            for (const auto& [level, a] : byLevel) {
                if (a[3] < minAttempts) continue;
                c.x.push_back(level), c.y.push_back(a[0] / a[3]);
                p.x.push_back(level), p.y.push_back(a[1] / a[3]);
                q.x.push_back(level), q.y.push_back(a[2] / a[3]);
            }
            coins.push_back(std::move(c));
            // Matches by substring, so both \"buy\" and \"buy+ads\" pass; a new buying policy
            // needs \"buy\" in its name to appear in this chart.
            if (policy.find("buy") == std::string::npos) continue;   // only a buyer's purse meets the price
            purse.push_back(std::move(p));
            purse.push_back(std::move(q));
        }
        charts["coins.svg"] = LinePlot({"Coins collected per level", "level", "coins (mean)"}, coins);
        charts["purse-price.svg"] =
            LinePlot({"Buyers: purse after the level against the cheaper next upgrade", "level", "coins (mean)"}, purse);
    }

    // Ads per session (one player's run), per policy.
    std::map<std::string, std::array<double, 3>> ads;   // policy -> interstitials, rewarded, players
    {
        // Ads are summed per seed first and averaged over players afterwards, so a player counts
        // once however many rows it has. This relies on a seed having a single policy; with mixed
        // rows the last one read would decide.
        std::map<uint64_t, std::array<int, 2>> perPlayer;
        std::map<uint64_t, std::string> policyOf;
        for (const LevelRow& r : rows) {
            perPlayer[r.seed][0] += r.interstitials;
            perPlayer[r.seed][1] += r.rewarded;
            policyOf[r.seed] = r.policy;
        }
        for (const auto& [seed, n] : perPlayer) {
            auto& a = ads[policyOf[seed]];
            a[0] += n[0], a[1] += n[1], a[2] += 1;
        }
        std::vector<BarGroup> groups;
        // An entry in ads is created together with its first player, so a[2] is at least 1 here.
        for (const auto& [policy, a] : ads) groups.push_back({policy, {a[0] / a[2], a[1] / a[2]}});
        charts["ads.svg"] = BarPlot({"Ads per session (one player's run)", "policy", "ads (mean)"},
                                    {"interstitials", "rewarded watched"}, groups);
    }

    // Attempts to reach levels 10, 25 and 50, per skill.
    std::map<uint64_t, std::vector<LevelRow>> byPlayer;
    // Keeps the incoming row order within a player, which AttemptsToReach depends on. The map is
    // not changed after this loop, so the pointers stored in bySkill stay valid.
    for (const LevelRow& r : rows) byPlayer[r.seed].push_back(r);
    std::string attempts = "| skill | players | level 10 | level 25 | level 50 |\n|---|---|---|---|---|\n";
    {
        std::map<std::string, std::vector<const std::vector<LevelRow>*>> bySkill;
        for (const auto& [seed, playerRows] : byPlayer) bySkill[playerRows.front().skill].push_back(&playerRows);
        for (const auto& [skill, players] : bySkill) {
            attempts += "| " + skill + " | " + std::to_string(players.size()) + " |";
            for (int level : {10, 25, 50}) {
                // Holds the attempt counts of the players who got there; a result of 0 means not
                // reached and is dropped, so the median describes those who made it and the count
                // beside it tells how many they were.
                std::vector<int> a;
                for (const auto* p : players)
                    if (int n = AttemptsToReach(*p, level)) a.push_back(n);
                // Sorting gives the median and the range at once. For an even count the upper
                // middle is taken: 12, 14, 15, 20 gives a[2] = 15.
                std::sort(a.begin(), a.end());
                if (a.empty()) attempts += " not reached |";
                else
                    attempts += " median " + std::to_string(a[a.size() / 2]) + " (" + std::to_string(a.front()) + "-" +
                                std::to_string(a.back()) + "), " + std::to_string(a.size()) + " reached |";
            }
            attempts += "\n";
        }
    }

    // Overall figures per policy and skill.
    std::string table = "| policy | skill | levels | win rate (95%) | mean length s | coins/level | upgrades bought |\n"
                        "|---|---|---|---|---|---|---|\n";
    {
        // Two row counts are kept because the columns divide differently: win rate and mean length
        // use finished rows, coins per level uses n, which includes timeouts.
        struct Acc { int n = 0, wins = 0, finished = 0; double seconds = 0, coins = 0; std::map<uint64_t, int> upgrades; };
        std::map<std::pair<std::string, std::string>, Acc> acc;
        for (const LevelRow& r : rows) {
            Acc& a = acc[{r.policy, r.skill}];
            ++a.n;
            if (r.outcome != "timeout") ++a.finished, a.seconds += r.seconds;
            a.wins += r.outcome == "win";
            a.coins += r.coins;
            // The highest sum of both upgrade levels stands for the player, so its many rows are
            // not added together.
            a.upgrades[r.seed] = std::max(a.upgrades[r.seed], r.speedLevel + r.jumpLevel);
        }
        for (const auto& [key, a] : acc) {
            const Interval i = WilsonInterval(a.wins, a.finished);
            double up = 0;
            for (const auto& [seed, n] : a.upgrades) up += n;
            table += "| " + key.first + " | " + key.second + " | " + std::to_string(a.n) + " | " + Fmt("%.3f", i.p) +
                     " (" + Fmt("%.3f", i.lo) + "-" + Fmt("%.3f", i.hi) + ") | " +
                     Fmt("%.1f", a.seconds / std::max(1, a.finished)) + " | " + Fmt("%.1f", a.coins / a.n) + " | " +
                     Fmt("%.1f", up / std::max<size_t>(1, a.upgrades.size())) + " per player |\n";
        }
    }

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& [name, svg] : charts)
        if (!WriteText(dir / name, svg, error)) return false;

    const std::string heading = "# Balance report\n\n" + std::to_string(byPlayer.size()) + " players, " +
                                std::to_string(rows.size()) + " player-levels.\n\n";
    // These names must match the keys put into charts. The HTML loop looks them up with
    // operator[], which would insert an empty string for an unknown name instead of failing.
    const char* order[] = {"winrate-policy.svg", "winrate-skill.svg", "purse-price.svg", "coins.svg", "duration.svg", "ads.svg"};
    std::string md = heading + "## Per policy and skill\n\n" + table + "\n## Attempts to reach a level\n\n" + attempts + "\n";
    for (const char* name : order) md += "![" + std::string(name) + "](" + name + ")\n\n";
    std::string html = "<!doctype html><meta charset=\"utf-8\"><title>Balance report</title>\n"
                       "<style>body{font-family:sans-serif;max-width:1320px;margin:2em auto}table{border-collapse:collapse}"
                       "td,th{border:1px solid #ccc;padding:3px 8px}</style>\n";
    // Reads the tables built above, not Markdown in general: a row starts with a bar and every
    // cell has one space on both sides.
    auto mdTable = [](const std::string& t) {
        std::string h = "<table>";
        size_t start = 0;
        for (int line = 0; start < t.size(); ++line) {
            size_t end = t.find('\n', start);
            std::string row = t.substr(start, end - start);
            start = end == std::string::npos ? t.size() : end + 1;
            if (line == 1) continue;   // the |---| line
            h += "<tr>";
            size_t a = 1;
            while (a < row.size()) {
                size_t b = row.find('|', a);
                if (b == std::string::npos) break;
                // Drops the bar and the padding. In \"| ab | c |\" the first cell has a = 1 and b
                // = 5, so two characters are taken from index 2. A cell narrower than its two
                // spaces would make the length wrap around.
                h += (line == 0 ? "<th>" : "<td>") + row.substr(a + 1, b - a - 2) + (line == 0 ? "</th>" : "</td>");
                a = b + 1;
            }
            h += "</tr>";
        }
        return h + "</table>\n";
    };
    html += "<h1>Balance report</h1><p>" + std::to_string(byPlayer.size()) + " players, " + std::to_string(rows.size()) +
            " player-levels.</p>\n<h2>Per policy and skill</h2>" + mdTable(table) + "<h2>Attempts to reach a level</h2>" +
            mdTable(attempts);
    for (const char* name : order) html += charts[name];
    // The HTML page is not attempted when the Markdown page fails, so error keeps the first
    // failure; files written before it stay in place.
    return WriteText(dir / "report.md", md, error) && WriteText(dir / "report.html", html, error);
}

}  // namespace swell::balance
