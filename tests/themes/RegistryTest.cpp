// The registry's slot and pattern rules: stable positions, free-slot reuse, slot growth,
// copies on write, and pattern removal that shifts names but not slots.
#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/core/Scene.h"

namespace swell::test {
namespace {
using namespace MatEditor;

// Exercises the registry in memory, without files. The selector and the tests share `data`, and
// `selector.selectedIndex` decides which pattern's list a write fills or a renderer receives. Most
// tests add entries through Register, which sets that index and then writes under a key, and
// afterwards look at positions, slots and pattern names directly. Positions must stay stable,
// because a removed entry leaves a free slot and the others do not move.
class RegistryTest : public ThemeTest {
protected:
    // Members are initialised in this order, and the selector needs both the scene and `data`, so
    // it has to come last.
    Runtime rt;
    std::shared_ptr<MaterialInstallerData> data = std::make_shared<MaterialInstallerData>();
    MaterialSelector& selector = AddSelector(rt.scene, data);

    // A setter whose key is `key`, as registration would have captured it.
    MaterialSetter& SetterWithKey(const std::string& key) {
        // Each call creates a new object, even for a key used before. Two registrations of "A"
        // therefore meet in one entry through the key alone.
        auto& s = rt.scene.CreateObject("Keyed").AddComponent<MaterialSetter>();
        s._InitializeMode = InitializeMode::Script;
        s.SetLable(key);
        return s;
    }
    int Register(const std::string& key, const std::vector<MaterialPtr>& mats, int pattern) {
        // Sets the field directly, without ChangeGlobalIndex. The result of Write is the position
        // of the entry.
        selector.selectedIndex = pattern;
        return data->Write(SetterWithKey(key), mats);
    }
};

TEST_F(RegistryTest, NewAssetHasOneDefaultPattern) {
    MaterialInstallerData fresh;
    EXPECT_EQ(fresh.SupportPatternsCount(), 1);
    EXPECT_EQ(fresh.ReadIndex(0), "Default");
    EXPECT_TRUE(fresh.allProps.empty());
    struct Case { int index; bool supported; const char* name; };
    // 1 is the first index past the end and -1 lies below the range. Both answer with the
    // placeholder text and do not fail.
    for (auto c : {Case{0, true, "Default"}, Case{1, false, "Unknow pattern"}, Case{-1, false, "Unknow pattern"}}) {
        EXPECT_EQ(fresh.SupportPatternIndex(c.index), c.supported) << c.index;
        EXPECT_EQ(fresh.ReadIndex(c.index), c.name) << c.index;
    }
    // Names that are blank or empty are stored as "[null]". The numbers 5 and 6 are not positions:
    // the two patterns land at 1 and 2.
    fresh.WriteIndex(5, "   ");
    fresh.WriteIndex(6, "");
    EXPECT_EQ(fresh.ReadIndex(1), "[null]");
    EXPECT_EQ(fresh.ReadIndex(2), "[null]");
}

TEST_F(RegistryTest, RegisteringGrowsSlotsToTheCurrentPatternOnly) {
    auto first = Mats({"a", "b"});
    // The registry names only one pattern here, yet writing for pattern 2 makes three slots, 0 to
    // 2. The slots follow the selected index, not the number of names.
    EXPECT_EQ(Register("A", first, 2), 0);
    auto field = data->Read(0);
    ASSERT_TRUE(field);
    ASSERT_EQ(field->SupportSchemes(), 3);
    EXPECT_EQ(field->_materialsScheme[0]->Size(), 0);
    EXPECT_EQ(field->_materialsScheme[1]->Size(), 0);
    EXPECT_EQ(field->_materialsScheme[2]->_assignedMaterials, first);

    auto second = Mats({"c"});
    // The same key returns the same position, and only the list of pattern 0 is replaced.
    EXPECT_EQ(Register("A", second, 0), 0);
    EXPECT_EQ(field->_materialsScheme[0]->_assignedMaterials, second);
    EXPECT_EQ(field->_materialsScheme[2]->_assignedMaterials, first);
    EXPECT_EQ(data->allProps.size(), 1u);
}

TEST_F(RegistryTest, RemovedSlotIsReusedAndOtherPositionsStay) {
    Register("A", {}, 0);
    Register("B", {}, 0);
    auto c = data->allProps[size_t(Register("C", {}, 0))];
    EXPECT_TRUE(data->RemoveProperty(1));
    // The slot is already free, so a second removal has nothing to do and reports false.
    EXPECT_FALSE(data->RemoveProperty(1));
    EXPECT_EQ(data->Read(1), nullptr);
    // D takes the freed position 1 and is not appended, while C keeps position 2.
    EXPECT_EQ(Register("D", {}, 0), 1);
    EXPECT_EQ(data->Read(2), c);
    EXPECT_EQ(data->ReadPropertyIndex(c), 2);
    EXPECT_EQ(Register("E", {}, 0), 3);   // no free slot: appended
}

TEST_F(RegistryTest, EntryWithEmptyNameCountsAsFree) {
    Register("A", {}, 0);
    // An entry without a name counts as free in the same way as a null one: it can't be read,
    // removed or located, and the next registration takes its place.
    auto blank = std::make_shared<PropertyField>();
    data->allProps.push_back(blank);
    EXPECT_EQ(data->Read(1), nullptr);
    EXPECT_FALSE(data->RemoveProperty(1));
    EXPECT_EQ(data->ReadPropertyIndex(blank), -1);
    EXPECT_EQ(data->Read(std::string("")), nullptr);
    EXPECT_EQ(Register("B", {}, 0), 1);
    EXPECT_EQ(data->Read(1)->Lable(), "B");
}

TEST_F(RegistryTest, OutOfRangePositionsAnswerNone) {
    Register("A", {}, 0);
    for (int i : {-1, 1, 100}) {
        EXPECT_EQ(data->Read(i), nullptr) << i;
        EXPECT_FALSE(data->RemoveProperty(i)) << i;
    }
    EXPECT_EQ(data->ReadPropertyIndex(nullptr), -1);
    // A different object with the name "A" is not found, because the position is looked up by
    // identity and not by name.
    EXPECT_EQ(data->ReadPropertyIndex(std::make_shared<PropertyField>("A", 0, std::vector<MaterialPtr>{})), -1);
}

TEST_F(RegistryTest, AddingAPatternGrowsNamedEntriesOnly) {
    data->WriteIndex("Second");
    Register("A", {}, 0);   // 1 slot
    data->allProps.push_back(nullptr);
    auto blank = std::make_shared<PropertyField>();
    data->allProps.push_back(blank);
    // A has one slot at this point although two patterns exist. Adding the third brings it to
    // three, which also fills the gap for Second.
    data->WriteIndex("Third");
    EXPECT_EQ(data->SupportPatternsCount(), 3);
    EXPECT_EQ(data->listName[2].index, 2);
    auto a = data->Read(0);
    ASSERT_EQ(a->SupportSchemes(), 3);
    EXPECT_EQ(a->_materialsScheme[2]->Size(), 0);
    EXPECT_EQ(blank->SupportSchemes(), 0);

    // The name exists already, so no further pattern is added.
    data->WriteIndex("Third");
    EXPECT_EQ(data->SupportPatternsCount(), 3);
}

TEST_F(RegistryTest, PatternsByNumber) {
    MaterialInstallerData d;
    // WriteIndex and ClearIndex go by the pattern's number, ReadIndex by its position. Number 7
    // sits at position 1 here, and writing 7 again renames it in place.
    d.WriteIndex(7, "Seven");
    ASSERT_EQ(d.SupportPatternsCount(), 2);
    EXPECT_EQ(d.listName[1].index, 7);
    d.WriteIndex(7, "Renamed");
    EXPECT_EQ(d.SupportPatternsCount(), 2);
    EXPECT_EQ(d.ReadIndex(1), "Renamed");
    EXPECT_TRUE(d.ClearIndex(7));
    EXPECT_FALSE(d.ClearIndex(5));
    EXPECT_EQ(d.SupportPatternsCount(), 1);
}

TEST_F(RegistryTest, ClearingAPatternShiftsNamesButNotSlots) {
    data->WriteIndex("Sunset");
    auto day = Mats({"day"});
    auto sunset = Mats({"sunset"});
    Register("A", day, 0);
    Register("A", sunset, 1);
    // Only the name list gets shorter. Sunset moves from position 1 to 0, while slot 0 still holds
    // the day list.
    EXPECT_TRUE(data->ClearIndex(0));
    EXPECT_EQ(data->SupportPatternsCount(), 1);
    EXPECT_EQ(data->ReadIndex(0), "Sunset");
    auto a = data->Read(0);
    ASSERT_EQ(a->SupportSchemes(), 2);   // slot 1 stays stored, no pattern index reaches it
    EXPECT_EQ(a->_materialsScheme[0]->_assignedMaterials, day);
    EXPECT_EQ(a->_materialsScheme[1]->_assignedMaterials, sunset);
}

TEST_F(RegistryTest, WrittenListsAreCopies) {
    auto mats = Mats({"a", "b"});
    int pos = Register("A", mats, 0);
    // Changes the caller's list after the write. The entry must still have its two materials, with
    // "a" first.
    mats[0] = Mat("changed");
    mats.push_back(Mat("extra"));
    EXPECT_EQ(data->Read(pos)->_materialsScheme[0]->Size(), 2);
    EXPECT_EQ(data->Read(pos)->_materialsScheme[0]->_assignedMaterials[0]->name, "a");

    auto slot = data->Read(pos)->_materialsScheme[0];
    // Replaces the contents for the selected pattern, 0, with a copy of the three materials. Code
    // that holds on to the slot object sees the new list.
    data->UpdateMaterialList(pos, mats);
    EXPECT_EQ(data->Read(pos)->_materialsScheme[0], slot);   // the slot object stays
    mats.clear();
    EXPECT_EQ(slot->Size(), 3);
}

TEST_F(RegistryTest, UpdateOnAFreeSlotIsAnErrorLine) {
    Register("A", {}, 0);
    data->RemoveProperty(0);
    data->UpdateMaterialList(0, Mats({"x"}));
    // Position 4 lies past the end, and it is reported in the same way as the freed position 0.
    // Neither call creates an entry.
    data->UpdateMaterialList(4, Mats({"x"}));
    EXPECT_EQ(CountLines(LogKind::Error, "Field is null on index 0"), 1);
    EXPECT_EQ(CountLines(LogKind::Error, "Field is null on index 4"), 1);
    EXPECT_EQ(data->allProps[0], nullptr);
}

TEST_F(RegistryTest, MaterialsArrayResizeAndReplace) {
    auto m = Mat("m"), k = Mat("k"), n = Mat("n");
    MaterialsArray list({m, k, m});
    // Replacing by material changes the first match only, so {m, k, m} becomes {n, k, m}.
    list.Replace(m, n);
    EXPECT_EQ(list._assignedMaterials, (std::vector<MaterialPtr>{n, k, m}));
    list.Replace(Mat("other"), k);   // no match: nothing happens
    EXPECT_EQ(list._assignedMaterials, (std::vector<MaterialPtr>{n, k, m}));
    list.Replace(2, k);
    EXPECT_EQ(list._assignedMaterials, (std::vector<MaterialPtr>{n, k, k}));

    // Shrinking drops the tail for good: growing back to three adds nulls and does not restore the
    // two k entries.
    list.ChangeArraySize(1);
    EXPECT_EQ(list._assignedMaterials, (std::vector<MaterialPtr>{n}));
    list.ChangeArraySize(3);
    EXPECT_EQ(list._assignedMaterials, (std::vector<MaterialPtr>{n, nullptr, nullptr}));
    list.Replace(nullptr, m);   // an empty `from` fills the first empty element
    EXPECT_EQ(list._assignedMaterials, (std::vector<MaterialPtr>{n, m, nullptr}));
}

TEST_F(RegistryTest, ApplyingAStoredListToARenderer) {
    GameObject& obj = AddRendered(rt.scene, "Obj", Mats({"authored"}));
    auto& renderer = *obj.GetComponent<MeshRenderer>();
    auto stored = Mats({"p0"});
    PropertyField field("Obj::MeshRenderer", 0, stored);
    field.ReadArray(1);   // pattern 1 never written: an empty list

    selector.selectedIndex = 0;
    field.AssignedAllMaterialsTo(renderer);
    EXPECT_EQ(renderer.GetSharedMaterials(), stored);

    // Pattern 1 has a list that is empty, so applying it clears the renderer. This differs from a
    // pattern without any list, tested below.
    selector.selectedIndex = 1;
    field.AssignedAllMaterialsTo(renderer);
    EXPECT_TRUE(renderer.GetSharedMaterials().empty());

    // Gives the renderer visible content again, so the loop can show that a failed apply leaves it
    // alone.
    renderer.SetSharedMaterials(stored);
    // The field has lists for 0 and 1, so 2 is just past the end and -1 is below it. Each of them
    // logs one exception line that carries the object's name as its context.
    for (int pattern : {2, -1}) {
        selector.selectedIndex = pattern;
        field.AssignedAllMaterialsTo(renderer);
        EXPECT_EQ(renderer.GetSharedMaterials(), stored) << pattern;
    }
    EXPECT_EQ(CountKind(LogKind::Exception), 2);
    EXPECT_EQ(log.lines.back().context, "Obj");
}

}  // namespace
}  // namespace swell::test
