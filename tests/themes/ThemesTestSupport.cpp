#include "ThemesTestSupport.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

namespace swell::test {

std::string SourceAssetsDir() { return std::string(SWELL_SOURCE_DIR) + "/assets"; }

ThemeTest::ThemeTest() {
    MatEditor::MaterialSelector::ResetForTests();
    RenderSettings::Reset();
    Random::Seed(7);
    Log::AddSink(&log);
    Log::RemoveSink(Log::StderrSink());
}

ThemeTest::~ThemeTest() {
    Log::RemoveSink(&log);
    Log::AddSink(Log::StderrSink());
    MatEditor::MaterialSelector::ResetForTests();
}

int ThemeTest::CountLines(LogKind kind, const std::string& text) const {
    int n = 0;
    for (auto& l : log.lines) n += l.kind == kind && l.text == text;
    return n;
}

int ThemeTest::CountKind(LogKind kind) const {
    int n = 0;
    for (auto& l : log.lines) n += l.kind == kind;
    return n;
}

MaterialPtr Mat(const std::string& name, unsigned rgb) { return MakeMaterial(name, Color::Hex(rgb), Color::Hex(rgb)); }

std::vector<MaterialPtr> Mats(std::initializer_list<const char*> names) {
    std::vector<MaterialPtr> v;
    for (const char* n : names) v.push_back(Mat(n));
    return v;
}

MatEditor::MaterialSelector& AddSelector(Scene& scene, std::shared_ptr<MatEditor::MaterialInstallerData> data,
                                         int selectedIndex) {
    auto& s = scene.CreateObject("Selector").AddComponent<MatEditor::MaterialSelector>();
    s.data = std::move(data);
    s.selectedIndex = selectedIndex;
    return s;
}

GameObject& AddRendered(Scene& scene, const std::string& name, std::vector<MaterialPtr> materials, GameObject* parent) {
    GameObject& o = scene.CreateObject(name, parent);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Primitive("box");
    r.SetSharedMaterials(std::move(materials));
    return o;
}

std::shared_ptr<MatEditor::MaterialInstallerData> MakeRegistry(std::initializer_list<const char*> patterns) {
    auto d = std::make_shared<MatEditor::MaterialInstallerData>();
    d->listName.clear();
    for (const char* p : patterns) d->WriteIndex(p);
    return d;
}

ThemedLevel BuildThemedLevel(Scene& scene, const ThemeAssets& assets, bool withLighthouse) {
    ThemedLevel l;
    auto authored = [](std::initializer_list<const char*> roles) {
        std::vector<MaterialPtr> v;
        for (const char* r : roles) v.push_back(Mat(std::string(r) + "_Authored", 0x808080));
        return v;
    };
    scene.BeginBuild();
    GameObject& env = scene.CreateObject("Environment");
    l.sea = &AddRendered(scene, "Sea", authored({"Water"}), &env);
    l.beach = &AddRendered(scene, "Beach", authored({"Sand", "Grass"}), &env);
    GameObject& waves = scene.CreateObject("Waves");
    l.playerWave = &AddRendered(scene, "PlayerWave", authored({"Wave"}), &waves);
    GameObject& enemyWave = AddRendered(scene, "EnemyWave", authored({"EnemyWave"}), &waves);
    GameObject& finish = scene.CreateObject("Finish");
    GameObject& gate = AddRendered(scene, "Gate", authored({"GatePost", "GateBanner"}), &finish);

    GameObject& props = scene.CreateTemplate("Props");
    l.rockTemplate = &AddRendered(scene, "Rock", authored({"Rock", "Moss"}), &props);
    GameObject& buoy = AddRendered(scene, "Buoy", authored({"Buoy", "BuoyStripe"}), &props);
    GameObject& palm = AddRendered(scene, "Palm", authored({"PalmTrunk", "PalmLeaves"}), &props);
    GameObject& sandBar = AddRendered(scene, "SandBar", authored({"Sand"}), &props);
    GameObject& endSand = AddRendered(scene, "EndSand", authored({"Sand"}), &props);
    GameObject& decor = scene.CreateTemplate("Decor");
    l.turtleTemplate = &AddRendered(scene, "Turtle", authored({"Shell", "Skin", "Eyes"}), &decor);
    l.umbrellaTemplate = &AddRendered(scene, "Umbrella", authored({"Pole", "Canopy"}), &decor);

    GameObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    l.sky = &cam.AddComponent<GradientSky>();
    GameObject& ui = scene.CreateObject("UI");
    l.progressTrack = &scene.CreateObject("ProgressTrack", &ui).AddComponent<Image>();
    l.progressFill = &scene.CreateObject("ProgressFill", &ui).AddComponent<Image>();
    l.spray = &scene.CreateObject("Spray").AddComponent<ParticleSystem>();

    ThemeTargets t;
    t.themed = {l.sea, l.beach, l.playerWave, &enemyWave, &gate, l.rockTemplate, &buoy, &palm, &sandBar, &endSand};
    t.sky = l.sky;
    t.progressLeft = {l.progressFill};
    t.progressRight = {l.progressTrack};
    t.particles = {{"Spray", l.spray}};
    t.turtles = {l.turtleTemplate};
    t.umbrellas = {l.umbrellaTemplate};
    if (withLighthouse) t.themed.push_back(&AddRendered(scene, "Lighthouse", authored({"Tower", "Lamp"}), &env));
    InstallThemes(scene, assets, t);
    scene.EndBuild();
    return l;
}

void BuildShippedThemedLevel(Scene& scene) { BuildThemedLevel(scene, LoadThemeAssets(SourceAssetsDir())); }

}  // namespace swell::test
