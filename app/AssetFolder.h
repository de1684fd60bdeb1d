// Where the game finds its assets, in this order:
// 1. the folder given with --assets (it must be a folder, or the start fails saying so);
// 2. <prefix>/share/swell/assets beside an installed <prefix>/bin/swell;
// 3. the source tree's assets/ for a developer build (compiled in).
// A folder counts when it holds level_scene.json.
#pragma once
#include <string>

namespace swell {

// `given`: the --assets value or empty; `sourceTree`: the developer build's folder.
// False with `error` naming what was looked at.
bool FindAssetFolder(const std::string& given, const std::string& sourceTree, std::string& out, std::string& error);

}  // namespace swell
