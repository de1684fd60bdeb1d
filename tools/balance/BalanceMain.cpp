// swell-balance: the balancing lab. Simulated players over many levels, in parallel, into a CSV
// and a report with charts.
//   swell-balance --players N --levels N --out DIR [--seed-start S] [--shard K/M] [--jobs J]
//                 [--skills a,b] [--policies a,b] [--assets DIR] [--no-report]
//   swell-balance merge --out DIR SHARD.csv...     merged rows and their report
//   swell-balance report --out DIR ROWS.csv        the report of a finished run
// Without --shard the rows go to DIR/levels.csv; shard K of M writes DIR/levels-K-of-M.csv.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "scene/LevelAssets.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceRun.h"

using namespace swell::balance;

namespace {

// Returns 2 so that main can return the call directly; failures of the work itself exit with 1. An
// empty problem prints only the usage text.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "swell-balance: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: swell-balance --players N --levels N --out DIR [--seed-start S] [--shard K/M] [--jobs J]\n"
                 "                     [--skills a,b] [--policies a,b] [--assets DIR] [--no-report]\n"
                 "       swell-balance merge --out DIR SHARD.csv...\n"
                 "       swell-balance report --out DIR ROWS.csv\n"
                 "skills: perfect, good, average, clumsy; policies: never, buy, ads, buy+ads\n");
    return 2;
}

