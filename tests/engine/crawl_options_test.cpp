// The crawl's options are the user's settings, gathered once: a page saver's
// downloads and a crawl's transfers take the same proxy and limits.

#include "engine/app/crawl_options.h"

#include "engine/app/app_context.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// Each case sets only the proxy switch, address and port. The user name and password are set every
// time, so the last two checks show that credentials travel only with a server: where the expected
// server is empty, user and password must be empty too.
TEST(CrawlOptions, TheProxyIsUsedOnlyWhenSwitchedOnAndNamed)
{
    const struct {
        const char* name;
        bool useProxy;
        const char* address;
        const char* port;
        const char* expectServer;
        int expectPort;
    } cases[] = {
        { "on and named", true, "proxy.test", "3128", "proxy.test", 3128 },
        { "a port that is no number", true, "proxy.test", "x", "proxy.test", kDefaultProxyPort },
        { "switched off", false, "proxy.test", "3128", "", kDefaultProxyPort },
        { "on without an address", true, "", "3128", "", kDefaultProxyPort },
    };
    // A fresh TempApp for each case keeps one case's settings from carrying over into the next.
    for (const auto& c : cases) {
        test::TempApp world;
        TUserSettings& settings = world.app().Settings();
        settings.useProxy.Set(c.useProxy);
        settings.proxyAddress.Set(c.address);
        settings.proxyPort.Set(c.port);
        settings.proxyUsername.Set("me");
        world.app().SetProxyPassword("secret");

        const TDownloadConnection connection = CrawlOptionsOf(world.app()).connection;
        EXPECT_EQ(connection.proxyServer, c.expectServer) << c.name;
        EXPECT_EQ(connection.proxyPort, c.expectPort) << c.name;
        // *c.expectServer is true only for a non-empty expected address, which picks between the
        // set credentials and empty ones.
        EXPECT_EQ(connection.proxyUser, *c.expectServer ? "me" : "") << c.name;
        EXPECT_EQ(connection.proxyPassword, *c.expectServer ? "secret" : "") << c.name;
    }
}

// A zero acts as no limit in these cases: zero on either side leaves the other value. Two non-zero
// values give the smaller one, so 300 and 60 give 60, and 20 and 60 give 20.
TEST(CrawlOptions, TheLongestWaitWithoutProgressIsTheShorterOfTheTwoTimeOuts)
{
    const struct {
        int timeout;
        int idle;
        int expect;
    } cases[] = { { 300, 60, 60 }, { 20, 60, 20 }, { 0, 60, 60 }, { 300, 0, 300 } };
    for (const auto& c : cases) {
        // Only the two time-outs are set, and every other option keeps its default.
        TCrawlOptions options;
        options.connection.timeout = c.timeout;
        options.idleTimeout = c.idle;
        EXPECT_EQ(WaitWithoutProgress(options), c.expect) << c.timeout << "/" << c.idle;
    }
}

} // namespace
} // namespace ks
