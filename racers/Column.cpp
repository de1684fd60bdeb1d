#include "racers/Column.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace swell {
namespace {
constexpr float kSpread = 0.93f;   // raise kept per link away from the raised column
}

void Column::OnStart() {
    ColumnY = transform().position().y;
    cacheTr = transform();
}

void Column::Up(float height) {
    // Iterative along PreColumn, recursive along NextColumn: the NextColumn side of each
    // column is done before its PreColumn neighbour.
    Column* c = this;
    float h = height;
    while (c && !c->_upped) {
        c->_upped = true;
        c->_uppedNextFrame = true;
        c->_height = h;
        h *= kSpread;
        if (Column* next = c->NextColumn.Get()) next->Up(h);
        c = c->PreColumn.Get();
    }
}

void Column::OnUpdate() {
    float dt = Time::DeltaTime();
    bool r = _upped;
    _upped = false;
    _uppedNextFrame = r;
    Transform* tr = cacheTr.Get();
    if (!tr) tr = &transform();
    Vector3 p = tr->position();
    float goal = _height + ColumnY;
    float diff = goal - p.y;
    float step = 2 * dt * diff;
    if (std::fabs(step) > std::fabs(diff)) step = diff;
    if (!_uppedNextFrame) _height = 0;
    if (std::fabs(double(step)) >= 0.01) tr->SetPosition({p.x, p.y + step, p.z});
}

}  // namespace swell
