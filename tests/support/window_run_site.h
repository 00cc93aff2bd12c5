// tests/support/window_run_site.h — a small site on a loopback server and a
// project that takes it whole, for tests that run it through the real main
// window: a start page linking a second page and a picture (3 files, 2 pages).
// The speed settings are unpaced and no summary is shown at the end (no
// browser engine in widget tests).
//
//   test::TempApp world;
//   test::TWindowRunSite site(world, "live");
//   App().ReloadActiveTask(site.projectFile);  // or select it in the tree
#pragma once

#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "tests/support/cli_process.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <string>

namespace ks::test {

struct TWindowRunSite {
    TWindowRunSite(const TempApp& world, const std::string& name)
    {
        rulesLoaded = static_cast<bool>(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        UseUnpacedCliSettings();
        App().Settings().showSummaryOnCompletion.Set(false);
        server.Serve("/s/index.htm", { .body = Page("Start", "<a href=\"a.htm\">a</a><img src=\"p.gif\">") });
        server.Serve("/s/a.htm", { .body = Page("Second", "a") });
        server.Serve("/s/p.gif", { .body = Body(2048), .contentType = "image/gif" });

        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/" + name + ".kprj";
        project.URL = server.Url("/s/index.htm");
        project.Destination = world.Documents() + "sites/" + name + "/";
        project.Template.PageLocation = kLocationCurrentSite;
        project.Template.ResourceLocation = kLocationAnywhere;
        project.Template.Depth = kDepthAllLevels;
        project.SaveProject();
        projectFile = project.FileName;
    }

    TestHttpServer server;
    std::string projectFile;
    bool rulesLoaded = false;
};

} // namespace ks::test
