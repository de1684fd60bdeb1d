#include "platform/ui/PointerDispatcher.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace swell {

PointerDispatcher::PointerDispatcher(Scene& scene) : scene_(scene) {
    scene_.AddSystem(this);
}
PointerDispatcher::~PointerDispatcher() { scene_.RemoveSystem(this); }

namespace {
// True when `a` comes after `b` in a depth-first walk of their common root, that is, draws
// over it. Elements under different roots are ordered by the caller.
bool DrawsAfter(Transform& a, Transform& b) {
    Transform* pa[32];
    Transform* pb[32];
    int na = 0, nb = 0;
    for (Transform* t = &a; t && na < 32; t = t->parent()) pa[na++] = t;
    for (Transform* t = &b; t && nb < 32; t = t->parent()) pb[nb++] = t;
    // Walk down from the root while the paths agree.
    int i = na - 1, j = nb - 1;
    while (i >= 0 && j >= 0 && pa[i] == pb[j]) { --i; --j; }
    if (i < 0) return false;   // a is an ancestor of b (or the same): b draws over a
    if (j < 0) return true;    // b is an ancestor of a
    return pa[i]->GetSiblingIndex() > pb[j]->GetSiblingIndex();
}
}  // namespace

GameObject* PointerDispatcher::HitTest(float x, float y) {
    RectTransform* best = nullptr;
    int bestOrder = 0;
    for (RectTransform* rt : RectTransform::Enabled()) {
        if (!rt->raycastTarget || &rt->gameObject().scene() != &scene_) continue;
        Canvas* c = rt->FindCanvas();
        if (c && &c->gameObject() == &rt->gameObject()) continue;   // the canvas itself
        int order = c ? c->sortingOrder : 0;
        if (best && order < bestOrder) continue;
        if (!rt->ScreenRect().Contains(x, y)) continue;
        bool wins = !best || order > bestOrder;
        if (!wins) {
            Transform& ra = *rt->transform().root();
            Transform& rb = *best->transform().root();
            // Same root: the later in the walk draws on top; different roots: the later enabled.
            wins = &ra == &rb ? DrawsAfter(rt->transform(), best->transform()) : true;
        }
        if (wins) {
            best = rt;
            bestOrder = order;
        }
    }
    return best ? &best->gameObject() : nullptr;
}

void PointerDispatcher::BeforePhysics() {
    Input::BeginFrame();
    PointerEventData ev{Input::X(), Input::Y(), 0};
    auto send = [&](GameObject* go, auto call) {
        for (size_t i = 0; go && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->isActiveAndEnabled()) call(*c);
        }
    };
    if (Input::WentDown()) {
        GameObject* hit = HitTest(ev.x, ev.y);
        downTarget_ = hit;
        send(hit, [&](Component& c) { c.OnPointerDown(ev); });
    }
    if (Input::WentUp()) {
        GameObject* down = downTarget_.Get();
        downTarget_.Reset();
        if (down) {
            send(down, [&](Component& c) { c.OnPointerUp(ev); });
            if (HitTest(ev.x, ev.y) == down) send(down, [&](Component& c) { c.OnPointerClick(ev); });
        }
    }
}

}  // namespace swell
