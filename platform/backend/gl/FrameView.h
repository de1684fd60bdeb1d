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
    Mat4 view;                     // world to camera
    Mat4 projection;               // camera to clip
    Vec3 cameraPosition;
    Vec3 lightDirection = Normalize({-0.35f, 0.8f, 0.5f});   // towards the light, world space
    // Toon terminator: N.L where shadow turns to light, and the half-width of that blend.
    float toonEdge = 0.05f;
    float toonSoftness = 0.22f;
    LinearFog fog;
    Color clearColor{0.55f, 0.8f, 1.0f, 1.0f};   // seen where no sky is drawn
};

// A perspective camera at `eye` looking at `target`.
inline FrameView MakeLookAtView(Vec3 eye, Vec3 target, float fovYDegrees, float aspect, float nearZ = 0.3f,
                                float farZ = 500.0f) {
    FrameView v;
    v.view = LookAt(eye, target);
    v.projection = Perspective(fovYDegrees, aspect, nearZ, farZ);
    v.cameraPosition = eye;
    return v;
}

}  // namespace swell::gl
