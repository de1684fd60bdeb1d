// What a run of the game keeps outside the scene, set up once per process: the data folder,
// the progress store in it ("progress.store"), the analytics sink (analytics.jsonl) and,
// when asked for, the local ad network configured from the assets' settings.json. Every
// front end (headless runner, window, screenshot, web page) opens one of these before the
// level scene loads and closes it after the last frame.
// - No data folder given: a fresh scratch folder under the system temp folder, removed at
//   Close, so runs that keep nothing repeat exactly.
// - Close makes durable what was written without a save (the platform does that when an app
//   ends), then appends the buffered events, then unhooks everything from the game.
#pragma once
#include <memory>
#include <string>

namespace swell {

class JsonLinesAnalytics;
class KeyValueStore;
class LocalAdNetwork;

struct GameServicesDef {
    std::string dataDir;   // empty: a scratch folder, removed at Close
    bool ads = false;      // start the local ad network (off for the headless runner)
};

class GameServices {
public:
    static constexpr const char* kStoreFileName = "progress.store";

    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // False with `error` set when the data folder can't be made.
    bool Open(const GameServicesDef& def, std::string& error);
    void Close();

    const std::string& DataFolder() const { return dataDir_; }
    KeyValueStore* Store() const { return store_.get(); }
    // Null unless opened with ads; the window draws its overlay and banner.
    LocalAdNetwork* Ads() const { return ads_.get(); }

private:
    std::string dataDir_;
    bool scratch_ = false;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<JsonLinesAnalytics> analytics_;
    std::unique_ptr<LocalAdNetwork> ads_;
};

}  // namespace swell
