// Shared by the theme tests: a fixture that resets the process-wide state the themes touch
// and captures the log, small registry and scene builders, and the themed test level whose
// object paths match the keys of assets/themes/MaterialInstallerData.json.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/Runtime.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "themes/MaterialInstallerData.h"
#include "themes/MaterialSelector.h"
#include "themes/MaterialSetter.h"
#include "themes/ThemeInstaller.h"

namespace swell::test {

std::string SourceAssetsDir();   // <repo>/assets

// Resets and hooks up the log in its constructor, so members of derived fixtures (scenes,
// selectors) are made after the reset.
class ThemeTest : public ::testing::Test {
protected:
    ThemeTest();
    ~ThemeTest() override;
    // Lines of `kind` whose text equals `text` exactly.
    int CountLines(LogKind kind, const std::string& text) const;
    int CountKind(LogKind kind) const;
    MemoryLogSink log;
};

MaterialPtr Mat(const std::string& name, unsigned rgb = 0xFFFFFF);
std::vector<MaterialPtr> Mats(std::initializer_list<const char*> names);

// A selector on object "Selector" holding `data`, with the given selected index; created
// outside a build scope, so it is the single instance at once.
MatEditor::MaterialSelector& AddSelector(Scene& scene, std::shared_ptr<MatEditor::MaterialInstallerData> data,
                                         int selectedIndex = 0);
// An object with a MeshRenderer showing `materials`, under `parent` when given.
GameObject& AddRendered(Scene& scene, const std::string& name, std::vector<MaterialPtr> materials,
                        GameObject* parent = nullptr);
// A registry with the given pattern names and no entries.
std::shared_ptr<MatEditor::MaterialInstallerData> MakeRegistry(std::initializer_list<const char*> patterns);

// The themed level used by the scene-level tests and the tool's round trip. It authors its
// own materials ("<Role>_Authored") so a test can tell authored from dressed.
struct ThemedLevel {
    GameObject* sea = nullptr;
    GameObject* beach = nullptr;
    GameObject* playerWave = nullptr;
    GameObject* rockTemplate = nullptr;
    GameObject* turtleTemplate = nullptr;
    GameObject* umbrellaTemplate = nullptr;
    GradientSky* sky = nullptr;
    Image* progressFill = nullptr;
    Image* progressTrack = nullptr;
    ParticleSystem* spray = nullptr;
};
// `withLighthouse` adds a themed object the shipped registry has no entry for.
ThemedLevel BuildThemedLevel(Scene& scene, const ThemeAssets& assets, bool withLighthouse = false);
// Loads the shipped theme assets and builds the level: a SceneBuilder for LoadScene.
void BuildShippedThemedLevel(Scene& scene);

}  // namespace swell::test
