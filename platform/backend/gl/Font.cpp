#include "platform/backend/gl/Font.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "stb_truetype.h"

namespace swell::gl {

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

    glyphs_.clear();
    const unsigned char onEdge = 128;
    const float distScale = 128.0f / static_cast<float>(padding_);   // value per baked pixel of distance
    for (uint32_t cp : codepoints) {
        int glyphIndex = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        if (glyphIndex == 0 && cp != '?') continue;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, glyphIndex, &adv, &lsb);
        g.advance = adv * scale_;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, glyphIndex, padding_, onEdge, distScale, &w, &h, &xoff, &yoff);
        if (sdf) {
            if (!atlas.Allocate(w, h, g.region)) {
                stbtt_FreeSDF(sdf, nullptr);
                error = "UI atlas full while baking glyphs (lower bakePx)";
                return false;
            }
            for (int y = 0; y < h; ++y) std::memcpy(atlas.Row(g.region, y), sdf + y * w, static_cast<size_t>(w));
            stbtt_FreeSDF(sdf, nullptr);
            g.x0 = static_cast<float>(xoff);
            g.y0 = static_cast<float>(yoff);
            g.x1 = static_cast<float>(xoff + w);
            g.y1 = static_cast<float>(yoff + h);
        }
        glyphs_[cp] = g;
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
