// An RGBA8 image with rows top to bottom, as read back from a frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace swell::gl {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads the bound read framebuffer (origin bottom-left in GL) into a top-down image.
Image ReadFramebuffer(int width, int height);
// Writes a PNG; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace swell::gl