// Accepts text only if all of it is a number from lo to hi, both included; out keeps its value on
// false.
bool ParseWhole(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // end == text catches text without digits, and *end catches leftovers, as in "12x".
    if (errno || end == text || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Keeps empty items: "a,,b" gives "a", "" and "b", and empty text gives one empty item. The
// callers look each item up by name.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= matters for a trailing comma: after "good," start equals the size, and one more pass
    // adds the empty last item.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The return value is the program's exit code, which main passes on.
int Report(const std::vector<LevelRow>& rows, const std::string& dir) {
    std::string error;
    if (!WriteBalanceReport(rows, dir, error)) {
        std::fprintf(stderr, "swell-balance: %s\n", error.c_str());
        return 1;
    }
    std::printf("report: %s/report.html (and report.md)\n", dir.c_str());
    return 0;
}

}  // namespace

// Reads all options before touching the output folder, then either loads existing rows for a
// report or runs a sweep and reads its CSV back.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string mode = "run";
    // The mode word counts only as the first argument; anywhere else it is an ordinary argument,
    // which a run refuses.
    if (!args.empty() && (args[0] == "merge" || args[0] == "report")) {
        mode = args[0];
        args.erase(args.begin());
    }
    SweepDef def;
    std::string out;
    std::vector<std::string> inputs;
    bool report = true, playersGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Points into args, which must therefore not change during the loop.
        const char* v = hasValue ? args[i + 1].c_str() : "";
        long long n = 0;
        if (a.rfind("--", 0) != 0) {
            // Plain arguments are input files for merge and report; a run takes none.
            if (mode == "run") return Usage("unexpected argument '" + a + "'");
            inputs.push_back(a);
            continue;
        }
        if (a == "--no-report") {
            report = false;
            continue;
        }
        const bool known = a == "--players" || a == "--levels" || a == "--out" || a == "--seed-start" ||
                           a == "--shard" || a == "--jobs" || a == "--skills" || a == "--policies" || a == "--assets";
        if (!known) return Usage("unknown option '" + a + "'");
        if (!hasValue) return Usage(a + " needs a value");
        // Steps over the value so the next pass does not read it as an argument; v already points
        // to it.
        ++i;
        if (a == "--out") out = v;
        else if (a == "--players") {
            if (!ParseWhole(v, 1, 1000000, n)) return Usage("--players takes a whole number from 1 to 1000000");
            def.players = int(n);
            playersGiven = true;
        } else if (a == "--levels") {
            if (!ParseWhole(v, 1, 10000, n)) return Usage("--levels takes a whole number from 1 to 10000");
            def.levels = int(n);
        } else if (a == "--seed-start") {
            if (!ParseWhole(v, 0, (1ll << 53), n)) return Usage("--seed-start takes a whole number from 0 to 2^53");
            def.seedStart = uint64_t(n);
        } else if (a == "--jobs") {
            if (!ParseWhole(v, 1, 1024, n)) return Usage("--jobs takes a whole number from 1 to 1024");
            def.jobs = int(n);
        } else if (a == "--shard") {
            const std::string s = v;
            const size_t slash = s.find('/');
            long long k = 0, m = 0;
            // "2/8" gives k = 2 and m = 8. Shards count from 0, so "8/8" is refused, and "1/2/3"
            // fails because "2/3" is not a whole number.
            if (slash == std::string::npos || !ParseWhole(s.substr(0, slash).c_str(), 0, 100000, k) ||
                !ParseWhole(s.substr(slash + 1).c_str(), 1, 100000, m) || k >= m)
                return Usage("--shard takes K/M with 0 <= K < M");
            def.shard = int(k);
            def.shards = int(m);
        } else if (a == "--skills") {
            // Names are added to the list, so repeating the option extends the choice instead of
            // replacing it.
            for (const std::string& name : SplitList(v)) {
                auto skill = FindSkill(name);
                if (!skill) return Usage("unknown skill '" + name + "'");
                def.skills.push_back(*skill);
            }
        } else if (a == "--policies") {
            for (const std::string& name : SplitList(v)) {
                auto policy = FindPolicy(name);
                if (!policy) return Usage("unknown policy '" + name + "'");
                def.policies.push_back(*policy);
            }
        } else if (a == "--assets") {
            if (!std::filesystem::is_directory(v)) return Usage(std::string("--assets: no folder ") + v);
            // Takes effect during parsing, so it is in place before the sweep starts.
            swell::SetAssetDirectory(v);
        }
    }
    if (out.empty()) return Usage("--out DIR is needed");
    std::error_code ec;
    // An existing folder is no error. It has to exist before the merge, the sweep or the report
    // writes into it.
    std::filesystem::create_directories(out, ec);
    if (ec) return Usage("can't make " + out + ": " + ec.message());

    std::string error;
    if (mode == "merge" || mode == "report") {
        if (inputs.empty()) return Usage(mode + " needs at least one CSV file");
        std::vector<LevelRow> rows;
        // Both calls fill rows; merge is also given the path of the combined levels.csv.
        const bool ok = mode == "merge" ? MergeRows(inputs, out + "/levels.csv", rows, error)
                                        : ReadRows(inputs[0], rows, error);
        if (!ok) {
            std::fprintf(stderr, "swell-balance: %s\n", error.c_str());
            return 1;
        }
        if (mode == "merge") std::printf("merged %zu rows into %s/levels.csv\n", rows.size(), out.c_str());
        return Report(rows, out);
    }
    if (!playersGiven) return Usage("--players N is needed");
    // Each shard gets its own file, so shards can share one folder: shard 2 of 8 writes
    // levels-2-of-8.csv.
    def.csvPath = out + (def.shards == 1 ? std::string("/levels.csv")
                                         : "/levels-" + std::to_string(def.shard) + "-of-" + std::to_string(def.shards) + ".csv");
    // Progress is asked for only when stderr is a terminal, which keeps it out of redirected logs.
    def.progress = ::isatty(STDERR_FILENO);
    SweepResult result;
    if (!RunSweep(def, result, error)) {
        std::fprintf(stderr, "swell-balance: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu player-levels (%d players x %d levels) in %.1f s on %d jobs: %s\n", result.rows, result.players,
                def.levels, result.seconds, result.jobs, def.csvPath.c_str());
    // One shard holds only part of the rows, so its report waits for the merge of all shards.
    if (!report || def.shards != 1) return 0;
    std::vector<LevelRow> rows;
    // The report is built from the written CSV, the same way as in report mode.
    if (!ReadRows(def.csvPath, rows, error)) {
        std::fprintf(stderr, "swell-balance: %s\n", error.c_str());
        return 1;
    }
    return Report(rows, out);
}
