// stb_image decodes the PNGs the tests write (the library itself only writes them).
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
