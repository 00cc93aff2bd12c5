// One connection worker against a real server on 127.0.0.1: plain fetches,
// resumed fetches with the part and side files, conditional fetches, proxy
// and site login headers, failures (a stored copy kept whole), and a stop in
// the middle of a slow body.

#include "content/file_utils.h"
#include "engine/core/main_thread.h"
#include "engine/crawl/connection_worker.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include "tests/support/core_application.h"
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace ks {
namespace {

using test::Body;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The main thread's event loop the worker's callbacks are handed to.
KS_TEST_CORE_APPLICATION("connection_worker_test");

// A fixed HTTP date, served as Last-Modified and sent back as If-Modified-Since.
const std::string kDate = "Tue, 15 Nov 1994 08:12:31 GMT";

using test::WaitFor;

// Encodes text the way a Basic authorization header carries "user:password".
std::string Base64(const std::string& text)
{
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

// One started worker, a local server and a temporary folder per test; the callbacks that Begin
// installs write the fields below.
struct WorkerWorld : testing::Test {
    test::TempDir dir;
    test::TestHttpServer server;
    TThreadSocket worker;

    // Set only by OnDone, so a stopped request leaves it false.
    bool done = false;
    bool doneOnMainThread = false;
    int progressCalls = 0;
    // Starts true and is only ever and-ed, so a single progress call off the main thread leaves it
    // false.
    bool progressOnMainThread = true;
    // -1 means no progress call has arrived.
    std::int64_t lastProgressBytes = -1;
    TSocketFields result;

    // Started once; every request of a test reuses the same worker.
    WorkerWorld() { worker.Start(); }

    // Points the request at the server and at a local file in a site folder that does not exist
    // yet.
    TSocketFields Request(const std::string& path, const std::string& localName = "page.htm")
    {
        TSocketFields request;
        request.URL = server.Url(path);
        request.LocalFile = dir.file("site/" + localName);
        return request;
    }

    void Begin(const TSocketFields& request)
    {
        done = false;
        // The two null arguments come before OnDone and OnProgress; OnDone copies Fields before
        // Reset because Reset clears them, which the last check of the first test relies on.
        ASSERT_TRUE(worker.StartRequest(
            request, nullptr, nullptr,
            [this](TThreadSocket& w) {
                result = w.Fields();
                doneOnMainThread = IsMainThread();
                done = true;
                w.Reset();
            },
            [this](TThreadSocket& w) {
                ++progressCalls;
                progressOnMainThread = progressOnMainThread && IsMainThread();
                lastProgressBytes = w.BytesReceived();
            }));
    }

    // Runs request to its end and returns the facts OnDone saw.
    TSocketFields Fetch(const TSocketFields& request)
    {
        Begin(request);
        // Waiting for idle as well as done lets the next Begin find the worker free.
        EXPECT_TRUE(WaitFor([this] { return done && worker.IsIdle(); }));
        return result;
    }
};

TEST_F(WorkerWorld, FetchesIntoTheLocalFileAndReportsOnTheMainThread)
{
    const std::string body = Body(50000);
    // The charset parameter is cut from ContentType, and "text/html" maps to the HTML group.
    server.Serve("/a.htm", { .body = body, .contentType = "text/html; charset=utf-8", .lastModified = kDate });

    const TSocketFields r = Fetch(Request("/a.htm"));

    EXPECT_EQ(r.ResultText, kTransferComplete);
    EXPECT_EQ(r.Outcome, (TTransferOutcome { TTransferResult::Complete, 200, 50000 }));
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(r.StatusText, "200 OK") << "the status line without its protocol word";
    EXPECT_EQ(r.ContentType, "text/html");
    EXPECT_EQ(r.FileType, "HTML");
    EXPECT_EQ(r.ContentLength, 50000);
    EXPECT_EQ(r.BytesReceived, 50000);
    EXPECT_EQ(r.LastModified, kDate);
    EXPECT_EQ(r.FinalURL, server.Url("/a.htm"));
    EXPECT_NE(r.Headers.find("Last-Modified: " + kDate + "\r\n"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(dir.file("site/page.htm")), body) << "the folder is created too";
    EXPECT_TRUE(doneOnMainThread);
    EXPECT_GT(progressCalls, 0);
    EXPECT_TRUE(progressOnMainThread);
    EXPECT_TRUE(worker.Fields().URL.empty()) << "OnDone's Reset leaves the worker idle";
}

// OnProgress costs the transfer a wait for the main thread, so a fast body
// reports rarely; but whatever it held back is reported before OnDone, so
// the byte counts that progress adds up never fall short.
TEST_F(WorkerWorld, ProgressIsSparingYetReportsEveryByte)
{
    const std::string body = Body(300000);
    // The fast body is 300,000 bytes sent at once; the slow one is 20 chunks of 1000 bytes 40 ms
    // apart, about 0.8 seconds.
    server.Serve("/fast.bin", { .body = body });
    server.Serve("/slow.bin", { .body = Body(20000), .chunkSize = 1000, .chunkDelay = 40ms });

    Fetch(Request("/fast.bin", "fast.bin"));
    // The last progress call saw every byte, so the report held back was made before OnDone.
    EXPECT_EQ(lastProgressBytes, 300000);
    EXPECT_LE(progressCalls, 3) << "a body of a few milliseconds";

    progressCalls = 0;
    Fetch(Request("/slow.bin", "slow.bin"));
    EXPECT_EQ(lastProgressBytes, 20000);
    EXPECT_GE(progressCalls, 2) << "a body of most of a second still shows its progress";
    EXPECT_LT(progressCalls, 20) << "but not for every chunk";
}

TEST_F(WorkerWorld, AnImageAnswerMakesTheFileTypeImages)
{
    server.Serve("/logo", { .body = "GIF89a", .contentType = "image/gif" });
    TSocketFields request = Request("/logo", "logo");
    // The request starts as HTML; the image/gif answer changes its group.
    request.FileType = "HTML";
    const TSocketFields r = Fetch(request);
    EXPECT_EQ(r.FileType, "Images");
    EXPECT_EQ(r.ContentType, "image/gif");
}

TEST_F(WorkerWorld, ARedirectionIsFollowedAndTheFinalAddressKept)
{
    // /dir answers with a redirect to /dir/, which the worker follows within the same request.
    server.Serve("/dir", { .location = "/dir/" });
    server.Serve("/dir/", { .body = "<a href=x.htm>x</a>" });
    const TSocketFields r = Fetch(Request("/dir"));
    EXPECT_EQ(r.ResultText, kTransferComplete);
    EXPECT_EQ(r.StatusText, "200 OK");
    EXPECT_EQ(r.FinalURL, server.Url("/dir/"));
}

TEST_F(WorkerWorld, AResumeAsksForTheRestAndAppendsItFromTheSideFile)
{
    const std::string body = Body(10000);
    server.Serve("/big.bin", { .body = body, .contentType = "application/octet-stream" });
    TSocketFields request = Request("/big.bin", "big.bin");
    // The part file holds the first 4000 bytes, matching the range start.
    test::WriteBytes(PartFileOf(request.LocalFile), body.substr(0, 4000));
    request.RangeStart = "4000-";

    const TSocketFields r = Fetch(request);

    const auto requests = server.RequestsFor("/big.bin");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=4000-");
    EXPECT_EQ(requests[0].Header("Connection"), "close");
    EXPECT_EQ(r.ResultText, kTransferComplete);
    EXPECT_EQ(r.StatusText.substr(0, 3), "206");
    // 10,000 is the 4000 bytes kept plus the 6000 received.
    EXPECT_EQ(r.Outcome, (TTransferOutcome { TTransferResult::Complete, 206, 10000 }));
    EXPECT_EQ(r.ContentLength, 10000) << "the offset is included";
    EXPECT_EQ(r.BytesReceived, 10000) << "the offset is included";
    EXPECT_EQ(test::ReadBytes(request.LocalFile), body);
    EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile) + ".001")) << "the side file was appended and removed";
    EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile))) << "the whole body was moved into place";
}

