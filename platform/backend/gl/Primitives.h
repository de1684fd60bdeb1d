// Procedural meshes, each centred on the origin with y up. Sizes are in world units (metres).
#pragma once
#include "platform/backend/gl/MeshData.h"

namespace swell::gl {

// Flat-shaded box.
MeshData MakeBox(Vec3 size = {1.0f, 1.0f, 1.0f});
// Smooth UV sphere.
MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright cylinder from y = -height/2 to +height/2: smooth side, flat caps.
MeshData MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Upright cone: base at y = -height/2, apex at +height/2.
MeshData MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Upright capsule of total height `height` (at least 2 * radius).
MeshData MakeCapsule(float radius = 0.25f, float height = 1.0f, int segments = 16, int capRings = 6);
// Grid in the xz plane facing +y, `cellsX` by `cellsZ` quads.
MeshData MakeGrid(float sizeX = 1.0f, float sizeZ = 1.0f, int cellsX = 1, int cellsZ = 1);
// Torus whose ring lies in the xy plane (it faces a camera looking along -z), like a coin.
MeshData MakeTorus(float majorRadius = 0.5f, float minorRadius = 0.18f, int majorSegments = 24, int minorSegments = 12);

struct SurfboardDef {
    float length = 2.0f;     // along x, nose at +x
    float width = 0.55f;     // along z
    float thickness = 0.09f; // along y
    float noseRocker = 0.12f; // how far the nose lifts
    int stations = 24;       // slices along the length
    int ringSegments = 16;   // points around each slice
};
// A board: blunt rounded tail, narrower lifted nose, flattish deck and bottom.
MeshData MakeSurfboard(const SurfboardDef& def = {});
// A surfer's body without the head (the scene adds its own), standing sideways on a board:
// feet apart along x, arms out for balance, chest facing +z. Feet at y = -1.05, neck top
// at y = 0.9; one piece, coloured by one material (a wetsuit).
MeshData MakeSurferBody();

}  // namespace swell::gl
