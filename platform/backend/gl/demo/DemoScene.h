// A sample race frame built from the GL layer alone (no scene model): sea, two wave strips
// with racers, coins, obstacles, the finish gate, the beach, spray, and a race or menu UI.
// gl_demo renders it to PNGs, and the GL tests use it as a full-frame fixture.
#pragma once
#include <string>

#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/WaveStrip.h"

namespace swell::gl::demo {

enum class DemoScreen { Race, Menu };

class DemoScene {
public:
    bool Create(GlRenderer& renderer, std::string& error);
    // Collects one frame at `timeSeconds` into the renderer (between BeginFrame and EndFrame,
    // which this calls itself).
    const FrameStats& Render(GlRenderer& renderer, int width, int height, float timeSeconds, DemoScreen screen,
                             bool statsOverlay = false);

    struct Meshes {
        MeshId sea, box, sphere, capsule, cylinder, cone, disc, torus, coinFace, board, waveA, waveB;
    };

private:
    Meshes m_;
    WaveStrip stripA_, stripB_;
    std::vector<float> heightsA_, heightsB_;
};

}  // namespace swell::gl::demo
