#include "racers/Column.h"

#include <cmath>

#include "content/LevelCreator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace swell {
namespace {
constexpr float kSpread = 0.93f;   // raise kept per link away from the raised column

// When every ancestor only translates (no rotation, unit scale), a node's world y is its
// parent's world y plus its local y, and moving it in world y is moving it in local y. A
// strip travelling along x with its racer is such a chain; it spares the column steps the
// full world transform, which is most of a strip's cost. Compared bit for bit (a -0 in a
// rotation only sends the column down the general path): the float compares cost a column
// step more than all the rest of it.
bool TranslatingAncestors(const Transform& t, float& parentWorldY) {
    float y = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        if (!p->OnlyTranslates()) return false;
        y += p->localPosition().y;
    }
    parentWorldY = y;
    return true;
}

// 2 x dt of the way from world height y to the goal, never past it.
float GlideStep(float goal, float y, float dt) {
    const float diff = goal - y;
    const float step = 2 * dt * diff;
    return std::fabs(step) > std::fabs(diff) ? diff : step;
}

bool IsWritten(float step) { return !(std::fabs(double(step)) < 0.01); }   // a NaN is written
}  // namespace

void Column::OnStart() {
    ColumnY = transform().position().y;
    restLocalY_ = transform().localPosition().y;
}

void Column::Up(float height) { Raise(height, ObjectId{}); }

// `from`: the column whose NextColumn this one is, already marked: a link back to it ends the
// walk without a lookup (the usual end of a NextColumn side).
void Column::Raise(float height, ObjectId from) {
    // Iterative along PreColumn, recursive along NextColumn: the NextColumn side of each
    // column is done before its PreColumn neighbour. A column whose walk ends at its back link
    // has nothing left after its NextColumn side, so that side goes on in this loop instead
    // of a call: a plain chain needs no nesting.
    Column* c = this;
    float h = height;
    ObjectId behind;   // the column this one was reached from along PreColumn: marked
    while (c && !c->_upped) {
        c->_upped = true;
        c->_uppedNextFrame = true;
        c->_height = h;
        h *= kSpread;
        const bool sideEnds = !from.IsNone() && c->PreColumn.id == from;
        if (c->NextColumn.id != behind)
            if (Column* next = c->NextColumn.Get(); next && !next->_upped) {
                if (sideEnds) {
                    from = c->GetId();
                    behind = ObjectId{};
                    c = next;
                    continue;
                }
                next->Raise(h, c->GetId());
            }
        if (sideEnds) break;
        from = ObjectId{};
        behind = c->GetId();
        c = c->PreColumn.Get();
    }
}

void Column::OnUpdate() {
    const float dt = Time::DeltaTime();
    const bool raised = _upped;
    _upped = false;
    _uppedNextFrame = raised;
    const float goal = _height + ColumnY;
    if (!raised) _height = 0;
    Transform& tr = transform();
    float parentY;
    if (!TranslatingAncestors(tr, parentY)) {
        GlideInWorld(goal, dt);
        return;
    }
    const float step = GlideStep(goal, parentY + tr.localPosition().y, dt);
    if (IsWritten(step)) {
        Vector3 p = tr.localPosition();
        p.y += step;
        tr.SetLocalPosition(p);
    }
}

// Apart from the common step: it has the calls, so the common step saves no registers.
void Column::GlideInWorld(float goal, float dt) {
    Transform& tr = transform();
    Vector3 p = tr.position();
    const float step = GlideStep(goal, p.y, dt);
    if (IsWritten(step)) tr.SetPosition({p.x, p.y + step, p.z});
}

Column* CreateColumn(LevelCreator& creator, float x, int z) {
    GameObject* obj = creator.PlaceColumn(x, z);
    Column* column = obj ? obj->GetComponent<Column>() : nullptr;
    if (!column) return nullptr;
    Ref<GameObject>& last = creator.LastColumn(z);
    if (GameObject* lastObj = last.Get())
        if (Column* previous = lastObj->GetComponent<Column>()) {
            column->PreColumn = previous;
            previous->NextColumn = column;
        }
    last = *obj;
    return column;
}

}  // namespace swell
