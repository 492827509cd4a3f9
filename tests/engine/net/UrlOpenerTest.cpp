/*
 * Checks which addresses an opener will act on and in what form it passes them along. A table runs
 * the shared vetting step on its own. The remaining tests go through open() on a recording opener,
 * on the globally installed opener and on one that starts a desktop program, to show that refusal
 * happens before anything is opened.
 */
#include "engine/net/UrlOpener.h"

#include <gtest/gtest.h>

#include "engine/net/DesktopUrlOpener.h"
#include "engine/net/RecordingUrlOpener.h"

namespace engine {
namespace {

struct VetCase {
    const char* url;
    const char* opened;  // nullptr: refused
};

class UrlVetting : public ::testing::TestWithParam<VetCase> {};

TEST_P(UrlVetting, AcceptsWebAndStoreLinksOnly) {
    const auto result = UrlOpener::vet(GetParam().url);
    // The ASSERT has to come before the dereference, since reading an empty optional is undefined.
    if (GetParam().opened) {
        ASSERT_TRUE(result.has_value()) << GetParam().url;
        EXPECT_EQ(*result, GetParam().opened);
    } else {
        EXPECT_FALSE(result.has_value()) << GetParam().url;
    }
}

// The scheme is matched without regard to case, but an accepted web address comes back unchanged,
// capitals included. Store links are rewritten to their https pages, and just for the forms shown
// here: market launch or a foreign host behind itms-apps is refused. An address with no host or
// with a control character, tab and DEL included, is refused as well. The --help row matters
// because a program started with it would take it for an option.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlVetting,
    ::testing::Values(VetCase{"https://www.quorvane.com/privacy.mobile.html",
                              "https://www.quorvane.com/privacy.mobile.html"},
                      VetCase{"HTTPS://Example.com/", "HTTPS://Example.com/"},
                      VetCase{"http://127.0.0.1:8765/privacy.mobile.html", "http://127.0.0.1:8765/privacy.mobile.html"},
                      VetCase{"market://details?id=air.com.quorvane.petvet",
                              "https://play.google.com/store/apps/details?id=air.com.quorvane.petvet"},
                      VetCase{"market://search?q=pub:Quorvane", "https://play.google.com/store/search?q=pub:Quorvane"},
                      VetCase{"itms-apps://itunes.apple.com/app/id123456789", "https://apps.apple.com/app/id123456789"},
                      VetCase{"market://launch?id=x", nullptr}, VetCase{"itms-apps://evil.example/app", nullptr},
                      VetCase{"file:///etc/passwd", nullptr}, VetCase{"FILE:///etc/passwd", nullptr},
                      VetCase{"javascript:alert(1)", nullptr}, VetCase{"JavaScript:alert(1)", nullptr},
                      VetCase{"data:text/html,<script>x</script>", nullptr}, VetCase{"ftp://host/file", nullptr},
                      VetCase{"https://", nullptr}, VetCase{"https:///path", nullptr}, VetCase{"", nullptr},
                      VetCase{"https://host/a\nb", nullptr}, VetCase{"https://host/a\rb", nullptr},
                      VetCase{"https://host/\x7f", nullptr}, VetCase{"https://host/a\tb", nullptr},
                      VetCase{"--help", nullptr}, VetCase{"www.quorvane.com", nullptr}));

// An opened entry holds the rewritten address, while a refused one holds the text as it was asked
// for.
TEST(RecordingUrlOpener, RecordsOpenedAndRefusedAddresses) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.open("https://www.quorvane.com/privacy.mobile.html", "_blank"));
    EXPECT_TRUE(opener.open("market://details?id=a.b"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_FALSE(opener.open("data:,x"));
    ASSERT_EQ(opener.opened().size(), 2u);
    EXPECT_EQ(opener.opened()[0].url, "https://www.quorvane.com/privacy.mobile.html");
    EXPECT_EQ(opener.opened()[0].window, "_blank");
    EXPECT_EQ(opener.opened()[1].url, "https://play.google.com/store/apps/details?id=a.b");
    EXPECT_EQ(opener.refusedUrls(), (std::vector<std::string>{"javascript:alert(1)", "data:,x"}));
}

TEST(UrlOpener, CurrentIsTheInstalledOpener) {
    RecordingUrlOpener opener;
    UrlOpener::setCurrent(&opener);
    UrlOpener::current().open("https://a.example/");
    // The recorder lives on this test's stack, so it must be uninstalled before the test returns,
    // or later tests would reach a dead object. Null brings back the default opener.
    UrlOpener::setCurrent(nullptr);
    UrlOpener::current().open("https://b.example/");  // the logging default: nothing recorded
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0].url, "https://a.example/");
}

TEST(DesktopUrlOpener, StartsTheProgramOnlyForAcceptedAddresses) {
    DesktopUrlOpener opener("true");  // a harmless stand-in for xdg-open
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    // A count of zero shows that the refusal came before any process was started.
    EXPECT_EQ(opener.runningChildren(), 0u);
    EXPECT_TRUE(opener.open("https://www.quorvane.com/"));
    // The started program ends at once, so it may or may not have been reaped by now. Zero and one
    // are both right.
    EXPECT_LE(opener.runningChildren(), 1u);
}

// The failed start must reach the caller as false, and no child may stay in the count.
TEST(DesktopUrlOpener, MissingProgramIsAFailureNotACrash) {
    DesktopUrlOpener opener("vayrelle-no-such-program");
    EXPECT_FALSE(opener.open("https://www.quorvane.com/"));
    EXPECT_EQ(opener.runningChildren(), 0u);
}

}  // namespace
}  // namespace engine
