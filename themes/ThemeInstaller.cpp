/*
 * Builds the "Themes" object and wires the loaded assets to the scene objects named in the
 * targets. The selector gets the registry and the setters, and the chooser gets the pattern
 * settings. Components that change with the pattern get lists with one element per look, so the
 * position in a list must equal the pattern index. Everything happens between BeginBuild and
 * EndBuild.
 */
#include "themes/ThemeInstaller.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "themes/MatEditorExtenshion_CameraGradient.h"
#include "themes/MatEditorExtenshion_LevelPatternSelector.h"
#include "themes/MaterialSelector.h"
#include "themes/MaterialSetter.h"
#include "themes/ParticlePainter.h"
#include "themes/ProgressBarPatternChanger.h"
#include "themes/TurtelRandomPainter.h"
#include "themes/UmbrellaRandomPainter.h"

namespace swell {

MatEditor::MaterialSelector& InstallThemes(Scene& scene, const ThemeAssets& assets, const ThemeTargets& targets) {
    using namespace MatEditor;
    scene.BeginBuild();   // fields are set before any creation call
    GameObject& themes = scene.CreateObject("Themes");
    auto& selector = themes.AddComponent<MaterialSelector>();
    selector.data = assets.registry;

    // Stands in when the looks failed to load and must outlive the reference below. The chooser
    // then gets an empty list and -1, and the lists per pattern stay empty.
    const PatternLooks empty;
    const PatternLooks& looks = assets.looks ? *assets.looks : empty;
    // Only too few looks are reported; extra ones pass without a message.
    if (assets.registry && assets.looks && int(looks.patterns.size()) < assets.registry->SupportPatternsCount())
        Log::Error("themes: PatternLooks.json has " + std::to_string(looks.patterns.size()) + " looks for " +
                   std::to_string(assets.registry->SupportPatternsCount()) + " patterns");

    auto& chooser = themes.AddComponent<MatEditorExtenshion_LevelPatternSelector>();
    chooser.supportedPatternsIndexes.assign(looks.supportedPatternsIndexes.begin(), looks.supportedPatternsIndexes.end());
    chooser.forcePatternIndex = looks.forcePatternIndex;

    if (targets.sky) {
        auto& sky = themes.AddComponent<MatEditorExtenshion_CameraGradient>();
        sky.gradCam = targets.sky;
        for (auto& l : looks.patterns) {
            // Both lists grow together, so sky and fog of one pattern share an index.
            sky.gradientPatterns.push_back(l.sky);
            sky.fogPatterns.push_back(l.fog);
        }
    }
    if (!targets.progressLeft.empty() || !targets.progressRight.empty()) {
        auto& bar = themes.AddComponent<ProgressBarPatternChanger>();
        bar.leftImg.assign(targets.progressLeft.begin(), targets.progressLeft.end());
        bar.rightImg.assign(targets.progressRight.begin(), targets.progressRight.end());
        for (auto& l : looks.patterns) {
            bar.leftImgPattern.push_back(l.progressLeft);
            bar.rightImgPattern.push_back(l.progressRight);
        }
    }

    for (GameObject* obj : targets.themed) {
        if (!obj) continue;
        auto* setter = obj->GetComponent<MaterialSetter>();
        // An object that already has a setter keeps it, so an object listed twice gets one setter,
        // though that setter is then listed twice in the selector.
        if (!setter) setter = &obj->AddComponent<MaterialSetter>();
        if (assets.registry) setter->RestoreRegistration(*assets.registry);
        selector.allSetters.push_back(setter);
    }

    for (const ThemedParticles& p : targets.particles) {
        if (!p.system) continue;
        auto& painter = p.system->gameObject().AddComponent<ParticlePainter>();
        painter.particles = p.system;
        p.system->colorOverLifetimeEnabled = true;
        for (auto& l : looks.patterns) {
            const Gradient* g = l.Particle(p.look);
            if (!g) Log::Error("themes: pattern \"" + l.name + "\" has no particle look \"" + p.look + "\"");
            // A missing look still takes its place, filled with the system's present gradient. If
            // pattern 1 of three lacks it, paints[2] still belongs to pattern 2; skipping the
            // element would move it to index 1.
            painter.paints.push_back(g ? *g : p.system->colorOverLifetime);
        }
    }
    for (GameObject* t : targets.turtles)
        if (t) t->AddComponent<TurtelRandomPainter>().paints.assign(assets.turtlePaints.begin(), assets.turtlePaints.end());
    for (GameObject* u : targets.umbrellas)
        if (u) u->AddComponent<UmbrellaRandomPainter>().paints = assets.umbrellaPaints;
    // Comes after the last field is set, as the build block has to cover all the components above.
    scene.EndBuild();
    return selector;
}

MatEditor::MaterialSelector& InstallThemes(Scene& scene, const std::string& assetsDir, const ThemeTargets& targets) {
    // The loaded assets are a temporary that lasts until the inner call returns.
    return InstallThemes(scene, LoadThemeAssets(assetsDir), targets);
}

}  // namespace swell
