// Camera, light and fog for one frame: what every 3D pass reads.
#pragma once
#include "platform/backend/gl/GlMath.h"

namespace swell::gl {

struct LinearFog {
    bool enabled = false;
    Color color{0.75f, 0.88f, 1.0f, 1.0f};
    float startDistance = 30.0f;   // metres from the camera, along the view direction
    float endDistance = 120.0f;    // fully fog-coloured from here
};

struct FrameView {
    Matrix4x4 view;                     // world to camera
    Matrix4x4 projection;               // camera to clip
    Vector3 cameraPosition;
    Vector3 lightDirection = Normalize({-0.35f, 0.8f, 0.5f});   // towards the light, world space
    // Toon terminator: N.L where shadow turns to light, and the half-width of that blend.
    float toonEdge = 0.05f;
    float toonSoftness = 0.22f;
    LinearFog fog;
    Color clearColor{0.55f, 0.8f, 1.0f, 1.0f};   // seen where no sky is drawn
};

// A perspective camera at `eye` looking at `target`.
inline FrameView MakeLookAtView(Vector3 eye, Vector3 target, float fovYDegrees, float aspect, float nearZ = 0.3f,
                                float farZ = 500.0f) {
    FrameView v;
    v.view = Matrix4x4::LookAt(eye, target);
    v.projection = Matrix4x4::Perspective(fovYDegrees, aspect, nearZ, farZ);
    v.cameraPosition = eye;
    return v;
}

}  // namespace swell::gl
