// 4x4 float matrices for placing meshes and cameras. Column-major, like GLSL, so a matrix
// uploads as it is; points are columns (M * p). Projection helpers follow the right-handed
// convention: the camera looks down -z and clip z runs over [-1, 1].
#pragma once
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace swell {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};   // identity
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, c);
                r(row, c) = s;
            }
        return r;
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        const Matrix4x4& a = *this;
        return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
    }
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }
    // Length of the longest of the three axis columns (the largest scale).
    float MaxAxisScale() const {
        float s2 = 0;
        for (int c = 0; c < 3; ++c) {
            const float l2 = m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2];
            s2 = l2 > s2 ? l2 : s2;
        }
        return std::sqrt(s2);
    }

    static Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r;
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        return r;
    }
    static Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r(0, 0) = s.x;
        r(1, 1) = s.y;
        r(2, 2) = s.z;
        return r;
    }
    // Rotation by a unit quaternion.
    static Matrix4x4 Rotate(Quaternion q) {
        Matrix4x4 r;
        const float x = q.x, y = q.y, z = q.z, w = q.w;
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
    // Translation * rotation * scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) { return Translate(t) * Rotate(q) * Scale(s); }
    static Matrix4x4 TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s) { return TRS(t, Quaternion::Euler(eulerDegrees), s); }

    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        Matrix4x4 r;
        const float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
        r(0, 0) = f / aspect;
        r(1, 1) = f;
        r(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        r(2, 3) = 2.0f * farZ * nearZ / (nearZ - farZ);
        r(3, 2) = -1.0f;
        r(3, 3) = 0.0f;
        return r;
    }
    // World to camera for a camera at `eye` looking at `target`.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = {0.0f, 1.0f, 0.0f}) {
        const Vector3 f = Unit(target - eye, {0.0f, 0.0f, -1.0f});
        const Vector3 s = Unit(Vector3::Cross(f, up), {1.0f, 0.0f, 0.0f});
        const Vector3 u = Vector3::Cross(s, f);
        Matrix4x4 r;
        r(0, 0) = s.x; r(0, 1) = s.y; r(0, 2) = s.z; r(0, 3) = -Vector3::Dot(s, eye);
        r(1, 0) = u.x; r(1, 1) = u.y; r(1, 2) = u.z; r(1, 3) = -Vector3::Dot(u, eye);
        r(2, 0) = -f.x; r(2, 1) = -f.y; r(2, 2) = -f.z; r(2, 3) = Vector3::Dot(f, eye);
        return r;
    }
    // Inverse of a rotation + translation matrix (a camera's world matrix, no scale).
    Matrix4x4 RigidInverse() const {
        const Matrix4x4& a = *this;
        Matrix4x4 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r(i, j) = a(j, i);
        for (int i = 0; i < 3; ++i) r(i, 3) = -(r(i, 0) * a(0, 3) + r(i, 1) * a(1, 3) + r(i, 2) * a(2, 3));
        return r;
    }

private:
    static Vector3 Unit(Vector3 v, Vector3 fallback) {
        const float l = v.Length();
        return l > 1e-12f ? v / l : fallback;
    }
};

}  // namespace swell
