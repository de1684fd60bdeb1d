// The stb single-header libraries used by this backend are compiled here, once. Other
// targets that need stb_image_write or stb_truetype link this library instead of defining
// the implementation again.
#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <zlib.h>

// PNGs are deflated by zlib at its fastest level: a screenshot is mostly flat colour, which
// that setting packs as small as stb's own slow search, in a fifth of the time.
static unsigned char* SwellDeflate(unsigned char* data, int size, int* outSize, int) {
    uLongf capacity = compressBound(static_cast<uLong>(size));
    auto* out = static_cast<unsigned char*>(std::malloc(capacity));
    if (!out || compress2(out, &capacity, data, static_cast<uLong>(size), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = static_cast<int>(capacity);
    return out;
}
#define STBIW_ZLIB_COMPRESS(data, size, outSize, quality) SwellDeflate(data, size, outSize, quality)
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_image_write.h"
#include "stb_truetype.h"
