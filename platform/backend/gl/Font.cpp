#include "platform/backend/gl/Font.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "stb_truetype.h"

namespace swell::gl {
namespace {

// One baked glyph as the cache keeps it.
struct BakedGlyph {
    uint32_t codepoint = 0;
    int32_t glyphIndex = 0;
    int32_t w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<unsigned char> sdf;   // w * h bytes, empty for blanks
};

constexpr char kCacheMagic[8] = {'s', 'w', 'g', 'l', 'y', 'p', 'h', '1'};

uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// What the bake depends on: the font's bytes, the settings and the glyph list.
uint64_t BakeKey(const std::vector<unsigned char>& ttf, const FontDef& def, const std::vector<uint32_t>& codepoints) {
    uint64_t h = Fnv1a(kCacheMagic, sizeof kCacheMagic);
    h = Fnv1a(ttf.data(), ttf.size(), h);
    h = Fnv1a(&def.bakePx, sizeof def.bakePx, h);
    h = Fnv1a(&def.padding, sizeof def.padding, h);
    return Fnv1a(codepoints.data(), codepoints.size() * sizeof(uint32_t), h);
}

std::string CachePath(const FontDef& def, uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "glyphs-%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(def.cacheDir) / name).string();
}

template <typename T>
void Put(std::string& out, const T& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
template <typename T>
bool Get(const std::string& in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// The file: magic, key, glyph count, the glyphs, then a hash of everything before it.
bool ReadCache(const std::string& path, uint64_t key, size_t expected, std::vector<BakedGlyph>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof kCacheMagic + 3 * sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0)
        return false;
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    if (Fnv1a(bytes.data(), bytes.size() - sizeof sum) != sum) return false;
    size_t at = sizeof kCacheMagic;
    uint64_t fileKey = 0, count = 0;
    if (!Get(bytes, at, fileKey) || fileKey != key || !Get(bytes, at, count) || count != expected) return false;
    const size_t end = bytes.size() - sizeof sum;
    out.assign(count, {});
    for (BakedGlyph& g : out) {
        if (!Get(bytes, at, g.codepoint) || !Get(bytes, at, g.glyphIndex) || !Get(bytes, at, g.w) || !Get(bytes, at, g.h) ||
            !Get(bytes, at, g.xoff) || !Get(bytes, at, g.yoff) || g.w < 0 || g.h < 0)
            return false;
        const size_t n = size_t(g.w) * size_t(g.h);
        if (end - at < n) return false;
        g.sdf.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + n));
        at += n;
    }
    return at == end;
}

// Best effort: a cache that cannot be written only costs the next start its time.
void WriteCache(const std::string& path, uint64_t key, const std::vector<BakedGlyph>& glyphs) {
    std::string bytes(kCacheMagic, sizeof kCacheMagic);
    Put(bytes, key);
    Put(bytes, uint64_t(glyphs.size()));
    for (const BakedGlyph& g : glyphs) {
        Put(bytes, g.codepoint);
        Put(bytes, g.glyphIndex);
        Put(bytes, g.w);
        Put(bytes, g.h);
        Put(bytes, g.xoff);
        Put(bytes, g.yoff);
        bytes.append(reinterpret_cast<const char*>(g.sdf.data()), g.sdf.size());
    }
    Put(bytes, Fnv1a(bytes.data(), bytes.size()));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp" + std::to_string(std::rand());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

std::string DefaultGlyphCacheDir() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return (std::filesystem::path(xdg) / "swell").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".cache" / "swell").string();
    return {};
#endif
}

uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra > text.size()) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char cc = byte(i);
        if ((cc & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}

bool Font::Load(const FontDef& def, UiAtlas& atlas, std::string& error) {
    std::ifstream in(def.path, std::ios::binary);
    if (!in) {
        error = "cannot open font '" + def.path + "'";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LoadFromMemory(std::move(bytes), def, atlas, error)) {
        error = def.path + ": " + error;
        return false;
    }
    return true;
}

bool Font::LoadFromMemory(std::vector<unsigned char> ttf, const FontDef& def, UiAtlas& atlas, std::string& error) {
    ttf_ = std::move(ttf);
    info_ = std::make_shared<stbtt_fontinfo>();
    stbtt_fontinfo* info = info_.get();
    if (ttf_.size() < 12 || stbtt_GetFontOffsetForIndex(ttf_.data(), 0) < 0 ||
        !stbtt_InitFont(info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
        error = "not a TrueType font";
        return false;
    }
    bakePx_ = def.bakePx;
    padding_ = def.padding;
    scale_ = stbtt_ScaleForMappingEmToPixels(info, bakePx_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    ascent_ = asc * scale_;
    descent_ = desc * scale_;
    lineGap_ = gap * scale_;

    std::vector<uint32_t> codepoints;
    for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) codepoints.push_back(c);
    for (uint32_t c : {0x2022u, 0x2026u, 0x2013u, 0x2014u, 0x2019u, 0x201Cu, 0x201Du, 0x20ACu, 0x2190u, 0x2192u, 0x2713u,
                       0x2605u, 0xFFFDu})
        codepoints.push_back(c);

    // The glyphs, from the cache or baked now (and then cached).
    std::vector<BakedGlyph> baked;
    const uint64_t key = def.cacheDir.empty() ? 0 : BakeKey(ttf_, def, codepoints);
    fromCache_ = !def.cacheDir.empty() && ReadCache(CachePath(def, key), key, codepoints.size(), baked);
    if (!fromCache_) {
        const unsigned char onEdge = 128;
        const float distScale = 128.0f / static_cast<float>(padding_);   // value per baked pixel of distance
        baked.clear();
        for (uint32_t cp : codepoints) {
            BakedGlyph g;
            g.codepoint = cp;
            g.glyphIndex = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
            if (g.glyphIndex != 0 || cp == '?') {
                int w = 0, h = 0, xoff = 0, yoff = 0;
                if (unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, g.glyphIndex, padding_, onEdge, distScale, &w, &h, &xoff, &yoff)) {
                    g.w = w;
                    g.h = h;
                    g.xoff = xoff;
                    g.yoff = yoff;
                    g.sdf.assign(sdf, sdf + size_t(w) * size_t(h));
                    stbtt_FreeSDF(sdf, nullptr);
                }
            }
            baked.push_back(std::move(g));
        }
        if (!def.cacheDir.empty()) WriteCache(CachePath(def, key), key, baked);
    }

    glyphs_.clear();
    for (const BakedGlyph& b : baked) {
        if (b.glyphIndex == 0 && b.codepoint != '?') continue;   // not in the font
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, b.glyphIndex, &adv, &lsb);
        g.advance = adv * scale_;
        if (!b.sdf.empty()) {
            if (!atlas.Allocate(b.w, b.h, g.region)) {
                error = "UI atlas full while baking glyphs (lower bakePx)";
                return false;
            }
            for (int y = 0; y < b.h; ++y) std::memcpy(atlas.Row(g.region, y), b.sdf.data() + size_t(y) * b.w, size_t(b.w));
            g.x0 = static_cast<float>(b.xoff);
            g.y0 = static_cast<float>(b.yoff);
            g.x1 = static_cast<float>(b.xoff + b.w);
            g.y1 = static_cast<float>(b.yoff + b.h);
        }
        glyphs_[b.codepoint] = g;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    capHeight_ = stbtt_GetCodepointBox(info, 'H', &x0, &y0, &x1, &y1) ? y1 * scale_ : ascent_ * 0.7f;
    fallback_ = glyphs_.count('?') ? glyphs_['?'] : Glyph{};
    return true;
}

const Glyph& Font::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!info_) return 0.0f;
    return stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right)) * scale_;
}

}  // namespace swell::gl
