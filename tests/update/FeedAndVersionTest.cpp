// The version rule and the feed document, as tables.
#include "main/update/Updater.h"
#include "main/wallpapers/ImageCache.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace kb {
namespace {

struct VersionCase {
    const char* candidate;
    const char* current;
    // Strictly newer: two equal versions expect false whichever is the candidate.
    bool newer;
};

// The rows pin a numeric comparison piece by piece: "1.10" beats "1.9" because 10 > 9, although as
// text it would sort lower. A missing piece counts as 0, so "1.2.0" and "1.2" tie, and both orders
// are listed to show it. Negative pieces keep their value, which is why "1.+-1" (second piece 0)
// beats "1.-1".
TEST(UpdateVersionRule, Table) {
    const VersionCase cases[] = {
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"1.3", "1.2.9", true},
        {"1.2.0", "1.2", false},
        {"1.2", "1.2.0", false},
        {"2.0b1", "2.0", false},  // b1 counts as 0
        {"2.1", "2.0b1", true},
        {"1", "0", true},         // the fallback current version
        {"0.0.1", "0", true},
        {"", "0", false},
        {"", "", false},
        {"...", "", false},
        {"1..2", "1.1", true},    // empty pieces dropped: 1.2
        {"+2", "1", true},
        {"-1", "0", false},
        {"1.-1", "1", false},
        {"1.+-1", "1.-1", true},  // two signs make the piece 0
        {"1. 2", "1.0", false},   // a space makes the piece 0
        {"99999999999999999999", "1", false},  // beyond 64 bits: 0
        {"9223372036854775807", "9223372036854775806", true},
        {"1.0.0.1", "1", true},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(Updater::isNewer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

struct FeedCase {
    const char* json;
    bool decodes;
};

// All three fields must be present as JSON strings, so the number 1.1 is refused as a version and
// null as a checksum. Unknown keys such as "notes" do no harm, but an array around the object
// does.
TEST(UpdateFeed, DecodingTable) {
    const FeedCase cases[] = {
        {R"({"version":"1.1","url":"https://example.org/k.tar.gz","sha256":"ab"})", true},
        {R"({"version":"1.1","url":"https://example.org/k.tar.gz","sha256":"AB","notes":"x"})", true},
        {R"({"version":"1.1","url":"abc","sha256":"ab"})", true},  // relative: refused later, at download
        {R"({"version":1.1,"url":"https://example.org/k.tar.gz","sha256":"ab"})", false},
        {R"({"version":"1.1","url":"https://example.org/k.tar.gz"})", false},
        {R"({"url":"https://example.org/k.tar.gz","sha256":"ab"})", false},
        {R"({"version":"1.1","url":"https://exa mple.org/","sha256":"ab"})", false},
        {R"({"version":"1.1","url":"","sha256":"ab"})", false},
        {R"({"version":"1.1","url":7,"sha256":"ab"})", false},
        {R"({"version":"1.1","url":"https://example.org/k.tar.gz","sha256":null})", false},
        {R"([{"version":"1.1","url":"https://example.org/","sha256":"ab"}])", false},
        {"<html>not a feed</html>", false},
        {"", false},
    };
    for (const FeedCase& c : cases) EXPECT_EQ(Updater::Release::decode(c.json).has_value(), c.decodes) << c.json;

    // The table only checks whether decoding succeeds; this checks the values. Key order and the
    // extra array must not matter, and the checksum keeps its upper case.
    const auto release = Updater::Release::decode(
        R"({"sha256":"ABCDEF","url":"https://example.org/k.tar.gz","version":"2.1.0","x":[1]})");
    // Stops the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(release);
    EXPECT_EQ(*release, (Updater::Release{"2.1.0", QUrl("https://example.org/k.tar.gz"), "ABCDEF"}));
}

TEST(UpdateFeed, AddressMustBeHttps) {
    const std::pair<const char*, bool> cases[] = {
        {"https://updates.example.org/feed.json", true},
        {"https://127.0.0.1:8443/feed.json", true},
        {"", false},
        {"http://updates.example.org/feed.json", false},
        {"feed.json", false},
        {"https:///feed.json", false},
        {"https://exa mple.org/feed.json", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(Updater::feedAddress(text).has_value(), ok) << text;
}

// An environment in which nothing happens on its own: the clock stands still and every callback
// given to arm is dropped without being run.
Updater::Environment quietEnvironment(const QString& feed, const QString& version = "1.9") {
    Updater::Environment env;
    env.info.shortVersion = version;
    env.info.updateFeedUrl = feed;
    env.now = [] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0)); };
    env.arm = [](int, bool, std::function<void()>) {};
    return env;
}

TEST(UpdateFeed, RunningVersionWithoutOneInTheInformationList) {
    // The updater (and the sidebar, which shows its version) stands "0" in for a missing version,
    // the About row "1.0"; the build number of cache names "0".
    struct Case {
        const char* json;
        const char* updater;
        const char* about;
        const char* cacheName;
    };
    // A value of the wrong type counts as missing, as do an empty string and unparsable text: the
    // numbers 2 and 7 give the same results as {}.
    const Case cases[] = {
        {R"({})", "0", "1.0", "k-b0-r3.jpg"},
        {R"({"CFBundleShortVersionString": 2, "CFBundleVersion": 7})", "0", "1.0", "k-b0-r3.jpg"},
        {R"({"CFBundleShortVersionString": ""})", "0", "1.0", "k-b0-r3.jpg"},
        {R"({"CFBundleShortVersionString": "1.4", "CFBundleVersion": "12"})", "1.4", "1.4", "k-b12-r3.jpg"},
        {"not json", "0", "1.0", "k-b0-r3.jpg"},
    };
    for (const Case& c : cases) {
        Updater::Environment env = quietEnvironment({});
        // Replaces the whole info, so the default "1.9" from quietEnvironment cannot hide a
        // missing version.
        env.info = BundleInfo::fromJson(c.json);
        EXPECT_EQ(Updater(env).currentVersion(), c.updater) << c.json;
        EXPECT_EQ(env.info.shortVersionOr("1.0"), c.about) << c.json;
        EXPECT_EQ(ImageDiskCache::fileName("k", env.info.buildVersion, 3), c.cacheName) << c.json;
    }
    // Any release with a positive first part is newer than the version stood in.
    Updater::Environment env = quietEnvironment({});
    env.info = BundleInfo::fromJson("{}");
    // The first pieces tie at 0, then 1 beats the absent second piece, which counts as 0.
    EXPECT_TRUE(Updater::isNewer("0.1", Updater(env).currentVersion()));
}

// A plain http address must behave exactly like an empty one.
TEST(UpdateFeed, WithoutAddressNothingIsEnabled) {
    for (const char* feed : {"", "http://example.org/feed.json"}) {
        Updater updater(quietEnvironment(feed));
        EXPECT_FALSE(updater.isEnabled());
        bool done = false;
        updater.check([&] { done = true; });
        // No event loop runs in between, so check() has to call back before it returns; a caller
        // waiting for the callback is not left hanging.
        EXPECT_TRUE(done);
        EXPECT_EQ(updater.phase(), Updater::Phase{});
        EXPECT_FALSE(updater.available());
        EXPECT_EQ(updater.status(), "Checks the website for new versions");
    }
}

TEST(UpdateStatus, RelativeCheckTime) {
    // ICU calls do nothing when handed a failure code, so this must start out as success.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale before = icu::Locale::getDefault();
    // The expected texts are US English, and the ICU default locale is shared by the whole
    // process. It is put back at the end so that later tests are unaffected; the EXPECT checks
    // between do not return early.
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    EXPECT_EQ(Updater::relativeTime(now, now), "now");
    EXPECT_EQ(Updater::relativeTime(now.addSecs(-300), now), "5 minutes ago");
    // 7205 seconds: the odd five seconds are dropped, leaving whole hours.
    EXPECT_EQ(Updater::relativeTime(now.addSecs(-2 * 3600 - 5), now), "2 hours ago");
    icu::Locale::setDefault(before, status);
}

}  // namespace
}  // namespace kb
