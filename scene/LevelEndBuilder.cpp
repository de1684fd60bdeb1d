// The level end beyond the finish line:
// - "Finish/ControlTrigger", a volume across the lanes shortly after the line, takes control
//   away from the racers;
// - "Beach", a long sand bank further on, kept at its place beyond the finish (the finish is
//   placed when the level controller is created) by an anchor; its front edge is the beach
//   trigger, and umbrellas and palms stand on it ("BeachProps"). The bank's top is where the
//   finish pose (2 above the wave) puts the surfers' feet.
// - "LEVEL <n>" captions above the win and the lose panels' cards.
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "race/BeachReachTrigger.h"
#include "race/CharacterDisableControlTrigger.h"
#include "race/LevelController.h"
#include "race/LevelEnds.h"
#include "racers/Ancor.h"
#include "scene/CourseKit.h"
#include "themes/ThemeInstaller.h"

namespace swell {

namespace {

constexpr float kControlTriggerX = 30;   // after the finish line
constexpr float kBeachX = 260;           // front edge of the beach after the finish line
const Vector3 kBeachSize{600, 4, 150};
constexpr float kBeachTop = 1.4f;

float Middle(const CourseContext& c) { return (c.playerLaneZ + c.rivalLaneZ) * 0.5f; }

void BuildControlTrigger(CourseContext& c) {
    GameObject& trigger = c.scene.CreateObject("ControlTrigger", &c.finish);
    trigger.transform.SetLocalPosition({kControlTriggerX, 0, 0});
    auto& box = trigger.AddComponent<BoxCollider>();
    box.SetSize({4, 160, std::abs(c.rivalLaneZ - c.playerLaneZ) + 30});
    box.SetCenter({0, 50, 0});
    trigger.AddComponent<CharacterDisableControlTrigger>().lvlController = c.level;
}

// The beach's own node is its sand slab (the themed renderer), so its volume is given in the
// slab's scaled units: a thin slice at the front edge, at every height.
void BuildBeach(CourseContext& c) {
    const MaterialPtr sand = Toon("Sand", Color::Hex(0xF4DDA6), 0.78f);
    GameObject& beach = AddVisual(c.scene, nullptr, {.name = "Beach", .mesh = c.mesh.box, .material = sand,
                                                     .scale = kBeachSize});
    c.themes.themed.push_back(&beach);
    const Vector3 offset{kBeachX + kBeachSize.x * 0.5f, kBeachTop - kBeachSize.y * 0.5f, 0};
    auto& anchor = beach.AddComponent<Ancor>();
    anchor.target = c.finish.transform;
    anchor.Delta = offset;
    beach.transform.SetLocalPosition(c.finish.transform.position() + offset);
    auto& edge = beach.AddComponent<BoxCollider>();
    edge.SetSize({6 / kBeachSize.x, 160 / kBeachSize.y, 1});
    edge.SetCenter({-0.5f + 3 / kBeachSize.x, 40 / kBeachSize.y, 0});
    beach.AddComponent<BeachReachTrigger>();

    // Props on the sand, beside the lanes.
    const MaterialPtr trunk = Toon("BeachPalmTrunk", Color::Hex(0x9A6B3F));
    const MaterialPtr leaves = Toon("BeachPalmLeaves", Color::Hex(0x3FBF5F));
    const MaterialPtr pole = Toon("UmbrellaPole", Color::Hex(0xFFFFFF));
    const MaterialPtr canopy = Toon("BeachCanopy", Color::Hex(0x4DB6FF));
    GameObject& props = c.scene.CreateObject("BeachProps");
    auto& follow = props.AddComponent<Ancor>();
    follow.target = c.finish.transform;
    follow.Delta = {kBeachX, kBeachTop, 0};
    props.transform.SetLocalPosition(c.finish.transform.position() + follow.Delta);
    const float z0 = c.playerLaneZ - Middle(c), z1 = c.rivalLaneZ - Middle(c);
    const float nearSide = z0 < z1 ? -1.0f : 1.0f;
    struct Spot { float x, z; bool palm; };
    const Spot spots[] = {
        {30, z0 + nearSide * 12, true}, {70, z1 - nearSide * 13, false}, {95, z0 + nearSide * 16, false},
        {120, z1 - nearSide * 15, true}, {150, z0 + nearSide * 11, true}, {40, (z0 + z1) * 0.5f, false},
    };
    for (const Spot& s : spots) {
        GameObject& prop = c.scene.CreateObject(s.palm ? "BeachPalm" : "BeachUmbrella", &props);
        prop.transform.SetLocalPosition({s.x, 0, s.z});
        if (s.palm) {
            AddVisual(c.scene, &prop, {.name = "Trunk", .mesh = c.mesh.cylinder, .material = trunk,
                                       .position = {0.6f, 4.5f, 0}, .scale = {0.9f, 9, 0.9f}, .eulerDegrees = {0, 0, -9}});
            AddVisual(c.scene, &prop, {.name = "Leaves", .mesh = c.mesh.sphere, .material = leaves,
                                       .position = {1.4f, 9.2f, 0}, .scale = {8, 1.8f, 8}, .eulerDegrees = {0, 0, -6}});
        } else {
            AddVisual(c.scene, &prop, {.name = "Pole", .mesh = c.mesh.cylinder, .material = pole,
                                       .position = {0, 2.5f, 0}, .scale = {0.25f, 5, 0.25f}});
            GameObject& top = AddVisual(c.scene, &prop, {.name = "Canopy", .mesh = c.mesh.canopy, .material = canopy,
                                                         .position = {0, 5.2f, 0}, .scale = {8, 2, 8}});
            // Two slots: the umbrella painter dresses the second (every other panel).
            top.GetComponent<MeshRenderer>()->SetSharedMaterials({canopy, canopy});
            c.themes.umbrellas.push_back(&top);
        }
    }
}

// The caption sits just above the panel's card.
void AddCaption(CourseContext& c, GameObject* panel, bool lose) {
    if (!panel) return;
    Transform* card = panel->transform.Find("Card");
    GameObject& parent = card ? card->gameObject() : *panel;
    Text& caption = AddUiText(c.scene, parent, "LevelCaption", At(0.5f, 0, 0, -52, 560, 80), "LEVEL", 60);
    caption.gameObject().AddComponent<LevelEnds>().Lose = lose;
}

}  // namespace

void BuildLevelEnd(CourseContext& c) {
    BuildControlTrigger(c);
    BuildBeach(c);
    AddCaption(c, c.level.WinPanel.Get(), false);
    AddCaption(c, c.level.LosePanel.Get(), true);
}

}  // namespace swell
