// The GL layer's few helpers over the engine's math and colour types. GL space is
// right-handed: the camera looks down -z and clip z runs over [-1, 1] (Matrix4x4's
// projection helpers); the scene's left-handed space is mirrored in z on the way in.
// Colours are in display (sRGB) space: the toon look is authored in that space.
#pragma once
#include <cmath>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace swell::gl {

inline float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }
inline Vector3 Cross(Vector3 a, Vector3 b) { return Vector3::Cross(a, b); }
inline float Length(Vector3 a) { return a.Length(); }
// Unit vector, or `fallback` for a (near) zero vector.
inline Vector3 Normalize(Vector3 a, Vector3 fallback = {0.0f, 1.0f, 0.0f}) {
    const float len = a.Length();
    return len > 1e-12f ? a * (1.0f / len) : fallback;
}
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// The colour's red, green and blue times `s`, its alpha kept.
inline Color Scale(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
inline Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

}  // namespace swell::gl
