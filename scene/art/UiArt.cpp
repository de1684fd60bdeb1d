/*
 * Builds the game's UI pictures out of signed distance functions and registers them as sprite
 * layers. Primitives such as boxes, capsules, polygons and stars are joined and cut by Union and
 * Subtract into larger outlines. Shape puts each finished function behind a shared pointer, and
 * Layer pairs it with a colour. RegisterUiArt then registers the pictures under their ids and
 * finishes with the flags, which reuse two of the shapes registered before them.
 */
#include "scene/art/UiArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "scene/art/FlagArt.h"

namespace swell {
namespace {

// Distance functions over p in [-1, 1]^2, y up; negative inside.
float Len(Vector2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float Circle(Vector2 p, Vector2 c, float r) { return Len(p - c) - r; }
// `half` is the outer size with the rounding included: the corners are pulled in by `radius` and
// the result is grown back by it. Keep `radius` no larger than the smaller half.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
    Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    float outside = Len({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
    return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// Projects p onto the segment and clamps to its ends, which gives the round caps. The ends a and b
// must differ, or the division is by zero.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. Points may run in
// either direction, but neighbours must differ, the last and first included.
float Polygon(Vector2 p, std::initializer_list<Vector2> pts) {
    const Vector2* v = pts.begin();
    const int n = static_cast<int>(pts.size());
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        Vector2 b = w - e * t;
        d = std::min(d, b.x * b.x + b.y * b.y);
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge that passes p's height on one side of it flips the sign, so an odd count means
        // inside. Pairing >= with < counts a vertex level with p only once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Mirrors p into one half-point of the star, so a single edge serves all ten. Tips lie at r and
// notches at r * rf: 0.5 and 0.5 put the coin's notches at 0.25.
float Star5(Vector2 p, float r, float rf) {
    const Vector2 k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2.0f * std::max(k1.x * p.x + k1.y * p.y, 0.0f));
    p = p - k2 * (2.0f * std::max(k2.x * p.x + k2.y * p.y, 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    Vector2 ba = Vector2{-k1.y, k1.x} * rf - Vector2{0, 1};
    float h = std::clamp((p.x * ba.x + p.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, r);
    float side = p.y * ba.x - p.x * ba.y;
    return Len(p - ba * h) * (side > 0 ? 1.0f : -1.0f);
}
float Union(float a, float b) { return std::min(a, b); }
// Negating `cut` turns its inside into outside: a = -0.3 and cut = -0.1 give 0.1, outside. The
// sign is exact, but the size may fall short of the true distance.
float Subtract(float a, float cut) { return std::max(a, -cut); }

// Multiplying back by `scale` keeps the result a distance in p's units. The 0.1 rounds the corners
// and scales along.
float PlayTriangle(Vector2 p, float scale) {
    p = p * (1.0f / scale);
    return (Polygon(p, {{-0.5f, -0.72f}, {0.8f, 0.0f}, {-0.5f, 0.72f}}) - 0.1f) * scale;
}
float Hand(Vector2 p) {
    float d = Box(p, {0.08f, -0.42f}, {0.44f, 0.36f}, 0.2f);                // palm
    d = Union(d, Capsule(p, {-0.2f, -0.2f}, {-0.2f, 0.78f}, 0.15f));         // pointing finger
    d = Union(d, Capsule(p, {0.08f, -0.2f}, {0.08f, 0.14f}, 0.14f));         // folded fingers
    d = Union(d, Capsule(p, {0.32f, -0.22f}, {0.32f, 0.08f}, 0.13f));
    d = Union(d, Capsule(p, {0.53f, -0.26f}, {0.53f, -0.02f}, 0.11f));
    d = Union(d, Capsule(p, {-0.3f, -0.42f}, {-0.62f, -0.12f}, 0.13f));      // thumb
    // Limited to heights above -0.12, so that the grooves don't run down through the palm.
    for (float gx : {-0.045f, 0.2f, 0.43f})                                  // gaps between fingers
        if (p.y > -0.12f) d = Subtract(d, std::fabs(p.x - gx) - 0.022f);
    return Subtract(d, Box(p, {0.08f, -0.93f}, {0.6f, 0.14f}, 0.0f));        // cut the wrist straight
}
float Lock(Vector2 p) {
    float body = Box(p, {0, -0.32f}, {0.66f, 0.52f}, 0.14f);
    float arc = std::fabs(Len(p - Vector2{0, 0.22f}) - 0.4f) - 0.12f;
    if (p.y < 0.22f) arc = std::fabs(std::fabs(p.x) - 0.4f) - 0.12f;       // the shackle's straight legs
    // Ends the legs inside the body, whose top is at 0.2; otherwise they would continue out below
    // it.
    if (p.y < -0.1f) arc = 1.0f;
    float hole = Union(Circle(p, {0, -0.22f}, 0.14f), Box(p, {0, -0.44f}, {0.06f, 0.2f}, 0.04f));
    return Subtract(Union(body, arc), hole);
}
float CrownBody(Vector2 p) {
    float d = Polygon(p, {{-0.78f, -0.5f}, {0.78f, -0.5f}, {0.86f, 0.38f}, {0.42f, 0.0f}, {0.0f, 0.55f}, {-0.42f, 0.0f}, {-0.86f, 0.38f}});
    for (Vector2 tip : {Vector2{-0.86f, 0.4f}, Vector2{0.0f, 0.58f}, Vector2{0.86f, 0.4f}}) d = Union(d, Circle(p, tip, 0.13f));
    // The band covers the polygon's base and matches the dark gold layer in RegisterUiArt, so
    // change both together.
    return Union(d, Box(p, {0, -0.6f}, {0.8f, 0.16f}, 0.06f));
}

std::shared_ptr<const ShapeDistance> Shape(ShapeDistance distance) {
    return std::make_shared<const ShapeDistance>(std::move(distance));
}
SpriteLayer Layer(ShapeDistance distance, Color color = Color::White()) { return SpriteLayer::ShapeIn(Shape(std::move(distance)), color); }

}  // namespace

void RegisterUiArt(SpriteRegistry& registry) {
    const Color goldDark = Color::Hex(0xD9860B), gold = Color::Hex(0xFFC21A), goldLight = Color::Hex(0xFFE680);
    // In id order: the backend samples shapes in the order of ids and layers.
    registry.Register(UiArt::Rounded, {.name = "rounded", .layers = {{.cornerRadius = 0.3f}}});
    registry.Register(UiArt::Circle, {.name = "circle", .layers = {Layer([](Vector2 p) { return Len(p) - 1.0f; })}});
    registry.Register(UiArt::Ring, {.name = "ring", .layers = {Layer([](Vector2 p) { return std::fabs(Len(p) - 0.84f) - 0.16f; })}});
    // Moved down by 0.08 to look centred: the top tip reaches 0.90 and the lower ones about -0.87.
    registry.Register(UiArt::Star, {.name = "star", .layers = {Layer([](Vector2 p) { return Star5(p - Vector2{0, -0.08f}, 0.98f, 0.48f) + 0.0f; })}});
    registry.Register(UiArt::Crown, {.name = "crown", .layers = {
        Layer(CrownBody, gold),
        Layer([](Vector2 p) { return Box(p, {0, -0.6f}, {0.8f, 0.16f}, 0.06f); }, goldDark),
        Layer([](Vector2 p) { return Union(Circle(p, {-0.45f, -0.6f}, 0.09f), Circle(p, {0.45f, -0.6f}, 0.09f)); }, Color::Hex(0xFF3B5C)),
        Layer([](Vector2 p) { return Circle(p, {0, -0.6f}, 0.1f); }, Color::Hex(0x39B8FF))}});
    // The face sits 0.04 high, leaving a rim of 0.16 at the top and 0.24 at the bottom.
    registry.Register(UiArt::Coin, {.name = "coin", .layers = {
        Layer([](Vector2 p) { return Len(p) - 1.0f; }, goldDark),
        Layer([](Vector2 p) { return Len(p - Vector2{0, 0.04f}) - 0.8f; }, gold),
        Layer([](Vector2 p) { return Star5(p - Vector2{0, -0.02f}, 0.5f, 0.5f); }, goldLight)}});
    registry.Register(UiArt::Hand, {.name = "hand", .layers = {Layer(Hand)}});
    registry.Register(UiArt::Play, {.name = "play", .layers = {Layer([](Vector2 p) { return PlayTriangle(p, 1.0f); })}});
    registry.Register(UiArt::AdVideo, {.name = "ad video", .layers = {Layer([](Vector2 p) {
        return Subtract(Box(p, {0, 0}, {0.95f, 0.68f}, 0.22f), PlayTriangle(p - Vector2{0.05f, 0}, 0.45f)); })}});
    registry.Register(UiArt::Lock, {.name = "lock", .layers = {Layer(Lock)}});
    registry.Register(UiArt::Check, {.name = "check", .layers = {Layer([](Vector2 p) {
        return Union(Capsule(p, {-0.62f, 0.02f}, {-0.2f, -0.44f}, 0.17f), Capsule(p, {-0.2f, -0.44f}, {0.68f, 0.56f}, 0.17f)); })}});
    registry.Register(UiArt::Cross, {.name = "cross", .layers = {Layer([](Vector2 p) {
        return Union(Capsule(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.18f), Capsule(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.18f)); })}});
    // Has to follow Circle and Star, since it takes the shape from the first layer of each and
    // registers no flags if either is absent.
    RegisterFlagArt(registry);
}

}  // namespace swell
