/*
 * Turns a TrueType font into distance-field glyphs, metrics and kerning, and copies them into a
 * shared UI atlas. Load takes one of two paths: a prebaked file goes straight through Deserialize,
 * while a font file goes to LoadFromMemory, which tries the cache and calls Bake on a miss. Both
 * paths meet in a BakedFont that Install unpacks, so drawing cannot tell them apart. Serialize and
 * Deserialize must agree field by field, and both rest on the fixed glyph order of
 * BakedCodepoints. BakeFontFile runs the same bake and write steps without an atlas.
 */
#include "platform/backend/gl/Font.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "stb_truetype.h"

namespace swell::gl {

// One baked glyph, with what drawing needs of it.
struct BakedGlyph {
    uint32_t codepoint = 0;
    int32_t glyphIndex = 0;   // 0: not in the font
    float advance = 0;        // baked pixels
    int32_t w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<unsigned char> sdf;   // w * h bytes, empty for blanks
};

// Sides are codepoints, not glyph indices, so Install can build its lookup keys without the font.
struct BakedKern {
    uint32_t left = 0, right = 0;
    float kern = 0;   // baked pixels
};

// A whole bake: everything drawing needs, so a baked file stands in for the font.
struct BakedFont {
    float bakePx = 0, scale = 0, ascent = 0, descent = 0, lineGap = 0, capHeight = 0;
    int32_t padding = 0;
    std::vector<BakedGlyph> glyphs;
    std::vector<BakedKern> kerning;   // pairs of baked glyphs with a kern, in glyph order
};

namespace {

// Also hashed into BakeKey, so changing it when the layout changes gives cache files new names as
// well as making Deserialize refuse old ones.
constexpr char kCacheMagic[8] = {'s', 'w', 'g', 'l', 'y', 'p', 'h', '2'};

// Passing one call's result as the next call's `h` hashes several buffers as one stream. An empty
// buffer returns `h` unchanged.
uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The glyphs baked: printable ASCII, Latin-1 and a few symbols.
std::vector<uint32_t> BakedCodepoints() {
    // 95 ASCII, 96 Latin-1 and 13 symbols make 204 entries. The order is part of the file format:
    // Deserialize compares glyph i with entry i.
    std::vector<uint32_t> codepoints;
    for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) codepoints.push_back(c);
    for (uint32_t c : {0x2022u, 0x2026u, 0x2013u, 0x2014u, 0x2019u, 0x201Cu, 0x201Du, 0x20ACu, 0x2190u, 0x2192u, 0x2713u,
                       0x2605u, 0xFFFDu})
        codepoints.push_back(c);
    return codepoints;
}

// What the bake depends on: the font's bytes, the settings and the glyph list.
uint64_t BakeKey(const std::vector<unsigned char>& ttf, const FontDef& def, const std::vector<uint32_t>& codepoints) {
    // The font's path is left out, so the same font moved elsewhere still finds its cache file.
    uint64_t h = Fnv1a(kCacheMagic, sizeof kCacheMagic);
    h = Fnv1a(ttf.data(), ttf.size(), h);
    h = Fnv1a(&def.bakePx, sizeof def.bakePx, h);
    h = Fnv1a(&def.padding, sizeof def.padding, h);
    return Fnv1a(codepoints.data(), codepoints.size() * sizeof(uint32_t), h);
}

std::string CachePath(const FontDef& def, uint64_t key) {
    char name[40];
    // The name is 7 + 16 + 4 = 27 characters plus the terminator, well within the buffer.
    std::snprintf(name, sizeof name, "glyphs-%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(def.cacheDir) / name).string();
}

// One read of the whole file (byte by byte through a stream buffer costs a start-up in wasm).
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    // Opening at the end lets tellg give the size, so the buffer is allocated once before the
    // rewind and read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return false;
    out.resize(size_t(size));
    return size == 0 || bool(in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size)));
}

