// Small helpers for authoring scenes in code: visible primitives with toon materials, and UI
// nodes laid out for the 720x1280 portrait reference. Scene builders only.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Text.h"
#include "scene/art/ArtMeshes.h"
#include "scene/art/UiArt.h"

namespace swell {

class Button;
class Image;

// The game's shared meshes (scene/art), held by a scene build.
struct PrimitiveMeshes : ArtMeshes {
    PrimitiveMeshes() : ArtMeshes(GetArtMeshes()) {}
};

// A toon material: main colour and a darker shadow colour.
MaterialPtr Toon(const std::string& name, Color main, float shadowShade = 0.62f);

struct VisualDef {
    std::string_view name;            // read during AddVisual only
    std::shared_ptr<Mesh> mesh;
    MaterialPtr material;
    Vector3 position{};               // local
    Vector3 scale = Vector3::One();   // local
    Vector3 eulerDegrees{};           // local
    bool asTemplate = false;          // a part of a template hierarchy
};

// A child object drawn with a mesh renderer.
GameObject& AddVisual(Scene& scene, GameObject* parent, const VisualDef& def);

struct UiRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};               // reference pixels from the anchor, y down
    Vector2 size{100, 100};
};

// Full-parent stretch.
inline UiRect Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
// Anchored to a point of the parent (0..1, y down).
inline UiRect At(float ax, float ay, float x, float y, float w, float h) {
    return {{ax, ay}, {ax, ay}, {0.5f, 0.5f}, {x, y}, {w, h}};
}

GameObject& AddUiNode(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect,
                      bool raycastTarget = false);
Image& AddUiImage(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect, Color color,
                  SpriteId sprite = UiArt::Rounded);
Text& AddUiText(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect,
                std::string_view text, float fontSize, Color color = Color::White(),
                TextAlign align = TextAlign::Center);
// A rounded button with a caption; subscribe to its onClick.
Button& AddUiButton(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect,
                    std::string_view caption, Color color, float fontSize = 44);

}  // namespace swell
