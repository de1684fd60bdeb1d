// Scenery and moving hazards:
// - Two decoration strips, one beyond each racer's lane: palms on sand islets and turtles on
//   both, beach umbrellas on the strip at positive z only (an "Umbrella" below z 0 is thinned
//   out). Each strip's generator draws from its own pools, whose templates stand at the strip's
//   z far behind the start (a new copy's z and height come from its template); each strip ends
//   at the finish with a copy of the "EndSand" sand bar. Every prop carries a volume tall and
//   wide enough to meet the cleaner, so passed props go back to their pools; pools are
//   prewarmed for what a strip holds between the cleaner and the generation range.
// - Sharks that leap in the lanes (obstacles: a hit destroys the shark) and beside them.
// - A plane towing a banner that flies over the course toward the start.
#include "content/DynamicObjectGenerator.h"
#include "content/Plane.h"
#include "content/Pool.h"
#include "content/SharkObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "race/LevelController.h"
#include "scene/CourseKit.h"
#include "themes/ThemeInstaller.h"

namespace swell {

namespace {

constexpr float kTemplateX = -1000;     // never-placed copies wait far behind the start
constexpr float kStripOffset = 22;      // from a racer's lane outward
constexpr int kPropPrewarm = 18;        // per pool: more than a strip holds of one kind at once

struct SceneryLook {
    MaterialPtr sand = Toon("Sand", Color::Hex(0xF4DDA6), 0.78f);
    MaterialPtr trunk = Toon("PalmTrunk", Color::Hex(0x9A6B3F));
    MaterialPtr leaves = Toon("PalmLeaves", Color::Hex(0x3FBF5F));
    MaterialPtr shell = Toon("TurtleShell", Color::Hex(0x5DBB63));
    MaterialPtr skin = Toon("TurtleSkin", Color::Hex(0xB8E986));
    MaterialPtr canopy = Toon("UmbrellaCanopy", Color::Hex(0xFF6F61));
    MaterialPtr pole = Toon("UmbrellaPole", Color::Hex(0xFFFFFF));
    MaterialPtr shark = Toon("Shark", Color::Hex(0x7E8FA3));
    MaterialPtr belly = Toon("SharkBelly", Color::Hex(0xE9EEF2));
    MaterialPtr plane = Toon("Plane", Color::Hex(0xFFFFFF));
    MaterialPtr planeTrim = Toon("PlaneTrim", Color::Hex(0xE63946));
    MaterialPtr banner = Toon("Banner", Color::Hex(0xFFD23F), 0.75f);
};

Vector3 Divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

// A prop template at the strip's z and height `y`. `scale` is the root's own scale (for a prop
// whose root carries its main renderer); `volume` (world units, from 2 below the root up) and
// the parts are given in world units and divided by it.
struct PropBuilder {
    CourseContext& c;
    GameObject& root;
    Vector3 scale;

