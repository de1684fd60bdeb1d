// The registry on disk: what is saved comes back with its fields, order, positions and free
// slots; a malformed file is refused with a message naming the place, and a level built with
// one keeps its authored materials.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "themes/MaterialRegistryFile.h"

namespace swell::test {
namespace {
using namespace MatEditor;

// Checks the text form of the registry in both directions, and what a level does when the text
// can't be read. The round trip turns a registry into JSON, parses it back and compares both the
// text and the objects. The malformed cases go straight to ParseMaterialInstallerData, which
// returns null and puts the path of the bad field into `error`. The last test sends such a failure
// through LoadThemeAssets and BuildThemedLevel, using a broken copy of the assets.
class RegistryFileTest : public ThemeTest {};

TEST_F(RegistryFileTest, RoundTripKeepsPositionsFreeSlotsAndSharedMaterials) {
    auto d = MakeRegistry({"Day", "Night"});
    d->listName[1].index = 9;   // a number that differs from its position
    // The alpha is a whole number of 255ths, so it can pass through a colour written as bytes and
    // still compare equal afterwards.
    auto water = MakeMaterial("Water", Color::Hex(0x29C5F6), Color::Hex(0x1378C8, 128 / 255.0f));
    water->shader = "water";
    // Written for pattern 1, so the entry gets two lists: an empty one for pattern 0 and this one.
    // The null material checks that an empty slot inside a list survives too.
    d->allProps.push_back(std::make_shared<PropertyField>("Env/Sea::MeshRenderer", 1, std::vector<MaterialPtr>{water, nullptr}));
    // There are two forms of free slot, a null entry and one with an empty name. Both must keep
    // their place, or Beach would not come back at position 3.
    d->allProps.push_back(nullptr);
    d->allProps.push_back(std::make_shared<PropertyField>());   // free: empty full name
    d->allProps.push_back(std::make_shared<PropertyField>("Env/Beach::MeshRenderer", 0, std::vector<MaterialPtr>{water}));
    d->allProps[3]->_materialsScheme.push_back(nullptr);        // an empty slot, as a file may hold

    std::string text = MaterialInstallerDataToJson(*d);
    std::string error;
    auto back = ParseMaterialInstallerData(text, error);
    ASSERT_TRUE(back) << error;
    // Equal text alone would miss a field that both directions drop, so the checks below also look
    // at the parsed objects.
    EXPECT_EQ(MaterialInstallerDataToJson(*back), text);
    ASSERT_EQ(back->allProps.size(), 4u);
    EXPECT_EQ(back->listName[1].index, 9);
    EXPECT_EQ(back->allProps[1], nullptr);
    EXPECT_EQ(back->Read(2), nullptr);
    // Looking up by name must give the very object stored at position 3, with the free slots
    // before it skipped.
    EXPECT_EQ(back->Read("Env/Beach::MeshRenderer"), back->allProps[3]);
    auto sea = back->Read(0);
    ASSERT_EQ(sea->SupportSchemes(), 2);
    // A reference into the parsed registry, valid only as long as `back` keeps that list
    // unchanged.
    const MaterialPtr& m = sea->_materialsScheme[1]->_assignedMaterials[0];
    EXPECT_EQ(m->name, "Water");
    EXPECT_EQ(m->shader, "water");
    EXPECT_EQ(m->GetColor("_Color"), Color::Hex(0x29C5F6));
    EXPECT_EQ(m->GetColor("_SColor"), Color::Hex(0x1378C8, 128 / 255.0f));
    EXPECT_EQ(sea->_materialsScheme[1]->_assignedMaterials[1], nullptr);
    // Equal descriptions load as one material object.
    EXPECT_EQ(back->allProps[3]->_materialsScheme[0]->_assignedMaterials[0], m);
    EXPECT_EQ(back->allProps[3]->_materialsScheme[1], nullptr);
    // Fields keep their declaration order.
    EXPECT_LT(text.find("\"listName\""), text.find("\"allProps\""));
    EXPECT_LT(text.find("\"_objectFullName\""), text.find("\"_materialsScheme\""));
}

TEST_F(RegistryFileTest, MalformedFilesAreRefusedWithThePlace) {
    struct Case { const char* text; const char* expected; };
    // The cases go from broken syntax through a wrong root, an unknown field and a missing field
    // to wrong values deep inside an entry. The index 4294967296 is 2^32, which would turn into 0
    // if it were cut to 32 bits, so it must be refused and not wrapped.
    const Case cases[] = {
        {"{\"listName\": [", "parse error at line 1"},
        {"[]", "registry: expected an object"},
        {"{\"listName\": [], \"allProps\": [], \"extra\": 1}", "registry: unknown field \"extra\""},
        {"{\"allProps\": []}", "listName: expected a list of patterns"},
        {"{\"listName\": [{\"index\": \"0\"}], \"allProps\": []}", "listName[0].index: expected a 32-bit integer"},
        {"{\"listName\": [{\"index\": 4294967296}], \"allProps\": []}", "listName[0].index: expected a 32-bit integer"},
        {"{\"listName\": [], \"allProps\": [{\"_materialsScheme\": []}]}", "allProps[0]._objectFullName: expected a text"},
        {"{\"listName\": [], \"allProps\": [{\"_objectFullName\": \"A\", \"_materialsScheme\": [{\"_assignedMaterials\": [{\"name\": \"m\", \"colors\": {\"_Color\": \"red\"}}]}]}]}",
         "allProps[0]._materialsScheme[0]._assignedMaterials[0].colors._Color: expected a colour"},
        {"{\"listName\": [], \"allProps\": [{\"_objectFullName\": \"A\", \"_materialsScheme\": [{\"_assignedMaterials\": [{\"name\": \"m\", \"shader\": \"glass\"}]}]}]}",
         "allProps[0]._materialsScheme[0]._assignedMaterials[0].shader: expected one of"},
        {"{\"listName\": [], \"allProps\": [{\"_objectFullName\": \"A\", \"_materialsScheme\": [7]}]}",
         "allProps[0]._materialsScheme[0]: expected an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseMaterialInstallerData(c.text, error), nullptr) << c.text;
        // Only a part of the message is compared, so its remaining wording may change without
        // breaking the test.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST_F(RegistryFileTest, LevelWithAMalformedRegistryKeepsItsAuthoredMaterials) {
    std::string dir = ::testing::TempDir() + "/bad-theme-assets";
    // Copies the whole themes directory, so the registry written below is the only file that
    // differs from the shipped assets.
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && cp -r '" + SourceAssetsDir() + "/themes' '" + dir + "/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Must follow the copy, which would otherwise put the good registry back. The temporary stream
    // closes here, before the level reads the file.
    std::ofstream(dir + "/themes/MaterialInstallerData.json") << "{\"listName\": [}";

    Runtime rt;
    rt.scene.RegisterScene(0, [&](Scene& s) { BuildThemedLevel(s, LoadThemeAssets(dir)); });
    rt.scene.LoadScene(0);
    HeadlessLoop loop(rt);
    loop.Run(5);
    auto* sea = FindObjectByName("Sea");
    ASSERT_TRUE(sea);
    EXPECT_EQ(sea->GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "Water_Authored");
    // Still one error after Run(5), so the failure is reported once and not on each frame. It is
    // an ASSERT because the loop below expects exactly one such line.
    ASSERT_EQ(CountKind(LogKind::Error), 1);
    std::string line;
    for (auto& l : log.lines)
        if (l.kind == LogKind::Error) line = l.text;
    EXPECT_NE(line.find("MaterialInstallerData.json: parse error at line 1"), std::string::npos) << line;
}

}  // namespace
}  // namespace swell::test
