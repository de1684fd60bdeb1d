/*
 * Gives each theme test a known start and builds the scenes it looks at. The fixture resets the
 * selector, render settings and random numbers and moves the log into memory, and its destructor
 * undoes the log change. Small builders make materials, registries and rendered objects. On top of
 * them the level builder creates objects with authored materials, collects the ones to dress in
 * target lists, and hands those lists to the theme installer before it closes the build scope.
 */
#include "ThemesTestSupport.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

namespace swell::test {

std::string SourceAssetsDir() { return std::string(SWELL_SOURCE_DIR) + "/assets"; }

ThemeTest::ThemeTest() {
    MatEditor::MaterialSelector::ResetForTests();
    RenderSettings::Reset();
    Random::Seed(7);
    Log::AddSink(&log);
    // The stderr sink is off while a test runs, so errors a test provokes are captured rather than
    // printed; the destructor must put it back.
    Log::RemoveSink(Log::StderrSink());
}

// Members of derived fixtures are already gone here, so what they logged while being destroyed was
// still captured. The sink must come off before log itself dies, or Log would keep a pointer to a
// destroyed object.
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
    // Each object gets a mesh of its own, because BuildThemedLevel later writes a name into it; a
    // shared mesh would end up with the last name.
    r.mesh = std::make_shared<Mesh>(MakeBox());
    r.SetSharedMaterials(std::move(materials));
    return o;
}

std::shared_ptr<MatEditor::MaterialInstallerData> MakeRegistry(std::initializer_list<const char*> patterns) {
    auto d = std::make_shared<MatEditor::MaterialInstallerData>();
    // Emptied first, so the list holds just the given patterns, whatever a new registry starts
    // with.
    d->listName.clear();
    for (const char* p : patterns) d->WriteIndex(p);
    return d;
}

