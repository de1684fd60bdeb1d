/*
 * Packs rectangles in rows, called shelves, within a square byte image and uploads it as a
 * one-channel texture. Allocate only reserves a place and computes its texture coordinates; the
 * texels are written through Row. UploadTexture has to follow those writes before the GPU can see
 * them.
 */
#include "platform/backend/gl/UiAtlas.h"

namespace swell::gl {

bool UiAtlas::Allocate(int w, int h, AtlasRegion& out) {
    if (w <= 0 || h <= 0 || w + 2 > size_) return false;
    if (shelfX_ + w + 1 > size_) {   // next shelf
        shelfX_ = 1;
        // The next shelf starts below the tallest region of this one, plus the gap: from y 1 with
        // height 20 to y 22.
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    out.x = shelfX_;
    out.y = shelfY_;
    out.w = w;
    out.h = h;
    const float inv = 1.0f / static_cast<float>(size_);
    out.u0 = out.x * inv;
    out.v0 = out.y * inv;
    out.u1 = (out.x + w) * inv;
    out.v1 = (out.y + h) * inv;
    shelfX_ += w + 1;
    if (h > shelfH_) shelfH_ = h;
    return true;
}

void UiAtlas::UploadTexture() {
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed without padding, while GL by default expects them to start at multiples of 4
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, texels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiAtlas::DestroyTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

}  // namespace swell::gl
