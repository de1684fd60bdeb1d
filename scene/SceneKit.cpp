/*
 * Turns short layout and visual descriptions into scene objects with their components filled in.
 * On the UI side everything passes through AddUiNode: images, texts and buttons create their node
 * there and then add their own component. Touches are off unless asked for; a button asks for them
 * on its root, so its caption does not compete for the tap. The returned references let callers
 * adjust what was built.
 */
#include "scene/SceneKit.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace swell {

// Blue is darkened less than red and green, so shadows lean towards blue. With a shade of 0.62,
// red and green are multiplied by 0.62 and blue by 0.25 + 0.465 = 0.715; a shade of 1 gives the
// main colour back.
MaterialPtr Toon(const std::string& name, Color main, float shadowShade) {
    Color shadow(main.r * shadowShade, main.g * shadowShade, main.b * (0.25f + 0.75f * shadowShade), main.a);
    return MakeMaterial(name, main, shadow);
}

GameObject& AddVisual(Scene& scene, GameObject* parent, const VisualDef& def) {
    GameObject& go = def.asTemplate ? scene.CreateTemplate(def.name, parent) : scene.CreateObject(def.name, parent);
    go.transform.SetLocalPosition(def.position);
    go.transform.SetLocalScale(def.scale);
    go.transform.SetLocalEulerAngles(def.eulerDegrees);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = def.mesh;
    r.SetSharedMaterial(def.material);
    return go;
}

GameObject& AddUiNode(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect,
                      bool raycastTarget) {
    GameObject& go = scene.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rect.anchorMin;
    rt.anchorMax = rect.anchorMax;
    rt.pivot = rect.pivot;
    rt.anchoredPosition = rect.position;
    rt.sizeDelta = rect.size;
    rt.raycastTarget = raycastTarget;
    return go;
}

Image& AddUiImage(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect, Color color,
                  SpriteId sprite) {
    GameObject& go = AddUiNode(scene, parent, name, rect);
    auto& img = go.AddComponent<Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}

Text& AddUiText(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect,
                std::string_view text, float fontSize, Color color, TextAlign align) {
    GameObject& go = AddUiNode(scene, parent, name, rect);
    auto& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

Button& AddUiButton(Scene& scene, GameObject& parent, std::string_view name, const UiRect& rect,
                    std::string_view caption, Color color, float fontSize) {
    GameObject& go = AddUiNode(scene, parent, name, rect, true);
    auto& img = go.AddComponent<Image>();
    img.color = color;
    img.sprite = UiArt::Rounded;
    // The text is created even when the caption is empty, and callers may rely on finding it among
    // the button's children.
    AddUiText(scene, go, "Caption", Stretch(), caption, fontSize);
    return go.AddComponent<Button>();
}

}  // namespace swell