ThemedLevel BuildThemedLevel(Scene& scene, const ThemeAssets& assets, bool withLighthouse) {
    ThemedLevel l;
    ThemeTargets t;
    scene.BeginBuild();
    // A themed visual showing "<role>_Authored", placed like the level's.
    auto visual = [&](const std::string& name, const char* role, GameObject* parent, const char* mesh, Vector3 pos,
                      Vector3 scale) -> GameObject& {
        GameObject& o = AddRendered(scene, name, {Mat(std::string(role) + "_Authored", 0x808080)}, parent);
        o.transform.SetLocalPosition(pos);
        o.transform.SetLocalScale(scale);
        o.GetComponent<MeshRenderer>()->mesh->name = mesh;   // a label: these scenes are not drawn
        t.themed.push_back(&o);
        return o;
    };
    auto wave = [&](const std::string& racer, float z) -> GameObject& {
        GameObject& root = scene.CreateObject(racer);
        root.transform.SetLocalPosition({0, 0, z});
        GameObject& strip = scene.CreateObject(racer + "Columns", &root);
        auto& r = strip.AddComponent<HeightStripRenderer>();
        r.SetSharedMaterials({Mat("Wave_Authored", 0x808080)});
        r.columnSpacing = 1.5f;
        r.firstColumnX = -30;
        std::vector<float> heights;
        // A hill of 41 columns with its crest in the middle: column 20 is 4 / 1 = 4 high, the
        // outer ones 4 / (1 + 0.02 * 400), about 0.44. With 1.5 between columns from -30, the
        // crest is at x = 0 and the last column at 30.
        for (int i = 0; i < 41; ++i) heights.push_back(4.0f / (1.0f + 0.02f * float((i - 20) * (i - 20))));
        r.SetHeights(heights);
        t.themed.push_back(&strip);
        return strip;
    };

    l.sea = &visual("Sea", "Water", nullptr, "plane", {150, -0.6f, 10}, {900, 1, 400});
    l.beach = &visual("Beach", "Sand", nullptr, "box", {120, 0, 10}, {40, 1.2f, 60});
    l.playerWave = &wave("Player1", 0);
    wave("Rival", 20);
    GameObject& finish = scene.CreateObject("Finish");
    finish.transform.SetLocalPosition({90, 0, 10});
    visual("PostNear", "FinishPost", &finish, "cylinder", {0, 20, -18}, {1.6f, 44, 1.6f});
    visual("PostFar", "FinishPost", &finish, "cylinder", {0, 20, 18}, {1.6f, 44, 1.6f});
    visual("BannerLight", "FinishA", &finish, "box", {0, 40, 0}, {1, 5, 36});
    visual("BannerDark", "FinishB", &finish, "box", {0.6f, 40, 0}, {0.2f, 1.2f, 36});
    visual("Line", "FinishA", &finish, "box", {0, 0.05f, 0}, {2, 0.2f, 36});

    // Pool templates, as the level creator and the scenery keep them.
    auto tpl = [&](const char* name) -> GameObject& {
        // The root gets no renderer here; most parts are added as children, so the offset of -500
        // takes them far below the level along with it.
        GameObject& root = scene.CreateTemplate(name);
        root.transform.SetLocalPosition({0, -500, 0});
        return root;
    };
    l.rockTemplate = &tpl("Rock");
    visual("Stack", "Rock", l.rockTemplate, "cylinder", {0, -20, 0}, {5, 40, 5});
    visual("Top", "Moss", l.rockTemplate, "sphere", {0, -0.2f, 0}, {5.4f, 2.4f, 5.4f});
    GameObject& buoy = tpl("Buoy");
    visual("Body", "Buoy", &buoy, "sphere", {}, {4.5f, 6, 4.5f});
    visual("Band", "BuoyBand", &buoy, "cylinder", {}, {4.7f, 1.2f, 4.7f});
    GameObject& bridge = tpl("Bridge");
    visual("Deck", "Bridge", &bridge, "box", {0, 1, 0}, {4, 2, 30});
    visual("Rail", "BridgeRail", &bridge, "box", {0, 3.5f, 0}, {0.6f, 3, 30});
    visual("Pier", "Bridge", &bridge, "cylinder", {0, 15, 15}, {2, 30, 2});
    GameObject& coin = tpl("Coin");
    visual("CoinRing", "Coin", &coin, "torus", {}, {2.2f, 2.2f, 2.2f});
    GameObject& endSand = tpl("EndSand");   // the closing piece: its renderer on the template itself
    endSand.AddComponent<MeshRenderer>().SetSharedMaterials({Mat("Sand_Authored", 0x808080)});
    t.themed.push_back(&endSand);
    GameObject& palm = tpl("Palm");
    visual("Trunk", "PalmTrunk", &palm, "cylinder", {0, 6, 0}, {1, 12, 1});
    visual("Leaves", "PalmLeaves", &palm, "sphere", {0, 12, 0}, {6, 2, 6});
    // The pointer is to the rendered child, not to the template root of the same name, so a copy
    // of it has the MeshRenderer on itself. Turtles and umbrellas are not put in t.themed; they go
    // to the installer in lists of their own.
    l.turtleTemplate = &AddRendered(scene, "Turtle", Mats({"Shell_Authored", "Skin_Authored", "Eyes_Authored"}), &tpl("Turtle"));
    l.umbrellaTemplate = &AddRendered(scene, "Umbrella", Mats({"Pole_Authored", "Canopy_Authored"}), &tpl("Umbrella"));
    if (withLighthouse) {
        GameObject& lighthouse = AddRendered(scene, "Lighthouse", Mats({"Tower_Authored", "Lamp_Authored"}));
        t.themed.push_back(&lighthouse);
    }

    GameObject& cam = scene.CreateObject("Main Camera");
    cam.transform.SetLocalPosition({-34, 21, 7});
    cam.transform.SetLocalEulerAngles({18, 90, 0});
    cam.AddComponent<Camera>();
    l.sky = &cam.AddComponent<GradientSky>();
    GameObject& bar = scene.CreateObject("ProgressBar");
    l.progressTrack = &scene.CreateObject("Track", &bar).AddComponent<Image>();
    l.progressFill = &scene.CreateObject("Fill", &bar).AddComponent<Image>();
    l.spray = &scene.CreateObject("Player1Spray").AddComponent<ParticleSystem>();

    t.sky = l.sky;
    t.progressLeft = {l.progressFill};
    t.progressRight = {l.progressTrack};
    t.particles = {{"Spray", l.spray}};
    t.turtles = {l.turtleTemplate};
    t.umbrellas = {l.umbrellaTemplate};
    // Runs last because the target lists must be full, and before EndBuild so that the themes are
    // installed in the same build scope as the level.
    InstallThemes(scene, assets, t);
    scene.EndBuild();
    return l;
}

// Registered directly as a scene builder, so it drops the returned pointers. The assets are loaded
// again each time the scene is built.
void BuildShippedThemedLevel(Scene& scene) { BuildThemedLevel(scene, LoadThemeAssets(SourceAssetsDir())); }

}  // namespace swell::test
