// Plays the level headless with the seeded bot under one shop policy and prints the win rate
// and the mean level time, each with a 95 % interval. Runs `runs` fresh saves (seeds
// seed .. seed + runs - 1) of `levels` levels each, so every policy meets the same courses.
//   upgrade_policy_run --policy never|speed|jump|both [--runs 20] [--levels 10] [--seed 1]
// Buying happens on the menu before each level: every upgrade the policy names, as long as
// the purse covers its price in coins (never through an ad).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "menus/MainMenuController.h"
#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "race/CoinController.h"
#include "race/GameManager.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "tests/race/GameStatics.h"

using namespace swell;

namespace {

void Buy(const std::string& policy) {
    MainMenuController* shop = Scene::Current()->FindComponentInScene<MainMenuController>();
    if (!shop) return;
    const bool speed = policy == "speed" || policy == "both", jump = policy == "jump" || policy == "both";
    for (bool bought = true; bought;) {
        bought = false;
        if (speed && GameStats::Coins() >= MainMenuController::SpeedPrice()) {
            MainMenuController::upgradeSpeedAds = false;
            shop->BuySpeedUp();
            bought = true;
        }
        if (jump && GameStats::Coins() >= MainMenuController::JumpPrice()) {
            MainMenuController::upgradeJumpAds = false;
            shop->BuyJumpUp();
            bought = true;
        }
    }
}

struct Interval { double mean, half; };
Interval MeanWithInterval(const std::vector<double>& v) {
    double sum = 0, sq = 0;
    for (double x : v) sum += x;
    const double mean = v.empty() ? 0 : sum / double(v.size());
    for (double x : v) sq += (x - mean) * (x - mean);
    const double sd = v.size() > 1 ? std::sqrt(sq / double(v.size() - 1)) : 0;
    return {mean, v.empty() ? 0 : 1.96 * sd / std::sqrt(double(v.size()))};
}

}  // namespace

int main(int argc, char** argv) {
    std::string policy = "never";
    int runs = 20, levels = 10;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--policy") policy = argv[i + 1];
        else if (flag == "--runs") runs = std::atoi(argv[i + 1]);
        else if (flag == "--levels") levels = std::atoi(argv[i + 1]);
        else if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    if (policy != "never" && policy != "speed" && policy != "jump" && policy != "both") {
        std::fprintf(stderr, "--policy is never, speed, jump or both\n");
        return 2;
    }
    MemoryLogSink quiet;
    Log::AddSink(&quiet);
    Log::RemoveSink(Log::StderrSink());
    Application::recordOnly = true;
    std::vector<double> wins, seconds;
    int unfinished = 0;
    for (int run = 0; run < runs; ++run) {
        KeyValueStore store;   // a fresh save per run
        Store::Use(&store);
        test::ResetGameStatics(seed + uint64_t(run));
        SurferBot bot(seed + uint64_t(run));
        {
            GameSession session;
            if (!session.WaitForLevel()) return 1;
            for (int level = 0; level < levels; ++level) {
                if (policy != "never") Buy(policy);
                const LevelResult r = session.PlayLevel(bot);
                if (!r.finished) ++unfinished;
                wins.push_back(r.won ? 1 : 0);
                seconds.push_back(r.seconds);
                if (level + 1 < levels && !session.Continue()) return 1;
            }
        }
        test::ResetGameStatics(seed);
        Store::Use(nullptr);
    }
    const Interval w = MeanWithInterval(wins), t = MeanWithInterval(seconds);
    std::printf("policy %s: %zu levels, won %.3f +- %.3f, level time %.1f +- %.1f s, unfinished %d\n", policy.c_str(),
                wins.size(), w.mean, w.half, t.mean, t.half, unfinished);
    return 0;
}
