// A TrueType font baked into the UI atlas as distance fields with stb_truetype. One bake at
// a large pixel size serves every on-screen size: the distance field stays sharp when
// scaled, and gives outlines and soft shadows for free. Covers printable ASCII, Latin-1 and
// a few symbols; anything else draws as '?'.
// Baking is most of a start-up's time, so the baked font (glyph fields, metrics, kerning of
// the baked glyphs) is kept in a cache file named after a hash of the font's bytes and the
// bake settings; a cache that is missing, stale or damaged is baked again and rewritten
// (written to a temporary name, then renamed). The same file made at build time
// (BakeFontFile) loads without the font itself: the web page ships it in place of the font.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/UiAtlas.h"

namespace swell::gl {

struct Glyph {
    float advance = 0;                  // pen advance, baked pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad from the pen on the baseline, baked pixels, y down
    AtlasRegion region;                 // empty (w == 0) for blanks
};

// The per-user cache folder ($XDG_CACHE_HOME/swell, else ~/.cache/swell); empty when there
// is none (the web build).
std::string DefaultGlyphCacheDir();
// The web page's baked font, in its data package (app/web/CMakeLists.txt); empty elsewhere.
std::string DefaultBakedFontPath();

struct FontDef {
    std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    float bakePx = 64.0f;   // em size the glyphs are baked at
    int padding = 8;        // distance-field reach around each glyph, baked pixels
    std::string cacheDir = DefaultGlyphCacheDir();   // empty: bake on every load
    // A baked font file made by BakeFontFile with these bake settings: when set, Load reads
    // only it (not `path`), and fails on a file that is missing, damaged or baked otherwise.
    std::string bakedPath = DefaultBakedFontPath();
};

struct BakedFont;   // a bake as the cache file keeps it (Font.cpp)

class Font {
public:
    // Reads and bakes the font; false with `error` set on a missing or unreadable file.
    bool Load(const FontDef& def, UiAtlas& atlas, std::string& error);
    bool LoadFromMemory(std::vector<unsigned char> ttf, const FontDef& def, UiAtlas& atlas, std::string& error);
    // Whether the last load took its glyphs from the cache.
    bool LoadedFromCache() const { return fromCache_; }

    const Glyph& Find(uint32_t codepoint) const;   // the '?' glyph when not baked
    float Kerning(uint32_t left, uint32_t right) const;   // baked pixels
    float BakePx() const { return bakePx_; }
    int Padding() const { return padding_; }
    float Ascent() const { return ascent_; }       // baked pixels above the baseline
    float Descent() const { return descent_; }     // baked pixels below it (negative)
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float CapHeight() const { return capHeight_; }

private:
    bool Install(const BakedFont& baked, UiAtlas& atlas, std::string& error);

    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;   // (left << 32 | right) -> baked pixels; absent: 0
    Glyph fallback_;
    float bakePx_ = 0, scale_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;
    int padding_ = 0;
    bool fromCache_ = false;
};

// Bakes the font `def.path` with `def`'s settings into the file `out` (what Load reads with
// bakedPath set); false with `error` when the font cannot be read or the file written.
bool BakeFontFile(const FontDef& def, const std::string& out, std::string& error);

// Decodes one UTF-8 sequence at `i` and advances it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace swell::gl
