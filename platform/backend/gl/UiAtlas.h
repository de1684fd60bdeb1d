// One single-channel texture holding every UI shape as a signed distance field: the font's
// glyphs and the procedural sprites. Value 0.5 is the edge, higher is inside; one texel of
// distance is 1 / (2 * padding). Because glyphs and sprites share it, the whole UI layer is
// one draw call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/gl/GlApi.h"

namespace swell::gl {

struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;   // texels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class UiAtlas {
public:
    explicit UiAtlas(int size = 1024) : size_(size), texels_(static_cast<size_t>(size) * size, 0) {}
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;
    ~UiAtlas() { DestroyTexture(); }

    // Empties the atlas (texels and packing) for a new bake; the texture is left alone.
    void Clear() {
        texels_.assign(texels_.size(), 0);
        shelfX_ = shelfY_ = 1;
        shelfH_ = 0;
    }
    // Shelf packing with a one-texel gap; false when the atlas is full.
    bool Allocate(int w, int h, AtlasRegion& out);
    uint8_t* Row(const AtlasRegion& r, int y) { return &texels_[static_cast<size_t>(r.y + y) * size_ + r.x]; }
    int Size() const { return size_; }
    const std::vector<uint8_t>& Texels() const { return texels_; }

    void UploadTexture();   // (re)creates the GL texture from the texels
    void DestroyTexture();
    GLuint Texture() const { return texture_; }

private:
    int size_;
    std::vector<uint8_t> texels_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    GLuint texture_ = 0;
};

}  // namespace swell::gl
