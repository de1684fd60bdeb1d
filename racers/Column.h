// One column of a wave strip, linked to its two neighbours.
// - `Up(h)` raises this column to h above its rest height and spreads the raise along the
//   chain, 0.93 times smaller per link (the whole NextColumn side first, then PreColumn).
//   A mark set by the raise and cleared by the column's own step keeps any column from
//   being raised twice between two of its steps.
// - Each frame the column glides toward its goal at 2 x dt of the remaining distance
//   (never past it); a column that was not raised since its last step heads back to rest.
//   Steps below 0.01 are not written, so a strip at rest costs no node writes.
// - The rest height is the column's world y on its first frame.
// A strip stays whole when all its column steps run on the same side of the racer's raise
// in every frame; `CreateColumnStrip` adds a strip's columns one after another, so they do.
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "racers/MaxColumnFinder.h"

namespace swell {

class LevelCreator;
class Transform;

class Column final : public Behaviour<Column> {
public:
    Ref<Column> NextColumn;   // authoring: neighbour on one side
    Ref<Column> PreColumn;    // authoring: neighbour on the other side
    std::shared_ptr<swell::MaxColumnFinder> MaxColumnFinder;   // not used by the column

    void Up(float height);

    // Current raise above the rest height (0 when not raised), and the rest height.
    float Height() const { return _height; }
    float RestY() const { return ColumnY; }
    float RestLocalY() const { return restLocalY_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Raise(float height, ObjectId from);
    void GlideInWorld(float goal, float dt);
    float _height = 0;
    bool _upped = false;
    bool _uppedNextFrame = false;
    float ColumnY = 0;
    float restLocalY_ = 0;   // local y on the first frame
};

// A column from the creator's column pool at (x, its height, z), linked behind the last
// column made for lane z. nullptr when the pool gives none or its object has no column.
Column* CreateColumn(LevelCreator& creator, float x, int z);

}  // namespace swell