TEST_F(WorkerWorld, AResumeAnsweredWholeReplacesTheFile)
{
    const std::string body = Body(6000);
    // With ranges refused the server sends all 6000 bytes with 200, so the stale prefix is dropped
    // instead of joined.
    server.Serve("/norange.bin", { .body = body, .contentType = "application/octet-stream", .acceptRanges = false });
    TSocketFields request = Request("/norange.bin", "norange.bin");
    test::WriteBytes(PartFileOf(request.LocalFile), "stale prefix");
    request.RangeStart = "12-";

    const TSocketFields r = Fetch(request);

    EXPECT_EQ(r.StatusText, "200 OK");
    EXPECT_EQ(r.BytesReceived, 6000) << "no offset for a whole answer";
    EXPECT_EQ(test::ReadBytes(request.LocalFile), body);
    EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile) + ".001"));
    EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile)));
}

// A body fetched whole takes the page's name only once complete: over a
// stored copy (an update) or where there was none, and what an older broken
// transfer of the address left beside it goes.
TEST_F(WorkerWorld, AWholeBodyTakesThePagesNameAndClearsOldParts)
{
    const std::string body = Body(6000);
    server.Serve("/p.htm", { .body = body });
    for (const bool stored : { false, true }) {
        SCOPED_TRACE(stored ? "over a stored copy" : "a new page");
        TSocketFields request = Request("/p.htm", "p.htm");
        // Cleared each round so the "a new page" pass really starts without a stored copy.
        fs::remove(request.LocalFile);
        if (stored)
            test::WriteBytes(request.LocalFile, "the old copy");
        test::WriteBytes(PartFileOf(request.LocalFile), "left by a broken transfer");
        test::WriteBytes(PartFileOf(request.LocalFile) + ".001", "its side file");
        request.PartKept = true; // the queue's note of them, which the dispatcher passes on

        const TSocketFields r = Fetch(request);

        EXPECT_EQ(r.Outcome.result, TTransferResult::Complete);
        EXPECT_EQ(test::ReadBytes(request.LocalFile), body);
        EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile)));
        EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile) + ".001"));
        // The site folder holds only the page itself.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("site")), fs::directory_iterator()), 1)
            << "no temporary name left";
    }
}

