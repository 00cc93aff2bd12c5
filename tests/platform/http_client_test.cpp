/*
 * Drives THttpClient against a local test server through Get and Head, ranges and resume, unnamed
 * bodies, compression, conditional requests, redirection, cookies, request headers, proxies,
 * interruption, TLS refusal and limits on misbehaving servers. EventLog attaches to every event
 * handler of the fixture's client and records each call as a string, so the tests check both the
 * order of events and the bytes they delivered. GetFails runs a request that must throw THttpError
 * and returns that error. A test that assigns one of the client's handlers itself replaces the
 * log's handler for that event.
 */
#include "platform/http_client.h"

#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

namespace ks {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::TestHttpServer;
using test::TestPage;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// kLaterDate and kEarlierDate lie one day on either side of the served Last-Modified kDate,
// choosing between a 304 and a 200 in the conditional-request test.
constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
constexpr const char* kLaterDate = "Wed, 16 Nov 1994 08:12:31 GMT";
constexpr const char* kEarlierDate = "Mon, 14 Nov 1994 08:12:31 GMT";

// Deterministic lowercase bytes: byte i is 'a' plus (i*7 + i/26) mod 26, so bytes 0, 1 and 2 are
// a, h and o. The i/26 term shifts each block of 26, so the sequence repeats only every 676 bytes,
// and a chunk misplaced by a whole block still changes the content.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

// What the events reported, in order, and the body they delivered.
struct EventLog {
    std::vector<std::string> events;
    std::string body;
    std::vector<std::int64_t> byteCounts;
    std::string statusLineAtStart;
    std::vector<THttpError> errors;

