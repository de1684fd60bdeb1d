// swell-matedit: lists and edits the material registry file, records the authored scene's
// materials for a pattern and previews a pattern. Every edit loads the whole file (a bad
// file is refused and left alone), applies the change and replaces the file atomically.
// Exit codes: 0 done, 1 refused or failed (the file is unchanged), 2 usage.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/MatEditHooks.h"

namespace swell::MatEditor {

inline constexpr const char* kDefaultRegistryPath = "assets/themes/MaterialInstallerData.json";

// `args` without the program name.
int RunMatEdit(const std::vector<std::string>& args, const MatEditHooks& hooks, std::ostream& out, std::ostream& err);

}  // namespace swell::MatEditor
