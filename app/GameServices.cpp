#include "app/GameServices.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "scene/LevelAssets.h"

namespace swell {

namespace {

std::string MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "swell-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

GameServices::GameServices() = default;

GameServices::~GameServices() { Close(); }

bool GameServices::Open(const GameServicesDef& def, std::string& error) {
    Close();
    scratch_ = def.dataDir.empty();
    dataDir_ = scratch_ ? MakeScratchFolder() : def.dataDir;
    if (dataDir_.empty() || !EnsureFolder(dataDir_)) {
        error = "can't use the data folder" + (dataDir_.empty() ? std::string() : " " + dataDir_);
        dataDir_.clear();
        return false;
    }
    store_ = std::make_unique<KeyValueStore>((std::filesystem::path(dataDir_) / kStoreFileName).string());
    analytics_ = std::make_unique<JsonLinesAnalytics>(dataDir_, [] { return Time::UnscaledNow(); });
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

void GameServices::Close() {
    if (!store_) return;
    store_->Save();
    analytics_->Flush();
    if (ads_) AdNetworkManager::UseSdk(nullptr, AdSettings{});
    TelemetryManager::UseSdk(nullptr);
    Store::Use(nullptr);
    ads_.reset();
    analytics_.reset();
    store_.reset();
    if (scratch_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    dataDir_.clear();
}

}  // namespace swell
