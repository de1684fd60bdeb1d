// The stb single-header libraries used by this backend are compiled here, once. Other
// targets that need stb_image_write or stb_truetype link this library instead of defining
// the implementation again.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_image_write.h"
#include "stb_truetype.h"
