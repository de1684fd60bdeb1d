/*
 * Plays the game headlessly as one simulated player and records a row per attempt. PlayPlayer sets
 * up the stores and networks the game reaches through process-wide hooks, then lets Player run the
 * attempts: shop, play the level, perhaps watch a reward, write the row, go on to the next level.
 * During a level the bot's plan passes through Thumb, which adds delay and slips, while
 * MissedCoins watches the scene. The CSV functions at the end turn rows into text and back, and
 * must agree on the order of the columns.
 */
#include "tools/balance/SimulatedPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/SurferBot.h"
#include "content/LevelCreator.h"
#include "content/Pool.h"
#include "menus/MainMenuController.h"
#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/NullAnalytics.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "racers/WaveRider.h"
#include "scene/LevelAssets.h"

namespace swell::balance {

namespace {

// The frame time used while an ad covers the screen: nothing the player steers moves then.
constexpr float kAdFrameSeconds = 0.1f;

// Advances the state by a fixed step and returns a scrambled copy of it, so the same starting
// state gives the same sequence on any machine.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The player's thumb: it does what the plan said `reactionSeconds` ago, and now and then
// slips (holds when it meant to let go, or the other way round) for a moment.
class Thumb {
public:
    // The delay line has one slot more than the delay in frames. With 0.22 s at 60 frames a
    // second, 13.2 rounds to 13 and 14 slots are made; with no reaction time there is one slot and
    // the plan passes straight through. The slots start as false, so the thumb is up until the
    // first decision arrives.
    Thumb(const Skill& skill, uint64_t seed, float frameSeconds)
        : skill_(skill), state_(seed ^ 0xA5A5A5A5DEADBEEFull),
          delay_(size_t(std::lround(skill.reactionSeconds / frameSeconds)) + 1, false) {}

    bool Follow(bool planned, float dt) {
        // Writing before moving the head makes the next slot the oldest one, written size - 1
        // calls ago. The line also moves during a slip, so the plan doesn't fall further behind.
        delay_[head_] = planned;
        head_ = (head_ + 1) % delay_.size();
        bool out = delay_[head_];   // the oldest decision still in the line
        if (slipLeft_ > 0) {
            slipLeft_ -= dt;
            return !out;
        }
        // Scaling by dt turns a rate per second into a chance per frame: 0.12 at 1/60 s is 0.002.
        // A slip begins with the next call, and a skill without slips draws no random numbers.
        if (skill_.slipsPerSecond > 0 && Uniform() < skill_.slipsPerSecond * dt) slipLeft_ = skill_.slipSeconds;
        return out;
    }

private:
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    float Uniform() { return float(SplitMix(state_) >> 40) / float(1u << 24); }

    Skill skill_;
    uint64_t state_;
    std::vector<bool> delay_;
    size_t head_ = 0;
    float slipLeft_ = 0;
};

// Counts the coins of arcs in the player's lane that fall behind the rider uncollected
// (collected coins are destroyed, so what is left on a passed arc was missed).
class MissedCoins {
public:
    // Called for a level that is up, because it looks up that level's objects. If the rider or the
    // creator isn't found the reference stays empty, Frame does nothing and the count stays 0.
    void BeginLevel(Scene& scene) {
        missed_ = 0;
        frame_ = 0;
        passed_.fill({});
        rider_.Reset();
        creator_.Reset();
        if (GameObject* player = scene.FindObjectByName("Player1"))
            if (auto* wr = player->GetComponentInChildren<WaveRider>()) rider_ = wr->GetComponent<BoxCollider>();
        creator_ = scene.FindComponentInScene<LevelCreator>();
    }

    void Frame() {
        // Scans on every sixth frame to save work; a passed arc stays behind the rider, so it can
        // be picked up a few frames late.
        if (++frame_ % 6) return;
        BoxCollider* rider = rider_.Get();
        LevelCreator* creator = creator_.Get();
        Pool* pool = creator ? creator->CoinTemplate.Get() : nullptr;
        Transform* parent = pool ? pool->Parent() : nullptr;
        if (!rider || !parent) return;
        const Bounds me = rider->WorldBounds();
        const float laneZ = (me.min.z + me.max.z) * 0.5f;
        for (Transform* arc : parent->children()) {
            GameObject& o = arc->gameObject();
            if (!o.activeInHierarchy() || std::fabs(arc->position().z - laneZ) > 3) continue;
            // Starts at the arc's own position, so an arc without coins still has a place to
            // compare with the rider.
            float lastX = arc->position().x;
            int left = 0;
            for (Transform* c : arc->children()) {   // a passed arc's coins are hidden, not gone
                if (c->gameObject().destroyPending() || !c->gameObject().CompareTag("Coin")) continue;
                lastX = std::max(lastX, c->position().x);
                ++left;
            }
            // The course runs towards growing x. With the rider's rear edge at 50, an arc counts
            // as passed once its last remaining coin lies below 48.
            if (lastX >= me.min.x - 2) continue;
            // Counted also records the arc, so it must come after the test above; otherwise an arc
            // would be marked as done while its coins could still be collected.
            if (Counted(o.GetId(), arc->position().x)) continue;
            missed_ += left;
        }
    }

