// The renderer pool with the real kestrow-render program and a real browser
// engine: pages built by scripts come back as they show, inert; a page that
// never settles is taken at its limit; a renderer killed while it works is
// started again and says why the page it held failed.
#include "render/client/renderer_pool.h"
#include "tests/render/script_site.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace ks::render {
namespace {

using testing::HasSubstr;
using testing::Not;

// Each test starts from one renderer, so a test that kills a process knows which one held the
// page.
TRendererOptions TestOptions()
{
    TRendererOptions options;
    options.program = QStringLiteral(KESTROW_RENDER_PROGRAM_FOR_TESTS);
    options.renderers = 1;
    return options;
}

// A cancellation check that never asks to stop, so each Render runs to its end.
const auto kNeverCancelled = [] { return false; };

class RendererPool : public testing::Test {
protected:
    void SetUp() override { test::ServeScriptSite(server); }

    test::TestHttpServer server;
};

TEST_F(RendererPool, APageBuiltByItsScriptsComesBackAsItShowsWithoutScripts)
{
    TRendererPool pool(TestOptions());
    const TRenderedPage page = pool.Render({ server.Url("/site/index.htm"), {} }, kNeverCancelled);
    ASSERT_TRUE(page.rendered) << page.failure;
    EXPECT_TRUE(page.settled);
    EXPECT_THAT(page.document, testing::StartsWith("<!DOCTYPE html>"));
    EXPECT_THAT(page.document, HasSubstr("Rendered heading"));
    EXPECT_THAT(page.document, HasSubstr("<a href=\"built/n3.htm\">" + test::BuiltCaption(3) + "</a>"));
    // Script-built links and pictures keep the relative addresses the script gave them.
    EXPECT_THAT(page.document, HasSubstr("<img src=\"art/n5.gif\">"));
    EXPECT_THAT(page.document, HasSubstr("<meta charset=\"utf-8\">"));
    // Neither script elements nor onload attributes may remain, so the stored page is inert.
    EXPECT_THAT(page.document, Not(HasSubstr("<script")));
    EXPECT_THAT(page.document, Not(HasSubstr("onload")));
    // Resources list what the page fetched while rendering, including the menu JSON and the
    // pictures.
    EXPECT_THAT(page.resources, testing::Contains(server.Url("/site/data/menu.json")));
    EXPECT_THAT(page.resources, testing::Contains(server.Url("/site/art/n1.gif")));
}

TEST_F(RendererPool, PagesRenderSideBySideAndRenderersAreRecycled)
{
    TRendererOptions options = TestOptions();
    options.renderers = 2;
    // Five pages are asked for, more than two renderers may serve before being recycled, so the
    // pool must start fresh renderers mid-run.
    options.pagesBeforeRecycle = 2;
    TRendererPool pool(options);
    std::vector<std::thread> callers;
    std::vector<TRenderedPage> pages(test::kBuiltPages);
    for (int n = 1; n <= test::kBuiltPages; ++n)
        callers.emplace_back([&, n] {
            // Each thread writes only its own slot, so the vector needs no lock while the threads
            // run.
            pages[n - 1]
                = pool.Render({ server.Url("/site/built/n" + std::to_string(n) + ".htm"), {} }, kNeverCancelled);
        });
    for (std::thread& caller : callers)
        caller.join();
    for (int n = 1; n <= test::kBuiltPages; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(pages[n - 1].rendered) << pages[n - 1].failure;
        EXPECT_THAT(pages[n - 1].document, HasSubstr(test::BuiltText(n)));
    }
}

TEST_F(RendererPool, APageThatNeverSettlesIsTakenAtItsLimit)
{
    TRendererOptions options = TestOptions();
    // busy.htm fetches every 100 ms without end, so it never settles. After 2000 ms the pool takes
    // the page as it stands, with settled false and the ticks it has seen.
    options.limitMs = 2000;
    TRendererPool pool(options);
    const TRenderedPage page = pool.Render({ server.Url("/site/busy.htm"), {} }, kNeverCancelled);
    ASSERT_TRUE(page.rendered) << page.failure;
    EXPECT_FALSE(page.settled);
    EXPECT_THAT(page.document, HasSubstr("ticks seen"));
    EXPECT_THAT(page.document, Not(HasSubstr("<script")));
}

TEST_F(RendererPool, AKilledRendererFailsItsPageWithTheReasonAndIsStartedAgain)
{
    TRendererPool pool(TestOptions());
    TRenderedPage held;
    // Render blocks until its page ends, so it runs on its own thread while the test kills the
    // renderer.
    std::thread caller([&] { held = pool.Render({ server.Url("/site/slow.htm"), {} }, kNeverCancelled); });
    // The renderer is at work once the page's picture has been asked for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server.RequestsFor("/site/slow.gif").empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(server.RequestsFor("/site/slow.gif").empty());
    // With one renderer configured, the pool must report exactly one process.
    const std::vector<qint64> renderers = pool.ProcessIds();
    ASSERT_EQ(renderers.size(), 1u);
    ::kill(static_cast<pid_t>(renderers.front()), SIGKILL);
    caller.join();
    EXPECT_FALSE(held.rendered);
    EXPECT_THAT(held.failure, HasSubstr("crashed"));

    // The pool must start a new renderer after the crash, and the next page must render normally.
    const TRenderedPage next = pool.Render({ server.Url("/site/built/n1.htm"), {} }, kNeverCancelled);
    ASSERT_TRUE(next.rendered) << next.failure;
    EXPECT_THAT(next.document, HasSubstr(test::BuiltText(1)));
}

TEST_F(RendererPool, AMissingProgramFailsThePageWithoutAWait)
{
    TRendererOptions options = TestOptions();
    // A program path that does not exist must fail the page at once with a reason, rather than
    // wait for a renderer that never starts.
    options.program = QStringLiteral("/nonexistent/kestrow-render");
    TRendererPool pool(options);
    const TRenderedPage page = pool.Render({ server.Url("/site/index.htm"), {} }, kNeverCancelled);
    EXPECT_FALSE(page.rendered);
    EXPECT_THAT(page.failure, HasSubstr("could not be started"));
}

} // namespace
} // namespace ks::render
