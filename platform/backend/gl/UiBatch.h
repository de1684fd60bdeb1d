// The 2D layer: quads in screen pixels (origin top-left, y down), kept in submission order
// (later draws on top) and drawn in one instanced call over the UI atlas at the end of the
// frame. Shapes are a rounded rectangle computed in the shader, or an atlas distance field
// (glyphs, the shapes of registered sprites); both take an outline and a soft edge, a clip
// rectangle and a fill amount (horizontal, vertical or radial, like a progress bar or a
// cooldown dial). A sprite is a picture the game registered (platform/ui/SpriteRegistry.h),
// drawn layer by layer from its definition; an unregistered one is a plain rectangle.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/gl/Font.h"
#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/InstancedQuads.h"
#include "platform/backend/gl/Shader.h"
#include "platform/backend/gl/UiSprites.h"
#include "platform/ui/SpriteId.h"

namespace swell::gl {

enum class FillMethod { None, Horizontal, Vertical, Radial };
struct UiFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;     // 0..1 of the shape shown
    // Horizontal: 0 grows from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    // the top. Radial: the start, 0 top, 1 right, 2 bottom, 3 left.
    int origin = 0;
    bool clockwise = true;   // radial only
};

struct UiRectDef {
    Rect rect;
    Color color;
    float cornerRadiusPx = 0.0f;
    float outlinePx = 0.0f;        // inner border drawn in outlineColor
    Color outlineColor{0, 0, 0, 1};
    float softnessPx = 0.0f;       // blur of the edge: drop shadows, glows
    UiFill fill;
};

struct UiSpriteDef {
    SpriteId sprite = kPlainRect;
    Rect rect;                     // the picture's box
    Color color;                   // multiplies each layer's own colour
    float outlinePx = 0.0f;        // drawn outside the shape, in outlineColor
    Color outlineColor{0, 0, 0, 1};
    float softnessPx = 0.0f;
    UiFill fill;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float sizePx = 32.0f;          // em size
    Color color;
    TextAlign align = TextAlign::Left;
    TextVAlign verticalAlign = TextVAlign::Top;
    float lineSpacing = 1.0f;      // times the font's line height
    float outlinePx = 0.0f;        // at most about sizePx / 8
    Color outlineColor{0, 0, 0, 1};
    Vector2 shadowOffsetPx{0, 0};     // zero: no shadow
    Color shadowColor{0, 0, 0, 0.35f};
    float shadowSoftnessPx = 0.0f;
};

class UiBatch {
public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    // Bakes the font (and the shapes of the sprites set, if any) into the atlas and builds
    // the shader.
    bool Create(const FontDef& font, bool gles, std::string& error);
    void Destroy();
    // The pictures DrawSprite draws (null: none, every sprite a plain rectangle). The
    // registry outlives the batch or is replaced first; pictures registered later are baked
    // when first drawn.
    void SetSprites(const SpriteRegistry* sprites) { sprites_ = sprites; }

    void DrawRect(const UiRectDef& def);
    void DrawSprite(const UiSpriteDef& def);
    // Text laid out in `box`: horizontally by style.align, vertically by style.verticalAlign
    // (Middle centres capitals, which reads as centred on buttons). '\n' breaks lines.
    void DrawText(std::string_view text, Rect box, const TextStyle& style);
    // Text at a point: x is the left edge, centre or right edge by style.align; y is the
    // top of the first line (Top), its middle (Middle) or the last baseline's bottom (Bottom).
    void DrawText(std::string_view text, Vector2 at, const TextStyle& style) { DrawText(text, Rect{at.x, at.y, 0, 0}, style); }
    // Width of the widest line and the height of all lines, pixels.
    Vector2 MeasureText(std::string_view text, float sizePx, float lineSpacing = 1.0f) const;

    // Later draws are clipped to `clip` until ClearClip (scroll views).
    void SetClip(Rect clip);
    void ClearClip();

    size_t QuadCount() const { return quads_.size(); }
    // Draws everything submitted since the last flush over a `width` x `height` target.
    void Flush(int width, int height, FrameStats& stats);
    void Clear() { quads_.clear(); }
    const Font& GetFont() const { return font_; }

private:
    struct Quad {
        float rect[4];     // x, y, w, h (pixels)
        float uv[4];       // u0, v0, u1, v1
        Color color;
        Color color2;      // outline
        float shape[4];    // kind (0 rounded rect, 1 distance field), corner radius px, outline, softness
        float fill[4];     // method, amount, origin, clockwise
        float fillRect[4]; // what the fill is measured across (x, y, w, h)
        float clip[4];     // x0, y0, x1, y1
    };
    void PushShape(const AtlasRegion& region, Rect content, Color color, float outlinePx, Color outlineColor,
                   float softnessPx, const UiFill& fill);
    void SyncSprites();
    void PushGlyphs(std::string_view text, Rect box, const TextStyle& style, Vector2 offset, Color color,
                    float outlinePx, Color outlineColor, float softnessPx);

    UiAtlas atlas_{2048};
    Font font_;
    const SpriteRegistry* sprites_ = nullptr;
    UiSprites shapes_;
    bool atlasChanged_ = false;             // texels added since the last upload
    std::vector<SpriteId> reportedMissing_;  // unregistered ids already logged
    // One program per shape kind (rounded rect, atlas) and fill (none, linear, radial), built on
    // first use; a flush draws runs of one variant, reordering only quads whose pixels are apart.
    static constexpr int kVariants = 6;
    struct Variant {
        ShaderProgram program;
        GLint uScreen = -1, uAtlas = -1;
        bool failed = false;
    };
    static int VariantOf(const Quad& q);
    Variant* UseVariant(int index);
    void SortIntoRuns();
    struct Run {
        int variant;
        size_t first, count;   // in `sorted_`
    };
    Variant variants_[kVariants];
    bool gles_ = false;
    InstancedQuads quadBuffer_;
    std::vector<Quad> quads_;
    std::vector<Quad> sorted_;                       // quads_ regrouped into runs
    std::vector<std::vector<size_t>> runMembers_;    // per run, indices into quads_
    std::vector<int> runVariant_;
    std::vector<Run> runs_;
    float clip_[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
};

}  // namespace swell::gl
