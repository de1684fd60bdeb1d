// What a run of the game keeps outside the scene, set up once per process: the data folder,
// the progress store in it ("progress.store"), the analytics sink (analytics.jsonl) and,
// when asked for, the local ad network configured from the assets' settings.json. Every
// front end (headless runner, window, screenshot, web page) opens one of these before the
// level scene loads and closes it after the last frame.
// - No data folder given: a fresh scratch folder under the system temp folder, removed at
//   Close, so runs that keep nothing repeat exactly.
// - A given folder is locked (DataFolderLock) for as long as the services are open: a second
//   game on it is refused (FolderInUse) instead of writing over the first one's progress.
// - nowhereToSave: there is no folder to keep progress in (no per-user folder, no --data):
//   the game plays in a scratch folder and Close says that nothing was saved.
// - The analytics buffer goes out at each level's end and on Flush (focus loss, stop signal).
// - Close makes durable what was written without a save (the platform does that when an app
//   ends), then appends the buffered events, then unhooks everything from the game. What could
//   not be saved is then in NotSaved (empty when everything was), for the app to say once and
//   to turn into its exit status.
#pragma once
#include <memory>
#include <string>

#include "platform/store/DataFolderLock.h"

namespace swell {

class JsonLinesAnalytics;
class KeyValueStore;
class LocalAdNetwork;

struct GameServicesDef {
    std::string dataDir;       // empty: a scratch folder, removed at Close
    bool ads = false;          // start the local ad network (off for the headless runner)
    bool nowhereToSave = false;   // play in a scratch folder; NotSaved says so (dataDir ignored)
};

class GameServices {
public:
    static constexpr const char* kStoreFileName = "progress.store";

    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // False with `error` set when the data folder can't be made or another game holds it.
    bool Open(const GameServicesDef& def, std::string& error);
    // After a failed Open: whether another game holds the folder.
    bool FolderInUse() const { return folderInUse_; }
    // Writes the store (when it has unsaved writes) and the analytics buffer now.
    void Flush();
    void Close();
    // After Close: what was not saved, in a sentence; empty when everything was.
    const std::string& NotSaved() const { return notSaved_; }

    const std::string& DataFolder() const { return dataDir_; }
    KeyValueStore* Store() const { return store_.get(); }
    // Null unless opened with ads; the window draws its overlay and banner.
    LocalAdNetwork* Ads() const { return ads_.get(); }

private:
    std::string dataDir_;
    bool scratch_ = false;
    bool nowhereToSave_ = false;
    bool folderInUse_ = false;
    std::string notSaved_;
    DataFolderLock lock_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<JsonLinesAnalytics> analytics_;
    std::unique_ptr<LocalAdNetwork> ads_;
};

}  // namespace swell
