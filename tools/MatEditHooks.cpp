// The scene commands are wired here once their providers exist:
// - buildLevel: the level scene's builder from scene/ (the function the game registers
//   for the level's build index);
// - capture: the offscreen scene renderer of platform/backend/gl.
// Until then record and preview say what is missing and exit non-zero.
#include "tools/MatEditHooks.h"

namespace swell::MatEditor {

MatEditHooks DefaultMatEditHooks() { return {}; }

}  // namespace swell::MatEditor
