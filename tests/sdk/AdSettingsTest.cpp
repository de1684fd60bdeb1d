/*
 * Checks how ad settings are read from JSON and what the log says when they are wrong. The key,
 * the unit ids and the privacy address are strict, so one bad value turns ads off, while a bad
 * `adNetwork` value falls back to its default and leaves them on. Most tests spoil a fresh copy of
 * one good document, parse it, then inspect both the settings and the captured log. The capture
 * has to be created before the parse to see its lines. The last test follows the key on into the
 * ad network and its debugger.
 */
#include "platform/ads/AdSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ads/LocalAdNetwork.h"
#include "tests/sdk/SdkTestSupport.h"

namespace swell {
namespace {

using nlohmann::json;
using test::LogCapture;

// 86 characters of letters, digits, '-' and '_'.
const std::string kKey =
    "Zq3-x_9LmN0pQrStUvWxYzAbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_abcdefghijklmnopqrstuvwxyz";

// Builds a new document on each call, so a test can overwrite or erase fields without touching
// another's. The fallback test relies on 0.5 and 42 as the values of fields it leaves alone.
json GoodSettings() {
    return {{"sdkKey", kKey},
            {"interstitialAdUnitId", "0123456789abcdef"},
            {"rewardedAdUnitId", "fedcba9876543210"},
            {"bannerAdUnitId", "00aa11bb22cc33dd"},
            {"privacyPolicyUrl", "https://example.org/privacy"},
            {"adNetwork", {{"fillRate01", 0.5}, {"loadLatencySeconds", 1.5}, {"seed", 42}}}};
}

TEST(AdSettings, GoodFileEnablesAdsAndReadsEveryField) {
    // Guards the fixture: the short and long key cases cut or add one character, which tests the
    // limit only if the key starts at exactly 86.
    ASSERT_EQ(kKey.size(), 86u);
    LogCapture log;
    AdSettings s = AdSettings::Parse(GoodSettings().dump(), "settings.json");
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_EQ(s.sdkKey, kKey);
    EXPECT_EQ(s.interstitialAdUnitId, "0123456789abcdef");
    EXPECT_EQ(s.rewardedAdUnitId, "fedcba9876543210");
    EXPECT_EQ(s.bannerAdUnitId, "00aa11bb22cc33dd");
    EXPECT_EQ(s.privacyPolicyUrl, "https://example.org/privacy");
    EXPECT_FLOAT_EQ(s.adNetwork.fillRate01, 0.5f);
    EXPECT_FLOAT_EQ(s.adNetwork.loadLatencySeconds, 1.5f);
    EXPECT_EQ(s.adNetwork.seed, 42u);
    // No line of any kind is allowed, not merely no error.
    EXPECT_TRUE(log.sink.lines.empty());
}

// Each case spoils one ad setting: one error line naming it, never its value; ads off.
TEST(AdSettings, ValueOfTheWrongFormDisablesAdsWithOneLineNamingTheSetting) {
    // The value is held as JSON so that a case can supply the wrong type, such as the number 86,
    // as well as wrong text.
    struct Case {
        const char* what;
        const char* field;
        json value;
    };
    const std::string shortKey = kKey.substr(0, 85);
    std::string badCharKey = kKey;
    // '+' belongs to the ordinary base64 alphabet but not to the one using '-' and '_'. The length
    // stays 86, so only the character check can reject this key.
    badCharKey[40] = '+';
    std::string spaceKey = kKey;
    spaceKey[0] = ' ';
    // The last letter takes two bytes in UTF-8, so 84 + 2 passes a check of length in bytes and
    // must fail on its characters.
    std::string nonAsciiKey = kKey.substr(0, 84) + "\xc3\xa9";   // 86 bytes, not all letters
    // Each value breaks its rule narrowly where it can: 15 and 17 digits sit either side of the
    // required 16, 'g' is the first letter past hex, and three slashes leave the host empty.
    const Case cases[] = {
        {"short key", "sdkKey", shortKey},
        {"long key", "sdkKey", kKey + "a"},
        {"bad character in key", "sdkKey", badCharKey},
        {"space in key", "sdkKey", spaceKey},
        {"non-ASCII letter in key", "sdkKey", nonAsciiKey},
        {"key not a string", "sdkKey", 86},
        {"uppercase hex", "interstitialAdUnitId", "0123456789ABCDEF"},
        {"15 digits", "rewardedAdUnitId", "0123456789abcde"},
        {"17 digits", "bannerAdUnitId", "0123456789abcdef0"},
        {"not hex", "bannerAdUnitId", "0123456789abcdeg"},
        {"empty id", "rewardedAdUnitId", ""},
        {"ftp address", "privacyPolicyUrl", "ftp://example.org/privacy"},
        {"script address", "privacyPolicyUrl", "javascript:alert(1)"},
        {"no host", "privacyPolicyUrl", "https:///privacy"},
        {"space in address", "privacyPolicyUrl", "https://example.org/a b"},
        {"shell in address", "privacyPolicyUrl", "https://x.org/\n; rm -rf ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json settings = GoodSettings();
        settings[c.field] = c.value;
        LogCapture log;
        AdSettings s = AdSettings::Parse(settings.dump(), "settings.json");
        EXPECT_FALSE(s.adsEnabled);
        // Counts lines of every kind and stops the case on a mismatch, because the next line
        // indexes the first one.
        ASSERT_EQ(log.sink.lines.size(), 1u);
        const LogLine& line = log.sink.lines[0];
        EXPECT_EQ(line.kind, LogKind::Error);
        EXPECT_NE(line.text.find(std::string("'") + c.field + "'"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("ads disabled"), std::string::npos) << line.text;
        // An empty string is found at position 0 of any line, so very short values would fail this
        // check for no reason. The non-string case is left out because `get<std::string>` would
        // throw on it.
        if (c.value.is_string() && c.value.get<std::string>().size() > 3) {
            EXPECT_EQ(line.text.find(c.value.get<std::string>()), std::string::npos) << "the value is not logged";
        }
        // When another field is spoilt, the document still carries the good key, so its absence is
        // checked in every case.
        EXPECT_EQ(line.text.find(kKey), std::string::npos);
        if (std::string(c.field) == "privacyPolicyUrl") {
            // A rejected address is left empty, so later code cannot be handed it.
            EXPECT_EQ(s.privacyPolicyUrl, "");
        }
    }
}

TEST(AdSettings, HttpAddressIsAccepted) {
    json settings = GoodSettings();
    // Plain http is accepted as well as https, and so is a query string.
    settings["privacyPolicyUrl"] = "http://example.org/privacy?lang=en";
    EXPECT_TRUE(AdSettings::Parse(settings.dump(), "settings.json").adsEnabled);
}

TEST(AdSettings, BadAdNetworkFieldsFallBackOneByOneAndKeepAdsOn) {
    struct Case {
        const char* field;
        json value;
    };
    // Covers a fraction above 1, text for a number, a negative delay, and a seed that is negative
    // or not whole.
    const Case cases[] = {
        {"fillRate01", 1.5}, {"fillRate01", "half"}, {"loadLatencySeconds", -1}, {"seed", -3}, {"seed", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        json settings = GoodSettings();
        settings["adNetwork"][c.field] = c.value;
        LogCapture log;
        AdSettings s = AdSettings::Parse(settings.dump(), "settings.json");
        EXPECT_TRUE(s.adsEnabled);
        ASSERT_EQ(log.Errors(), 1);
        // A nested setting is named by its path, as in 'adNetwork.seed'.
        EXPECT_TRUE(log.AnyLineContains(std::string("'adNetwork.") + c.field + "'"));
        EXPECT_TRUE(log.AnyLineContains("settings.json"));
        // Expected fallbacks come from a default-constructed object, so changing a default does
        // not break this test.
        const AdNetworkSettings defaults;
        // For a seed of -3 the seed takes its default while the fill rate stays 0.5; one bad field
        // must not reset its neighbours.
        EXPECT_EQ(s.adNetwork.fillRate01, std::string(c.field) == "fillRate01" ? defaults.fillRate01 : 0.5f);
        EXPECT_EQ(s.adNetwork.seed, std::string(c.field) == "seed" ? defaults.seed : 42u);
    }
}

TEST(AdSettings, MissingOrMalformedFileGivesOneLineAndNoAds) {
    test::TempDir dir;
    {
        // This block must run before the next one writes the file, so that the load finds an empty
        // folder.
        LogCapture log;
        AdSettings s = AdSettings::Load(dir.path / "settings.json");
        EXPECT_FALSE(s.adsEnabled);
        EXPECT_EQ(s.sdkKey, "") << "there is no built-in key";
        ASSERT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.AnyLineContains("settings.json"));
    }
    {
        // Broken right after the key: the parser's message would quote it.
        test::WriteFile(dir.path / "settings.json", "{\"sdkKey\": \"" + kKey + "\" \"oops\": 1}");
        LogCapture log;
        AdSettings s = AdSettings::Load(dir.path / "settings.json");
        EXPECT_FALSE(s.adsEnabled);
        ASSERT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.AnyLineContains("settings.json"));
        // Searches for the first 12 characters only, because a parser's message may quote just
        // part of the text around the error.
        EXPECT_FALSE(log.AnyLineContains(kKey.substr(0, 12)));
    }
    {
        json settings = GoodSettings();
        // An absent setting gets its own message, distinct from that for a value of the wrong
        // form.
        settings.erase("bannerAdUnitId");
        LogCapture log;
        EXPECT_FALSE(AdSettings::Parse(settings.dump(), "settings.json").adsEnabled);
        ASSERT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.AnyLineContains("'bannerAdUnitId' is missing"));
    }
}

// The key's journey: settings file, the network, its debugger. No log line carries it,
// and the debugger shows it masked.
TEST(AdSettings, KeyNeverReachesTheLogOrTheScreenInFull) {
    test::TempDir dir;
    test::WriteFile(dir.path / "settings.json", GoodSettings().dump());
    // Starts before the load, so the log covers the key's whole path.
    LogCapture log;
    AdSettings s = AdSettings::Load(dir.path / "settings.json");
    ASSERT_TRUE(s.adsEnabled);

    LocalAdNetworkDef def;
    def.dataDir = dir.path;
    LocalAdNetwork network(def);
    network.SetSdkKey(s.sdkKey);
    network.InitializeSdk();
    network.SetSdkKey(kKey.substr(1));   // a wrong key is reported, not printed
    network.ShowMediationDebugger();
    // Half a second of updates gives deferred work a chance to log or to fill the overlay before
    // both are read.
    for (int i = 0; i < 30; ++i) network.Update(1.0f / 60);

    // The one error is the shortened key's; the valid key and the start-up add none.
    EXPECT_EQ(log.Errors(), 1);
    // These 20 characters, taken from index 1, occur in both the good key and the shortened one,
    // so a single search catches either, even when printed in part.
    for (const auto& line : log.sink.lines) EXPECT_EQ(line.text.find(kKey.substr(1, 20)), std::string::npos) << line.text;
    for (const auto& row : network.Overlay().lines) EXPECT_EQ(row.find(kKey.substr(1, 20)), std::string::npos) << row;
}

}  // namespace
}  // namespace swell