    int Missed() const { return missed_; }

private:
    // An arc handed out again by its pool keeps its id, so a placement is its id and its x.
    struct Placement { uint32_t index = 0, generation = 0; float x = 0; };
    // Remembers the last 64 placements in a ring. An arc still active behind the rider after 64
    // newer ones would be counted again, so the ring must stay larger than the number of arcs left
    // lying there.
    bool Counted(ObjectId id, float x) {
        for (const Placement& p : passed_)
            if (p.index == id.index && p.generation == id.generation && p.x == x) return true;
        passed_[next_] = {id.index, id.generation, x};
        next_ = (next_ + 1) % passed_.size();
        return false;
    }

    Ref<BoxCollider> rider_;
    Ref<LevelCreator> creator_;
    std::array<Placement, 64> passed_{};
    size_t next_ = 0;
    int missed_ = 0;
    int frame_ = 0;
};

// Plays the attempts of one player. It keeps references to the definition, session and network,
// which must outlive it; bot and thumb are both seeded from the player's seed.
class Player {
public:
    Player(const PlayerDef& def, GameSession& session, LocalAdNetwork& network)
        : def_(def), session_(session), network_(network), bot_(def.seed),
          thumb_(def.skill, def.seed, session.loop.frameSeconds) {}

    // Stops at the first level that doesn't come up. Rows of completed attempts stay in rows, but
    // an attempt that fails while waiting for the reward's reload has no row yet.
    bool Run(std::vector<LevelRow>& rows, std::string& error) {
        if (!session_.WaitForLevel()) {
            error = "the level scene did not come up";
            return false;
        }
        // An interstitial shows on the way to the next level, so it is booked on the row of the
        // attempt that follows it. The first row therefore has 0, and none is looked for after the
        // last attempt.
        int interstitials = 0;
        for (int attempt = 1; attempt <= def_.attempts; ++attempt) {
            LevelRow row;
            row.seed = def_.seed;
            row.attempt = attempt;
            row.policy = def_.policy.name;
            row.skill = def_.skill.name;
            row.interstitials = interstitials;
            Shop(row);
            // Read after shopping, so the row holds the upgrade levels the attempt was played
            // with.
            row.speedLevel = GameStats::SpeedLevel();
            row.jumpLevel = GameStats::JumpLevel();
            // The callback below may switch to the coarse frame time; the old value is put back
            // after the level so that the next one isn't played with it.
            const float frameSeconds = session_.loop.frameSeconds;
            const LevelResult r = session_.PlayLevel(bot_, 240, [this](bool planned, float dt) {
                // Past the finish the outcome is set and the surfer no longer steers: the ride to
                // the beach is stepped coarsely, as an ad is.
                if (LevelController* lc = LevelController::Self(); lc && lc->gameOver)
                    session_.loop.frameSeconds = kAdFrameSeconds;
                coins_.Frame();
                return thumb_.Follow(planned, dt);
            }, [this] { coins_.BeginLevel(session_.runtime.scene); });
            session_.loop.frameSeconds = frameSeconds;
            row.level = r.level;
            row.outcome = !r.finished ? "timeout" : (r.won ? "win" : "loss");
            row.seconds = r.seconds;
            row.coins = r.coins;
            row.coinsMissed = coins_.Missed();
            row.hits = r.hits;
            // Set when the five-times reward has already brought up the next level; continuing
            // once more would then be wrong, so Continue is skipped.
            bool reloaded = false;
            if (r.finished && r.won && def_.policy.takeRewarded) {
                session_.loop.RunFor(0.8f);
                if (session_.TapObject("X5Button") && Watch()) {
                    ++row.rewarded;
                    reloaded = session_.WaitForLevel();   // the reward reloads the level itself
                    if (!reloaded) {
                        error = "the level did not come up after the five-times reward";
                        return false;
                    }
                }
            }
            // Purse and prices are read after the rewarded ad and before the next shopping, so
            // they show what the player has to spend and what it would cost.
            row.purse = GameStats::Coins();
            row.speedPrice = MainMenuController::SpeedPrice();
            row.jumpPrice = MainMenuController::JumpPrice();
            rows.push_back(row);
            if (attempt == def_.attempts) break;
            if (!reloaded && !session_.Continue()) {
                error = "the next level did not come up";
                return false;
            }
            interstitials = CloseInterstitial() ? 1 : 0;
        }
        return true;
    }

private:
    // Runs with the coarse ad frame time until pred() or maxSeconds.
    template <class Pred>
    bool RunAd(Pred pred, float maxSeconds) {
        // The frame time is saved and restored around the wait, so play goes on at the normal
        // step. At 0.1 s a frame, a wait of 30 s takes about 300 frames.
        const float dt = session_.loop.frameSeconds;
        session_.loop.frameSeconds = kAdFrameSeconds;
        const bool done = session_.loop.RunUntil(pred, maxSeconds);
        session_.loop.frameSeconds = dt;
        return done;
    }