    // OnStartTransfer also copies the status line as it stands when the start event fires, showing
    // what the client knows before any body arrives.
    void Attach(THttpClient& http)
    {
        http.OnStartTransfer = [this, &http] {
            events.push_back("start");
            statusLineAtStart = http.StatusLine();
        };
        http.OnHeader = [this](const std::string& field, const std::string& value) {
            events.push_back("header " + field + ": " + value);
        };
        // Consecutive transfer calls collapse into one transfer event, but each call records its
        // byte count and appends its chunk. The count is checked as a running total, sorted and
        // ending at the body size.
        http.OnTransfer = [this](std::int64_t bytes, std::string_view chunk) {
            if (events.empty() || events.back() != "transfer")
                events.push_back("transfer");
            byteCounts.push_back(bytes);
            body += chunk;
        };
        http.OnEndTransfer = [this] { events.push_back("end"); };
        http.OnError = [this](const THttpError& error) {
            events.push_back("error");
            errors.push_back(error);
        };
    }
    bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class HttpClientTest : public ::testing::Test {
protected:
    // The log is attached once here; assigning a handler later in a test detaches the log from
    // that event only.
    HttpClientTest() { log.Attach(http); }

    // Runs the request and gives the error it ended with; fails the test
    // when it ended well.
    THttpError GetFails()
    {
        // A Get that returns normally is recorded as a test failure, and an Other error with code
        // 0 is returned, so the caller's comparison of kinds fails too.
        try {
            http.Get();
        } catch (const THttpError& error) {
            return error;
        }
        ADD_FAILURE() << "Get() succeeded";
        return THttpError(THttpErrorKind::Other, 0, "no error");
    }

    // Members are destroyed in reverse order, so the client and log go before the server they
    // talked to.
    TestHttpServer server;
    test::TempDir temp;
    THttpClient http;
    EventLog log;
};

TEST_F(HttpClientTest, GetWritesTheBodyAndRaisesEventsInOrder)
{
    const std::string body = Pattern(200'000);
    server.Serve("/a.bin",
        { .body = body,
            .contentType = "application/x-test",
            .headers = { { "X-Extra", "yes" } },
            .lastModified = kDate });
    http.SetURL(server.Url("/a.bin"));
    http.SetLocalFile(temp.file("a.bin"));

    http.Get();

    EXPECT_EQ(ReadBytes(temp.file("a.bin")), body);
    EXPECT_EQ(log.body, body);
    EXPECT_EQ(log.statusLineAtStart, "HTTP/1.1 200 OK");
    // Start comes first and end last, with transfer just before end; requiring at least four
    // events leaves room for at least one header between start and transfer.
    ASSERT_GE(log.events.size(), 4u);
    EXPECT_EQ(log.events.front(), "start");
    EXPECT_EQ(log.events[log.events.size() - 2], "transfer");
    EXPECT_EQ(log.events.back(), "end");
    EXPECT_TRUE(log.Saw("header Content-Type: application/x-test"));
    EXPECT_TRUE(log.Saw("header X-Extra: yes"));
    EXPECT_TRUE(std::is_sorted(log.byteCounts.begin(), log.byteCounts.end()));
    EXPECT_EQ(log.byteCounts.back(), static_cast<std::int64_t>(body.size()));

    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.ContentType(), "application/x-test");
    EXPECT_EQ(http.ContentLength(), static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(http.LastModified(), kDate);
    EXPECT_EQ(http.BytesTransferred(), static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(http.FinalURL(), server.Url("/a.bin"));
}

// A zero-length body still creates the file, but its events are only start, headers and end, with
// no transfer.
TEST_F(HttpClientTest, EmptyBodyStillCreatesTheFile)
{
    server.Serve("/empty.txt", { .body = "", .contentType = "text/plain" });
    http.SetURL(server.Url("/empty.txt"));
    http.SetLocalFile(temp.file("empty.txt"));

    http.Get();

    EXPECT_TRUE(std::filesystem::exists(temp.file("empty.txt")));
    EXPECT_EQ(ReadBytes(temp.file("empty.txt")), "");
    EXPECT_TRUE(log.Saw("header Content-Length: 0"));
    EXPECT_EQ(log.events.front(), "start");
    EXPECT_EQ(log.events.back(), "end");
    EXPECT_FALSE(log.Saw("transfer"));
}

// The length 18 is that of the served body, learned from the head alone, and no local file is
// written.
TEST_F(HttpClientTest, HeadReportsTheHeadAndWritesNothing)
{
    server.Serve("/page.htm", { .body = "<html>12345</html>", .lastModified = kDate });
    http.SetURL(server.Url("/page.htm"));
    http.SetLocalFile(temp.file("page.htm"));

    http.Head();

    EXPECT_EQ(server.Requests().back().method, "HEAD");
    EXPECT_FALSE(std::filesystem::exists(temp.file("page.htm")));
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.ContentLength(), 18);
    EXPECT_EQ(http.LastModified(), kDate);
    EXPECT_FALSE(log.Saw("transfer"));
    EXPECT_EQ(log.events.front(), "start");
    EXPECT_EQ(log.events.back(), "end");
}

// A broken transfer keeps its part; a request for the rest, written to a side
// file chosen in the header event (as the connection worker does), joins up
// to the whole body.
TEST_F(HttpClientTest, BrokenTransferResumesWithARange)
{
    // The server breaks off after 12 000 of 30 000 bytes. Get throws BrokenTransfer, but those 12
    // 000 bytes are already in the file.
    const std::string body = Pattern(30'000);
    const std::string file = temp.file("big.bin");
    server.Serve("/big.bin", { .body = body, .contentType = "application/octet-stream", .breakAfter = 12'000 });
    http.SetURL(server.Url("/big.bin"));
    http.SetLocalFile(file);

    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::BrokenTransfer);
    ASSERT_EQ(ReadBytes(file), body.substr(0, 12'000));

    // The server answers whole this time. ResetHeaders clears the last request's settings, so the
    // URL and file are set again.
    server.Serve("/big.bin", { .body = body, .contentType = "application/octet-stream" });
    http.ResetHeaders();
    http.SetURL(server.Url("/big.bin"));
    http.SetLocalFile(file);
    // The range asks for byte 12 000 onward, and on a 206 the header handler moves the target to
    // big.bin.001, so the rest lands beside the kept part.
    http.SetRange("12000-");
    http.OnHeader = [&](const std::string&, const std::string&) {
        if (http.StatusCode() == 206 && http.LocalFile() == file)
            http.SetLocalFile(file + ".001");
    };
    http.Get();

    EXPECT_EQ(server.Requests().back().Header("Range"), "bytes=12000-");
    EXPECT_EQ(http.StatusCode(), 206);
    // 30 000 - 12 000 = 18 000 bytes, covering positions 12000 to 29999 of 30000.
    EXPECT_EQ(http.ContentRange(), "bytes 12000-29999/30000");
    EXPECT_EQ(http.ContentLength(), 18'000);
    test::WriteBytes(file, ReadBytes(file) + ReadBytes(file + ".001"));
    EXPECT_EQ(ReadBytes(file), body);
}

// An unnamed body shows nowhere until the caller names it; left unnamed, it
// takes LocalFile's name as a body written there would (replacing what is
// there), when the caller keeps it or the next request begins.
TEST_F(HttpClientTest, UnnamedBodyShowsOnlyWhereTheCallerPutsIt)
{
    const std::string body = Pattern(20'000);
    const std::string part = temp.file("a.htm:part");
    server.Serve("/a.htm", { .body = body });
    http.SetURL(server.Url("/a.htm"));
    http.SetLocalFile(part);
    // With unnamed bodies on, Get writes nothing at LocalFile; UnnamedBodySize reports the
    // received size until NameBody or KeepBody places the body.
    http.SetUnnamedBody(true);

    http.Get();
    EXPECT_FALSE(std::filesystem::exists(part));
    EXPECT_EQ(http.UnnamedBodySize(), std::optional<std::int64_t>(body.size()));
    WriteBytes(temp.file("taken.htm"), "stored earlier");
    // NameBody refuses an existing file and returns false, leaving the body unnamed. A free name
    // then takes it, and UnnamedBodySize becomes empty.
    EXPECT_FALSE(http.NameBody(temp.file("taken.htm"))) << "a name in use is never taken over";
    ASSERT_TRUE(http.NameBody(temp.file("a.htm")));
    EXPECT_EQ(ReadBytes(temp.file("a.htm")), body);
    EXPECT_EQ(http.UnnamedBodySize(), std::nullopt);
    EXPECT_EQ(ReadBytes(temp.file("taken.htm")), "stored earlier");

    // KeepBody returns 0 here and writes the body at LocalFile's name, replacing the older file
    // there.
    WriteBytes(part, "left by an older transfer");
    http.Get();
    ASSERT_EQ(http.KeepBody(), 0);
    EXPECT_EQ(ReadBytes(part), body);

    // This time the body is left unnamed. The next request, though it fails with 404, keeps that
    // body at the part name, and KeepBody then has nothing left to place yet still returns 0.
    std::filesystem::remove(part);
    http.Get();
    http.SetURL(server.Url("/missing.htm"));
    GetFails();
    EXPECT_EQ(ReadBytes(part), body) << "the next request kept the body the last one left";
    EXPECT_EQ(http.KeepBody(), 0) << "nothing left to keep";
}

// A body that broke off is kept whole as far as it came, for the resume.
TEST_F(HttpClientTest, UnnamedBodyThatBrokeOffIsKeptForTheResume)
{
    const std::string body = Pattern(30'000);
    server.Serve("/big.bin", { .body = body, .contentType = "application/octet-stream", .breakAfter = 12'000 });
    http.SetURL(server.Url("/big.bin"));
    http.SetLocalFile(temp.file("big.bin"));
    http.SetUnnamedBody(true);

    // Broken off at 12 000 bytes, the unnamed body is still absent from LocalFile until KeepBody
    // writes the part received.
    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::BrokenTransfer);
    EXPECT_FALSE(std::filesystem::exists(temp.file("big.bin")));
    ASSERT_EQ(http.KeepBody(), 0);
    EXPECT_EQ(ReadBytes(temp.file("big.bin")), body.substr(0, 12'000));
}

// The server ignores Range and answers 200 with the whole body. The client then writes all 5 000
// bytes in place of the 100-byte part instead of appending them.
TEST_F(HttpClientTest, RangeIgnoredByTheServerGivesTheWholeBody)
{
    const std::string body = Pattern(5'000);
    const std::string file = temp.file("whole.bin");
    WriteBytes(file, body.substr(0, 100));
    server.Serve("/whole.bin", { .body = body, .acceptRanges = false });
    http.SetURL(server.Url("/whole.bin"));
    http.SetLocalFile(file);
    http.SetRange("100-");

    http.Get();

    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(ReadBytes(file), body);
}

// BytesTransferred counts decoded bytes, the same as the body size, and ContentLength is -1
// because the header's count covers only the compressed bytes.
TEST_F(HttpClientTest, CompressedBodyIsDecodedButNeverForARange)
{
    const std::string body = std::string(20'000, 'x') + Pattern(3'000);
    server.Serve("/zip.htm", { .body = body, .gzip = true });
    http.SetURL(server.Url("/zip.htm"));
    http.SetLocalFile(temp.file("zip.htm"));

    http.Get();

    EXPECT_THAT(server.Requests().back().Header("Accept-Encoding"), HasSubstr("gzip"));
    EXPECT_EQ(http.ResponseHeader("Content-Encoding"), "gzip");
    EXPECT_EQ(ReadBytes(temp.file("zip.htm")), body);
    EXPECT_EQ(http.BytesTransferred(), static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(http.ContentLength(), -1) << "the Content-Length header counts compressed bytes";

    // A resumed file counts decoded bytes: the rest must come uncompressed.
    http.SetRange("20000-");
    http.SetLocalFile(temp.file("rest.htm"));
    http.Get();

    // The range request carries no Accept-Encoding, so the server sends plain bytes from offset 20
    // 000 of the decoded body.
    EXPECT_FALSE(server.Requests().back().HasHeader("Accept-Encoding"));
    EXPECT_EQ(http.StatusCode(), 206);
    EXPECT_EQ(ReadBytes(temp.file("rest.htm")), body.substr(20'000));
}

// A date later than Last-Modified gives 304, which ends without an error event and leaves the
// stored file. An earlier date gives 200 and replaces the file.
TEST_F(HttpClientTest, NotModifiedEndsWellAndLeavesTheStoredFile)
{
    const std::string file = temp.file("page.htm");
    WriteBytes(file, "stored copy");
    server.Serve("/page.htm", { .body = "new copy", .lastModified = kDate });
    http.SetURL(server.Url("/page.htm"));
    http.SetLocalFile(file);
    http.SetIfModifiedSince(kLaterDate);

    http.Get();

    EXPECT_EQ(server.Requests().back().Header("If-Modified-Since"), kLaterDate);
    EXPECT_EQ(http.StatusCode(), 304);
    EXPECT_EQ(http.StatusLine(), "HTTP/1.1 304 Not Modified");
    EXPECT_EQ(ReadBytes(file), "stored copy");
    EXPECT_EQ(log.events.front(), "start");
    EXPECT_EQ(log.events.back(), "end");
    EXPECT_FALSE(log.Saw("transfer"));
    EXPECT_FALSE(log.Saw("error"));

    http.SetIfModifiedSince(kEarlierDate);
    http.Get();

    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(ReadBytes(file), "new copy");
}

// The chain is a 301 to /moved/, then the default redirection status with a relative Location,
// page.htm, resolved against /moved/. Only the final answer raises start and header events.
TEST_F(HttpClientTest, RedirectionsAreFollowedAndTheFinalAddressReported)
{
    server.Serve("/old.htm", { .status = 301, .body = "moved away", .location = "/moved/" });
    server.Serve("/moved/", { .location = "page.htm" });
    server.Serve("/moved/page.htm", { .body = "here" });
    http.SetURL(server.Url("/old.htm"));
    http.SetLocalFile(temp.file("old.htm"));

    http.Get();

    EXPECT_EQ(http.FinalURL(), server.Url("/moved/page.htm"));
    EXPECT_EQ(http.StatusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(ReadBytes(temp.file("old.htm")), "here");
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "start"), 1) << "interim answers are not reported";
    EXPECT_FALSE(log.Saw("header Location: page.htm"));
}

// With following off, the 302 ends the request without an error, its Location stays readable, and
// its body is not written.
TEST_F(HttpClientTest, RedirectionNotFollowedWhenSwitchedOff)
{
    server.Serve("/old.htm", { .body = "moved", .location = "/new.htm" });
    http.SetURL(server.Url("/old.htm"));
    http.SetLocalFile(temp.file("old.htm"));
    http.SetFollowRedirects(false);

    http.Get();

    EXPECT_EQ(http.StatusCode(), 302);
    EXPECT_EQ(http.ResponseHeader("Location"), "/new.htm");
    EXPECT_FALSE(std::filesystem::exists(temp.file("old.htm"))) << "a 3xx body is not the page";
}

// /a and /b point at each other, so the redirection limit is reached and Get throws
// TooManyRedirects.
TEST_F(HttpClientTest, RedirectionLoopFails)
{
    server.Serve("/a", { .location = "/b" });
    server.Serve("/b", { .location = "/a" });
    http.SetURL(server.Url("/a"));

    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::TooManyRedirects);
}

// The cookie set by the redirecting /enter answer is sent on the followed request, and the client
// still holds it after ResetHeaders.
TEST_F(HttpClientTest, CookiesSetOnTheWayAreSentBackLikeABrowser)
{
    server.Serve("/enter", { .headers = { { "Set-Cookie", "visit=1; Path=/" } }, .location = "/home.htm" });
    server.Serve("/home.htm", { .body = "home" });
    http.SetURL(server.Url("/enter"));

    http.Get();
    EXPECT_EQ(server.RequestsFor("/home.htm").back().Header("Cookie"), "visit=1");

    http.ResetHeaders();
    http.SetURL(server.Url("/home.htm"));
    http.Get();
    EXPECT_EQ(server.RequestsFor("/home.htm").back().Header("Cookie"), "visit=1") << "kept for the next request";
}

// Each setting becomes its own header, and SetOtherHeaders takes CRLF-separated lines. URLServer
// gives the host part of the URL.
TEST_F(HttpClientTest, RequestCarriesTheSettingsAsHeaders)
{
    server.Serve("/p.htm", { .body = "p" });
    http.SetURL(server.Url("/p.htm"));
    http.SetUserAgent("Kestrow/7");
    http.SetReferer(server.Url("/index.htm"));
    http.SetUser("ann");
    http.SetPassword("s3cret");
    http.SetOtherHeaders("X-One: 1\r\nX-Two: two words\r\n");

    http.Get();

    const test::RecordedRequest request = server.Requests().back();
    EXPECT_EQ(request.Header("User-Agent"), "Kestrow/7");
    EXPECT_EQ(request.Header("Referer"), server.Url("/index.htm"));
    // The Basic value comes from the user and password set above, and Authorization() reports the
    // same value the request carried.
    EXPECT_EQ(request.Header("Authorization"), "Basic YW5uOnMzY3JldA==");
    EXPECT_EQ(http.Authorization(), "Basic YW5uOnMzY3JldA==");
    EXPECT_EQ(request.Header("X-One"), "1");
    EXPECT_EQ(request.Header("X-Two"), "two words");
    EXPECT_EQ(http.URLServer(), "127.0.0.1");

    // After ResetHeaders the user agent, referer and login are gone, so the next request carries
    // none of them.
    http.ResetHeaders();
    http.SetURL(server.Url("/p.htm"));
    http.Get();

    const test::RecordedRequest bare = server.Requests().back();
    EXPECT_FALSE(bare.HasHeader("User-Agent"));
    EXPECT_FALSE(bare.HasHeader("Authorization"));
    EXPECT_FALSE(bare.HasHeader("Referer"));
    EXPECT_EQ(http.Authorization(), "");
}

// Values with CR or LF must not start a header line of their own; the referer keeps the text after
// its line break inside its own value.
TEST_F(HttpClientTest, LineBreaksInValuesCannotAddHeaderLines)
{
    server.Serve("/p.htm", { .body = "p" });
    http.SetURL(server.Url("/p.htm"));
    http.SetReferer("http://a/\r\nX-Injected: referer");
    http.SetUserAgent("Kestrow\nX-Injected: agent");
    http.SetIfModifiedSince("Tue\r\nX-Injected: date");

    http.Get();

    const test::RecordedRequest request = server.Requests().back();
    EXPECT_FALSE(request.HasHeader("X-Injected"));
    EXPECT_THAT(request.Header("Referer"), HasSubstr("X-Injected: referer"));
}

// The login goes to the first site, but not to the other origin reached through its redirection.
TEST_F(HttpClientTest, SiteLoginIsNotSentToAnotherSiteAfterARedirection)
{
    TestHttpServer other;
    other.Serve("/landing.htm", { .body = "elsewhere" });
    server.Serve("/go", { .location = other.Url("/landing.htm") });
    THttpClient client; // goes before the other site, closing its connection
    client.SetURL(server.Url("/go"));
    client.SetUser("ann");
    client.SetPassword("s3cret");

    client.Get();

    EXPECT_TRUE(server.Requests().back().HasHeader("Authorization"));
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_FALSE(other.Requests().back().HasHeader("Authorization"));
    EXPECT_EQ(client.FinalURL(), other.Url("/landing.htm"));
}

// The test server takes absolute-form requests as a plain HTTP proxy would.
TEST_F(HttpClientTest, ProxyGetsTheAbsoluteAddressAndItsOwnLogin)
{
    server.Serve("/page.htm", { .body = "via proxy" });
    // Names under .invalid never resolve, so this page can arrive only through the proxy set
    // below.
    http.SetURL("http://kestrow-site.invalid/page.htm");
    http.SetLocalFile(temp.file("page.htm"));
    http.SetProxyServer("127.0.0.1");
    http.SetProxyPort(server.Port());
    http.SetProxyUser("puser");
    http.SetProxyPassword("ppass");
    http.SetUser("user");
    http.SetPassword("pw");

    http.Get();

    const test::RecordedRequest request = server.Requests().back();
    // Through a plain HTTP proxy, the request target is the absolute address. The proxy login
    // travels in Proxy-Authorization, while the site login stays in Authorization.
    EXPECT_EQ(request.target, "http://kestrow-site.invalid/page.htm");
    EXPECT_EQ(request.Header("Proxy-Authorization"), "Basic cHVzZXI6cHBhc3M=");
    EXPECT_EQ(request.Header("Authorization"), "Basic dXNlcjpwdw==");
    EXPECT_EQ(ReadBytes(temp.file("page.htm")), "via proxy");
}

// A Proxy-Authorization line given through SetOtherHeaders is dropped on a direct request and sent
// once a proxy is in use.
TEST_F(HttpClientTest, ProxyAuthorizationLineReachesOnlyAProxy)
{
    server.Serve("/page.htm", { .body = "x" });
    const std::string line = "Proxy-Authorization: Basic cHVzZXI6cHBhc3M=\r\n";

    http.SetURL(server.Url("/page.htm"));
    http.SetOtherHeaders(line);
    http.Get();
    EXPECT_FALSE(server.Requests().back().HasHeader("Proxy-Authorization")) << "a site must never see it";

    http.SetURL("http://kestrow-site.invalid/page.htm");
    http.SetProxyServer("127.0.0.1");
    http.SetProxyPort(server.Port());
    http.Get();
    EXPECT_EQ(server.Requests().back().Header("Proxy-Authorization"), "Basic cHVzZXI6cHBhc3M=");
}

TEST_F(HttpClientTest, InterruptFromAnotherThreadStopsASlowTransfer)
{
    const std::string body = Pattern(100'000);
    const std::string file = temp.file("slow.bin");
    // 1 000-byte chunks 100 ms apart make 100 000 bytes take about 10 s, leaving ample time to
    // interrupt.
    server.Serve("/slow.bin", { .body = body, .chunkSize = 1'000, .chunkDelay = 100ms });
    http.SetURL(server.Url("/slow.bin"));
    http.SetLocalFile(file);
    std::promise<void> firstBytes;
    // This replaces the log's transfer handler, and once ensures set_value runs a single time,
    // since a promise can be set only once.
    http.OnTransfer = [&, once = false](std::int64_t, std::string_view) mutable {
        if (!std::exchange(once, true))
            firstBytes.set_value();
    };
    // The stopper thread waits for the first bytes, then calls Interrupt from outside the thread
    // running Get.
    std::thread stopper([&] {
        firstBytes.get_future().wait();
        http.Interrupt();
    });

    const THttpError error = GetFails();
    stopper.join();

    EXPECT_EQ(error.Kind(), THttpErrorKind::Interrupted);
    // OnError fires exactly once, with the same kind as the thrown error.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].Kind(), THttpErrorKind::Interrupted);
    EXPECT_LT(http.BytesTransferred(), static_cast<std::int64_t>(body.size()));
    const std::string kept = ReadBytes(file);
    EXPECT_EQ(kept, body.substr(0, kept.size())) << "what arrived is kept";
}

TEST_F(HttpClientTest, InterruptBeforeTheRequestStopsItUnlessResetComesFirst)
{
    server.Serve("/p.htm", { .body = "p" });
    http.SetURL(server.Url("/p.htm"));

    http.Interrupt();
    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::Interrupted);
    http.Get(); // the interrupt was spent on the request it stopped

    http.Interrupt();
    // ResetHeaders clears the pending interrupt, so this request runs to 200.
    http.ResetHeaders();
    http.SetURL(server.Url("/p.htm"));
    http.Get();
    EXPECT_EQ(http.StatusCode(), 200);
}

struct ErrorStatusCase {
    const char* name;
    int status;
    const char* description;
};

class HttpClientErrorStatusTest : public HttpClientTest, public ::testing::WithParamInterface<ErrorStatusCase> { };

// An error status throws HttpStatus with the code and a description made of the code and reason
// phrase. No transfer event fires, and the stored file keeps its old contents.
TEST_P(HttpClientErrorStatusTest, FailsWithTheStatusAndKeepsTheStoredFile)
{
    const std::string file = temp.file("page.htm");
    WriteBytes(file, "stored copy");
    server.Serve("/page.htm", { .status = GetParam().status, .body = "error page" });
    http.SetURL(server.Url("/page.htm"));
    http.SetLocalFile(file);

    const THttpError error = GetFails();

    EXPECT_EQ(error.Kind(), THttpErrorKind::HttpStatus);
    EXPECT_EQ(error.Code(), GetParam().status);
    EXPECT_EQ(error.Description(), GetParam().description);
    EXPECT_EQ(http.StatusCode(), GetParam().status);
    EXPECT_EQ(log.events.front(), "start");
    EXPECT_EQ(log.events.back(), "error");
    EXPECT_FALSE(log.Saw("transfer"));
    EXPECT_EQ(ReadBytes(file), "stored copy");
}

// Each case's name field becomes the instance's test name.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpClientErrorStatusTest,
    ::testing::Values(ErrorStatusCase { "NotFound", 404, "404 Not Found" },
        ErrorStatusCase { "Forbidden", 403, "403 Forbidden" },
        ErrorStatusCase { "ServerError", 500, "500 Internal Server Error" },
        ErrorStatusCase { "RangeNotSatisfiable", 416, "416 Range Not Satisfiable" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, ConnectionRefusedFailsBeforeAnyEvent)
{
    // The server is destroyed at the end of the inner scope, freeing its port, so connecting there
    // is refused.
    int closedPort = 0;
    {
        TestHttpServer gone;
        closedPort = gone.Port();
    }
    http.SetURL("http://127.0.0.1:" + std::to_string(closedPort) + "/x.htm");
    http.SetLocalFile(temp.file("x.htm"));

    const THttpError error = GetFails();

    EXPECT_EQ(error.Kind(), THttpErrorKind::CannotConnect);
    EXPECT_THAT(error.Description(), Not(IsEmpty()));
    // The failure comes before any start event, so error is the only event and no file is created.
    EXPECT_THAT(log.events, ElementsAre("error"));
    EXPECT_FALSE(std::filesystem::exists(temp.file("x.htm")));
}

TEST_F(HttpClientTest, SilentServerTimesOut)
{
    // 4-byte chunks every 5 s outlast the 1 s time-out.
    server.Serve("/stuck.htm", { .body = "late", .chunkSize = 4, .chunkDelay = 5s });
    http.SetURL(server.Url("/stuck.htm"));
    http.SetTimeout(1);

    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::Timeout);
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused)
{
    TestHttpServer tls(TestHttpServer::Transport::HttpsSelfSigned);
    tls.Serve("/secret.htm", { .body = "secret" });
    http.SetURL(tls.Url("/secret.htm"));
    http.SetLocalFile(temp.file("secret.htm"));

    // The certificate is refused during the handshake, so no request reaches the server and no
    // file is written.
    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::Tls);
    EXPECT_THAT(tls.Requests(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(temp.file("secret.htm")));
}

// A refused certificate says what was wrong with it and how to trust it; a
// CA file holding it, or the project's explicit choice, lets it through.
// The test certificates are all self-signed: that is what is wrong with
// them until a CA file trusts them, and then what else is.
TEST_F(HttpClientTest, ARefusedCertificateSaysWhyAndHowToTrustIt)
{
    using Transport = TestHttpServer::Transport;
    const struct {
        const char* name;
        Transport transport;
        const char* whyWhenTrusted; // nullptr: a CA file with the certificate lets it through
    } cases[] = {
        { "SelfSigned", Transport::HttpsSelfSigned, nullptr },
        { "Expired", Transport::HttpsExpired, "it has expired" },
        { "OtherName", Transport::HttpsOtherName, "it was issued for another name" },
    };
    // Every refusal gives its reason first, then both ways to trust the certificate: the --ca-file
    // option and Verify Certificates=0.
    const auto expectRefusal = [](const THttpError& error, const std::string& why) {
        EXPECT_EQ(error.Kind(), THttpErrorKind::Tls);
        EXPECT_THAT(error.Description(), ::testing::StartsWith("Certificate not trusted (" + why));
        EXPECT_THAT(error.Description(), HasSubstr("--ca-file"));
        EXPECT_THAT(error.Description(), HasSubstr("Verify Certificates=0"));
    };
    // Without a CA file, every test certificate is refused as self-signed. With the CA file, the
    // self-signed one passes while the expired and wrong-name ones report that reason. With
    // verification off, all of them pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer tls(c.transport);
        tls.Serve("/page.htm", { .body = "page" });
        const std::string ca = temp.file(std::string(c.name) + ".pem");
        WriteBytes(ca, tls.CertificatePem());

        http.ResetHeaders();
        http.SetURL(tls.Url("/page.htm"));
        expectRefusal(GetFails(), "it is self-signed");

        http.ResetHeaders();
        http.SetURL(tls.Url("/page.htm"));
        http.SetCaFile(ca);
        if (c.whyWhenTrusted) {
            expectRefusal(GetFails(), c.whyWhenTrusted);
        } else {
            http.Get();
            EXPECT_EQ(http.StatusCode(), 200);
        }

        http.ResetHeaders();
        http.SetURL(tls.Url("/page.htm"));
        http.SetVerifyPeer(false);
        http.Get();
        EXPECT_EQ(http.StatusCode(), 200);
    }
    // ResetHeaders brings verification back.
    TestHttpServer tls(Transport::HttpsSelfSigned);
    tls.Serve("/page.htm", { .body = "page" });
    http.ResetHeaders();
    http.SetURL(tls.Url("/page.htm"));
    EXPECT_EQ(GetFails().Kind(), THttpErrorKind::Tls);
}

// Both requests arrive from the same client port, so the second one used the first one's
// connection.
TEST_F(HttpClientTest, ConnectionIsReusedForTheNextRequest)
{
    server.Serve("/1.htm", { .body = "one" });
    server.Serve("/2.htm", { .body = "two" });

    http.SetURL(server.Url("/1.htm"));
    http.Get();
    http.ResetHeaders();
    http.SetURL(server.Url("/2.htm"));
    http.Get();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
}

// An exception thrown by a handler propagates out of Get unchanged, and once the handler is
// removed the same client completes a request.
TEST_F(HttpClientTest, HandlerExceptionPassesThroughAndTheClientStaysUsable)
{
    server.Serve("/p.htm", { .body = "p" });
    http.SetURL(server.Url("/p.htm"));
    http.OnTransfer = [](std::int64_t, std::string_view) { throw std::logic_error("handler failed"); };

    EXPECT_THROW(http.Get(), std::logic_error);

    http.OnTransfer = nullptr;
    http.Get();
    EXPECT_EQ(http.StatusCode(), 200);
}

// The missing folder makes opening the local file fail. The error carries errno ENOENT as its
// code, and a description of the system message followed by the path.
TEST_F(HttpClientTest, UnwritableLocalFileFails)
{
    server.Serve("/p.htm", { .body = "p" });
    http.SetURL(server.Url("/p.htm"));
    http.SetLocalFile(temp.file("no-such-folder/p.htm"));

    const THttpError error = GetFails();
    EXPECT_EQ(error.Kind(), THttpErrorKind::LocalFile);
    EXPECT_EQ(error.Code(), ENOENT) << "the system's error number, for a caller to tell a full disk";
    EXPECT_EQ(error.Description(), "No such file or directory: " + temp.file("no-such-folder/p.htm"));
}

// Servers that would keep a request waiting or fill the disk: each request
// ends as a failure whose description starts with the reason.
struct MisbehavingCase {
    const char* name;
    TestPage page;
    std::int64_t maxBodySize;
    THttpErrorKind kind;
    const char* reason;
    int lowSpeedLimit = 0; // bytes a second, kept up over the time-out (1 s here)
    int transferTimeLimit = 0; // seconds
};

class HttpClientMisbehavingServerTest : public HttpClientTest,
                                        public ::testing::WithParamInterface<MisbehavingCase> { };

// Every case sets a 1 s time-out plus its own size, speed and duration limits. When a size limit
// is set and a file was written, the file must not exceed that limit.
TEST_P(HttpClientMisbehavingServerTest, EndsAsAFailureThatSaysWhy)
{
    server.Serve("/bad", GetParam().page);
    http.SetURL(server.Url("/bad"));
    http.SetLocalFile(temp.file("bad"));
    http.SetTimeout(1);
    http.SetMaxBodySize(GetParam().maxBodySize);
    http.SetLowSpeedLimit(GetParam().lowSpeedLimit);
    http.SetTransferTimeLimit(GetParam().transferTimeLimit);

    const THttpError error = GetFails();

    EXPECT_EQ(error.Kind(), GetParam().kind);
    EXPECT_THAT(error.Description(), ::testing::StartsWith(GetParam().reason));
    if (GetParam().maxBodySize > 0 && std::filesystem::exists(temp.file("bad"))) {
        EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(temp.file("bad"))), GetParam().maxBodySize);
    }
}

// 64 KiB, below both the 200 KiB plain body and the 1 MiB that the compressed body decodes to.
constexpr std::int64_t kSmallLimit = 64 * 1024;

// The unlimited compressed case is 4 MiB more than kRatioCheckBytes of a single repeated byte.
// That shrinks so far when compressed that the client's expansion check stops it with no size
// limit set. Dripping 2 bytes every 500 ms is 4 bytes a second, under the 1000 bytes/s floor. 16
// KiB every 20 ms is about 800 KiB a second, so 16 MiB needs about 20 s, far past the 1 s limit.
INSTANTIATE_TEST_SUITE_P(Servers, HttpClientMisbehavingServerTest,
    ::testing::Values(MisbehavingCase { "NeverAnswers", { .body = "x", .neverAnswers = true }, 0,
                          THttpErrorKind::Timeout, "Timeout was reached: " },
        MisbehavingCase { "StallsMidway", { .body = Pattern(4096), .stallAfter = 1000 }, 0, THttpErrorKind::Timeout,
            "Timeout was reached: " },
        MisbehavingCase { "BodyPastTheLimit", { .body = Pattern(200 * 1024) }, kSmallLimit, THttpErrorKind::TooLarge,
            "File larger than the size limit: " },
        MisbehavingCase { "CompressedBomb", { .body = std::string(1 << 20, 'a'), .gzip = true }, kSmallLimit,
            THttpErrorKind::TooLarge, "File larger than the size limit: " },
        MisbehavingCase { "EndlessChunkedBody", { .body = Pattern(4096), .endless = true }, kSmallLimit,
            THttpErrorKind::TooLarge, "File larger than the size limit: " },
        MisbehavingCase { "CompressedBombWithoutALimit",
            { .body = std::string(static_cast<std::size_t>(THttpClient::kRatioCheckBytes) + (4 << 20), 'a'),
                .gzip = true },
            0, THttpErrorKind::TooLarge, "Compressed answer expands beyond reason: " },
        // A few bytes a second keep a transfer alive past any idle time-out.
        MisbehavingCase { "DripsItsBody", { .body = Pattern(4096), .chunkSize = 2, .chunkDelay = 500ms }, 0,
            THttpErrorKind::Timeout, "Timeout was reached: Operation too slow. Less than 1000 bytes/sec", 1000 },
        // Steady bytes, but more of them than the time allows.
        MisbehavingCase { "TakesLongerThanTheTransferMay",
            { .body = Pattern(16 << 20), .chunkSize = 16 * 1024, .chunkDelay = 20ms }, 0, THttpErrorKind::Timeout,
            "Timeout was reached: Operation timed out after", 0, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, UnwritableLocalFileSaysWhyTheSystemRefused)
{
    server.Serve("/p.htm", { .body = "p" });
    http.SetURL(server.Url("/p.htm"));
    http.SetLocalFile(temp.file("no-such-folder/p.htm"));

    EXPECT_EQ(GetFails().Description(), "No such file or directory: " + temp.file("no-such-folder/p.htm"));
}

TEST_F(HttpClientTest, InterruptEndsARequestTheServerNeverAnswers)
{
    server.Serve("/silent", { .neverAnswers = true });
    http.SetURL(server.Url("/silent"));
    // With OnError cleared, the failure reaches the log through no handler. Get runs on another
    // thread, and the loop waits until the server has seen the request before interrupting.
    http.SetTimeout(0); // only the interrupt can end it
    http.OnError = nullptr;
    std::future<THttpError> failure = std::async(std::launch::async, [this] { return GetFails(); });
    while (server.RequestsFor("/silent").empty())
        std::this_thread::sleep_for(10ms);
    http.Interrupt();

    EXPECT_EQ(failure.get().Kind(), THttpErrorKind::Interrupted);
}

} // namespace
} // namespace ks
