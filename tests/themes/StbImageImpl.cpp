// stb_image's implementation for the screenshot test (the GL backend compiles only the writer).
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