TEST_F(WorkerWorld, NotModifiedEndsCompleteAndKeepsFileAndDate)
{
    server.Serve("/same.htm", { .body = "new text", .lastModified = kDate });
    TSocketFields request = Request("/same.htm");
    test::WriteBytes(request.LocalFile, "the stored page");
    // The same date as the server's Last-Modified, so the server answers 304.
    request.IfModifiedSince = kDate;

    const TSocketFields r = Fetch(request);

    ASSERT_EQ(server.RequestsFor("/same.htm").size(), 1u);
    EXPECT_EQ(server.RequestsFor("/same.htm")[0].Header("If-Modified-Since"), kDate);
    EXPECT_EQ(r.ResultText, kTransferComplete);
    EXPECT_EQ(r.StatusText.substr(0, 3), "304");
    // NotModified with 304 and no bytes, while ResultText still reports the transfer complete.
    EXPECT_EQ(r.Outcome, (TTransferOutcome { TTransferResult::NotModified, 304, 0 }));
    EXPECT_EQ(r.ContentLength, 0);
    EXPECT_EQ(r.LastModified, kDate) << "the date that was sent";
    // The stored page is left as it was.
    EXPECT_EQ(test::ReadBytes(request.LocalFile), "the stored page");
}

TEST_F(WorkerWorld, AProxyGetsItsCredentialsAndTheSiteItsLogin)
{
    // The server stands in for the proxy: it serves absolute-form requests.
    server.Serve("/p.htm", { .body = "via proxy" });
    TSocketFields request;
    request.URL = "http://www.example.test/p.htm";
    request.LocalFile = dir.file("site/p.htm");
    request.UseProxy = true;
    request.ProxyServer = "127.0.0.1";
    request.ProxyPort = std::to_string(server.Port());
    request.ProxyUser = "puser";
    request.ProxyPassword = "ppass";
    request.User = "ann";
    request.Password = "s3cret";
    // The site login is sent because the address's host is in LoginHosts.
    request.LoginHosts = { "www.example.test" };
    request.UserAgent = "Kestrow";

    const TSocketFields r = Fetch(request);

    EXPECT_EQ(r.ResultText, kTransferComplete);
    const auto requests = server.RequestsFor("/p.htm");
    ASSERT_EQ(requests.size(), 1u);
    // Through a proxy the request line carries the absolute address, not only the path.
    EXPECT_EQ(requests[0].target, "http://www.example.test/p.htm");
    // Each header is "Basic " followed by the base64 of user, colon and password.
    EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "Basic " + Base64("puser:ppass"));
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic " + Base64("ann:s3cret"));
    EXPECT_EQ(requests[0].Header("User-Agent"), "Kestrow");
}

