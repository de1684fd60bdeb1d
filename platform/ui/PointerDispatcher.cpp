#include "platform/ui/PointerDispatcher.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace swell {

PointerDispatcher::PointerDispatcher(Scene& scene) : scene_(scene) {
    scene_.AddSystem(this);
    scratch_.reserve(256);
}
PointerDispatcher::~PointerDispatcher() { scene_.RemoveSystem(this); }

GameObject* PointerDispatcher::HitTest(float x, float y) {
    scratch_.clear();
    scene_.FindComponentsInScene(scratch_);
    GameObject* best = nullptr;
    int bestOrder = 0;
    for (RectTransform* rt : scratch_) {
        if (!rt->raycastTarget || !rt->isActiveAndEnabled()) continue;
        Canvas* c = rt->FindCanvas();
        if (c && &c->gameObject() == &rt->gameObject()) continue;   // the canvas itself
        int order = c ? c->sortingOrder : 0;
        if (!rt->ScreenRect().Contains(x, y)) continue;
        // Scene order is creation order: later elements are drawn over earlier ones.
        if (!best || order >= bestOrder) {
            best = &rt->gameObject();
            bestOrder = order;
        }
    }
    return best;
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
