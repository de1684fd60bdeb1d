// Bakes the UI font for the web page at build time (run by node, app/web/CMakeLists.txt):
// the page ships the baked glyphs, metrics and kerning in place of the font file and never
// bakes in the browser.
//   node bake_font.js <font.ttf> <out.glyphs>
#include <cstdio>
#include <string>

#include "platform/backend/gl/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_font <font.ttf> <out.glyphs>\n");
        return 2;
    }
    swell::gl::FontDef def;
    def.path = argv[1];
    std::string error;
    if (!swell::gl::BakeFontFile(def, argv[2], error)) {
        std::fprintf(stderr, "bake_font: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
