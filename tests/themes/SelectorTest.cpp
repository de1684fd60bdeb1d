// The selector and its setters: keys and registration, the single instance, synchronous and
// one-per-frame application, the modes, and the error lines with their exact texts.
#include <stdexcept>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Scene.h"

namespace swell::test {
namespace {
using namespace MatEditor;

// Gives each test a fresh scene with one selector and a registry of three patterns, so valid
// pattern indices are 0 to 2. A test builds setters with Themed, puts lists for further patterns
// into the registry with Store, selects a pattern, and reads back with Shown what the renderer
// really holds. The registry and the renderers are separate state: storing a list changes nothing
// on screen until a setter applies it. Members are initialised in the order they are declared, so
// the runtime must stay ahead of the loop and the selector, and the registry ahead of the
// selector.
class SelectorTest : public ThemeTest {
protected:
    Runtime rt;
    HeadlessLoop loop{rt};
    std::shared_ptr<MaterialInstallerData> data = MakeRegistry({"Day", "Sunset", "Night"});
    MaterialSelector& selector = AddSelector(rt.scene, data);

    // A themed object registered the authoring way (ToHash) with the current pattern.
    MaterialSetter& Themed(const std::string& name, std::vector<MaterialPtr> authored, GameObject* parent = nullptr,
                           InitializeMode mode = InitializeMode::Script) {
        // Creation calls wait until EndBuild, so the mode written in between is already in place
        // when the setter gets its own.
        rt.scene.BeginBuild();
        GameObject& o = AddRendered(rt.scene, name, std::move(authored), parent);
        auto& s = o.AddComponent<MaterialSetter>();
        s._InitializeMode = mode;
        rt.scene.EndBuild();
        // Registers the object: the setter gets its key and index, and the renderer's present
        // materials become the list of the pattern selected at that moment. Materials and parent
        // must therefore be set before it.
        s.Reset();
        return s;
    }
    // Reads the first MeshRenderer only; an object without one would be a null dereference here.
    static const MaterialList& Shown(const MaterialSetter& s) {
        return s.gameObject().GetComponent<MeshRenderer>()->GetSharedMaterials();
    }
    // Stores `mats` as pattern `pattern`'s list of the setter's entry.
    void Store(const MaterialSetter& s, int pattern, std::vector<MaterialPtr> mats) {
        // Needs a setter whose index points to a live entry, so call it after Themed.
        data->Read(s.index)->WriteArray(mats, pattern);
    }
};

TEST_F(SelectorTest, KeyIsThePathOfNamesAndTheFirstRendererKind) {
    GameObject& root = rt.scene.CreateObject("Level");
    GameObject& props = rt.scene.CreateObject("Props", &root);
    MaterialSetter& rock = Themed("Rock", Mats({"rock"}), &props);
    EXPECT_EQ(rock.Lable(), "Level/Props/Rock::MeshRenderer");
    EXPECT_EQ(rock.index, 0);
    EXPECT_EQ(data->Read(0)->Lable(), rock.Lable());

    // Same name and same parent as the first Rock, so the path part of both keys is equal and only
    // the renderer kind keeps the entries apart.
    GameObject& skinned = rt.scene.CreateObject("Rock", &props);
    skinned.AddComponent<SkinnedMeshRenderer>();
    auto& s = skinned.AddComponent<MaterialSetter>();
    s._InitializeMode = InitializeMode::Script;
    s.Reset();
    EXPECT_EQ(s.Lable(), "Level/Props/Rock::SkinnedMeshRenderer");
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(CountLines(LogKind::Plain, "New Setter was inited with parametrs: Level/Props/Rock::MeshRenderer\nIndex: 0"), 1);
}

TEST_F(SelectorTest, EqualKeysShareOneEntry) {
    GameObject& a = rt.scene.CreateObject("Props");
    GameObject& b = rt.scene.CreateObject("Props");
    MaterialSetter& first = Themed("Rock", Mats({"one"}), &a);
    auto second = Mats({"two"});
    // The parents are two different objects with the same name, so both keys read
    // "Props/Rock::MeshRenderer". The later registration finds the entry of the first and replaces
    // its pattern 0 list: "one" gives way to "two".
    MaterialSetter& other = Themed("Rock", second, &b);
    EXPECT_EQ(first.index, other.index);
    EXPECT_EQ(data->Read(first.index)->_materialsScheme[0]->_assignedMaterials, second);
    auto third = Mats({"three"});
    first.gameObject().GetComponent<MeshRenderer>()->SetSharedMaterials(third);
    // Writing back through either setter changes what the other one will apply, since both hold
    // the same index.
    first.ToHash();
    EXPECT_EQ(data->Read(other.index)->_materialsScheme[0]->_assignedMaterials, third);
    EXPECT_EQ(CountLines(LogKind::Plain, "New material list on index 0 with new 1 materials"), 1);
}

TEST_F(SelectorTest, RehashKeepsKeyAndPositionOfAMovedObject) {
    GameObject& parent = rt.scene.CreateObject("Old");
    MaterialSetter& s = Themed("Buoy", Mats({"buoy"}), &parent);
    std::string key = s.Lable();
    s.gameObject().name = "Renamed";
    // A key rebuilt now would be "Renamed::MeshRenderer". Rehash has to keep the stored key
    // instead, or the object would lose its lists for the other patterns and leave an orphan entry
    // behind.
    s.transform().SetParent(nullptr);
    // Set directly rather than through ChangeGlobalIndex, so no setter is dressed and only the
    // target of the next Rehash changes.
    selector.selectedIndex = 2;
    auto night = Mats({"night"});
    s.gameObject().GetComponent<MeshRenderer>()->SetSharedMaterials(night);
    selector.Rehash();
    EXPECT_EQ(s.Lable(), key);
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(data->allProps.size(), 1u);
    auto field = data->Read(0);
    EXPECT_EQ(field->_materialsScheme[2]->_assignedMaterials, night);
    // The entry was registered with pattern 0 alone. Writing slot 2 also creates slot 1, which
    // stays an empty list.
    EXPECT_EQ(field->_materialsScheme[1]->Size(), 0);   // only the selected pattern is written
    EXPECT_NE(field->_materialsScheme[0]->_assignedMaterials, night);
}

TEST_F(SelectorTest, RehashDropsDeadSettersAndKeepsOrder) {
    MaterialSetter& a = Themed("A", Mats({"a"}));
    MaterialSetter& b = Themed("B", Mats({"b"}));
    MaterialSetter& c = Themed("C", Mats({"c"}));
    // The list now holds A, an empty reference, B and C. With B destroyed below, Rehash meets both
    // kinds of dead element, one never set and one whose object is gone, and must leave A and C.
    selector.allSetters.insert(selector.allSetters.begin() + 1, Ref<MaterialSetter>());
    Destroy(b.gameObject());
    // Destruction takes effect in the loop's step, so B's reference is dead only after it.
    loop.Step();
    selector.Rehash();
    ASSERT_EQ(selector.allSetters.size(), 2u);
    EXPECT_EQ(selector.allSetters[0].Get(), &a);
    EXPECT_EQ(selector.allSetters[1].Get(), &c);
}

TEST_F(SelectorTest, ChangeGlobalIndexDressesEverySetterBeforeTellingListeners) {
    MaterialSetter& a = Themed("A", Mats({"a0"}));
    MaterialSetter& b = Themed("B", Mats({"b0"}));
    auto a2 = Mats({"a2"}), b2 = Mats({"b2"});
    Store(a, 2, a2);
    Store(b, 2, b2);
    std::vector<std::string> seen;
    // The listener records both renderers at the moment of the event. Were it told between the two
    // setters, the entry would read "2:a2,b0" instead of "2:a2,b2".
    selector.OnSelectedIndexChangeHandler.Add([&](int i) {
        seen.push_back(std::to_string(i) + ":" + Shown(a)[0]->name + "," + Shown(b)[0]->name);
    });
    MaterialSelector::ChangeGlobalIndex(2, false);
    MaterialSelector::ChangeGlobalIndex(2, false);   // the same index again: dressed and told again
    EXPECT_EQ(seen, (std::vector<std::string>{"2:a2,b2", "2:a2,b2"}));
    EXPECT_EQ(MaterialSelector::SelectedIndex(), 2);
    EXPECT_EQ(MaterialSelector::SelectedPattern(), "Night");
}

TEST_F(SelectorTest, UnsupportedIndexThrowsAndChangesNothing) {
    MaterialSetter& a = Themed("A", Mats({"a0"}));
    int told = 0;
    selector.OnSelectedIndexChangeHandler.Add([&](int) { ++told; });
    // 3 is the first index past the three patterns, -1 the nearest one below the range.
    for (int bad : {3, -1}) {
        // Caught by hand because the message text is checked as well as the type; ADD_FAILURE is
        // reached only when nothing was thrown.
        try {
            MaterialSelector::ChangeGlobalIndex(bad, false);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Unsupported pattern index");
        }
    }
    EXPECT_EQ(selector.selectedIndex, 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Shown(a)[0]->name, "a0");
}

TEST_F(SelectorTest, AsyncChangeDressesOneSetterPerFrame) {
    std::vector<MaterialSetter*> setters;
    for (const char* n : {"A", "B", "C"}) {
        setters.push_back(&Themed(n, Mats({"p0"})));
        Store(*setters.back(), 1, Mats({"p1"}));
    }
    auto dressed = [&] {
        int n = 0;
        // The comparison adds 1 for a setter that shows p1 and 0 for one still on p0.
        for (auto* s : setters) n += Shown(*s)[0]->name == "p1";
        return n;
    };
    // -1 tells a listener that was never called from one called before any setter was dressed.
    int dressedWhenTold = -1;
    selector.OnSelectedIndexChangeHandler.Add([&](int) { dressedWhenTold = dressed(); });
    MaterialSelector::ChangeGlobalIndex(1, true);
    EXPECT_EQ(dressedWhenTold, 1);   // the routine's first step runs at once, then the event
    EXPECT_EQ(dressed(), 1);
    loop.Step();
    EXPECT_EQ(dressed(), 2);
    loop.Step();
    EXPECT_EQ(dressed(), 3);
}

TEST_F(SelectorTest, SecondAsyncChangeStopsTheFirstAndStartsOver) {
    std::vector<MaterialSetter*> setters;
    for (const char* n : {"A", "B", "C", "D"}) {
        setters.push_back(&Themed(n, Mats({"p0"})));
        Store(*setters.back(), 1, Mats({"p1"}));
        Store(*setters.back(), 2, Mats({"p2"}));
    }
    MaterialSelector::ChangeGlobalIndex(1, true);
    loop.Step();   // A and B show p1
    MaterialSelector::ChangeGlobalIndex(2, true);
    auto names = [&] {
        std::string s;
        for (auto* st : setters) s += Shown(*st)[0]->name + " ";
        return s;
    };
    // The new routine starts again at A. B still shows p1 from the first routine, and C and D have
    // not been reached by either.
    EXPECT_EQ(names(), "p2 p1 p0 p0 ");
    // One setter per frame: the three frames dress B, C and D.
    loop.Run(3);
    EXPECT_EQ(names(), "p2 p2 p2 p2 ");   // the first routine did not go on to C and D with p1
}

TEST_F(SelectorTest, ModesDecideWhenASetterDressesItself) {
    auto entry = [&](const char* key) {
        auto f = std::make_shared<PropertyField>(key, 0, Mats({"stored"}));
        return data->InsertNewPropField(f);
    };
    // The three flags say whether the stored list shows right after creation, after one frame, and
    // after a selection. A Script setter never dresses itself, so its last flag depends on whether
    // it is in the selector's list.
    struct Case { InitializeMode mode; bool listed; bool afterCreate; bool afterFrame; bool afterSelect; };
    const Case cases[] = {
        {InitializeMode::Awake, false, true, true, true},
        {InitializeMode::Start, false, false, true, true},
        {InitializeMode::Script, false, false, false, false},
        {InitializeMode::Script, true, false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A name per row gives each case its own key and entry, so no row sees the registration of
        // another.
        std::string name = "M" + std::to_string(n++);
        int pos = entry((name + "::MeshRenderer").c_str());
        rt.scene.BeginBuild();
        GameObject& o = AddRendered(rt.scene, name, Mats({"authored"}));
        auto& s = o.AddComponent<MaterialSetter>();
        s._InitializeMode = c.mode;
        // Must come before EndBuild: an Awake setter applies its materials in the creation call
        // and needs its index by then.
        s.RestoreRegistration(*data);
        ASSERT_EQ(s.index, pos);
        if (c.listed) selector.allSetters.push_back(&s);
        rt.scene.EndBuild();
        auto shown = [&] { return Shown(s)[0]->name == "stored"; };
        EXPECT_EQ(shown(), c.afterCreate) << name;
        loop.Step();
        EXPECT_EQ(shown(), c.afterFrame) << name;
        // Pattern 0 is already current; selecting it again still dresses the listed setters.
        MaterialSelector::ChangeGlobalIndex(0, false);
        EXPECT_EQ(shown(), c.afterSelect) << name;
    }
}

TEST_F(SelectorTest, SecondSelectorDestroysItself) {
    auto& second = rt.scene.CreateObject("Another").AddComponent<MaterialSelector>();
    Ref<MaterialSelector> secondRef = &second;
    EXPECT_EQ(MaterialSelector::Self(), &selector);
    loop.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(FindObjectByName("Another"));   // the object stays
    EXPECT_EQ(MaterialSelector::Self(), &selector);
}

TEST_F(SelectorTest, SelfFindsASelectorBeforeItsCreationCall) {
    // Together with the destruction below, this clears the fixture's selector out of the way, so
    // that Self can only answer with the new one. From here on the `selector` member dangles and
    // must not be used.
    MaterialSelector::ResetForTests();
    Destroy(selector.gameObject());
    loop.Step();
    rt.scene.BeginBuild();
    auto& late = rt.scene.CreateObject("Late").AddComponent<MaterialSelector>();
    // Asked inside the build, while the new selector's creation call is still pending.
    EXPECT_EQ(MaterialSelector::Self(), &late);
    rt.scene.EndBuild();
    EXPECT_EQ(MaterialSelector::Self(), &late);
}

TEST_F(SelectorTest, PatternBeyondAnEntrysSlotsLeavesOnlyThatEntryAlone) {
    MaterialSetter& full = Themed("Full", Mats({"f0"}));
    Store(full, 2, Mats({"f2"}));
    GameObject& shortObj = AddRendered(rt.scene, "ShortObj", Mats({"s0"}));
    // A second renderer on the same object, so that the failure is counted per renderer and not
    // per setter.
    shortObj.AddComponent<MeshRenderer>().SetSharedMaterials(Mats({"s0b"}));
    auto& shortSetter = shortObj.AddComponent<MaterialSetter>();
    shortSetter._InitializeMode = InitializeMode::Script;
    shortSetter.Reset();   // 1 slot: registered while pattern 0 was current
    ASSERT_EQ(data->Read(shortSetter.index)->SupportSchemes(), 1);
    ASSERT_EQ(shortSetter.allRenderers.size(), 2u);

    MaterialSelector::ChangeGlobalIndex(2, false);
    EXPECT_EQ(Shown(full)[0]->name, "f2");
    EXPECT_EQ(Shown(shortSetter)[0]->name, "s0");
    EXPECT_EQ(CountKind(LogKind::Exception), 2);   // one line per renderer of the short entry
}

TEST_F(SelectorTest, ErrorLinesHaveTheirExactTexts) {
    MaterialSetter& gone = Themed("Gone", Mats({"g"}));
    // The setter keeps index 0 although its entry is gone, which leads to the "Unknow index [0]"
    // line when it applies.
    data->RemoveProperty(gone.index);
    rt.scene.BeginBuild();
    MaterialSetter& unregistered = rt.scene.CreateObject("Unregistered").AddComponent<MaterialSetter>();
    unregistered._InitializeMode = InitializeMode::Script;
    rt.scene.EndBuild();
    unregistered.ApplyAllMaterials();
    gone.ApplyAllMaterials();
    MaterialSelector::AssignMaterialList(9, Mats({"x"}));
    // A second selector without a registry. It is used before any loop step, while it still
    // exists.
    auto& empty = rt.scene.CreateObject("Empty").AddComponent<MaterialSelector>();
    empty.LoadMaterialsPattern();
    // One past the last pattern, assigned directly because ChangeGlobalIndex would throw before
    // the error line is reached.
    selector.selectedIndex = 3;
    selector.LoadMaterialsPattern();

    // The context is the name of the object a line concerns; the static AssignMaterialList call
    // has none and logs an empty one.
    struct Case { LogKind kind; const char* text; const char* context; };
    const Case cases[] = {
        {LogKind::Error, "Invalid material index. Use ToHash previosly for registration item", "Unregistered"},
        {LogKind::Error, "Unknow index [0]. Maybe you delete this item in MatEditor? Please, reuse ToCash or reassign valid index", "Gone"},
        {LogKind::Error, "Field is null on index 9", ""},
        {LogKind::Plain, "Empty register. Add MaterialSetters in Scene", "Empty"},
        {LogKind::Error, "Selected index has unregistred pattern. Use the MatEditor to register new pattern", "Selector"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountLines(c.kind, c.text), 1) << c.text;
        for (auto& l : log.lines)
            if (l.text == c.text) {
                EXPECT_EQ(l.context, c.context) << c.text;
            }
    }
    // A failed application leaves the renderer's materials as they were.
    EXPECT_EQ(Shown(gone)[0]->name, "g");
}

// A level restores every setter's registration: short keys, very long names and deep
// nesting alike find their entry and report their full key.
TEST_F(SelectorTest, RestoredSettersFindTheirEntryWhateverTheKeyLength) {
    struct Case { std::string name; int depth; };
    const Case cases[] = {{"Rock", 1}, {std::string(600, 'n'), 1}, {"Deep", 40}, {"Missing", 1}};
    for (const Case& c : cases) {
        GameObject* parent = nullptr;
        std::string key;
        // Depth counts the object itself: 1 means no parent, and 40 gives the parents P1 to P39,
        // each inside the one before.
        for (int d = 1; d < c.depth; ++d) {
            parent = &rt.scene.CreateObject("P" + std::to_string(d), parent);
            key += "P" + std::to_string(d) + "/";
        }
        key += c.name + "::MeshRenderer";
        // "Missing" gets no entry, so its index must be -1 while the key is still reported in
        // full. The long name gives a key of 614 characters, 600 plus the 14 of "::MeshRenderer".
        const int pos = c.name == "Missing" ? -1 : data->InsertNewPropField(std::make_shared<PropertyField>(key, 0, Mats({"day"})));
        GameObject& o = AddRendered(rt.scene, c.name, Mats({"authored"}), parent);
        auto& setter = o.AddComponent<MaterialSetter>();
        setter.RestoreRegistration(*data);
        EXPECT_EQ(setter.index, pos) << key.size();
        EXPECT_EQ(setter.Lable(), key);
        EXPECT_EQ(setter.Lable(), setter.BuildLable());
    }
}

TEST_F(SelectorTest, ClonesOfAThemedTemplateFollowLaterSelections) {
    GameObject& props = rt.scene.CreateTemplate("Props");
    GameObject& rock = AddRendered(rt.scene, "Rock", Mats({"authored"}), &props);
    data->InsertNewPropField(std::make_shared<PropertyField>("Props/Rock::MeshRenderer", 0, Mats({"day"})));
    data->Read(0)->WriteArray(Mats({"night"}), 2);
    auto& setter = rock.AddComponent<MaterialSetter>();
    setter.RestoreRegistration(*data);
    // The test lists only the template's setter. The clone made next is not added by hand, yet the
    // selection must reach it.
    selector.allSetters.push_back(&setter);

    GameObject& early = rt.scene.Instantiate(rock);   // cloned before the level selects
    EXPECT_EQ(early.GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "day");
    MaterialSelector::ChangeGlobalIndex(2, false);
    EXPECT_EQ(early.GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "night");
    // Cloned after the selection, it has to take the current pattern on creation, with no further
    // selection to dress it.
    GameObject& late = rt.scene.Instantiate(rock);
    EXPECT_EQ(late.GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "night");
}

}  // namespace
}  // namespace swell::test
