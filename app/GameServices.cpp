/*
 * Opens, flushes and closes what a run keeps outside the scene, and hooks it into the game's
 * global Store, TelemetryManager and AdNetworkManager. Open settles the folder, locks it unless it
 * is a scratch one, then builds the store and the sinks on it. Close saves, records what failed,
 * unhooks, destroys and only then lets the folder go. A set store_ marks the services as open, so
 * Flush and Close do nothing before a successful Open or after a Close.
 */
#include "app/GameServices.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/ConsentStore.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/FileIO.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "scene/LevelAssets.h"

namespace swell {

namespace {

std::string MakeScratchFolder() {
    // mkdtemp writes the folder's real name over the six X's in this string, which is then
    // returned; an empty result makes Open fail.
    std::string pattern = (std::filesystem::temp_directory_path() / "swell-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The events that end a level: the buffer goes out with them.
const char* const kLevelEndEvents[] = {"level_completed", "level_failed"};

}  // namespace

GameServices::GameServices() = default;

GameServices::~GameServices() { Close(); }

bool GameServices::Open(const GameServicesDef& def, std::string& error) {
    Close();
    // Cleared after Close, which may have just filled it for the previous run.
    notSaved_.clear();
    folderInUse_ = false;
    nowhereToSave_ = def.nowhereToSave;
    scratch_ = def.dataDir.empty() || nowhereToSave_;
    dataDir_ = scratch_ ? MakeScratchFolder() : def.dataDir;
    if (dataDir_.empty() || !EnsureFolder(dataDir_)) {
        error = "can't use the data folder" + (dataDir_.empty() ? std::string() : " " + dataDir_);
        dataDir_.clear();
        return false;
    }
    if (!scratch_) {
        std::string why;
        switch (lock_.Acquire(dataDir_, why)) {
            case DataFolderLock::Result::Acquired:
            case DataFolderLock::Result::ReadOnly: break;   // its saves fail and say so
            case DataFolderLock::Result::InUse:
                folderInUse_ = true;
                error = "the game is already running on the data folder " + dataDir_ +
                        " (another game holds it; close that one, or give another --data DIR)";
                dataDir_.clear();
                return false;
            case DataFolderLock::Result::Failed:
                error = "can't lock the data folder: " + why;
                dataDir_.clear();
                return false;
        }
    }
    // The store clears its own; the consent record's temp files from a killed save go here.
    RemoveStaleTempFiles((std::filesystem::path(dataDir_) / ConsentStore::kFileName).string());
    store_ = std::make_unique<KeyValueStore>((std::filesystem::path(dataDir_) / kStoreFileName).string());
    JsonLinesAnalyticsLimits limits;
    limits.flushAfter.assign(std::begin(kLevelEndEvents), std::end(kLevelEndEvents));
    analytics_ = std::make_unique<JsonLinesAnalytics>(dataDir_, [] { return Time::UnscaledNow(); }, limits);
    Store::Use(store_.get());
    TelemetryManager::UseSdk(analytics_.get());
    if (def.ads) {
        AdSettings settings = AdSettings::Load(std::filesystem::path(AssetDirectory()) / "settings.json");
        ads_ = std::make_unique<LocalAdNetwork>(LocalAdNetworkDef{.dataDir = dataDir_,
                                                                  .fillRate01 = settings.adNetwork.fillRate01,
                                                                  .loadLatencySeconds = settings.adNetwork.loadLatencySeconds,
                                                                  .seed = settings.adNetwork.seed});
        AdNetworkManager::UseSdk(ads_.get(), std::move(settings));
    }
    return true;
}

void GameServices::Flush() {
    if (!store_) return;
    if (store_->dirty()) store_->Save();
    analytics_->Flush();
}

void GameServices::Close() {
    // A second Close, such as the destructor's, stops here and leaves NotSaved as the first one
    // set it.
    if (!store_) return;
    const bool stored = store_->Save();
    analytics_->Flush();
    if (nowhereToSave_) {
        notSaved_ = "progress and analytics: there is no per-user data folder (set XDG_DATA_HOME or HOME, or give --data DIR)";
    } else {
        if (!stored) notSaved_ = "progress (" + store_->SaveError() + ")";
        // Both faults are joined: a failed save and 3 lost events read as "progress (...); 3
        // analytics events (...)".
        if (size_t n = analytics_->FailedCount())
            notSaved_ += (notSaved_.empty() ? "" : "; ") + std::to_string(n) + " analytics events (" +
                         analytics_->FilePath().string() + " could not be written)";
    }
    // The global hooks let go before the objects are destroyed, so none is left pointing at freed
    // memory.
    if (ads_) AdNetworkManager::UseSdk(nullptr, AdSettings{});
    TelemetryManager::UseSdk(nullptr);
    Store::Use(nullptr);
    ads_.reset();
    analytics_.reset();
    store_.reset();
    // The lock outlasts the store, so another game can't take the folder while this one may still
    // write to it.
    lock_.Release();
    if (scratch_) {
        // A failed removal is ignored; ec keeps it from throwing, which matters because the
        // destructor calls Close.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    dataDir_.clear();
}

}  // namespace swell
