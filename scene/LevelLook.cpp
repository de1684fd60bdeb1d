#include "scene/LevelLook.h"

#include <cmath>

#include "platform/core/Scene.h"

namespace swell {

namespace {

MaterialPtr Shiny(const std::string& name, Color main, Color shadow) {
    MaterialPtr m = MakeMaterial(name, main, shadow);
    m->shader = "shiny";
    return m;
}
MaterialPtr Water(const std::string& name, Color main, Color shadow) {
    MaterialPtr m = MakeMaterial(name, main, shadow);
    m->shader = "water";
    return m;
}
MaterialPtr Lit(const std::string& name, uint32_t main, uint32_t shadow) {
    return MakeMaterial(name, Color::Hex(main), Color::Hex(shadow));
}

// Adds parts to one parent, as template parts when the parent is a template.
class Parts {
public:
    Parts(Scene& scene, GameObject& parent, bool asTemplate) : scene_(scene), parent_(parent), template_(asTemplate) {}
    GameObject& Add(std::string_view name, const std::shared_ptr<Mesh>& mesh, const MaterialPtr& material,
                    Vector3 position, Vector3 scale, Vector3 euler = {}) {
        GameObject& part = AddVisual(scene_, &parent_, {.name = name, .mesh = mesh, .material = material, .position = position,
                                                        .scale = scale, .eulerDegrees = euler, .asTemplate = template_});
        return part;
    }
    // Added and kept as a part the themes dress.
    GameObject& Themed(std::string_view name, const std::shared_ptr<Mesh>& mesh, const MaterialPtr& material,
                       Vector3 position, Vector3 scale, Vector3 euler = {}) {
        GameObject& part = Add(name, mesh, material, position, scale, euler);
        themed.push_back(&part);
        return part;
    }
    GameObject& Node(std::string_view name, Vector3 position, Vector3 euler = {}) {
        GameObject& node = template_ ? scene_.CreateTemplate(name, &parent_) : scene_.CreateObject(name, &parent_);
        node.transform.SetLocalPosition(position);
        node.transform.SetLocalEulerAngles(euler);
        return node;
    }
    ObjectVector<GameObject*> themed;

private:
    Scene& scene_;
    GameObject& parent_;
    bool template_;
};

constexpr float kSurferScale = 2.6f;   // world units per unit of the figure below (about 2.1 tall)

}  // namespace

LevelPalette::LevelPalette()
    : sea(Water("Sea", Color::Hex(0x1CB0EA), Color::Hex(0x0F7CC4))),
      foam(MakeMaterial("Foam", Color::Hex(0xFFFFFF, 0.45f), Color::Hex(0xE8FBFF, 0.45f))),   // over any sea
      playerWave(Water("PlayerWave", Color::Hex(0x5EF0E8), Color::Hex(0x1AA6C9))),
      rivalWave(Water("RivalWave", Color::Hex(0xFF8FB8), Color::Hex(0xD4487E))),
      skin(Lit("Skin", 0xFFC79A, 0xE08A66)),
      hair(Lit("Hair", 0x5A3420, 0x2E1A10)),
      crown(Shiny("Crown", Color::Hex(0xFFD23F), Color::Hex(0xE39512))),
      crownJewel(Shiny("CrownJewel", Color::Hex(0xFF3D6E), Color::Hex(0xB81F4A))),
      rock(Lit("Rock", 0xA3ADBA, 0x667386)),
      moss(Lit("Moss", 0x7ED957, 0x3B9A45)),
      buoy(Shiny("Buoy", Color::Hex(0xFF4A3D), Color::Hex(0xC2281C))),
      buoyBand(Lit("BuoyBand", 0xFFFFFF, 0xCFDBEA)),
      buoyLight(Shiny("BuoyLight", Color::Hex(0xFFE14D), Color::Hex(0xE0A020))),
      bridge(Lit("Bridge", 0xFFA41C, 0xE0701A)),
      bridgeRail(Lit("BridgeRail", 0xFFFFFF, 0xC9D6EA)),
      pier(Lit("BridgePost", 0xFFFFFF, 0xC3D2EA)),
      coin(Shiny("Coin", Color::Hex(0xFFC928), Color::Hex(0xD68A10))),
      coinFace(Shiny("CoinFace", Color::Hex(0xFFB01F), Color::Hex(0xC86A0C))),
      finishLight(Lit("FinishA", 0xFFFFFF, 0xC7D3E6)),
      finishDark(Lit("FinishB", 0x2B2F4A, 0x15182A)),
      finishPost(Lit("FinishPost", 0xFF4D8D, 0xC21F5A)) {}

SurferColors PlayerOutfit() {
    return {Lit("PlayerShirt", 0xFF4D6D, 0xC42A5A), Lit("PlayerShorts", 0x2F5BFF, 0x1F35A8),
            Lit("PlayerBoard", 0xFFA41C, 0xE2601A)};
}
SurferColors RivalOutfit() {
    return {Lit("RivalShirt", 0x3DDB84, 0x1F9C64), Lit("RivalShorts", 0x3A3F66, 0x23264A),
            Lit("RivalBoard", 0xB066FF, 0x7036C9)};
}

void AddSurferLook(Scene& scene, GameObject& model, const SurferColors& outfit, const LevelPalette& mat,
                   const PrimitiveMeshes& mesh, float faceYawDegrees) {
    const float s = kSurferScale;
    // The figure is laid out in units of about its own height; the scene's capsule is twice
    // the unit capsule it was drawn with, hence the halves.
    auto at = [s](float x, float y, float z = 0) { return Vector3{x * s, y * s, z * s}; };
    auto limb = [s](float x, float y, float z) { return Vector3{x * s * 0.5f, y * s * 0.5f, z * s * 0.5f}; };
    auto ball = [s](float x, float y, float z) { return Vector3{x * s, y * s, z * s}; };

    Parts model_(scene, model, false);
    model_.Add("Board", mesh.surfboard, outfit.board, {0, 0.05f * s, 0}, {s, s, s});
    const Vector3 turn{0, faceYawDegrees, 0};
    GameObject& legs = model_.Node("Legs", at(0, 0.05f), turn);
    Parts l(scene, legs, false);
    l.Add("LegNear", mesh.capsule, mat.skin, at(-0.28f, 0.42f), limb(0.45f, 0.85f, 0.45f), {0, 0, -14});
    l.Add("LegFar", mesh.capsule, mat.skin, at(0.28f, 0.42f), limb(0.45f, 0.85f, 0.45f), {0, 0, 14});

    GameObject& body = model_.Node("Body", at(0, 0.05f), turn);
    Parts b(scene, body, false);
    b.Add("Shorts", mesh.sphere, outfit.shorts, at(0, 0.86f), ball(0.62f, 0.42f, 0.4f));
    b.Add("Torso", mesh.capsule, outfit.shirt, at(0.06f, 1.2f), limb(0.85f, 0.72f, 0.65f), {0, 0, -8});
    b.Add("ArmBack", mesh.capsule, outfit.shirt, at(-0.5f, 1.38f), limb(0.28f, 0.62f, 0.28f), {0, 0, 72});
    b.Add("ArmFront", mesh.capsule, outfit.shirt, at(0.55f, 1.3f), limb(0.28f, 0.62f, 0.28f), {0, 0, -62});
    b.Add("HandBack", mesh.sphere, mat.skin, at(-0.82f, 1.5f), ball(0.17f, 0.17f, 0.17f));
    b.Add("HandFront", mesh.sphere, mat.skin, at(0.86f, 1.08f), ball(0.17f, 0.17f, 0.17f));

    const float headSize = 0.43f;
    GameObject& head = model_.Add("Head", mesh.sphere, mat.skin, at(0.1f, 1.83f), ball(headSize, headSize, headSize), turn);
    Parts h(scene, head, false);   // in the head's own units
    h.Add("Hair", mesh.sphere, mat.hair, Vector3{-0.04f, 0.12f, -0.02f} * (1 / headSize),
          Vector3{0.46f, 0.3f, 0.45f} * (1 / headSize), {0, 0, 10});
}

void AddCrownLook(Scene& scene, GameObject& crown, const LevelPalette& mat, const PrimitiveMeshes& mesh) {
    Parts c(scene, crown, false);
    c.Add("CrownBand", mesh.cylinder, mat.crown, {0, 0, 0}, {2.4f, 0.9f, 2.4f});
    constexpr int kSpikes = 5;
    for (int i = 0; i < kSpikes; ++i) {
        const float a = 6.2831853f * float(i) / kSpikes;
        const Vector3 rim{std::cos(a) * 0.95f, 0, std::sin(a) * 0.95f};
        c.Add("CrownSpike", mesh.cone, mat.crown, rim + Vector3{0, 1.05f, 0}, {0.8f, 1.3f, 0.8f});
        c.Add("CrownJewel", mesh.sphere, mat.crownJewel, rim + Vector3{0, 1.85f, 0}, {0.42f, 0.42f, 0.42f});
    }
}

GameObject& AddCoinLook(Scene& scene, GameObject& coin, float diameter, float faceYawDegrees, const LevelPalette& mat,
                        const PrimitiveMeshes& mesh) {
    Parts c(scene, coin, true);
    // Two flat cylinders (1 across, standing along y, laid to face the camera): the rim, and
    // a darker face standing out of it on both sides. Cheaper than a torus, and at coin size
    // it reads the same.
    const Vector3 facing{90, faceYawDegrees, 0};
    GameObject& ring = c.Add("CoinRing", mesh.cylinder, mat.coin, {}, {diameter, diameter * 0.16f, diameter}, facing);
    const float face = diameter * 0.72f;
    c.Add("CoinFace", mesh.cylinder, mat.coinFace, {}, {face, diameter * 0.24f, face}, facing);
    return ring;
}

ObjectVector<GameObject*> AddObstacleLook(Scene& scene, GameObject& root, ObstacleShape shape, float laneSpan,
                                         float cameraSide, const LevelPalette& mat, const PrimitiveMeshes& mesh) {
    Parts p(scene, root, true);
    switch (shape) {
    case ObstacleShape::Pillar:   // a craggy sea stack, mossy on top, its top at the pivot
        p.Themed("Stack", mesh.cylinder, mat.rock, {0, -20, 0}, {5.6f, 40, 5.6f});
        p.Themed("Top", mesh.sphere, mat.moss, {0, -0.1f, 0}, {6.2f, 2.2f, 6.2f});
        p.Themed("Stack", mesh.sphere, mat.rock, {0.4f, -1.6f, -0.3f}, {6.8f, 3.6f, 6.6f}, {0, 25, 0});
        p.Themed("Stack", mesh.sphere, mat.rock, {-1.6f, -6.5f, 1.4f}, {5.0f, 7.5f, 4.6f}, {0, 40, 8});
        break;
    case ObstacleShape::Float:    // a red and white marker buoy with a light on top
        p.Themed("Body", mesh.cylinder, mat.buoy, {0, -1.2f, 0}, {4.6f, 2.4f, 4.6f});
        p.Themed("Band", mesh.cylinder, mat.buoyBand, {0, 0.9f, 0}, {4.0f, 1.9f, 4.0f});
        p.Themed("Body", mesh.cone, mat.buoy, {0, 3.0f, 0}, {3.8f, 2.4f, 3.8f});
        p.Add("BuoyLight", mesh.sphere, mat.buoyLight, {0, 4.5f, 0}, {1.3f, 1.3f, 1.3f});
        break;
    case ObstacleShape::Beam: {   // a striped barrier bar across both lanes
        p.Themed("Deck", mesh.box, mat.bridge, {0, 1.8f, 0}, {3.2f, 3.2f, laneSpan});
        constexpr float kStripe = 2.6f;
        const int stripes = int(laneSpan / (2 * kStripe));
        for (int i = 0; i < stripes; ++i) {
            const float z = (float(i) - float(stripes - 1) * 0.5f) * 2 * kStripe;
            p.Themed("Rail", mesh.box, mat.bridgeRail, {0, 1.8f, z}, {3.4f, 3.4f, kStripe});
        }
        // Posts down into the sea between the lanes and beyond the far one; none on the
        // camera's side, where a post would stand between the camera and the player.
        for (const float z : {0.0f, -cameraSide * (laneSpan * 0.5f + 0.9f)}) {
            p.Themed("Pier", mesh.cylinder, mat.pier, {0, -19, z}, {1.8f, 44, 1.8f});
            p.Themed("Rail", mesh.sphere, mat.bridgeRail, {0, 3.6f, z}, {2.4f, 2.4f, 2.4f});
        }
        p.Themed("Rail", mesh.box, mat.bridgeRail, {0, 1.8f, cameraSide * laneSpan * 0.5f}, {3.6f, 3.6f, 0.8f});   // the free end
        break;
    }
    }
    return std::move(p.themed);
}

ObjectVector<GameObject*> AddFinishLook(Scene& scene, GameObject& finish, float nearPostZ, float farPostZ,
                                       const LevelPalette& mat, const PrimitiveMeshes& mesh) {
    Parts p(scene, finish, false);
    constexpr float kBannerY = 60;   // above the follow camera even over the highest wave
    // A checkered board `columns` x `rows` checks of `check`, centred at (y, z), across z.
    auto board = [&](float y, float z, int columns, int rows, float check) {
        p.Themed("BannerLight", mesh.box, mat.finishLight, {0, y, z}, {1, float(rows) * check, float(columns) * check});
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col)
                if ((row + col) % 2)
                    p.Themed("BannerDark", mesh.box, mat.finishDark,
                             {0, y + (float(row) - float(rows - 1) * 0.5f) * check, z + (float(col) - float(columns - 1) * 0.5f) * check},
                             {1.3f, check, check});
    };
    for (const float z : {nearPostZ, farPostZ}) {
        const std::string_view post = z == nearPostZ ? "PostNear" : "PostFar";
        p.Themed(post, mesh.cylinder, mat.finishPost, {0, kBannerY * 0.5f, z}, {2.4f, kBannerY + 6, 2.4f});
        p.Themed(post, mesh.sphere, mat.finishPost, {0, kBannerY + 4, z}, {4.5f, 4.5f, 4.5f});
        // A flag on each post, at the height the camera sees while the gate comes near.
        const float inward = z == nearPostZ ? 1.0f : -1.0f;
        board(26, z + inward * 7.6f, 4, 5, 3.4f);
    }
    // The banner high across, two rows of checks.
    const float span = farPostZ - nearPostZ, middle = (farPostZ + nearPostZ) * 0.5f;
    const int columns = int(span / 4.5f);
    board(kBannerY, middle, columns, 2, span / float(columns));
    // The line from post to post, two rows of checks deep, floating just over the water so the
    // sand of an island under it does not cover it: it reads beside the waves as well as
    // between them (the waves themselves cover it where they stand).
    const int lineChecks = int(span / 3);
    const float lineCheck = span / float(lineChecks);
    p.Themed("Line", mesh.box, mat.finishLight, {0, 2.2f, middle}, {2 * lineCheck, 0.2f, span});
    for (int row = 0; row < 2; ++row)
        for (int col = row; col < lineChecks; col += 2)
            p.Themed("BannerDark", mesh.box, mat.finishDark,
                     {(float(row) - 0.5f) * lineCheck, 2.23f, middle + (float(col) - float(lineChecks - 1) * 0.5f) * lineCheck},
                     {lineCheck * 1.02f, 0.24f, lineCheck});
    return std::move(p.themed);
}

}  // namespace swell
