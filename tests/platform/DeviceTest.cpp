/*
 * Checks which addresses Application::OpenURL accepts, and that reading a Java field on desktop
 * throws an exception the caller can catch.
 */
#include <gtest/gtest.h>

#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"

using namespace swell;

TEST(Device, OpenUrlAcceptsOnlyPlainWebAddresses) {
    Application::recordOnly = true;
    struct Case { const char* url; bool ok; };
    for (auto c : std::to_array<Case>({{"https://example.org/privacy", true},
                                       {"http://example.org", true},
                                       {"file:///etc/passwd", false},
                                       {"https://x.org/a b", true},   // sent as a%20b
                                       {"https://x.org/\n--flag", false},
                                       {"-https://x", false},
                                       {"", false}})) {
        // EXPECT rather than ASSERT, so a mismatch still lets the other cases and the reset of
        // recordOnly run.
        EXPECT_EQ(Application::OpenURL(c.url), c.ok) << c.url;
    }
    Application::recordOnly = false;
}

TEST(Device, AndroidBridgeFailsOnDesktopLikeAnAbsentClass) {
    // Built outside EXPECT_THROW: only the field read may throw, not the construction.
    AndroidJavaClass version("android.os.Build$VERSION");
    EXPECT_THROW((void)version.GetStatic<int>("SDK_INT"), AndroidJavaException);
}
