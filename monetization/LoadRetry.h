// The wait before a placement loads again after failed loads.
#pragma once

namespace swell {

// Seconds before the next load after `failures` failed loads in a row: 2^min(6, failures),
// so 2, 4, 8, 16, 32, 64, 64 ... seconds.
inline float LoadRetryDelaySeconds(int failures) {
    const int exponent = failures < 0 ? 0 : failures > 6 ? 6 : failures;
    return float(1 << exponent);
}

}  // namespace swell
