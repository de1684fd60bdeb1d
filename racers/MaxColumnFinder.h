// Keeps the highest column position reported to it since the last read.
#pragma once
#include "platform/math/Vector3.h"

namespace swell {

class MaxColumnFinder {
public:
    void AddColumn(Vector3 columnPosition) {
        if (columnPosition.y > _maxColumn.y) _maxColumn = columnPosition;
    }
    // The stored position; resets it to zero.
    Vector3 GetMaxColumn() {
        Vector3 m = _maxColumn;
        _maxColumn = Vector3::Zero();
        return m;
    }

private:
    Vector3 _maxColumn;
};

}  // namespace swell