    PropBuilder(CourseContext& ctx, const std::string& name, float z, float y, Vector3 rootScale, Vector3 volume)
        : c(ctx), root(ctx.scene.CreateTemplate(name)), scale(rootScale) {
        root.transform.SetLocalPosition({kTemplateX, y, z});
        root.transform.SetLocalScale(rootScale);
        auto& box = root.AddComponent<BoxCollider>();
        box.SetSize(Divide(volume, scale));
        box.SetCenter(Divide({0, volume.y * 0.5f - 2, 0}, scale));
    }
    GameObject& Part(const char* name, const std::shared_ptr<Mesh>& mesh, const MaterialPtr& m, Vector3 at,
                     Vector3 size, Vector3 euler = {}) {
        return AddVisual(c.scene, &root, {.name = name, .mesh = mesh, .material = m, .position = Divide(at, scale),
                                          .scale = Divide(size, scale), .eulerDegrees = euler, .asTemplate = true});
    }
    void Renderer(const std::shared_ptr<Mesh>& mesh, std::initializer_list<MaterialPtr> slots) {
        auto& r = root.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.SetSharedMaterials(slots);
    }
};

GameObject& BuildPalm(CourseContext& c, const SceneryLook& look, float z) {
    PropBuilder b(c, "Palm", z, 0, Vector3::One(), {8, 16, 16});
    b.Part("Islet", c.mesh.sphere, look.sand, {0, -0.6f, 0}, {11, 2.4f, 9});
    c.themes.themed.push_back(&b.Part("Trunk", c.mesh.cylinder, look.trunk, {0.6f, 4.2f, 0}, {0.9f, 9, 0.9f}, {0, 0, -9}));
    c.themes.themed.push_back(&b.Part("Leaves", c.mesh.sphere, look.leaves, {1.4f, 8.8f, 0}, {8, 1.8f, 8}, {0, 0, -6}));
    return b.root;
}

// One renderer on the prop's root: the shell in its first slot, the head and flippers (the
// skin) in its second, a turtle paint's order.
GameObject& BuildTurtle(CourseContext& c, const SceneryLook& look, float z) {
    PropBuilder b(c, "Turtle", z, 0, {4, 1.5f, 3.4f}, {6, 10, 16});
    b.Renderer(c.mesh.turtle, {look.shell, look.skin});
    return b.root;
}

// The canopy is the prop's own renderer (its height is the template's); a painter puts a
// random canopy into its second slot, which every other panel wears.
GameObject& BuildUmbrella(CourseContext& c, const SceneryLook& look, float z) {
    constexpr float kCanopyHeight = 4.6f;
    PropBuilder b(c, "Umbrella", z, kCanopyHeight, {9, 2.2f, 9}, {8, 14, 16});
    b.root.tag = "Umbrella";
    b.Renderer(c.mesh.canopy, {look.canopy, look.canopy});
    b.Part("Pole", c.mesh.cylinder, look.pole, {0, -2.6f, 0}, {0.25f, 5.4f, 0.25f});
    b.Part("Islet", c.mesh.sphere, look.sand, {0, -kCanopyHeight - 0.6f, 0}, {8, 2.2f, 7});
    return b.root;
}

Pool& AddPool(CourseContext& c, GameObject& strip, GameObject& tpl, bool randomRotation) {
    GameObject& poolObj = c.scene.CreateObject(tpl.name + "Pool", &strip);
    auto& pool = poolObj.AddComponent<Pool>();
    pool.Template = tpl;
    pool.heightRange = {0, 0};
    pool.randomRotation = randomRotation;
    pool.prewarmCount = kPropPrewarm;
    return pool;
}

void BuildStrip(CourseContext& c, const SceneryLook& look, GameObject& endSand, const char* name, float z,
                bool umbrellas) {
    GameObject& strip = c.scene.CreateObject(name);
    ObjectVector<Ref<Pool>> pools;
    pools.emplace_back(AddPool(c, strip, BuildPalm(c, look, z), true));
    pools.emplace_back(AddPool(c, strip, BuildTurtle(c, look, z), true));
    if (umbrellas) {
        GameObject& umbrella = BuildUmbrella(c, look, z);
        c.themes.umbrellas.push_back(&umbrella);
        pools.emplace_back(AddPool(c, strip, umbrella, true));
    }
    for (Transform* t : strip.transform.children())   // turtle templates, for their painter
        if (Pool* p = t->gameObject().GetComponent<Pool>(); p && p->Template && p->Template->name == "Turtle")
            c.themes.turtles.push_back(p->Template.Get());
    auto& gen = strip.AddComponent<DynamicObjectGenerator>();
    gen.Player = c.player.root->transform;
    gen.Finish = c.finish.transform;
    gen.DeltaX = 34;
    gen.GenerationRange = 560;   // just past where the fog hides everything
    gen.RandomRate = 0.8f;
    gen.minRandomZ = -3;
    gen.maxRandomZ = 3;
    gen.Template = std::move(pools);
    gen.endSand = endSand;
}

GameObject& BuildEndSand(CourseContext& c, const SceneryLook& look) {
    GameObject& sand = c.scene.CreateTemplate("EndSand");
    sand.transform.SetLocalPosition({kTemplateX, 0, 0});
    sand.transform.SetLocalScale({70, 3, 24});
    auto& r = sand.AddComponent<MeshRenderer>();
    r.mesh = c.mesh.sphere;
    r.SetSharedMaterial(look.sand);
    c.themes.themed.push_back(&sand);
    return sand;
}

void BuildShark(CourseContext& c, const SceneryLook& look, int index, Vector3 at, float height) {
    GameObject& holder = c.scene.CreateObject("SharkHolder" + std::to_string(index));
    holder.transform.SetLocalPosition(at);
    GameObject& shark = c.scene.CreateObject("Shark", &holder);
    shark.tag = "Obstacle";
    auto& box = shark.AddComponent<BoxCollider>();
    box.SetSize({5, 2.2f, 2.2f});
    AddVisual(c.scene, &shark, {.name = "Body", .mesh = c.mesh.sphere, .material = look.shark, .scale = {6.5f, 1.9f, 1.9f}});
    AddVisual(c.scene, &shark, {.name = "Belly", .mesh = c.mesh.sphere, .material = look.belly,
                                .position = {0.4f, -0.35f, 0}, .scale = {5, 1.2f, 1.5f}});
    AddVisual(c.scene, &shark, {.name = "Fin", .mesh = c.mesh.cone, .material = look.shark,
                                .position = {-0.3f, 1.3f, 0}, .scale = {1.4f, 1.8f, 0.4f}, .eulerDegrees = {0, 0, 18}});
    AddVisual(c.scene, &shark, {.name = "Tail", .mesh = c.mesh.cone, .material = look.shark,
                                .position = {-3.6f, 0.4f, 0}, .scale = {0.4f, 2.2f, 1.6f}, .eulerDegrees = {0, 0, 35}});
    auto& leap = holder.AddComponent<SharkObstacle>();
    leap.Height = height;
    leap.Shark = shark;
}

void BuildSharks(CourseContext& c, const SceneryLook& look) {
    struct Spot { float x; float z; float height; };
    const float outer = c.playerLaneZ - (c.rivalLaneZ - c.playerLaneZ) * 0.6f;
    // In a lane the leap reaches a surfer who rides low; beside the lanes they leap high.
    const Spot spots[] = {
        {560, outer, 7},          {900, c.rivalLaneZ, 6}, {1380, c.playerLaneZ, 6},
        {1700, outer, 7},         {2150, c.rivalLaneZ, 6}, {2600, c.playerLaneZ, 6},
        {3000, outer, 7},
    };
    int i = 0;
    for (const Spot& s : spots) BuildShark(c, look, i++, {s.x, -1.5f, s.z}, s.height);
}

void BuildPlane(CourseContext& c, const SceneryLook& look) {
    GameObject& plane = c.scene.CreateObject("Plane");
    plane.transform.SetLocalPosition({2300, 46, (c.playerLaneZ + c.rivalLaneZ) * 0.5f + 12});
    plane.AddComponent<Plane>().Speed = 55;
    // Nose toward -x, the way it flies.
    AddVisual(c.scene, &plane, {.name = "Body", .mesh = c.mesh.capsule, .material = look.plane,
                                .scale = {1.6f, 3.4f, 1.6f}, .eulerDegrees = {0, 0, 90}});
    AddVisual(c.scene, &plane, {.name = "Wings", .mesh = c.mesh.box, .material = look.planeTrim,
                                .position = {-0.8f, 0.2f, 0}, .scale = {2.4f, 0.3f, 13}});
    AddVisual(c.scene, &plane, {.name = "Tail", .mesh = c.mesh.box, .material = look.planeTrim,
                                .position = {4.6f, 1.3f, 0}, .scale = {1.4f, 2.4f, 0.3f}});
    AddVisual(c.scene, &plane, {.name = "Stabiliser", .mesh = c.mesh.box, .material = look.planeTrim,
                                .position = {4.7f, 0.5f, 0}, .scale = {1.2f, 0.25f, 4.5f}});
    AddVisual(c.scene, &plane, {.name = "Rope", .mesh = c.mesh.box, .material = look.pole,
                                .position = {8.5f, 0, 0}, .scale = {6, 0.12f, 0.12f}});
    AddVisual(c.scene, &plane, {.name = "Banner", .mesh = c.mesh.box, .material = look.banner,
                                .position = {19, -0.4f, 0}, .scale = {16, 3.6f, 0.2f}});
}

}  // namespace

void BuildScenery(CourseContext& c) {
    const SceneryLook look;
    GameObject& endSand = BuildEndSand(c, look);
    const float side = c.playerLaneZ <= c.rivalLaneZ ? -1.0f : 1.0f;   // outward from the player
    const float playerOuter = c.playerLaneZ + side * kStripOffset;
    const float rivalOuter = c.rivalLaneZ - side * kStripOffset;
    // Umbrellas only where z stays positive.
    BuildStrip(c, look, endSand, "DecorLeft", playerOuter, playerOuter > 0);
    BuildStrip(c, look, endSand, "DecorRight", rivalOuter, rivalOuter > 0);
    BuildSharks(c, look);
    BuildPlane(c, look);
}

}  // namespace swell
