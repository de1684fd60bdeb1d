// The theme assets of the level, read from <assetsDir>/themes/:
// - MaterialInstallerData.json: the material registry (see MaterialRegistryFile.h).
// - PatternLooks.json: the pattern chooser's settings and, per pattern index, the sky
//   gradient, fog colour, particle gradients by look name and the progress-bar colours.
// - TurtelPaint.json: the turtle looks (TurtlePaint assets).
// - UmbrellaPaints.json: the umbrella canopy materials.
// A file that fails to load is one error line; what it would have provided stays empty, and
// the scene keeps its authored look for it.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "themes/MaterialInstallerData.h"
#include "themes/TurtlePaint.h"

namespace swell {

struct PatternLook {
    std::string name;   // for readers of the file; the position is what counts
    Gradient sky;
    Color fog;
    std::vector<std::pair<std::string, Gradient>> particles;   // colour over lifetime by look name
    Color progressLeft, progressRight;
    const Gradient* Particle(const std::string& look) const;
};

struct PatternLooks {
    std::vector<int32_t> supportedPatternsIndexes;
    int32_t forcePatternIndex = -1;
    std::vector<PatternLook> patterns;   // by pattern index
};

struct ThemeAssets {
    std::shared_ptr<MatEditor::MaterialInstallerData> registry;   // null when it failed to load
    std::shared_ptr<const PatternLooks> looks;
    std::vector<std::shared_ptr<const TurtlePaint>> turtlePaints;
    std::vector<MaterialPtr> umbrellaPaints;
};

std::string MaterialRegistryPath(const std::string& assetsDir);

std::shared_ptr<const PatternLooks> ParsePatternLooks(const std::string& text, std::string& error);
bool ParseTurtlePaints(const std::string& text, std::vector<std::shared_ptr<const TurtlePaint>>& out, std::string& error);
bool ParseUmbrellaPaints(const std::string& text, std::vector<MaterialPtr>& out, std::string& error);
// Loads every theme asset; each failure is logged as an error line naming the file.
// `complete`, when given, tells whether every file loaded.
ThemeAssets LoadThemeAssets(const std::string& assetsDir, bool* complete = nullptr);

}  // namespace swell
