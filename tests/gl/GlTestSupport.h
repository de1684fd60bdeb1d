// Shared by the GL tests: one offscreen context and renderer per API for the whole test
// program (creating them is the slow part under llvmpipe), and pixel helpers.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/GlRenderer.h"

namespace swell::gl::test {

struct Offscreen {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;   // why context or renderer is missing
};

// The shared offscreen target for `api`, 360 x 640 with 4x multisampling. Never skips:
// a machine without EGL fails the tests that need it, with EGL's reason.
Offscreen& SharedOffscreen(GlApiKind api);

const char* ApiName(GlApiKind api);

// One frame of 2D drawing by `ui` over black on the shared target, read back. With
// SWELL_TEST_PNG_DIR set, each such frame is also written there for a look.
Image DrawUiOverBlack(Offscreen& target, const std::function<void(UiBatch&)>& ui);

struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb PixelAt(const Image& img, int x, int y);
int ColorDistance(Rgb a, Rgb b);   // max channel difference
// Number of pixels in [x0, x1) x [y0, y1) whose colour differs from `other` by more than `tolerance`.
int CountDifferent(const Image& a, const Image& b, int x0, int y0, int x1, int y1, int tolerance = 24);
// Distinct colours after quantising each channel to 16 levels.
int DistinctColors(const Image& img);

}  // namespace swell::gl::test
