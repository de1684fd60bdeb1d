// SWELL_ASSERT(condition, message): what the code assumes, checked where it assumes it.
// - A failed assertion is an error line naming the message, the condition, the file and the
//   line. Then it stops the program (abort) in debug builds and wherever the environment sets
//   SWELL_ASSERTS=stop (the test presets do), so a broken assumption fails the test that met it.
// - Elsewhere (release builds, SWELL_ASSERTS=log) the program goes on: the macro is false, and
//   the caller takes its safe fallback:
//       if (!SWELL_ASSERT(index < Size(), "Replace: index outside the list")) return;
// For programmer errors only: outside input (files, settings, the network) is checked and
// reported as such, never asserted.
#pragma once

namespace swell {

// Logs the failure and stops or returns false, as above.
bool AssertFailed(const char* condition, const char* message, const char* file, int line);
// Whether a failed assertion stops the program in this build and environment.
bool AssertsStop();

}  // namespace swell

#define SWELL_ASSERT(condition, message) \
    (static_cast<bool>(condition) ? true : ::swell::AssertFailed(#condition, message, __FILE__, __LINE__))
