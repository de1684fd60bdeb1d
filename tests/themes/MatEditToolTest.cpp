// swell-matedit: refusals leave the file alone and exit non-zero with a clear message; the
// round trip add pattern, record, preview, remove leaves a file the game loads.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/render/RenderSettings.h"
#include "themes/MaterialRegistryFile.h"
#include "themes/ThemeJson.h"
#include "tools/MatEditTool.h"

namespace swell::test {
namespace {
using namespace MatEditor;

// Exercises the registry editor on a private copy of the shipped registry file, in two ways.
// RunBinary starts the built tool through the shell, so argument parsing and exit codes are the
// real ones. Run calls RunMatEdit in this process, which lets a test pass hooks that build a level
// and capture a frame. Both act on `file`, which SetUp fills afresh for each test and TearDown
// removes. Results are judged by the exit code, the printed text and the file read back from disk,
// and in the last test by a level that loads it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // When the file can't be opened nothing is inserted, so the result is an empty string, the
    // same as for an empty file.
    ss << in.rdbuf();
    return ss.str();
}

class MatEditToolTest : public ThemeTest {
protected:
    void SetUp() override {
        // One file per process: two suites on one machine must not share it.
        file = ::testing::TempDir() + "/matedit-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
               std::to_string(::getpid()) + ".json";
        // The temporary stream is closed at the end of this statement, so the copy is complete on
        // disk before the test body starts.
        std::ofstream(file, std::ios::binary) << ReadAll(SourceAssetsDir() + "/themes/MaterialInstallerData.json");
    }
    void TearDown() override {
        std::remove(file.c_str());
        // Only tests that use RunBinary create this file. For the others the remove fails, and the
        // result is ignored.
        std::remove((file + ".stderr").c_str());
    }
    // Runs the built tool; returns its exit code, with its stderr in `err`.
    int RunBinary(const std::string& args, std::string& err) {
        std::string errFile = file + ".stderr";
        // `args` goes to the shell unquoted, so a case has to bring its own quotes: add-pattern '
        // ' reaches the tool as one argument holding a blank. Standard output is dropped, and only
        // stderr is kept for the caller.
        std::string cmd = std::string(SWELL_MATEDIT_PATH) + " --file '" + file + "' " + args + " >/dev/null 2>'" + errFile + "'";
        int status = std::system(cmd.c_str());
        err = ReadAll(errFile);
        // std::system returns a wait status, not the exit code, so it must be decoded first. A
        // shell that did not exit normally gives -1, which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Run(std::vector<std::string> args, const MatEditHooks& hooks = {}) {
        // The list is taken by value so that the file option can be put in front of the command,
        // in the same place as in RunBinary.
        args.insert(args.begin(), {"--file", file});
        // Both streams are emptied before each call, so their texts come from the latest Run
        // alone.
        out.str("");
        err.str("");
        return RunMatEdit(args, hooks, out, err);
    }
    std::string file;
    // Filled by Run only. The `err` parameter of RunBinary hides the member of that name.
    std::ostringstream out, err;
};

TEST_F(MatEditToolTest, BadInputIsRefusedAndTheFileStaysAsItWas) {
    const std::string before = ReadAll(file);
    struct Case { const char* args; int code; const char* message; };
    // In this table code 2 means that no known command was given, and code 1 that a known command
    // refused its arguments. Several numbers sit right at a limit: the registry has 20 entries (0
    // to 19) and three patterns (0 to 2), and a size may be at most 64.
    const Case cases[] = {
        {"frobnicate", 2, "unknown command \"frobnicate\""},
        {"", 2, "usage: swell-matedit"},
        {"add-pattern ' '", 1, "a pattern needs a name"},
        {"rename-pattern 7 Storm", 1, "no pattern numbered #7"},
        {"rename-pattern x Storm", 1, "NUMBER must be an integer, got \"x\""},
        {"clear-pattern 9", 1, "no pattern numbered #9"},
        {"remove-entry 20", 1, "no entry at position 20"},
        {"remove-entry -1", 1, "no entry at position -1"},
        {"resize 0 3 2", 1, "no pattern at position 3"},
        {"resize 0 0 65", 1, "SIZE must lie in 0..64"},
        {"replace 0 0 1 null", 1, "SLOT must lie in 0..0"},
        {"replace 0 0 0 '{\"name\":\"W\",\"shader\":\"glass\"}'", 1, "MATERIAL.shader: expected one of"},
        {"replace 0 0 0 '{oops'", 1, "MATERIAL is not JSON: parse error"},
        {"replace-material 0 0 Nope null", 1, "the list has no material named \"Nope\""},
        {"set-key 0 Beach::MeshRenderer", 1, "entry 1 has that key already"},
        {"set-key 0 NoKind", 1, "a key reads"},
        {"preview 0 out.jpg", 1, "OUT must name a .png file"},
        {"list extra", 1, "list takes 0 arguments"},
    };
    // The cases share one file, so each relies on the earlier ones having changed nothing. The
    // single comparison after the loop covers them all.
    for (const Case& c : cases) {
        std::string stderrText;
        EXPECT_EQ(RunBinary(c.args, stderrText), c.code) << c.args;
        EXPECT_NE(stderrText.find(c.message), std::string::npos) << c.args << " said: " << stderrText;
    }
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(MatEditToolTest, SceneCommandsWithoutTheirProvidersAreRefused) {
    const std::string before = ReadAll(file);
    // No hooks are passed here, so neither a level builder nor a capture function is available.
    EXPECT_EQ(Run({"record", "0"}), 1);
    EXPECT_NE(err.str().find("record needs the authored level scene"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"preview", "0", "out.png"}), 1);
    EXPECT_NE(err.str().find("preview needs the authored level scene and the offscreen renderer"), std::string::npos)
        << err.str();
    MatEditHooks noThemes;
    // A builder is present this time, so the command gets as far as building the level and fails
    // on its content.
    noThemes.buildLevel = [](Scene& s) { s.CreateObject("Nothing themed"); };
    EXPECT_EQ(Run({"record", "1"}, noThemes), 1);
    EXPECT_NE(err.str().find("the level scene has no MaterialSelector"), std::string::npos) << err.str();
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(MatEditToolTest, MalformedFileIsRefused) {
    // This is valid JSON with the wrong shape. The bad entry has nothing to do with the pattern
    // being added, so the refusal shows that the whole file is checked before an edit.
    std::ofstream(file, std::ios::binary) << "{\"listName\": [{\"index\": 0, \"name\": \"Day\"}], \"allProps\": [1]}";
    std::string stderrText;
    EXPECT_EQ(RunBinary("add-pattern Storm", stderrText), 1);
    EXPECT_NE(stderrText.find("allProps[0]: expected an object"), std::string::npos) << stderrText;
    EXPECT_EQ(ReadAll(file), "{\"listName\": [{\"index\": 0, \"name\": \"Day\"}], \"allProps\": [1]}");
}

TEST_F(MatEditToolTest, EditsKeepPositionsAndWriteNoTempFilesBehind) {
    ASSERT_EQ(Run({"remove-entry", "3"}), 0) << err.str();
    // Grows the list of entry 1 for pattern 2 to three slots. It comes before the replace, which
    // needs slot 2 to exist.
    ASSERT_EQ(Run({"resize", "1", "2", "3"}), 0) << err.str();
    ASSERT_EQ(Run({"replace", "1", "2", "2",
                   R"({"name":"Shell_Night","shader":"unlit","colors":{"_Color":"#39FFB4"}})"}), 0) << err.str();
    ASSERT_EQ(Run({"replace-material", "1", "2", "Sand_Night", "null"}), 0) << err.str();
    ASSERT_EQ(Run({"rename-pattern", "2", "Moonlight"}), 0) << err.str();
    ASSERT_EQ(Run({"set-key", "0", "Level/Sea::MeshRenderer"}), 0) << err.str();
    std::string error;
    auto d = LoadMaterialInstallerData(file, error);
    ASSERT_TRUE(d) << error;
    // The removed entry leaves a free slot behind, so the count stays at 20 and entry 4 is still
    // found at 4.
    EXPECT_EQ(d->allProps.size(), 20u);
    EXPECT_EQ(d->Read(3), nullptr);
    EXPECT_EQ(d->Read(4)->Lable(), "Finish/PostNear::MeshRenderer");
    EXPECT_EQ(d->Read(0)->Lable(), "Level/Sea::MeshRenderer");
    const auto& night = d->Read(1)->_materialsScheme[2]->_assignedMaterials;
    ASSERT_EQ(night.size(), 3u);
    // Slot 0 is empty because Sand_Night was replaced with null, slot 1 because the resize added
    // it without a material.
    EXPECT_EQ(night[0], nullptr);
    EXPECT_EQ(night[1], nullptr);
    EXPECT_EQ(night[2]->name, "Shell_Night");
    EXPECT_EQ(night[2]->GetColor("_Color"), Color::Hex(0x39FFB4));
    EXPECT_EQ(d->ReadIndex(2), "Moonlight");
    EXPECT_FALSE(std::ifstream(file + ".tmp").good());
    ASSERT_EQ(Run({"list"}), 0);
    EXPECT_NE(out.str().find("  3  (free)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 Moonlight: -, -, Shell_Night"), std::string::npos) << out.str();
}

TEST_F(MatEditToolTest, RoundTripAddRecordPreviewRemoveLeavesAFileTheGameLoads) {
    MatEditHooks hooks;
    // This level contains a Lighthouse that the registry has no entry for, so recording must add
    // one. Its assets come from the source directory, which has no pattern 3, so the later preview
    // of 3 depends on the tool using the edited file.
    hooks.buildLevel = [](Scene& s) { BuildThemedLevel(s, LoadThemeAssets(SourceAssetsDir()), true); };
    std::vector<std::string> shots;
    hooks.capture = [&](Runtime& rt, const std::string& path, int w, int h, std::string&) {
        // Stands in for the offscreen renderer: writes what the frame would show.
        auto* sea = rt.scene.FindObjectByName("Sea")->GetComponent<MeshRenderer>();
        // The stream is a temporary, so the text is flushed and closed before ReadAll opens the
        // same path.
        std::ofstream(path) << w << "x" << h << " " << sea->GetSharedMaterials()[0]->name << " fog "
                            << ColorToHex(RenderSettings::fogColor);
        shots.push_back(ReadAll(path));
        return true;
    };

    ASSERT_EQ(Run({"add-pattern", "Storm"}, hooks), 0) << err.str();
    EXPECT_EQ(out.str(), "added pattern \"Storm\" at position 3 (#3)\n");
    ASSERT_EQ(Run({"record", "3"}, hooks), 0) << err.str();
    // The 21 setters are the 20 entries already in the file plus the Lighthouse. Only the new
    // entry lacks lists for the three older patterns, hence three notes.
    EXPECT_EQ(out.str(),
              "recorded 21 setters as pattern 3 \"Storm\" (1 new entries)\n"
              "note: Lighthouse::MeshRenderer has no materials for pattern 0 \"Day\"; record that pattern too\n"
              "note: Lighthouse::MeshRenderer has no materials for pattern 1 \"Sunset\"; record that pattern too\n"
              "note: Lighthouse::MeshRenderer has no materials for pattern 2 \"Night\"; record that pattern too\n");

    std::string error;
    auto recorded = LoadMaterialInstallerData(file, error);
    ASSERT_TRUE(recorded) << error;
    auto sea = recorded->Read("Sea::MeshRenderer");
    ASSERT_EQ(sea->SupportSchemes(), 4);
    // Recording writes the current materials into the list of pattern 3 only, so the Night list
    // beside it keeps its own water.
    EXPECT_EQ(sea->_materialsScheme[3]->_assignedMaterials[0]->name, "Water_Authored");
    EXPECT_EQ(sea->_materialsScheme[2]->_assignedMaterials[0]->name, "Water_Night");
    auto lighthouse = recorded->Read("Lighthouse::MeshRenderer");
    ASSERT_TRUE(lighthouse);
    // With 20 entries and no free slot, the new one is appended at position 20.
    EXPECT_EQ(recorded->ReadPropertyIndex(lighthouse), 20);
    EXPECT_EQ(lighthouse->SupportSchemes(), 4);   // registered while pattern 3 was current
    EXPECT_EQ(lighthouse->_materialsScheme[3]->Size(), 2);

    ASSERT_EQ(Run({"preview", "2", ::testing::TempDir() + "/night.png", "--width", "180", "--height", "320"}, hooks), 0)
        << err.str();
    ASSERT_EQ(Run({"preview", "3", ::testing::TempDir() + "/storm.png"}, hooks), 0) << err.str();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0], "180x320 Water_Night fog #0F1B4A");
    // No size was given, so 360x640 is the tool's default. rfind with position 0 tests only the
    // start of the text, which leaves the fog colour open.
    EXPECT_EQ(shots[1].rfind("360x640 Water_Authored", 0), 0u) << shots[1];

    ASSERT_EQ(Run({"clear-pattern", "3"}, hooks), 0) << err.str();

    // The game loads the result: the level comes up dressed, without an error line.
    log.lines.clear();
    std::string dir = ::testing::TempDir() + "/roundtrip-assets";
    // The directory is removed first because an earlier run may have left one. The edited registry
    // is copied last, since it has to overwrite the shipped one.
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && cp -r '" + SourceAssetsDir() + "/themes' '" +
                      dir + "/' && cp '" + file + "' '" + dir + "/themes/MaterialInstallerData.json'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The tool ran in this same process and the selector is reached through statics, so its state
    // is cleared before the new level builds its own.
    MaterialSelector::ResetForTests();
    Runtime rt;
    HeadlessLoop loop(rt);
    ThemedLevel l;
    rt.scene.RegisterScene(0, [&](Scene& s) { l = BuildThemedLevel(s, LoadThemeAssets(dir), true); });
    rt.scene.LoadScene(0);
    loop.Run(2);
    // The test does not fix which pattern comes up, so the expected material name is built from
    // the selected one. An index below 3 shows that the removed pattern was not chosen.
    int p = MaterialSelector::SelectedIndex();
    EXPECT_EQ(l.sea->GetComponent<MeshRenderer>()->GetSharedMaterials()[0]->name, "Water_" + MaterialSelector::SelectedPattern());
    EXPECT_LT(p, 3);
    // The lighthouse was recorded for the removed pattern only: its lists for the others are
    // empty, so it shows no materials (the tool's record said so).
    EXPECT_EQ(CountKind(LogKind::Error) + CountKind(LogKind::Exception), 0);
    EXPECT_TRUE(FindObjectByName("Lighthouse")->GetComponent<MeshRenderer>()->GetSharedMaterials().empty());
}

}  // namespace
}  // namespace swell::test