    bool CloseInterstitial() {
        // One frame passes first so that an ad just asked for can put up its overlay. The result
        // tells whether an interstitial was there, not how its wait ended.
        session_.loop.Step();
        if (network_.Overlay().kind != AdOverlayKind::Interstitial) return false;
        RunAd([&] { return network_.Overlay().closeAvailable; }, 30);
        network_.Close();
        session_.loop.Run(2);
        return true;
    }

    // After a tap that asked for a rewarded ad: watches it to the end when one shows.
    bool Watch() {
        session_.loop.Step();
        if (network_.Overlay().kind != AdOverlayKind::Rewarded) return false;
        // The answer is taken before the overlay is closed, and the ad is closed whether or not
        // the reward was earned.
        const bool earned = RunAd([&] { return network_.Overlay().rewardEarned; }, 60);
        network_.Close();
        session_.loop.Run(3);   // the reward arrives with the next frames
        return earned;
    }

    void Shop(LevelRow& row) {
        session_.loop.RunFor(0.3f);   // the shop picks its buttons' modes 0.1 s after it comes up
        session_.AcceptConsentIfAsked();
        if (def_.policy.buyWhenAffordable) {
            // The limit on taps ends the loop even when a tap has no effect and the purse stays as
            // it was.
            for (int taps = 0; taps < 12; ++taps) {
                // Purse, prices and button modes are read anew for each tap, since a purchase can
                // change them.
                const int purse = GameStats::Coins();
                const int speed = MainMenuController::SpeedPrice();
                const int jump = MainMenuController::JumpPrice();
                const bool canSpeed = !MainMenuController::upgradeSpeedAds && purse >= speed;
                const bool canJump = !MainMenuController::upgradeJumpAds && purse >= jump;
                if (!canSpeed && !canJump) break;
                // Buys the cheaper upgrade when both are within reach, speed on a tie: with a
                // purse of 100, speed at 60 and jump at 40, jump is tapped first.
                const bool pickSpeed = canSpeed && (!canJump || speed <= jump);
                session_.TapObject(pickSpeed ? "SpeedButton" : "JumpButton");
                session_.loop.RunFor(0.15f);
            }
        }
        // Comes after the purchases, so a player who does both spends coins first and then looks
        // at which buttons offer an ad. With the five-times offer, a row can count up to three
        // rewarded ads.
        if (def_.policy.takeRewarded) {
            for (const char* button : {"SpeedButton", "JumpButton"}) {
                const bool adMode = button[0] == 'S' ? MainMenuController::upgradeSpeedAds : MainMenuController::upgradeJumpAds;
                if (!adMode || !session_.TapObject(button)) continue;
                if (Watch()) ++row.rewarded;
                session_.loop.RunFor(0.15f);
            }
        }
    }

