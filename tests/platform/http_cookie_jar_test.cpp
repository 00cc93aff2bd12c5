#include "platform/http_cookie_jar.h"

#include "platform/http_client.h"
#include "platform/owner_only_file.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ks {
namespace {

using test::TestHttpServer;
using test::TestPage;
using ::testing::HasSubstr;
using ::testing::Not;

// The Cookie header the server heard with the last request for path.
std::string CookieSentTo(const TestHttpServer& server, const std::string& path)
{
    const std::vector<test::RecordedRequest> requests = server.RequestsFor(path);
    return requests.empty() ? std::string("(not asked)") : requests.back().Header("Cookie");
}

// A request as the crawl makes one: every setting afresh, the jar among them.
void Get(THttpClient& client, const std::string& address, const std::shared_ptr<THttpCookieJar>& jar = nullptr)
{
    client.ResetHeaders();
    client.SetURL(address);
    client.SetCookieJar(jar);
    client.Get();
}

class HttpCookieJar : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* path : { "/", "/members/a.htm", "/membersonly.htm" })
            server.Serve(path, { .body = "page" });
        server.Serve(
            "/renew.htm", { .body = "renewed", .headers = { { "Set-Cookie", "sid=renewed; Path=/; HttpOnly" } } });
        test::WriteBytes(file,
            "# Netscape HTTP Cookie File\n"
            "#HttpOnly_127.0.0.1\tFALSE\t/members\tFALSE\t0\tsid\tfirst\n"
            ".other.test\tTRUE\t/\tFALSE\t0\tforeign\tnever-here\n"
            "127.0.0.1\tFALSE\t/\tFALSE\t1\told\texpired-long-ago\n");
    }

    test::TempDir dir;
    const std::string file = dir.file("cookies.txt");
    TestHttpServer server;
};

// Each cookie goes only to its own host and path; an expired one not at all.
TEST_F(HttpCookieJar, LoadedCookiesGoOnlyWhereTheyBelong)
{
    auto jar = std::make_shared<THttpCookieJar>();
    EXPECT_EQ(jar->Load(file), 2u);
    THttpClient client;
    Get(client, server.Url("/members/a.htm"), jar);
    EXPECT_EQ(CookieSentTo(server, "/members/a.htm"), "sid=first");
    for (const char* path : { "/", "/membersonly.htm" }) {
        Get(client, server.Url(path), jar);
        EXPECT_EQ(CookieSentTo(server, path), "") << path;
    }
    // Another host name for the same server is another site.
    server.ClearRequests();
    Get(client, "http://localhost:" + std::to_string(server.Port()) + "/members/a.htm", jar);
    EXPECT_EQ(CookieSentTo(server, "/members/a.htm"), "");
}

// A cookie one connection is given is sent by every other at once, and is
// what the jar writes back: a session renewed on any connection lives on.
TEST_F(HttpCookieJar, ConnectionsShareOneJarAndItsRenewals)
{
    auto jar = std::make_shared<THttpCookieJar>();
    jar->Load(file);
    std::vector<std::unique_ptr<THttpClient>> clients;
    for (int n = 0; n < 3; ++n)
        clients.push_back(std::make_unique<THttpClient>());
    std::thread renewing([&] { Get(*clients[0], server.Url("/renew.htm"), jar); });
    renewing.join();
    std::vector<std::thread> readers;
    for (int n = 1; n < 3; ++n)
        readers.emplace_back([&, n] { Get(*clients[n], server.Url("/members/a.htm"), jar); });
    for (std::thread& reader : readers)
        reader.join();
    for (const test::RecordedRequest& request : server.RequestsFor("/members/a.htm"))
        EXPECT_THAT(request.Header("Cookie"), HasSubstr("sid=renewed"));

    const std::string saved = dir.file("out/saved.txt");
    jar->SaveOwnerOnly(saved);
    EXPECT_TRUE(IsOwnerOnly(saved));
    const std::string text = test::ReadBytes(saved);
    EXPECT_THAT(text, HasSubstr("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\trenewed\n"));
    EXPECT_THAT(text, HasSubstr("#HttpOnly_127.0.0.1\tFALSE\t/members\tFALSE\t0\tsid\tfirst\n"));
    EXPECT_THAT(text, HasSubstr(".other.test\tTRUE\t/\tFALSE\t0\tforeign\tnever-here\n"));
    // What was written reads back whole.
    THttpCookieJar again;
    EXPECT_EQ(again.Load(saved), jar->Count());
}

// Without a jar of its own a client keeps its cookies to itself.
TEST_F(HttpCookieJar, AClientWithoutTheJarKeepsItsOwnCookies)
{
    auto jar = std::make_shared<THttpCookieJar>();
    THttpClient shared;
    THttpClient own;
    Get(own, server.Url("/renew.htm"));
    Get(shared, server.Url("/members/a.htm"), jar);
    EXPECT_EQ(CookieSentTo(server, "/members/a.htm"), "");
    EXPECT_EQ(jar->Count(), 0u);
    Get(own, server.Url("/members/a.htm"));
    EXPECT_EQ(CookieSentTo(server, "/members/a.htm"), "sid=renewed");
}

TEST_F(HttpCookieJar, AFileThatIsNoCookieFileLoadsNothing)
{
    test::WriteBytes(file, "<html>not cookies</html>\n");
    THttpCookieJar jar;
    EXPECT_EQ(jar.Load(file), 0u);
    EXPECT_EQ(jar.Load(dir.file("missing.txt")), 0u);
}

} // namespace
} // namespace ks
