// The consent pop-up and its reopen button in the level scene, on the first scene of a run
// and on every later load, and across runs of the app with the local ad network's record.
#include <filesystem>
#include <unistd.h>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/device/Application.h"
#include "tests/menus/MenuSceneTest.h"

namespace swell::test {
namespace {

using ConsentPopupTest = MenuScene;

struct ConsentCase {
    const char* name;
    bool started;               // the SDK reports that it has started
    ConsentDialogState state;
    bool consentRecorded;
    bool popup, reopenButton;
};

TEST_F(ConsentPopupTest, ShownWhereConsentRulesApplyOnEveryLevelSceneOfTheRun) {
    const ConsentCase cases[] = {
        {"rules apply, no consent", true, ConsentDialogState::Applies, false, true, true},
        {"rules apply, consent recorded", true, ConsentDialogState::Applies, true, false, true},
        {"rules do not apply", true, ConsentDialogState::DoesNotApply, false, false, false},
        {"not yet known", true, ConsentDialogState::Unknown, false, false, false},
        {"the SDK never starts", false, ConsentDialogState::Applies, false, false, false},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.hasUserConsent = c.consentRecorded;
        Begin();
        EXPECT_FALSE(Shown("ConsentPopup"));
        EXPECT_FALSE(Shown("ConsentButton"));
        if (c.started) sdk.FireInitialized(c.state);
        RunFor(0.1f);
        EXPECT_EQ(Shown("ConsentPopup"), c.popup);
        EXPECT_EQ(Shown("ConsentButton"), c.reopenButton);
        for (int load = 0; load < 2; ++load) {   // later loads see no initialised event
            Reload();
            EXPECT_EQ(Shown("ConsentPopup"), c.popup) << "load " << load;
            EXPECT_EQ(Shown("ConsentButton"), c.reopenButton) << "load " << load;
        }
        FreshProcess();
        sdk.calls.clear();
    }
}

TEST_F(ConsentPopupTest, AcceptingIsRememberedAcrossLoadsAndRunsOfTheApp) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("swell-consent-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        LocalAdNetwork network({.dataDir = dir});   // consent rules apply at its first start
        AdNetworkManager::UseSdk(&network, TestAdSettings());
        Begin();
        RunFor(0.5f);   // the network starts 0.2 s after the request
        ASSERT_TRUE(Shown("ConsentPopup"));
        EXPECT_TRUE(Shown("ConsentButton"));

        ASSERT_TRUE(Tap("PolicyLink"));
        EXPECT_EQ(Application::LastOpenedUrl(), TestAdSettings().privacyPolicyUrl);
        EXPECT_TRUE(Shown("ConsentPopup")) << "the link leaves the pop-up open";
        EXPECT_FALSE(network.HasUserConsent());

        ASSERT_TRUE(Tap("AcceptButton"));
        EXPECT_TRUE(network.HasUserConsent());
        EXPECT_FALSE(Shown("ConsentPopup"));
        Reload();
        EXPECT_FALSE(Shown("ConsentPopup"));
        EXPECT_TRUE(Shown("ConsentButton"));

        // The reopen button brings the pop-up back; its close control hides it again.
        ASSERT_TRUE(Tap("ConsentButton"));
        EXPECT_TRUE(Shown("ConsentPopup"));
        ASSERT_TRUE(Tap("CloseButton"));
        EXPECT_FALSE(Shown("ConsentPopup"));
        session.reset();
    }
    FreshProcess();
    LocalAdNetwork nextRun({.dataDir = dir});
    AdNetworkManager::UseSdk(&nextRun, TestAdSettings());
    Begin();
    RunFor(0.5f);
    EXPECT_FALSE(Shown("ConsentPopup")) << "the next run of the app remembers the consent";
    EXPECT_TRUE(Shown("ConsentButton"));
    session.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(ConsentPopupTest, ThePopupTakesTapsBeforeTheMenuUnderIt) {
    Begin();
    sdk.FireInitialized(ConsentDialogState::Applies);
    ASSERT_TRUE(Shown("ConsentPopup"));
    ASSERT_TRUE(Tap("StartButton"));   // under the pop-up's backdrop
    EXPECT_FALSE(LevelController::GameStarted);
    ASSERT_TRUE(Tap("CloseButton"));
    ASSERT_TRUE(Tap("StartButton"));
    EXPECT_TRUE(LevelController::GameStarted);
}

}  // namespace
}  // namespace swell::test