// Copies the value's raw bytes in the machine's own byte order, so T must be a plain value without
// pointers or padding.
template <typename T>
void Put(std::string& out, const T& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
// Needs `at` <= `end`, since the unsigned subtraction would wrap otherwise. On failure `at` stays
// put. The memcpy is there because fields after a glyph's bytes can fall on unaligned offsets.
template <typename T>
bool Get(const std::vector<unsigned char>& in, size_t& at, size_t end, T& v) {
    if (end - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// Bakes the glyphs of `codepoints` from a font stb_truetype has read.
BakedFont Bake(const stbtt_fontinfo& info, const FontDef& def, const std::vector<uint32_t>& codepoints) {
    BakedFont f;
    f.bakePx = def.bakePx;
    f.padding = def.padding;
    // Font units to baked pixels: with 2048 units to the em and bakePx 64 the scale is 0.03125, so
    // an advance of 1024 units becomes 32 pixels.
    f.scale = stbtt_ScaleForMappingEmToPixels(&info, def.bakePx);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    f.ascent = asc * f.scale;
    f.descent = desc * f.scale;
    f.lineGap = gap * f.scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The top of the H outline is the cap height; a font without an H gets an estimate from the
    // ascent.
    f.capHeight = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) ? y1 * f.scale : f.ascent * 0.7f;
    const unsigned char onEdge = 128;
    // With padding 8 this is 16 per pixel: the field is 128 on the outline and reaches 0 at 8
    // pixels outside, just where the padding ends.
    const float distScale = 128.0f / static_cast<float>(def.padding);   // value per baked pixel of distance
    for (uint32_t cp : codepoints) {
        BakedGlyph g;
        g.codepoint = cp;
        g.glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // '?' is baked even when the font lacks it, using glyph 0, the font's missing-glyph shape,
        // so that the fallback has something to draw.
        if (g.glyphIndex != 0 || cp == '?') {
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&info, g.glyphIndex, &adv, &lsb);
            g.advance = adv * f.scale;
            int w = 0, h = 0, xoff = 0, yoff = 0;
            // A null result means there is no outline, as for a space: the glyph keeps its advance
            // and an empty field.
            if (unsigned char* sdf = stbtt_GetGlyphSDF(&info, f.scale, g.glyphIndex, def.padding, onEdge, distScale, &w, &h, &xoff, &yoff)) {
                g.w = w;
                g.h = h;
                g.xoff = xoff;
                g.yoff = yoff;
                g.sdf.assign(sdf, sdf + size_t(w) * size_t(h));
                stbtt_FreeSDF(sdf, nullptr);
            }
        }
        // Glyphs the font lacks are kept as entries too, so the list stays in step with
        // `codepoints`.
        f.glyphs.push_back(std::move(g));
    }
    for (const BakedGlyph& l : f.glyphs) {
        if (l.glyphIndex == 0 && l.codepoint != '?') continue;
        for (const BakedGlyph& r : f.glyphs) {
            if (r.glyphIndex == 0 && r.codepoint != '?') continue;
            // The font is asked by glyph index but the pair is stored by codepoint. Zero kerns are
            // dropped because Kerning returns 0 for an absent pair.
            const int kern = stbtt_GetGlyphKernAdvance(&info, l.glyphIndex, r.glyphIndex);
            if (kern != 0) f.kerning.push_back({l.codepoint, r.codepoint, kern * f.scale});
        }
    }
    return f;
}

// The file: magic, key, the settings and metrics, the glyphs, the kerning pairs, then a hash
// of everything before it. Each glyph's field is kept as the difference of each byte from the
// one before (row by row): a smooth field then compresses to two thirds of its size, which
// the web page's download gains.
std::string Serialize(const BakedFont& f, uint64_t key) {
    std::string bytes(kCacheMagic, sizeof kCacheMagic);
    Put(bytes, key);
    // This order is repeated in Deserialize; change both together, and the magic with them.
    for (float v : {f.bakePx, f.scale, f.ascent, f.descent, f.lineGap, f.capHeight}) Put(bytes, v);
    Put(bytes, f.padding);
    Put(bytes, uint64_t(f.glyphs.size()));
    for (const BakedGlyph& g : f.glyphs) {
        Put(bytes, g.codepoint);
        Put(bytes, g.glyphIndex);
        Put(bytes, g.advance);
        Put(bytes, g.w);
        Put(bytes, g.h);
        Put(bytes, g.xoff);
        Put(bytes, g.yoff);
        // Starts again at 0 for each glyph, so each field decodes by itself. Differences wrap at
        // 256: 10, 13, 12 is written as 10, 3, 255.
        unsigned char last = 0;
        for (unsigned char v : g.sdf) {
            bytes.push_back(char(static_cast<unsigned char>(v - last)));
            last = v;
        }
    }
    Put(bytes, uint64_t(f.kerning.size()));
    for (const BakedKern& k : f.kerning) {
        Put(bytes, k.left);
        Put(bytes, k.right);
        Put(bytes, k.kern);
    }
    Put(bytes, Fnv1a(bytes.data(), bytes.size()));
    return bytes;
}

// Reads a file Serialize wrote. `key` 0 takes any key (a file baked at build time, whose
// font is not at hand); the settings must be `def`'s and the glyphs those of `codepoints`.
bool Deserialize(const std::vector<unsigned char>& bytes, uint64_t key, const FontDef& def,
                 const std::vector<uint32_t>& codepoints, BakedFont& f) {
    // The minimum is 8 + 16 = 24 bytes, the magic, key and closing hash, so the subtraction for
    // `end` below cannot wrap.
    if (bytes.size() < sizeof kCacheMagic + 2 * sizeof(uint64_t) || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0)
        return false;
    uint64_t sum = 0;
    const size_t end = bytes.size() - sizeof sum;
    std::memcpy(&sum, bytes.data() + end, sizeof sum);
    // Checked before any field is parsed, so a truncated or altered file is normally turned away
    // here.
    if (Fnv1a(bytes.data(), end) != sum) return false;
    size_t at = sizeof kCacheMagic;
    uint64_t fileKey = 0, count = 0;
    if (!Get(bytes, at, end, fileKey) || (key != 0 && fileKey != key)) return false;
    for (float* v : {&f.bakePx, &f.scale, &f.ascent, &f.descent, &f.lineGap, &f.capHeight})
        if (!Get(bytes, at, end, *v)) return false;
    // Exact float comparison works because the file holds the very bits of the bakePx it was baked
    // with.
    if (!Get(bytes, at, end, f.padding) || f.bakePx != def.bakePx || f.padding != def.padding) return false;
    if (!Get(bytes, at, end, count) || count != codepoints.size()) return false;
    f.glyphs.assign(count, {});
    for (size_t i = 0; i < f.glyphs.size(); ++i) {
        BakedGlyph& g = f.glyphs[i];
        // Negative sizes must be refused before the casts below, which would turn them into huge
        // counts.
        if (!Get(bytes, at, end, g.codepoint) || g.codepoint != codepoints[i] || !Get(bytes, at, end, g.glyphIndex) ||
            !Get(bytes, at, end, g.advance) || !Get(bytes, at, end, g.w) || !Get(bytes, at, end, g.h) ||
            !Get(bytes, at, end, g.xoff) || !Get(bytes, at, end, g.yoff) || g.w < 0 || g.h < 0)
            return false;
        const size_t n = size_t(g.w) * size_t(g.h);
        // Comes before the resize, so a glyph cannot claim more memory than the file has bytes
        // left.
        if (end - at < n) return false;
        g.sdf.resize(n);
        unsigned char last = 0;
        // Undoes the differences by a running sum modulo 256: 10, 3, 255 gives back 10, 13, 12.
        for (size_t k = 0; k < n; ++k) g.sdf[k] = last = static_cast<unsigned char>(last + bytes[at + k]);
        at += n;
    }
    // A pair takes 12 bytes. Dividing the bytes left, rather than multiplying `count`, avoids
    // overflow: 30 bytes left allow at most 2 pairs.
    if (!Get(bytes, at, end, count) || count > (end - at) / (2 * sizeof(uint32_t) + sizeof(float))) return false;
    f.kerning.assign(count, {});
    for (BakedKern& k : f.kerning)
        if (!Get(bytes, at, end, k.left) || !Get(bytes, at, end, k.right) || !Get(bytes, at, end, k.kern)) return false;
    // Bytes left over between the last pair and the hash also make the file invalid.
    return at == end;
}

// Writes `bytes` to a temporary name, then renames it over `path`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // An error here is not checked, because a folder that is still missing makes the open below
    // fail.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The temporary file sits beside the target, so the rename stays within one folder and a
    // reader never sees a half-written file under `path`.
    const std::string temp = path + ".tmp" + std::to_string(std::rand());
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

// `info` keeps a pointer into `ttf`, so the vector must outlive each use of `info` and not be
// resized meanwhile. 12 bytes is the length of the font's leading header; for a collection the
// first font is taken.
bool ReadTrueType(const std::vector<unsigned char>& ttf, stbtt_fontinfo& info) {
    return ttf.size() >= 12 && stbtt_GetFontOffsetForIndex(ttf.data(), 0) >= 0 &&
           stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
}

}  // namespace

