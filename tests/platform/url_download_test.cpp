/*
 * Tests TUrlDownload against a loopback TestHttpServer, in a fixture that owns the server and a
 * temporary folder. A download is built from an address, a target file and an optional progress
 * callback, and may be given headers or a body size limit. Start() runs it on another thread and
 * Wait() blocks until it ends; results are read after that. The tests check that success writes
 * just the target file, and that failure, cancellation, destruction mid-transfer or an oversized
 * answer leave the folder as it was.
 */
#include "platform/url_download.h"

#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

namespace ks {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::TestHttpServer;
using test::WriteBytes;

class UrlDownloadTest : public ::testing::Test {
protected:
    // The files in the temporary folder, by name.
    std::vector<std::string> FileNames() const
    {
        // Sorted, so comparisons do not depend on directory order; any leftover partial or
        // temporary file shows up in this list.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestHttpServer server;
    test::TempDir temp;
};

TEST_F(UrlDownloadTest, WritesTheFileAndReportsProgressOnItsOwnThread)
{
    const std::string body(50'000, 'p');
    // The body goes out in five 10,000-byte chunks. The content type carries a parameter that
    // MimeType() must drop.
    server.Serve("/logo.png", { .body = body, .contentType = "image/png; q=1", .chunkSize = 10'000 });
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::thread::id progressThread;
    // The callback writes to the test's variables from the download's thread; the test reads them
    // only after Wait() has returned.
    TUrlDownload download(server.Url("/logo.png"), temp.file("logo.png"), [&](std::int64_t bytes, std::int64_t total) {
        progress.emplace_back(bytes, total);
        progressThread = std::this_thread::get_id();
    });

    download.Start();
    // Running() is already true as soon as Start() returns.
    EXPECT_TRUE(download.Running());
    download.Wait();

    EXPECT_FALSE(download.Running());
    EXPECT_TRUE(download.Succeeded());
    EXPECT_EQ(download.ErrorText(), "");
    EXPECT_EQ(download.MimeType(), "image/png");
    EXPECT_EQ(download.StatusCode(), 200);
    EXPECT_EQ(ReadBytes(temp.file("logo.png")), body);
    EXPECT_EQ(FileNames(), std::vector<std::string> { "logo.png" });
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, 50'000);
    EXPECT_EQ(progress.back().second, 50'000);
    EXPECT_NE(progressThread, std::this_thread::get_id());
}

TEST_F(UrlDownloadTest, FailureLeavesTheTargetAsItWas)
{
    // The target exists with known contents, so the test can see that a failed download leaves it
    // alone.
    WriteBytes(temp.file("page.htm"), "old");
    server.Serve("/page.htm", { .status = 404, .body = "missing" });
    // The connection is cut after 1,000 of 5,000 bytes, so a short transfer must fail just as an
    // error status does.
    server.Serve("/cut.htm", { .body = std::string(5'000, 'c'), .breakAfter = 1'000 });

    for (const char* path : { "/page.htm", "/cut.htm" }) {
        SCOPED_TRACE(path);
        TUrlDownload download(server.Url(path), temp.file("page.htm"));
        download.Start();
        download.Wait();

        EXPECT_FALSE(download.Succeeded());
        EXPECT_NE(download.ErrorText(), "");
        EXPECT_EQ(ReadBytes(temp.file("page.htm")), "old");
        EXPECT_EQ(FileNames(), std::vector<std::string> { "page.htm" });
    }
}

TEST_F(UrlDownloadTest, CancelStopsASlowDownload)
{
    // A hundred 1,000-byte chunks, 100 ms apart, keep the transfer going long enough to be
    // cancelled while it runs.
    server.Serve("/slow.bin", { .body = std::string(100'000, 's'), .chunkSize = 1'000, .chunkDelay = 100ms });
    std::promise<void> started;
    TUrlDownload download(
        server.Url("/slow.bin"), temp.file("slow.bin"), [&, once = false](std::int64_t, std::int64_t) mutable {
            if (!std::exchange(once, true))
                started.set_value();
        });

    download.Start();
    // Waits until bytes have arrived, so Cancel() hits a transfer that is under way.
    started.get_future().wait();
    download.Cancel();
    download.Wait();

    EXPECT_FALSE(download.Succeeded());
    EXPECT_TRUE(download.Cancelled());
    // A cancelled download leaves no partial file behind.
    EXPECT_TRUE(FileNames().empty());
}

TEST_F(UrlDownloadTest, DestroyingARunningDownloadCancelsIt)
{
    server.Serve("/slow.bin", { .body = std::string(100'000, 's'), .chunkSize = 1'000, .chunkDelay = 100ms });
    {
        // The download is destroyed without Cancel() or Wait(); its destructor must stop the
        // transfer and clean up.
        TUrlDownload download(server.Url("/slow.bin"), temp.file("slow.bin"));
        download.Start();
    }
    EXPECT_TRUE(FileNames().empty());
}

TEST_F(UrlDownloadTest, SendsTheLinesItIsGivenAndKeepsTheStatusText)
{
    server.Serve("/members.htm", { .body = "in" });
    TUrlDownload download(server.Url("/members.htm"), temp.file("members.htm"));
    download.SetUserAgent("Mozilla/5.0 Test");
    // Extra headers are given as raw header lines ending in CRLF; the server must see Cookie as
    // sent.
    download.SetOtherHeaders("Cookie: sid=42\r\n");
    download.Start();
    download.Wait();
    ASSERT_TRUE(download.Succeeded());
    EXPECT_EQ(download.StatusText(), "200 OK");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Cookie"), "sid=42");
    EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "Mozilla/5.0 Test");
}

TEST_F(UrlDownloadTest, AnAnswerOverTheSizeLimitLeavesNoFile)
{
    server.Serve("/huge.bin", { .body = std::string(10'000, 'h'), .contentType = "application/octet-stream" });
    TUrlDownload download(server.Url("/huge.bin"), temp.file("huge.bin"));
    // The 10,000-byte answer is over the 1,000-byte limit, so the download fails and nothing is
    // kept.
    download.SetMaxBodySize(1000);
    download.Start();
    download.Wait();
    EXPECT_FALSE(download.Succeeded());
    EXPECT_TRUE(FileNames().empty());
}

} // namespace
} // namespace ks
