/*
 * Runs a sweep of simulated players in child processes and handles the CSV files that come out of
 * it. RunSweep forks a child per player, keeps up to the wanted number running, and waits for
 * them; a child hands its rows back through a part file and its success through the exit status.
 * When no player failed, the part files are joined in index order into the final CSV. ReadRows
 * loads such a file again, and MergeRows builds on it to join the files of several shards.
 */
#include "tools/balance/BalanceRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"

namespace swell::balance {

namespace {

// Redraws one line in place by returning to its start. 25 of 100 players fill 25 * 40 / 100 = 10
// marks; an empty sweep shows a full bar rather than dividing by zero.
void DrawProgress(int done, int total) {
    const int width = 40;
    const int filled = total ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d players", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(width - filled), '.').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// In the child: plays one player and writes its rows to `path`. Never returns.
[[noreturn]] void PlayInChild(const PlayerDef& player, const std::string& path) {
    // What the game prints for a player of its own is not the lab's output.
    if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
    Log::SetLevel(LogLevel::Error);   // a player's warnings are the game's, not the sweep's
    std::vector<LevelRow> rows;
    std::string error;
    bool ok = PlayPlayer(player, rows, error);
    if (ok) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const LevelRow& r : rows) out << CsvLine(r) << '\n';
        // Closing before the test flushes the stream, so a write that fails late, as on a full
        // disk, is still noticed.
        out.close();
        if (!out) ok = false, error = "can't write " + path;
    }
    if (!ok) std::fprintf(stderr, "swell-balance: player %llu: %s\n", (unsigned long long)player.seed, error.c_str());
    // _exit skips the exit handlers and destructors inherited from the parent, and it doesn't
    // flush stdio either, so that is done by hand first.
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
}

}  // namespace

bool RunSweep(const SweepDef& def, SweepResult& result, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Skill> skills = def.skills.empty() ? Skills() : def.skills;
    const std::vector<Policy> policies = def.policies.empty() ? Policies() : def.policies;
    // Neighbouring shards share the same bound, so no player is lost or played twice: 10 players
    // in 3 shards give 0-3, 3-6 and 6-10, upper end excluded. The product is taken in 64 bits to
    // avoid overflow; shards must not be 0.
    const int first = int(int64_t(def.players) * def.shard / def.shards);
    const int last = int(int64_t(def.players) * (def.shard + 1) / def.shards);
    // hardware_concurrency may return 0 when it can't tell, hence the floor of one job.
    const int jobs = def.jobs > 0 ? def.jobs : int(std::max(1u, std::thread::hardware_concurrency()));

    // The process id in the name keeps two sweeps that write to the same folder apart.
    const std::filesystem::path parts = std::filesystem::path(def.csvPath).parent_path() /
                                        (".parts-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(parts, ec);
    if (ec) {
        error = "can't make " + parts.string() + ": " + ec.message();
        return false;
    }
    auto partPath = [&](int i) { return (parts / ("player-" + std::to_string(i) + ".csv")).string(); };

    std::fflush(nullptr);   // nothing buffered may be written twice by the children
    std::map<pid_t, int> running;
    int next = first, done = 0, failed = 0;
    const int total = last - first;
    if (def.progress) DrawProgress(0, total);
    while (next < last || !running.empty()) {
        while (next < last && int(running.size()) < jobs) {
            // Skill and policy follow from the index in the whole sweep, not in the shard, so
            // shards agree with an undivided run. With four of each, index 5 takes skill 1 and
            // policy 5 / 4 = 1.
            PlayerDef player{.seed = def.seedStart + uint64_t(next),
                             .attempts = def.levels,
                             .skill = skills[size_t(next) % skills.size()],
                             .policy = policies[(size_t(next) / skills.size()) % policies.size()],
                             .scratchRoot = parts.string()};
            const pid_t pid = ::fork();
            if (pid == 0) PlayInChild(player, partPath(next));
            if (pid < 0) {
                // Setting next to last stops further launches, while the outer loop goes on to
                // collect the children already running.
                error = "can't start a player process";
                failed = 1;
                next = last;
                break;
            }
            running[pid] = next++;
        }
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        // The wait takes any child of this process, so one that the sweep didn't start is passed
        // over.
        if (it == running.end()) continue;
        // A child ended by a signal counts as failed, just like one with a non-zero exit status.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        running.erase(it);
        ++done;
        if (def.progress) DrawProgress(done, total);
    }

    bool ok = failed == 0;
    if (!ok && error.empty()) error = std::to_string(failed) + " player(s) failed";
    size_t rows = 0;
    if (ok) {
        std::ofstream out(def.csvPath, std::ios::binary | std::ios::trunc);
        out << CsvHeader() << '\n';
        // Children finish in any order; reading their parts by index is what makes the file
        // independent of the number of jobs.
        for (int i = first; i < last; ++i) {
            std::ifstream in(partPath(i), std::ios::binary);
            for (std::string line; std::getline(in, line);) out << line << '\n', ++rows;
        }
        out.close();
        if (!out) ok = false, error = "can't write " + def.csvPath;
    }
    // The parts go away after a failed sweep too, and result is filled in either way, with rows at
    // 0 when no CSV was written.
    std::filesystem::remove_all(parts, ec);
    result = {total, rows, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), jobs};
    return ok;
}

// Appends to rows without clearing them, which MergeRows uses to gather several files. A header is
// skipped wherever it stands, so files simply strung together can be read. After an error the rows
// read so far remain.
bool ReadRows(const std::string& path, std::vector<LevelRow>& rows, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line == CsvHeader()) continue;
        LevelRow r;
        if (!ParseCsvLine(line, r)) {
            error = path + ":" + std::to_string(number) + ": not a row of a balance run";
            return false;
        }
        rows.push_back(std::move(r));
    }
    return true;
}

bool MergeRows(const std::vector<std::string>& inputs, const std::string& output, std::vector<LevelRow>& rows,
               std::string& error) {
    rows.clear();
    for (const std::string& path : inputs)
        if (!ReadRows(path, rows, error)) return false;
    // Rows with the same seed and attempt are all kept, in the order of the inputs.
    std::stable_sort(rows.begin(), rows.end(), [](const LevelRow& a, const LevelRow& b) {
        return a.seed != b.seed ? a.seed < b.seed : a.attempt < b.attempt;
    });
    // Opened after the inputs have been read in full, so the output may be one of them.
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << CsvHeader() << '\n';
    for (const LevelRow& r : rows) out << CsvLine(r) << '\n';
    out.close();
    if (!out) {
        error = "can't write " + output;
        return false;
    }
    return true;
}

}  // namespace swell::balance
