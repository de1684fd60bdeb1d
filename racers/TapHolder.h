// A sliding window of recent taps that tells how far the touch moved vertically over it.
#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace swell {

class TapIndex {
public:
    TapIndex(Vector3 position, float deltaTime) : Position(position), DeltaTime(deltaTime) {}
    Vector3 Position;
    float DeltaTime = 0;   // time span the tap covers, seconds
};

class TapHolder {
public:
    explicit TapHolder(float windowSeconds) : _deltaTreshold(windowSeconds) {}

    // Appends the tap, then drops the oldest taps until the window spans at most its length.
    void NewTap(const TapIndex& tap);
    // Newest tap's y minus the oldest tap's y; 0 when empty.
    float GetHeightDelta() const;
    void Clear();
    size_t Count() const { return Taps.size(); }

private:
    std::vector<TapIndex> Taps;   // oldest first
    float _totalDelta = 0;
    float _deltaTreshold;
};

}  // namespace swell
