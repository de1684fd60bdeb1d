#include "platform/backend/gl/Image.h"

#include <cstring>

#include "platform/backend/gl/GlApi.h"
#include "stb_image_write.h"

namespace swell::gl {

Image ReadFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> bottomUp(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;   // a screenshot is opaque
    return img;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    if (image.IsEmpty()) {
        error = "no image to write to '" + path + "'";
        return false;
    }
    // No row filter: on flat colour it deflates as small as the best filter, and trying all
    // five for every row was most of the time a screenshot took.
    stbi_write_force_png_filter = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write PNG '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace swell::gl
