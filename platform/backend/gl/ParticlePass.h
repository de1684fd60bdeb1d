// Particles as camera-facing quads, all in one instanced draw: sorted far to near, alpha
// blended, depth-tested against the scene but not writing depth, fogged like the meshes.
#pragma once
#include <string>
#include <vector>

#include "platform/backend/gl/FrameStats.h"
#include "platform/backend/gl/FrameView.h"
#include "platform/backend/gl/InstancedQuads.h"
#include "platform/backend/gl/Shader.h"

namespace swell::gl {

enum class ParticleShape { SoftDisc, Disc, Square };

struct Particle {
    Vector3 position;
    float size = 0.2f;             // world units across
    Color color;
    float rotationDegrees = 0.0f;  // around the view axis (squares)
    ParticleShape shape = ParticleShape::SoftDisc;
};

class ParticlePass {
public:
    bool Create(bool gles, std::string& error);
    void Destroy();
    void Add(const Particle& p) { particles_.push_back(p); }
    void Flush(const FrameView& view, FrameStats& stats);

private:
    struct Instance {
        float center[4];   // xyz, size
        Color color;
        float extra[4];    // rotation (radians), shape
    };
    ShaderProgram program_;
    InstancedQuads quads_;
    GLint uView_ = -1, uProjection_ = -1, uFogColor_ = -1, uFog_ = -1;
    std::vector<Particle> particles_;
    std::vector<std::pair<float, size_t>> order_;
    std::vector<Instance> upload_;
};

}  // namespace swell::gl