std::string DefaultGlyphCacheDir() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    // A variable that is set but empty counts as unset. With neither variable the result is empty,
    // which turns caching off in LoadFromMemory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return (std::filesystem::path(xdg) / "swell").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".cache" / "swell").string();
    return {};
#endif
}

std::string DefaultBakedFontPath() {
#if defined(__EMSCRIPTEN__)
    return "/swell-font/ui.glyphs";
#else
    return {};
#endif
}

// The caller ensures `i` < text.size(). Each call consumes at least one byte, so a loop over
// malformed text still ends.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, consumes only this
    // one byte.
    if (extra < 0 || i + extra > text.size()) return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 82 AC `extra` is 2 and the mask 0x0F, giving 0x2,
    // then 0x82, then 0x20AC, the euro sign.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char cc = byte(i);
        // The offending byte is not consumed, so it is decoded afresh by the next call: E2 41 42
        // reads as U+FFFD, A, B.
        if ((cc & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}

bool Font::Load(const FontDef& def, UiAtlas& atlas, std::string& error) {
    if (!def.bakedPath.empty()) {
        std::vector<unsigned char> bytes;
        BakedFont baked;
        if (!ReadFile(def.bakedPath, bytes)) {
            error = "cannot open the baked font '" + def.bakedPath + "'";
            return false;
        }
        // Key 0 skips the key comparison, as there are no font bytes here to hash.
        if (!Deserialize(bytes, 0, def, BakedCodepoints(), baked)) {
            error = def.bakedPath + ": not a baked font of these settings, or damaged";
            return false;
        }
        fromCache_ = true;
        return Install(baked, atlas, error);
    }
    std::vector<unsigned char> bytes;
    if (!ReadFile(def.path, bytes)) {
        error = "cannot open font '" + def.path + "'";
        return false;
    }
    if (!LoadFromMemory(std::move(bytes), def, atlas, error)) {
        error = def.path + ": " + error;
        return false;
    }
    return true;
}

bool Font::LoadFromMemory(std::vector<unsigned char> ttf, const FontDef& def, UiAtlas& atlas, std::string& error) {
    stbtt_fontinfo info;
    if (!ReadTrueType(ttf, info)) {
        error = "not a TrueType font";
        return false;
    }
    // The bake, from the cache or made now (and then cached).
    const std::vector<uint32_t> codepoints = BakedCodepoints();
    BakedFont baked;
    // Hashing the whole font is skipped when no cache will be used.
    const uint64_t key = def.cacheDir.empty() ? 0 : BakeKey(ttf, def, codepoints);
    std::vector<unsigned char> cached;
    // The tests run left to right, so a missing, damaged or mismatched file each ends in false and
    // leads to a new bake.
    fromCache_ = !def.cacheDir.empty() && ReadFile(CachePath(def, key), cached) && Deserialize(cached, key, def, codepoints, baked);
    if (!fromCache_) {
        // Replaces the whole struct, including anything a failed Deserialize had already filled
        // in.
        baked = Bake(info, def, codepoints);
        // Best effort: a cache that cannot be written only costs the next start its time.
        if (!def.cacheDir.empty()) WriteFileAtomically(CachePath(def, key), Serialize(baked, key));
    }
    return Install(baked, atlas, error);
}

// Glyphs and metrics are replaced in place, so after a false return the font holds only part of
// the new bake. Use it only after a true one.
bool Font::Install(const BakedFont& baked, UiAtlas& atlas, std::string& error) {
    bakePx_ = baked.bakePx;
    padding_ = baked.padding;
    scale_ = baked.scale;
    ascent_ = baked.ascent;
    descent_ = baked.descent;
    lineGap_ = baked.lineGap;
    capHeight_ = baked.capHeight;
    glyphs_.clear();
    for (const BakedGlyph& b : baked.glyphs) {
        if (b.glyphIndex == 0 && b.codepoint != '?') continue;   // not in the font
        Glyph g;
        g.advance = b.advance;
        if (!b.sdf.empty()) {
            if (!atlas.Allocate(b.w, b.h, g.region)) {
                error = "UI atlas full while baking glyphs (lower bakePx)";
                return false;
            }
            // The baked field is packed at `w` bytes a row, while the atlas hands out the address
            // of each row of the region.
            for (int y = 0; y < b.h; ++y) std::memcpy(atlas.Row(g.region, y), b.sdf.data() + size_t(y) * b.w, size_t(b.w));
            // Offsets are from the pen: xoff -6 with w 40 spans -6 to 34. The box includes the
            // padding around the shape.
            g.x0 = static_cast<float>(b.xoff);
            g.y0 = static_cast<float>(b.yoff);
            g.x1 = static_cast<float>(b.xoff + b.w);
            g.y1 = static_cast<float>(b.yoff + b.h);
        }
        // Blanks are stored too, so a space is found as itself and does not draw as '?'.
        glyphs_[b.codepoint] = g;
    }
    kerning_.clear();
    // The left codepoint fills the high 32 bits, so A then V (0x4100000056) and V then A are
    // separate entries.
    for (const BakedKern& k : baked.kerning) kerning_[uint64_t(k.left) << 32 | k.right] = k.kern;
    fallback_ = glyphs_.count('?') ? glyphs_['?'] : Glyph{};
    return true;
}

// The reference points into this font and must not be kept across another load, which clears the
// map.
const Glyph& Font::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    auto it = kerning_.find(uint64_t(left) << 32 | right);
    return it != kerning_.end() ? it->second : 0.0f;
}

// Uses only path, bakePx and padding from `def`; cacheDir and bakedPath play no part. The font's
// real key is stored, although Load accepts any key in such a file.
bool BakeFontFile(const FontDef& def, const std::string& out, std::string& error) {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info;
    if (!ReadFile(def.path, ttf)) {
        error = "cannot open font '" + def.path + "'";
        return false;
    }
    if (!ReadTrueType(ttf, info)) {
        error = def.path + ": not a TrueType font";
        return false;
    }
    const std::vector<uint32_t> codepoints = BakedCodepoints();
    if (!WriteFileAtomically(out, Serialize(Bake(info, def, codepoints), BakeKey(ttf, def, codepoints)))) {
        error = "cannot write '" + out + "'";
        return false;
    }
    return true;
}

}  // namespace swell::gl
