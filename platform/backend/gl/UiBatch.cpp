/*
 * Turns UI rectangles, sprites and text into one list of quads and draws them as instances, each
 * with its own shape, fill and clip. The drawing methods append to quads_ with the clip set at
 * that moment; Flush then groups the quads into runs of one shader variant, keeping the order
 * wherever quads overlap, and draws run by run. Create bakes the font and sprites into a shared
 * atlas and has to come before drawing. Sprites registered later are baked when a sprite is next
 * drawn, and Flush uploads the changed atlas.
 */
#include "platform/backend/gl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/Log.h"

namespace swell::gl {
namespace {

// Vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), so only per-quad data is read.
// Pixels run down from the top left while clip space runs up: on a screen of 1000 by 1000, pixel
// (250, 250) lands at (-0.5, 0.5).
const char* kUiVertex = R"(
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iUv;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iColor2;
layout(location = 4) in vec4 iShape;
layout(location = 5) in vec4 iFill;
layout(location = 6) in vec4 iFillRect;
layout(location = 7) in vec4 iClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vPx;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vFillRect;
flat out vec4 vClip;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 px = iRect.xy + corner * iRect.zw;
    vPx = px;
    vUv = mix(iUv.xy, iUv.zw, corner);
    vHalf = 0.5 * iFillRect.zw;   // rounded rectangles: the shape's own box, not the quad
    vLocal = px - (iFillRect.xy + vHalf);
    vColor = iColor;
    vColor2 = iColor2;
    vShape = iShape;
    vFill = iFill;
    vFillRect = iFillRect;
    vClip = iClip;
    gl_Position = vec4(px.x / uScreen.x * 2.0 - 1.0, 1.0 - px.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vPx;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vFillRect;
flat in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Built once per variant (UI_ATLAS, UI_FILL defined in front): llvmpipe pays for both sides of
// every branch, so each batch runs only the shape and fill it uses.
void main() {
    if (vPx.x < vClip.x || vPx.y < vClip.y || vPx.x > vClip.z || vPx.y > vClip.w) discard;
#if UI_FILL != 0
    {
    vec2 f = (vPx - vFillRect.xy) / max(vFillRect.zw, vec2(1e-4));
    float t;
#if UI_FILL == 1
    int method = int(vFill.x + 0.5);
    if (method == 1) t = vFill.z > 0.5 ? 1.0 - f.x : f.x;
    else t = vFill.z > 0.5 ? f.y : 1.0 - f.y;
#else
    vec2 d = f - 0.5;   // screen y runs down, so "up" is -y
    float a = atan(d.x, -d.y) / 6.28318530718;
    a = fract(a - vFill.z * 0.25 + 1.0);
    t = vFill.w > 0.5 ? a : 1.0 - a;
#endif
    if (t > vFill.y) discard;
    }
#endif
    vec4 c = vColor;
    float coverage;
#if UI_ATLAS == 0
    float d = RoundBox(vLocal, vHalf, min(vShape.y, min(vHalf.x, vHalf.y)));
    float soft = max(vShape.w, 0.5);
    coverage = 1.0 - smoothstep(-soft, soft, d);
    if (vShape.z > 0.0) c = mix(vColor2, vColor, clamp(0.5 - (d + vShape.z), 0.0, 1.0));
#else
    float s = texture(uAtlas, vUv).r;
    float w = max(fwidth(s) * 0.7, vShape.w);
    float inside = smoothstep(0.5 - w, 0.5 + w, s);
    if (vShape.z > 0.0) {
        float edge = 0.5 - vShape.z;
        coverage = smoothstep(edge - w, edge + w, s);
        c = mix(vColor2, vColor, inside);
    } else {
        coverage = inside;
    }
#endif
    fragColor = vec4(c.rgb, c.a * coverage);
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace

UiBatch::~UiBatch() { Destroy(); }

bool UiBatch::Create(const FontDef& font, bool gles, std::string& error) {
    Destroy();
    // The two are cleared together, since regions kept by shapes_ would otherwise point into an
    // atlas that has been packed anew.
    atlas_.Clear();   // a second Create (after the GPU objects were released) bakes afresh
    shapes_.Clear();
    if (!font_.Load(font, atlas_, error)) return false;
    if (sprites_) shapes_.Sync(*sprites_, atlas_);
    atlas_.UploadTexture();
    // The upload just made holds the font and the sprites known so far, so Flush need not repeat
    // it.
    atlasChanged_ = false;
    // Has to be set before UseVariant, which passes it to the shader build. The other variants are
    // built when a Flush first needs them.
    gles_ = gles;
    Variant* plain = UseVariant(0);   // the plain rectangle: a broken UI shader shows at start
    if (!plain) {
        error = "ui shader failed to build (see log)";
        return false;
    }
    // The vertex shader reads eight vec4 inputs per quad, iRect to iClip, and the layout of Quad
    // has to follow them. Flush tests this buffer, so it is created last, once the rest has
    // succeeded.
    quadBuffer_.Create(8, sizeof(Quad));
    return true;
}

void UiBatch::Destroy() {
    quadBuffer_.Destroy();
    for (Variant& v : variants_) {
        v.program.Destroy();
        // Lets the next Create try again a variant that failed to build.
        v.failed = false;
    }
    atlas_.DestroyTexture();
    quads_.clear();
}

// Stored as edges rather than a size, as the shader compares against them directly. The values are
// copied into each quad when it is added, so a later change does not affect quads already in the
// list.
void UiBatch::SetClip(Rect clip) {
    clip_[0] = clip.x;
    clip_[1] = clip.y;
    clip_[2] = clip.x + clip.w;
    clip_[3] = clip.y + clip.h;
}
void UiBatch::ClearClip() {
    // Bounds far outside any screen stand for no clip, which spares the shader a special case.
    clip_[0] = clip_[1] = -1e9f;
    clip_[2] = clip_[3] = 1e9f;
}

namespace {
// The enum values travel as floats, and readers add 0.5 before truncating to get the whole number
// back.
void SetFill(float* out, const UiFill& fill) {
    out[0] = static_cast<float>(fill.method);
    out[1] = std::clamp(fill.amount, 0.0f, 1.0f);
    out[2] = static_cast<float>(fill.origin);
    out[3] = fill.clockwise ? 1.0f : 0.0f;
}
void Set4(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}
}  // namespace

void UiBatch::DrawRect(const UiRectDef& def) {
    if (def.rect.w <= 0 || def.rect.h <= 0) return;
    Quad q{};
    // A soft edge spills outside the rectangle: grow the quad to hold it.
    const float grow = std::max(def.softnessPx, 1.0f);
    // A rectangle of 100 by 40 at (10, 10) with softness 3 becomes a quad of 106 by 46 at (7, 7).
    // The original box goes into fillRect, from which the shader measures the edge and the fill,
    // so growing the quad does not move either.
    Set4(q.rect, def.rect.x - grow, def.rect.y - grow, def.rect.w + 2 * grow, def.rect.h + 2 * grow);
    q.color = def.color;
    q.color2 = def.outlineColor;
    Set4(q.shape, 0.0f, def.cornerRadiusPx, def.outlinePx, def.softnessPx);
    SetFill(q.fill, def.fill);
    Set4(q.fillRect, def.rect.x, def.rect.y, def.rect.w, def.rect.h);
    std::copy(clip_, clip_ + 4, q.clip);
    quads_.push_back(q);
}

// The atlas region includes padding around the content, so the quad is grown by the same share to
// keep the content on its box. Pixel widths are converted to field units: with 64 content texels,
// 8 of padding and a 32 px box there are 2 texels per pixel, 2 / 16 = 0.125 units per pixel and 4
// px of padding on each side.
void UiBatch::PushShape(const AtlasRegion& region, Rect content, Color color, float outlinePx, Color outlineColor,
                        float softnessPx, const UiFill& fill) {
    if (content.w <= 0 || content.h <= 0) return;
    const float contentTexels = static_cast<float>(UiSprites::kContentPx);
    const int paddingTexels = UiSprites::kPaddingPx;
    const float texelsPerPx = contentTexels / std::max(content.w, content.h);
    const float sdfPerPx = texelsPerPx / (2.0f * static_cast<float>(paddingTexels));
    const float padX = paddingTexels * content.w / contentTexels, padY = paddingTexels * content.h / contentTexels;
    Quad q{};
    Set4(q.rect, content.x - padX, content.y - padY, content.w + 2 * padX, content.h + 2 * padY);
    Set4(q.uv, region.u0, region.v0, region.u1, region.v1);
    q.color = color;
    q.color2 = outlineColor;
    // In the same example a 2 px outline is 0.25 and a 4 px one would be 0.5. The cap of 0.45
    // keeps the outer edge at a field value of 0.05 or more; at 0 the empty surroundings would
    // count as covered too.
    Set4(q.shape, 1.0f, 0.0f, std::min(outlinePx * sdfPerPx, 0.45f), softnessPx * sdfPerPx);
    SetFill(q.fill, fill);
    Set4(q.fillRect, content.x, content.y, content.w, content.h);
    std::copy(clip_, clip_ + 4, q.clip);
    quads_.push_back(q);
}

// Runs for each registered sprite drawn, so it returns early when nothing is new. It only marks
// the atlas as changed, which leaves one upload in Flush however many sprites were added.
void UiBatch::SyncSprites() {
    if (!sprites_ || shapes_.InSync(*sprites_)) return;
    if (shapes_.Sync(*sprites_, atlas_)) atlasChanged_ = true;
}

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A layer's rect in pixels inside the picture's box `r`.
Rect Place(const SpriteLayer& layer, Rect r) {
    const Rect& a = layer.area;
    // Here area.x and area.y are the centre and the side comes from the height alone, so the layer
    // stays square in a box of any shape: in 200 by 100, an area at (0.5, 0.5) with w 0.4 gives 40
    // by 40 at (80, 30). Otherwise they are the top left corner.
    if (layer.squareByHeight) {
        const float d = r.h * a.w;
        return {r.x + r.w * a.x - d * 0.5f, r.y + r.h * a.y - d * 0.5f, d, d};
    }
    return {r.x + r.w * a.x, r.y + r.h * a.y, r.w * a.w, r.h * a.h};
}
}  // namespace

void UiBatch::DrawSprite(const UiSpriteDef& def) {
    const SpriteArt* art = sprites_ ? sprites_->Find(def.sprite) : nullptr;
    if (!art) {
        // Each missing id is logged once, as the same sprite is likely to be drawn again every
        // frame. kPlainRect is a request for a rectangle and is not reported.
        if (def.sprite != kPlainRect &&
            std::find(reportedMissing_.begin(), reportedMissing_.end(), def.sprite) == reportedMissing_.end()) {
            reportedMissing_.push_back(def.sprite);
            Log::Error("ui: sprite " + std::to_string(def.sprite.value) + " is not registered; drawn as a plain rectangle");
        }
        DrawRect({.rect = def.rect, .color = def.color, .softnessPx = def.softnessPx, .fill = def.fill});
        return;
    }
    SyncSprites();
    Rect r = def.rect;
    if (const float a = art->aspect; a > 0) {   // the picture's own proportions, centred
        // Aspect 2 in a box of 100 by 100 gives 100 by 50, moved down 25; aspect 0.5 gives 50 by
        // 100, moved right 25. With aspect 0 the picture fills the box.
        if (r.w > r.h * a) r = {r.x + (r.w - r.h * a) * 0.5f, r.y, r.h * a, r.h};
        else r = {r.x, r.y + (r.h - r.w / a) * 0.5f, r.w, r.w / a};
    }
    float outlinePx = def.outlinePx;   // only the first shape carries the outline
    for (const SpriteLayer& layer : art->layers) {
        const Rect at = Place(layer, r);
        const Color color = Mul(layer.color, def.color);
        if (layer.kind == SpriteLayer::Kind::Rect) {
            // Radius and outline are shares of the placed layer, so they scale with it. A 40 px
            // high layer with outline 0.01 would get 0.4 px, which is raised to 1 to stay visible.
            DrawRect({.rect = at, .color = color, .cornerRadiusPx = std::min(at.w, at.h) * layer.cornerRadius,
                      .outlinePx = layer.outline > 0 ? std::max(1.0f, at.h * layer.outline) : 0.0f,
                      .outlineColor = Mul(layer.outlineColor, def.color), .softnessPx = def.softnessPx, .fill = def.fill});
        } else if (const AtlasRegion* region = shapes_.Region(layer.shape.get())) {
            PushShape(*region, at, color, outlinePx, def.outlineColor, def.softnessPx, def.fill);
            // Cleared only after a shape was pushed: a layer without an atlas region is skipped
            // and leaves the outline to the next one.
            outlinePx = 0.0f;
        }
    }
}

namespace {
// The lines of `text` one by one, without building a list (text is laid out every frame).
struct Lines {
    std::string_view rest;
    bool done = false;
    // A trailing newline yields one more, empty line, and empty text yields one empty line. That
    // matches LineCount, which the vertical alignment relies on.
    bool Next(std::string_view& line) {
        if (done) return false;
        const size_t end = rest.find('\n');
        line = rest.substr(0, end);
        if (end == std::string_view::npos) done = true;
        else rest.remove_prefix(end + 1);
        return true;
    }
};
size_t LineCount(std::string_view text) { return 1 + std::count(text.begin(), text.end(), '\n'); }
// The width is in baked units, so callers scale it. Kerning and advances are added just as
// PushGlyphs moves its pen; if the two differed, centred and right-aligned text would be off. A
// `prev` of 0 means there is no pair yet.
float LineWidth(const Font& font, std::string_view line) {
    float w = 0.0f;
    uint32_t prev = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodepoint(line, i);
        if (prev) w += font.Kerning(prev, cp);
        w += font.Find(cp).advance;
        prev = cp;
    }
    return w;
}
}  // namespace

Vector2 UiBatch::MeasureText(std::string_view text, float sizePx, float lineSpacing) const {
    if (font_.BakePx() <= 0) return {};
    const float scale = sizePx / font_.BakePx();
    float widest = 0.0f;
    Lines lines{text};
    for (std::string_view line; lines.Next(line);) widest = std::max(widest, LineWidth(font_, line));
    // Line spacing applies between lines only: with ascent 40, descent -10, line height 50 and
    // spacing 1, three lines take 50 + 2 * 50 = 150 baked units.
    float height = (font_.Ascent() - font_.Descent()) + (LineCount(text) - 1) * font_.LineHeight() * lineSpacing;
    return {widest * scale, height * scale};
}

void UiBatch::PushGlyphs(std::string_view text, Rect box, const TextStyle& style, Vector2 offset, Color color,
                         float outlinePx, Color outlineColor, float softnessPx) {
    const float scale = style.sizePx / font_.BakePx();
    const float lineH = font_.LineHeight() * scale * style.lineSpacing;
    const float n = static_cast<float>(LineCount(text));
    float baseline = 0.0f;
    switch (style.verticalAlign) {
        case TextVAlign::Top: baseline = box.y + font_.Ascent() * scale; break;
        // Centres the span from the top of the first line's capitals to the last baseline,
        // ignoring descenders: one line with capitals 20 px high in a 100 px box gets its baseline
        // at 50 - 10 + 20 = 60.
        case TextVAlign::Middle:
            baseline = box.y + 0.5f * box.h - 0.5f * (font_.CapHeight() * scale + (n - 1) * lineH) + font_.CapHeight() * scale;
            break;
        case TextVAlign::Bottom: baseline = box.y + box.h + font_.Descent() * scale - (n - 1) * lineH; break;
    }
    baseline += offset.y;
    const float pad = static_cast<float>(font_.Padding());
    // A texel is 1 / (2 * pad) of the field and a screen pixel covers 1 / scale texels: at scale
    // 0.5 with padding 8, one pixel is 1 / (0.5 * 16) = 0.125.
    const float sdfPerPx = 1.0f / (scale * 2.0f * pad);
    Lines lines{text};
    for (std::string_view line; lines.Next(line);) {
        float width = LineWidth(font_, line) * scale;
        float pen = box.x + offset.x;
        if (style.align == TextAlign::Center) pen += 0.5f * (box.w - width);
        if (style.align == TextAlign::Right) pen += box.w - width;
        // Only the drawn position is rounded to a whole pixel. The running baseline keeps its
        // fraction, so rounding errors do not add up over many lines.
        const float y = std::round(baseline);
        uint32_t prev = 0;
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = NextCodepoint(line, i);
            if (prev) pen += font_.Kerning(prev, cp) * scale;
            const Glyph& g = font_.Find(cp);
            // A glyph without a bitmap adds no quad but still moves the pen.
            if (g.region.w > 0) {   // the baked bitmap includes the distance-field padding
                Quad q{};
                Set4(q.rect, pen + g.x0 * scale, y + g.y0 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale);
                Set4(q.uv, g.region.u0, g.region.v0, g.region.u1, g.region.v1);
                q.color = color;
                q.color2 = outlineColor;
                Set4(q.shape, 1.0f, 0.0f, std::min(outlinePx * sdfPerPx, 0.45f), softnessPx * sdfPerPx);
                SetFill(q.fill, UiFill{});
                std::copy(q.rect, q.rect + 4, q.fillRect);
                std::copy(clip_, clip_ + 4, q.clip);
                quads_.push_back(q);
            }
            pen += g.advance * scale;
            prev = cp;
        }
        baseline += lineH;
    }
}

void UiBatch::DrawText(std::string_view text, Rect box, const TextStyle& style) {
    if (text.empty() || style.sizePx <= 0 || font_.BakePx() <= 0) return;
    // The shadow of the whole text goes in first, so no glyph's shadow falls on its neighbour. It
    // takes the text's outline width in the shadow colour, which gives it the full outlined
    // silhouette.
    if (style.shadowOffsetPx.x != 0 || style.shadowOffsetPx.y != 0)
        PushGlyphs(text, box, style, style.shadowOffsetPx, style.shadowColor, style.outlinePx, style.shadowColor,
                   style.shadowSoftnessPx);
    PushGlyphs(text, box, style, {0, 0}, style.color, style.outlinePx, style.outlineColor, 0.0f);
}

// The index is 3 for atlas shapes plus the fill kind, so a sprite with a radial fill (method 3) is
// 3 + 2 = 5. UseVariant splits it again with / 3 and % 3. The other two fill methods share one
// shader, which tells them apart itself.
int UiBatch::VariantOf(const Quad& q) {
    const int method = static_cast<int>(q.fill[0] + 0.5f);
    const int fill = method == 0 ? 0 : method == 3 ? 2 : 1;
    return (q.shape[0] > 0.5f ? 3 : 0) + fill;
}

UiBatch::Variant* UiBatch::UseVariant(int index) {
    Variant& v = variants_[index];
    // A failed build is remembered, so it is neither compiled nor logged again each frame.
    if (v.failed) return nullptr;
    if (!v.program.Id()) {
        const std::string fragment = "#define UI_ATLAS " + std::to_string(index / 3) + "\n#define UI_FILL " +
                                     std::to_string(index % 3) + "\n" + kUiFragment;
        std::string error;
        if (!v.program.Create("ui", kUiVertex, fragment.c_str(), gles_, error)) {
            Log::Error("ui: shader variant " + std::to_string(index) + ": " + error);
            v.failed = true;
            return nullptr;
        }
        v.uScreen = v.program.Uniform("uScreen");
        v.uAtlas = v.program.Uniform("uAtlas");
    }
    return &v;
}

namespace {
struct PixelBox {
    float x0, y0, x1, y1;
};
// Where a quad can touch pixels: its rectangle inside its clip, a pixel wider for safety.
PixelBox Reach(const float* rect, const float* clip) {
    // The rectangle is given as position and size but the clip as edges, hence the different
    // arithmetic.
    return {std::max(rect[0], clip[0]) - 1.0f, std::max(rect[1], clip[1]) - 1.0f,
            std::min(rect[0] + rect[2], clip[2]) + 1.0f, std::min(rect[1] + rect[3], clip[3]) + 1.0f};
}
bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
}  // namespace

// Each quad joins the latest run of its variant that no later run overlaps, so every pixel
// still sees its quads blended in submission order.
void UiBatch::SortIntoRuns() {
    const size_t n = quads_.size();
    // The inner lists are emptied but kept for their capacity, so `used`, not the vector's size,
    // tells how many runs exist.
    for (std::vector<size_t>& m : runMembers_) m.clear();
    runVariant_.clear();
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        const int variant = VariantOf(quads_[i]);
        const PixelBox box = Reach(quads_[i].rect, quads_[i].clip);
        size_t target = used;   // a new run unless one can take it
        // Walks back from the newest run. Given a rectangle, a text quad and another rectangle,
        // the last joins the first one's run if it misses the text, making two runs; if it
        // overlaps the text it must be drawn after it and opens a third. Within a run no overlap
        // test is needed, as its members keep their submission order.
        for (size_t r = used; r-- > 0;) {
            if (runVariant_[r] == variant) {
                target = r;
                break;
            }
            bool blocked = false;
            for (size_t j : runMembers_[r])
                if (Overlap(box, Reach(quads_[j].rect, quads_[j].clip))) {
                    blocked = true;
                    break;
                }
            if (blocked) break;
        }
        if (target == used) {
            if (runMembers_.size() <= used) runMembers_.emplace_back();
            runVariant_.push_back(variant);
            ++used;
        }
        runMembers_[target].push_back(i);
    }
    sorted_.clear();
    runs_.clear();
    for (size_t r = 0; r < used; ++r) {
        // Members are copied next to each other, so that a run is one unbroken range of sorted_
        // and can be drawn with one call.
        runs_.push_back({runVariant_[r], sorted_.size(), runMembers_[r].size()});
        for (size_t j : runMembers_[r]) sorted_.push_back(quads_[j]);
    }
}

void UiBatch::Flush(int width, int height, FrameStats& stats) {
    if (quads_.empty() || !quadBuffer_.IsCreated()) {
        // The list is emptied even when nothing can be drawn, or it would grow from frame to
        // frame.
        quads_.clear();
        return;
    }
    if (atlasChanged_) {   // sprites registered after Create were baked this frame
        atlas_.UploadTexture();
        atlasChanged_ = false;
    }
    SortIntoRuns();
    glActiveTexture(GL_TEXTURE0);
    // Has to come after the upload above, which ends by unbinding the texture.
    glBindTexture(GL_TEXTURE_2D, atlas_.Texture());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& run : runs_) {
        Variant* v = UseVariant(run.variant);
        // A run whose shader failed to build is left out, and the others are still drawn.
        if (!v) continue;
        v->program.Use();
        glUniform2f(v->uScreen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(v->uAtlas, 0);
        quadBuffer_.Draw(sorted_.data() + run.first, run.count);
        ++stats.drawCalls;
    }
    stats.uiQuads += static_cast<int>(quads_.size());
    quads_.clear();
}

}  // namespace swell::gl
