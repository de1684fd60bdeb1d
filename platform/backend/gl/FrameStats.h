// What one frame cost: the numbers the debug overlay shows and the tests hold under limits.
#pragma once

namespace swell::gl {

struct FrameStats {
    int drawCalls = 0;       // glDraw* calls issued this frame, every pass included
    int meshInstances = 0;   // toon-lit mesh instances drawn
    int culledInstances = 0; // mesh instances outside the view, not drawn
    int triangles = 0;       // mesh triangles (instances x triangles)
    int particles = 0;
    int uiQuads = 0;
    int keptBatches = 0;     // mesh batches kept across frames so their lists keep their room
    // Milliseconds per pass, filled only while GlRenderer::timePasses is on (each pass is
    // then finished before the next starts, so the frame as a whole runs slower).
    enum Pass { kClear, kOpaque, kSky, kTransparent, kParticles, kUi, kPassCount };
    float passMs[kPassCount] = {};
};

}  // namespace swell::gl
