// Small vector and matrix types for the GL layer. Matrices are column-major, like GLSL,
// so a Mat4 uploads as-is. Right-handed world, camera looks down -z, clip z in [-1, 1].
#pragma once
#include <cmath>

namespace swell::gl {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};
// RGBA, 0..1, in display (sRGB) space: the toon look is authored in that space.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// Unit vector, or `fallback` for a (near) zero vector.
inline Vec3 Normalize(Vec3 a, Vec3 fallback = {0.0f, 1.0f, 0.0f}) {
    float len = Length(a);
    return len > 1e-12f ? a * (1.0f / len) : fallback;
}
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline Color Scale(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
inline Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// 0xRRGGBB as a colour; handy for authoring palettes.
inline Color Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};   // identity
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, c);
            r(row, c) = s;
        }
    return r;
}
inline Vec3 TransformPoint(const Mat4& a, Vec3 p) {
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

inline Mat4 Translation(Vec3 t) {
    Mat4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}
inline Mat4 Scaling(Vec3 s) {
    Mat4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}
// Rotation by a unit quaternion (x, y, z, w).
inline Mat4 Rotation(Vec4 q) {
    Mat4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(0, 1) = 2 * (x * y - z * w);
    r(0, 2) = 2 * (x * z + y * w);
    r(1, 0) = 2 * (x * y + z * w);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(1, 2) = 2 * (y * z - x * w);
    r(2, 0) = 2 * (x * z - y * w);
    r(2, 1) = 2 * (y * z + x * w);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}
inline Vec4 QuatMul(Vec4 a, Vec4 b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Vec4 QuatAxisAngle(Vec3 axis, float degrees) {
    float h = degrees * 3.14159265358979f / 360.0f;
    Vec3 a = Normalize(axis) * std::sin(h);
    return {a.x, a.y, a.z, std::cos(h)};
}
// Quaternion from Euler angles in degrees, applied z, then x, then y (yaw last).
inline Vec4 QuatFromEulerDegrees(Vec3 e) {
    return QuatMul(QuatAxisAngle({0, 1, 0}, e.y), QuatMul(QuatAxisAngle({1, 0, 0}, e.x), QuatAxisAngle({0, 0, 1}, e.z)));
}
// Translation * rotation * scale.
inline Mat4 Trs(Vec3 t, Vec4 q, Vec3 s) { return Translation(t) * Rotation(q) * Scaling(s); }
inline Mat4 Trs(Vec3 t, Vec3 eulerDegrees, Vec3 s) { return Trs(t, QuatFromEulerDegrees(eulerDegrees), s); }

inline Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    r(2, 3) = 2.0f * farZ * nearZ / (nearZ - farZ);
    r(3, 2) = -1.0f;
    r(3, 3) = 0.0f;
    return r;
}
inline Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = {0.0f, 1.0f, 0.0f}) {
    Vec3 f = Normalize(target - eye, {0.0f, 0.0f, -1.0f});
    Vec3 s = Normalize(Cross(f, up), {1.0f, 0.0f, 0.0f});
    Vec3 u = Cross(s, f);
    Mat4 r;
    r(0, 0) = s.x; r(0, 1) = s.y; r(0, 2) = s.z; r(0, 3) = -Dot(s, eye);
    r(1, 0) = u.x; r(1, 1) = u.y; r(1, 2) = u.z; r(1, 3) = -Dot(u, eye);
    r(2, 0) = -f.x; r(2, 1) = -f.y; r(2, 2) = -f.z; r(2, 3) = Dot(f, eye);
    return r;
}
// Inverse of a rotation + translation matrix (a camera's world matrix, no scale).
inline Mat4 RigidInverse(const Mat4& a) {
    Mat4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = a(j, i);
    for (int i = 0; i < 3; ++i) r(i, 3) = -(r(i, 0) * a(0, 3) + r(i, 1) * a(1, 3) + r(i, 2) * a(2, 3));
    return r;
}

}  // namespace swell::gl