    const PlayerDef& def_;
    GameSession& session_;
    LocalAdNetwork& network_;
    SurferBot bot_;
    Thumb thumb_;
    MissedCoins coins_;
};

}  // namespace

// Plays one player from a fresh state. Not for two players at once in a process, because the
// random generator, store, telemetry and ad network it sets are shared by the whole process.
bool PlayPlayer(const PlayerDef& def, std::vector<LevelRow>& rows, std::string& error) {
    std::error_code ec;
    const std::filesystem::path scratch =
        std::filesystem::path(def.scratchRoot.empty() ? std::filesystem::temp_directory_path().string() : def.scratchRoot) /
        ("swell-balance-" + std::to_string(def.seed));
    // Leftovers of an earlier run with the same seed would otherwise be visible to this player's
    // ad network.
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch, ec);
    if (ec) {
        error = "can't make the scratch folder " + scratch.string() + ": " + ec.message();
        return false;
    }
    // Seeded before the session exists, so whatever it draws while starting up is repeatable too.
    Random::Seed(def.seed);
    AdSettings settings = AdSettings::Load(std::filesystem::path(AssetDirectory()) / "settings.json");
    bool ok = false;
    {
        KeyValueStore store;   // in memory: a simulated player keeps nothing
        NullAnalytics analytics;
        LocalAdNetwork network(LocalAdNetworkDef{.dataDir = scratch,
                                                 .fillRate01 = settings.adNetwork.fillRate01,
                                                 .loadLatencySeconds = settings.adNetwork.loadLatencySeconds,
                                                 .seed = uint32_t(def.seed * 2654435761u + 1),
                                                 .consentDialogState = ConsentDialogState::DoesNotApply});
        // The hooks receive the addresses of locals. The inner block ends the player and the
        // session while these are still in place, then the hooks are cleared, and the objects
        // themselves go last.
        Store::Use(&store);
        TelemetryManager::UseSdk(&analytics);
        AdNetworkManager::UseSdk(&network, settings);
        Application::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        {
            GameSession session;
            Player player(def, session, network);
            ok = player.Run(rows, error);
        }
        AdNetworkManager::UseSdk(nullptr, AdSettings{});
        TelemetryManager::UseSdk(nullptr);
        Store::Use(nullptr);
    }
    // Reached after a failed run as well, so no scratch folder is left for either outcome.
    std::filesystem::remove_all(scratch, ec);
    return ok;
}

std::string CsvHeader() {
    return "seed,attempt,level,policy,skill,outcome,seconds,coins,coins_missed,purse,speed_price,jump_price,"
           "speed_level,jump_level,interstitials,rewarded,hits";
}

// The columns must follow CsvHeader and the indexes in ParseCsvLine. Names are written without
// quoting, so they must not contain a comma, and a line has to fit in 255 characters. Seconds are
// rounded to two decimals: 41.237 becomes 41.24.
std::string CsvLine(const LevelRow& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%llu,%d,%d,%s,%s,%s,%.2f,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                  (unsigned long long)r.seed, r.attempt, r.level, r.policy.c_str(), r.skill.c_str(), r.outcome.c_str(),
                  double(r.seconds), r.coins, r.coinsMissed, r.purse, r.speedPrice, r.jumpPrice, r.speedLevel,
                  r.jumpLevel, r.interstitials, r.rewarded, r.hits);
    return line;
}

bool ParseCsvLine(const std::string& line, LevelRow& r) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
    // getline yields no cell after a final comma, so a line whose last field is empty has 16 cells
    // and is refused here.
    if (f.size() != 17) return false;
    // Accepts a cell only when the number reaches its end, so \"12x\" fails. The empty cell needs
    // its own test, since there the end pointer already stands on the terminator.
    auto integer = [](const std::string& s, auto& out) {
        char* end = nullptr;
        const long long v = std::strtoll(s.c_str(), &end, 10);
        if (s.empty() || *end) return false;
        out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        return true;
    };
    char* end = nullptr;
    r.seconds = std::strtof(f[6].c_str(), &end);
    if (f[6].empty() || *end) return false;
    r.policy = f[3];
    r.skill = f[4];
    r.outcome = f[5];
    // Stops at the first bad cell and leaves r partly filled, so a caller must drop the row on
    // false, as ReadRows does.
    return integer(f[0], r.seed) && integer(f[1], r.attempt) && integer(f[2], r.level) && integer(f[7], r.coins) &&
           integer(f[8], r.coinsMissed) && integer(f[9], r.purse) && integer(f[10], r.speedPrice) &&
           integer(f[11], r.jumpPrice) && integer(f[12], r.speedLevel) && integer(f[13], r.jumpLevel) &&
           integer(f[14], r.interstitials) && integer(f[15], r.rewarded) && integer(f[16], r.hits);
}

}  // namespace swell::balance
