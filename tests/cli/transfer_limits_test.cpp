// Servers that would decide how long a transfer takes, and servers whose
// certificates are not trusted, met by kestrow-cli on 127.0.0.1.
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "tests/support/cli_process.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using namespace std::chrono_literals;
using test::Page;
using test::TestHttpServer;
using testing::HasSubstr;

class CliTransferLimits : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(test::CliProgram())) << "build kestrow-cli first: " << test::CliProgram();
        ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        test::UseUnpacedCliSettings();
        // The low-speed limit is kept up over the idle time-out.
        App().Settings().idleTimeout.Set(1);
    }

    test::TempApp world;
};

TEST_F(CliTransferLimits, TheHelpShowsTheLimitsAndTheCertificateChoices)
{
    const test::CliResult help = test::RunCli({ "run", "--help" });
    for (const char* option : { "--low-speed", "--max-time", "--ca-file", "--no-verify" })
        EXPECT_THAT(help.out + help.err, HasSubstr(option));
}

// A body that drips, and one that comes steadily but would take too long:
// each transfer is ended with its reason, and the run ends.
TEST_F(CliTransferLimits, ASlowServerNoLongerDecidesHowLongATransferTakes)
{
    TestHttpServer server;
    server.Serve("/s/index.htm", { .body = Page("Home", "<a href=\"drip.bin\">d</a> <a href=\"long.bin\">l</a>") });
    server.Serve("/s/drip.bin",
        { .body = test::Body(64 * 1024),
            .contentType = "application/octet-stream",
            .chunkSize = 2,
            .chunkDelay = 200ms });
    server.Serve("/s/long.bin",
        { .body = test::Body(32 << 20),
            .contentType = "application/octet-stream",
            .chunkSize = 16 * 1024,
            .chunkDelay = 20ms });
    // Two seconds of patience, and a limit twice that: a loaded machine that
    // holds the steady body back for a moment must not make it "too slow".
    App().Settings().idleTimeout.Set(2);
    const test::CliResult run = test::RunCli({ "mirror", server.Url("/s/index.htm"), "--dest", world.Path("slow") + "/",
        "--name", "slow", "--max-time", "4", "--verbose", "--quiet" });
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Operation too slow. Less than 1000 bytes/sec"));
    EXPECT_THAT(run.err, HasSubstr("Operation timed out after"));
    EXPECT_THAT(test::RunCli({ "status", "slow" }).out, HasSubstr("0 saved, 2 failed"));
}

TEST_F(CliTransferLimits, APrivateCertificateIsTrustedOnlyWhenTheUserSaysSo)
{
    TestHttpServer tls(TestHttpServer::Transport::HttpsSelfSigned);
    tls.Serve("/s/index.htm", { .body = Page("Home", "<a href=\"a.htm\">a</a>") });
    tls.Serve("/s/a.htm", { .body = Page("A", "") });
    const std::string ca = world.Path("private-ca.pem");
    test::WriteBytes(ca, tls.CertificatePem());

    const test::CliResult refused = test::RunCli({ "mirror", tls.Url("/s/index.htm"), "--dest",
        world.Path("refused") + "/", "--name", "refused", "--verbose", "--quiet" });
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_THAT(refused.err, HasSubstr("Certificate not trusted (it is self-signed)"));
    EXPECT_THAT(refused.err, HasSubstr("--ca-file"));
    EXPECT_THAT(test::RunCli({ "status", "refused" }).out, HasSubstr("Certificate: verified"));

    const test::CliResult trusted = test::RunCli({ "mirror", tls.Url("/s/index.htm"), "--dest",
        world.Path("trusted") + "/", "--name", "trusted", "--ca-file", ca, "--quiet" });
    EXPECT_EQ(trusted.exitCode, 0) << trusted.err;
    EXPECT_THAT(test::RunCli({ "status", "trusted" }).out, HasSubstr("2 saved, 0 failed"));

    const test::CliResult unverified = test::RunCli({ "mirror", tls.Url("/s/index.htm"), "--dest",
        world.Path("unverified") + "/", "--name", "unverified", "--no-verify", "--quiet" });
    EXPECT_EQ(unverified.exitCode, 0) << unverified.err;
    EXPECT_THAT(unverified.err, HasSubstr("Certificates are not verified for this project"));
    const test::CliResult status = test::RunCli({ "status", "unverified" });
    EXPECT_THAT(status.out, HasSubstr("Certificate: NOT verified"));
    EXPECT_THAT(status.out, HasSubstr("2 saved, 0 failed"));
    EXPECT_THAT(test::RunCli({ "report", "unverified" }).out, HasSubstr("Certificates: NOT verified"));
    // The choice is the project's: its next run says it again.
    const test::CliResult again = test::RunCli({ "run", "unverified", "--method", "update", "--quiet" });
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_THAT(again.err, HasSubstr("Certificates are not verified for this project"));

    EXPECT_EQ(test::RunCli({ "run", "trusted", "--ca-file", world.Path("missing.pem") }).exitCode, 2);
}

} // namespace
} // namespace ks
