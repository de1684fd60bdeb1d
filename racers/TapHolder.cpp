/*
 * Keeps a running sum of the held time spans, so trimming old taps needs no rescan.
 */
#include "racers/TapHolder.h"

namespace swell {

void TapHolder::NewTap(const TapIndex& tap) {
    Taps.push_back(tap);
    _totalDelta += tap.DeltaTime;
    // A tap longer than the whole window removes itself too, leaving none.
    while (_totalDelta > _deltaTreshold && !Taps.empty()) {
        _totalDelta -= Taps.front().DeltaTime;
        Taps.erase(Taps.begin());
    }
}

float TapHolder::GetHeightDelta() const {
    if (Taps.empty()) return 0;
    return Taps.back().Position.y - Taps.front().Position.y;
}

void TapHolder::Clear() {
    Taps.clear();
    _totalDelta = 0;
}

}  // namespace swell
