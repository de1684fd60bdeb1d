// A component that writes each lifecycle call it gets into a shared journal.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace swell::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Compares whole lines, so the label has to be given too: "a.update", not "update".
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
    // Gives the first match, or -1 when the line never came.
    int IndexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return int(i);
        return -1;
    }
};

class Recorder : public Behaviour<Recorder> {
public:
    // Not owned. The journal must outlive the component, because OnDisable and OnDestroy still
    // write to it during teardown.
    Journal* journal = nullptr;
    std::string label;
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnDisable() override { Add("disable"); }
    void OnStart() override { Add("start"); }
    void OnUpdate() override { Add("update"); }
    void OnLateUpdate() override { Add("late"); }
    void OnFixedUpdate() override { Add("fixed"); }
    void OnTriggerEnter(Collider& other) override { Add("enter:" + std::string(other.gameObject().name)); }
    void OnDestroy() override { Add("destroy"); }

private:
    // With no journal set, calls are dropped silently.
    void Add(const std::string& what) { if (journal) journal->Add(label + "." + what); }
};

// The build scope holds OnCreate and OnEnable back until journal and label are set; without it
// both would run against a null journal and their lines would be lost. On an inactive object they
// come later, once it is shown.
inline Recorder& AddRecorder(GameObject& go, Journal& j, std::string label) {
    go.scene().BeginBuild();
    auto& r = go.AddComponent<Recorder>();
    r.journal = &j;
    r.label = std::move(label);
    go.scene().EndBuild();
    return r;
}

}  // namespace swell::test
