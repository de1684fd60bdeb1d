// The level's material selector: the current pattern index, the registry, and the setters
// it dresses. One per level scene (`Self`); a second one destroys itself on creation.
// - ChangeGlobalIndex dresses every live registered setter at once (listeners told after
//   all of them), or one setter per frame (listeners told at once, setters still waiting).
// - Rehash and LoadMaterialsPattern are authoring operations: record the scene's current
//   materials as the selected pattern's lists, and preview a stored pattern.
// - With no selector in the scene, SelectedIndex() is 0 and nothing is dressed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "themes/MaterialInstallerData.h"

namespace swell::MatEditor {

class MaterialSetter;

class MaterialSelector final : public Behaviour<MaterialSelector> {
public:
    struct PerGame { Ref<MaterialSelector> _self; };   // kept per running game (platform/core/ContextValue.h)
    static constexpr ContextValue<&PerGame::_self> _self{};   // the single instance; read through Self()

    // The current pattern: a position in the registry's pattern list. Artists set it while
    // painting; the stored value is the pattern in force until the level selects one.
    int selectedIndex = 0;
    // Authoring flag read through Enabled(); not the component's enabled state (enabled()).
    bool enabled = true;
    std::shared_ptr<MaterialInstallerData> data;   // the registry; written only by authoring
    ObjectVector<Ref<MaterialSetter>> allSetters;   // registration order; may hold dead refs
    Event<int> OnSelectedIndexChangeHandler;       // the new pattern index, after each selection
    RoutineHandle asyncChangeCoroutine = 0;        // the application routine started last

    // `_self`, or (when empty or dead) the first active selector in the scene, stored.
    static MaterialSelector* Self();
    static int SelectedIndex();
    // Name of the current pattern; empty when the selector has no registry.
    static std::string SelectedPattern();
    static bool Enabled();   // `enabled` of `_self`, without the scene lookup
    const std::shared_ptr<MaterialInstallerData>& Data() const { return data; }
    std::shared_ptr<PropertyField> Read(int index) const;

    static bool SupportPatternIndex(int index);
    // Selects and applies pattern `newValue`. Throws std::out_of_range("Unsupported pattern
    // index") when the registry has no such pattern; callers test SupportPatternIndex first.
    static void ChangeGlobalIndex(int newValue, bool asyncChange);
    // Adds `setter` to allSetters when missing; `index` becomes the registry position.
    static void AssignNewHash(MaterialSetter& setter, int& index, const std::vector<MaterialPtr>& mat);
    static void AssignMaterialList(int index, const std::vector<MaterialPtr>& mat);

    // Registers or refreshes every live setter for the selected pattern; drops dead ones.
    void Rehash();
    // Dresses every setter with the selected pattern at once (no listeners are told).
    void LoadMaterialsPattern();

    void OnCreate() override;

    static void ResetForTests() { _self.Reset(); }

private:
    std::string internal_SelectedPattern() const;
    void internal_AssignNewHash(MaterialSetter& setter, int& index, const std::vector<MaterialPtr>& mat);
    void internal_AssignMaterialList(int index, const std::vector<MaterialPtr>& mat);
    void internal_StartChangeMaterialsAsync();
    Routine ApplySettersOnePerFrame();
};

}  // namespace swell::MatEditor
