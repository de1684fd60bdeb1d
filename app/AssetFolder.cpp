/*
 * Picks the folder the game loads its assets from by testing candidates for a marker file and
 * taking the first that has it. A folder named by the user is final: if it fails the test, the
 * search ends with an error and the other two are not tried. Otherwise the installed location goes
 * ahead of the source tree.
 */
#include "app/AssetFolder.h"

#include <filesystem>
#include <system_error>

namespace swell {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "level_scene.json";

bool HoldsAssets(const fs::path& dir) {
    // The error_code overload makes a missing or unreadable folder count as holding nothing
    // instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / kMarker, ec);
}

// <prefix>/share/swell/assets for <prefix>/bin/swell; empty when the executable can't be found.
fs::path InstalledFolder() {
    std::error_code ec;
    // The link gives the running binary's real path, so the prefix doesn't depend on the working
    // directory or argv[0].
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().parent_path() / "share" / "swell" / "assets";
}

}  // namespace

bool FindAssetFolder(const std::string& given, const std::string& sourceTree, std::string& out, std::string& error) {
    std::error_code ec;
    if (!given.empty()) {
        if (!fs::is_directory(given, ec)) {
            error = "--assets: '" + given + "' is not a folder";
            return false;
        }
        if (!HoldsAssets(given)) {
            error = "--assets: '" + given + "' holds no game assets (no " + kMarker + ")";
            return false;
        }
        out = given;
        return true;
    }
    const fs::path installed = InstalledFolder();
    if (!installed.empty() && HoldsAssets(installed)) {
        out = installed.string();
        return true;
    }
    if (!sourceTree.empty() && HoldsAssets(sourceTree)) {
        out = sourceTree;
        return true;
    }
    error = "can't find the game's assets (looked in " + (installed.empty() ? std::string() : installed.string() + " and ") +
            sourceTree + "); give --assets DIR";
    return false;
}

}  // namespace swell