TEST_F(WorkerWorld, TheSiteLoginGoesOnlyToTheStartHosts)
{
    struct Case {
        const char* name;
        const char* host; // the address's host
        std::vector<std::string> loginHosts; // the project's start hosts
        bool sent;
    };
    // Host names match in any letter case, and an empty LoginHosts sends the login to no host.
    const Case cases[] = {
        { "a start host", "127.0.0.1", { "127.0.0.1" }, true },
        { "a start host in other letter case", "localhost", { "LocalHost" }, true },
        { "a foreign host", "localhost", { "127.0.0.1" }, false },
        { "no start hosts at all", "127.0.0.1", {}, false },
    };
    server.Serve("/private.htm", { .body = "members only" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        TSocketFields request = Request("/private.htm");
        // The address is rebuilt on the case's host with the server's port, so every case reaches
        // the same server.
        request.URL = "http://" + std::string(c.host) + ":" + std::to_string(server.Port()) + "/private.htm";
        request.User = "ann";
        request.Password = "s3cret";
        request.LoginHosts = c.loginHosts;
        const TSocketFields r = Fetch(request);
        EXPECT_EQ(r.ResultText, kTransferComplete);
        ASSERT_EQ(server.RequestsFor("/private.htm").size(), 1u);
        // The header is present only when the host is a start host.
        EXPECT_EQ(server.RequestsFor("/private.htm")[0].HasHeader("Authorization"), c.sent);
    }
}

TEST_F(WorkerWorld, FailuresEndAsErrors)
{
    server.Serve("/gone.htm", { .status = 404 });
    server.Serve("/cut-at-once.bin", { .body = Body(5000), .breakAfter = 0 });
    const std::string local = dir.file("copy-me.htm");
    test::WriteBytes(local, "local page");
    struct Case {
        const char* name;
        std::string url;
        bool allowLocalCopy;
        std::string statusStart; // "" when any description will do
        TTransferResult result;
    };
    const Case cases[] = {
        { "refused before any event", "http://127.0.0.1:1/x.htm", false, "", TTransferResult::Failed },
        { "an error status", server.Url("/gone.htm"), false, "404", TTransferResult::HttpError },
        { "a body that broke off before its first byte", server.Url("/cut-at-once.bin"), false, "",
            TTransferResult::Failed },
        { "a scheme that is not served", "ftp://127.0.0.1/x.htm", false, "Unsupported", TTransferResult::Failed },
        { "a local file not given as a start address", "file://" + local, false, "", TTransferResult::Failed },
        { "a local file that does not exist", "file://" + dir.file("none.htm"), true, "File not found",
            TTransferResult::Failed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSocketFields request = Request("/");
        request.URL = c.url;
        request.AllowLocalCopy = c.allowLocalCopy;
        const TSocketFields r = Fetch(request);
        EXPECT_EQ(r.ResultText, kTransferError);
        EXPECT_EQ(r.Outcome.result, c.result);
        EXPECT_EQ(r.Outcome.bytesReceived, 0);
        EXPECT_FALSE(r.StatusText.empty());
        // With an empty statusStart the prefix compared is empty too, so any text passes.
        EXPECT_EQ(r.StatusText.substr(0, c.statusStart.size()), c.statusStart);
        EXPECT_EQ(r.ContentLength, 0);
        EXPECT_EQ(r.BytesReceived, 0);
        EXPECT_TRUE(worker.IsIdle());
        // A failure creates neither the page nor a part file.
        EXPECT_FALSE(fs::exists(request.LocalFile));
        EXPECT_FALSE(fs::exists(PartFileOf(request.LocalFile)));
    }
}

// A stored copy is replaced only by a whole new body: whatever else a
// request comes to leaves it byte for byte, and leaves no part file unless
// the body broke off and can be resumed.
TEST_F(WorkerWorld, AStoredCopyOutlivesEveryFailure)
{
    const std::string stored = Body(21000, 's');
    // Breaks after 3000 of 21,000 bytes with ranges refused; the table still expects the part file
    // kept.
    server.Serve("/cut.htm", { .body = Body(21000), .acceptRanges = false, .breakAfter = 3000 });
    // Breaks before the first byte, so there is nothing to resume and no part file.
    server.Serve("/dropped.htm", { .body = Body(21000), .breakAfter = 0 });
    server.Serve("/gone.htm", { .status = 404 });
    server.Serve("/fine.htm", { .body = Body(500) });
    struct Case {
        const char* name;
        std::string path;
        bool blockThePartFile; // a folder where the part file would go: writing fails
        TTransferResult result;
        bool partKept;
    };
    const Case cases[] = {
        { "a new body cut off", "/cut.htm", false, TTransferResult::Incomplete, true },
        { "a connection dropped before the body", "/dropped.htm", false, TTransferResult::Failed, false },
        { "an error status", "/gone.htm", false, TTransferResult::HttpError, false },
        { "a body that cannot be written", "/fine.htm", true, TTransferResult::Failed, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSocketFields request = Request(c.path);
        test::WriteBytes(request.LocalFile, stored);
        // remove_all also clears a folder, so no case inherits another's part file or blocking
        // folder.
        fs::remove_all(PartFileOf(request.LocalFile));
        if (c.blockThePartFile)
            fs::create_directories(PartFileOf(request.LocalFile));
        const TSocketFields r = Fetch(request);
        EXPECT_EQ(r.Outcome.result, c.result);
        EXPECT_EQ(test::ReadBytes(request.LocalFile), stored);
        // is_regular_file is false for the blocking folder, so that case counts as having no part
        // file.
        EXPECT_EQ(fs::is_regular_file(PartFileOf(request.LocalFile)), c.partKept);
        EXPECT_FALSE(r.DiskFull);
    }
    // result still holds what the last case returned, so the blocked case must stay last in the
    // table.
    const TSocketFields blocked = result;
    EXPECT_EQ(blocked.StatusText, "Is a directory: " + dir.file("site/page.htm"))
        << "the stored file's name and the system's reason";
}

TEST_F(WorkerWorld, AStartAddressOnTheLocalDiskIsCopied)
{
    const std::string local = dir.file("own/start.htm");
    test::WriteBytes(local, "my own page");
    TSocketFields request = Request("/");
    request.URL = "file://" + local;
    request.AllowLocalCopy = true;
    const TSocketFields r = Fetch(request);
    EXPECT_EQ(r.ResultText, kTransferComplete);
    // "my own page" is 11 bytes.
    EXPECT_EQ(r.BytesReceived, 11);
    EXPECT_EQ(test::ReadBytes(request.LocalFile), "my own page");
}

TEST_F(WorkerWorld, ABodyThatBreaksOffAfterNewBytesIsIncompleteNotAnError)
{
    // 3000 of 8000 bytes arrive before the connection breaks.
    server.Serve("/cut.bin", { .body = Body(8000), .contentType = "application/octet-stream", .breakAfter = 3000 });
    const TSocketFields r = Fetch(Request("/cut.bin", "cut.bin"));
    EXPECT_EQ(r.ResultText, kTransferReceiving) << "neither complete nor failed: resumable";
    EXPECT_EQ(r.Outcome, (TTransferOutcome { TTransferResult::Incomplete, 200, 3000 }));
    EXPECT_EQ(r.StatusText, "200 OK");
    EXPECT_EQ(r.BytesReceived, 3000);
    EXPECT_EQ(r.BreakText.empty(), false) << "why it broke off, for the item's reason should it never end";
    // Those 3000 bytes stay in the part file for a later resume.
    EXPECT_EQ(test::ReadBytes(PartFileOf(dir.file("site/cut.bin"))), Body(8000).substr(0, 3000));
    EXPECT_FALSE(fs::exists(dir.file("site/cut.bin"))) << "a cut-off body is nobody's stored copy";
}

TEST_F(WorkerWorld, AResumedRangeThatBreaksOffIsIncompleteWithTheOffsetCounted)
{
    const std::string body = Body(10000);
    server.Serve("/part.bin", { .body = body, .contentType = "application/octet-stream", .breakAfter = 2000 });
    TSocketFields request = Request("/part.bin", "part.bin");
    // 4000 bytes are already kept, and the server breaks 2000 bytes into the range.
    test::WriteBytes(PartFileOf(request.LocalFile), body.substr(0, 4000));
    request.RangeStart = "4000-";

    const TSocketFields r = Fetch(request);

    EXPECT_EQ(r.StatusCode, 206);
    // 6000 is the 4000-byte offset plus the 2000 new bytes.
    EXPECT_EQ(r.Outcome, (TTransferOutcome { TTransferResult::Incomplete, 206, 6000 }));
    EXPECT_EQ(test::ReadBytes(PartFileOf(request.LocalFile)), body.substr(0, 6000)) << "the new part joins the file";
    EXPECT_FALSE(fs::exists(request.LocalFile));
}

TEST_F(WorkerWorld, StopInterruptsASlowTransferWithoutCompletion)
{
    // 400 chunks 20 ms apart take about 8 seconds, so Stop lands in the middle of the body.
    server.Serve("/slow.bin",
        { .body = Body(400000), .contentType = "application/octet-stream", .chunkSize = 1000, .chunkDelay = 20ms });
    Begin(Request("/slow.bin", "slow.bin"));
    ASSERT_TRUE(WaitFor([this] { return worker.BytesReceived() > 0; }));

    worker.Stop();
    // The result text reads Stopped as soon as Stop returns, before the worker is idle.
    EXPECT_EQ(worker.ResultText(), kTransferStopped);
    ASSERT_TRUE(WaitFor([this] { return worker.IsIdle(); }));

    EXPECT_FALSE(done) << "a stopped request is not completed";
    EXPECT_FALSE(fs::exists(dir.file("site/slow.bin"))) << "a stopped body is nobody's stored copy";
    EXPECT_FALSE(fs::exists(PartFileOf(dir.file("site/slow.bin")))) << "and no note of the queue counts its bytes";
    // The worker takes the next request as usual.
    server.Serve("/next.htm", { .body = "next" });
    EXPECT_EQ(Fetch(Request("/next.htm", "next.htm")).ResultText, kTransferComplete);
}

TEST_F(WorkerWorld, StopDuringThePauseBeforeAScriptAddressSendsNothing)
{
    server.Serve("/cgi-bin/form", { .body = "script" });
    // Stop follows Begin at once, inside the pause the worker takes before a script address such
    // as this one, so the server never sees the request.
    Begin(Request("/cgi-bin/form", "form.htm"));
    worker.Stop();
    ASSERT_TRUE(WaitFor([this] { return worker.IsIdle(); }));
    EXPECT_FALSE(done);
    EXPECT_TRUE(server.RequestsFor("/cgi-bin/form").empty());
}

TEST_F(WorkerWorld, ABusyWorkerRefusesASecondRequest)
{
    server.Serve("/slow.bin", { .body = Body(100000), .chunkSize = 1000, .chunkDelay = 20ms });
    Begin(Request("/slow.bin", "slow.bin"));
    // StartRequest returns false while a transfer is running.
    EXPECT_FALSE(worker.StartRequest(Request("/other.htm"), nullptr, nullptr, nullptr, nullptr));
    // Stopped and waited on so the test ends with an idle worker.
    worker.Stop();
    ASSERT_TRUE(WaitFor([this] { return worker.IsIdle(); }));
}

} // namespace
} // namespace ks
