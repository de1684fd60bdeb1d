// An axis-aligned rectangle in screen pixels, origin at the top left, y down.
#pragma once

namespace swell {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

}  // namespace swell
