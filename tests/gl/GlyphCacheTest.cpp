// The baked glyphs kept between runs: a start that finds them uses them and lays out the
// very same atlas as a fresh bake; a damaged or foreign cache file is never trusted. The web
// page's font baked at build time draws exactly as the font itself, without it.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/backend/gl/Font.h"
#include "platform/backend/gl/UiAtlas.h"

namespace swell::gl {
namespace {

struct GlyphCache : ::testing::Test {
    void SetUp() override {
        // A folder of the test's own: ctest runs these cases side by side.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("swell_glyph_cache_" + std::string(test->name()) + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Loads the font into a fresh atlas; returns the atlas texels.
    std::vector<uint8_t> Load(Font& font, FontDef def = {}) {
        def.cacheDir = dir.string();
        UiAtlas atlas(2048);
        std::string error;
        EXPECT_TRUE(font.Load(def, atlas, error)) << error;
        return atlas.Texels();
    }
    std::filesystem::path CacheFile() const {
        for (const auto& e : std::filesystem::directory_iterator(dir)) return e.path();
        return {};
    }
    std::filesystem::path dir;
};

TEST_F(GlyphCache, ASecondLoadReadsTheCacheAndBuildsTheSameAtlas) {
    Font first, second;
    const std::vector<uint8_t> baked = Load(first);
    EXPECT_FALSE(first.LoadedFromCache());
    ASSERT_FALSE(CacheFile().empty()) << "the bake is kept";
    const std::vector<uint8_t> cached = Load(second);
    EXPECT_TRUE(second.LoadedFromCache());
    EXPECT_TRUE(baked == cached) << "the cache gives the very glyphs the bake made";
    EXPECT_EQ(second.Find('W').advance, first.Find('W').advance);
    EXPECT_EQ(second.Find('g').y1, first.Find('g').y1);
}

TEST_F(GlyphCache, ADamagedCacheIsBakedAgainAndRewritten) {
    Font font;
    const std::vector<uint8_t> baked = Load(font);
    const auto file = CacheFile();
    struct Case { const char* what; void (*spoil)(const std::filesystem::path&); };
    const Case cases[] = {
        {"a flipped byte", [](const std::filesystem::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(5000);
             io.put('\x5a');
         }},
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 3000); }},
        {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
    };
    for (const Case& c : cases) {
        c.spoil(file);
        Font again;
        EXPECT_TRUE(Load(again) == baked) << c.what;
        EXPECT_FALSE(again.LoadedFromCache()) << c.what;
        Font after;
        Load(after);
        EXPECT_TRUE(after.LoadedFromCache()) << c.what << ": the bake was written back";
    }
}

TEST_F(GlyphCache, OtherBakeSettingsDoNotUseTheCache) {
    Font a, b;
    Load(a);
    Load(b, {.bakePx = 48.0f});
    EXPECT_FALSE(b.LoadedFromCache());
    EXPECT_NEAR(b.Find('H').y1 - b.Find('H').y0, (a.Find('H').y1 - a.Find('H').y0) * 48.0f / 64.0f, 4.0f);
}

TEST_F(GlyphCache, AFontBakedAtBuildTimeDrawsAsTheFontWithoutIt) {
    const std::string baked = (dir / "ui.glyphs").string();
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(BakeFontFile({}, baked, error)) << error;
    Font fromTtf, fromBake;
    UiAtlas a(2048), b(2048);
    ASSERT_TRUE(fromTtf.Load({.cacheDir = ""}, a, error)) << error;
    ASSERT_TRUE(fromBake.Load({.path = "/nonexistent.ttf", .cacheDir = "", .bakedPath = baked}, b, error)) << error;
    EXPECT_TRUE(a.Texels() == b.Texels()) << "the baked glyphs differ from the font's";
    for (uint32_t c : {uint32_t('W'), uint32_t('g'), uint32_t(' '), 0xE9u, 0x2026u}) {
        EXPECT_EQ(fromBake.Find(c).advance, fromTtf.Find(c).advance) << c;
        EXPECT_EQ(fromBake.Find(c).y1, fromTtf.Find(c).y1) << c;
    }
    EXPECT_NE(fromTtf.Kerning('A', 'V'), 0.0f) << "the font kerns A and V";
    EXPECT_EQ(fromBake.Kerning('A', 'V'), fromTtf.Kerning('A', 'V'));
    EXPECT_EQ(fromBake.LineHeight(), fromTtf.LineHeight());
    EXPECT_EQ(fromBake.CapHeight(), fromTtf.CapHeight());

    // A baked file that is damaged, or baked at other settings, is refused with a reason.
    std::filesystem::resize_file(baked, 4000);
    Font cut;
    UiAtlas c(2048);
    EXPECT_FALSE(cut.Load({.cacheDir = "", .bakedPath = baked}, c, error));
    EXPECT_NE(error.find(baked), std::string::npos) << error;
    ASSERT_TRUE(BakeFontFile({}, baked, error)) << error;
    Font other;
    EXPECT_FALSE(other.Load({.bakePx = 48.0f, .cacheDir = "", .bakedPath = baked}, c, error));
    EXPECT_FALSE(other.Load({.cacheDir = "", .bakedPath = (dir / "missing.glyphs").string()}, c, error));
}

}  // namespace
}  // namespace swell::gl
