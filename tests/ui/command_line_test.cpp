// What the program does with the parameters it was started with or that a
// second instance handed over.
#include "ui/common/command_line.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(CommandLine, ParametersBecomeCommands)
{
    // The sender's working directory, which relative project paths resolve against.
    const QString cwd = QStringLiteral("/home/ann/dl");
    struct Case {
        const char* name;
        QStringList parameters;
        TCommand expected;
    } cases[] = {
        { "http", { QStringLiteral("http://example.com/") },
            { TCommandKind::NewProjectFromUrl, QStringLiteral("http://example.com/") } },
        { "http_capitals", { QStringLiteral("HTTP://Example.com/a") },
            { TCommandKind::NewProjectFromUrl, QStringLiteral("HTTP://Example.com/a") } },
        { "https", { QStringLiteral("https://example.com/docs/") },
            { TCommandKind::NewProjectFromUrl, QStringLiteral("https://example.com/docs/") } },
        { "project_imported", { QStringLiteral("/p/site.kprj") },
            { TCommandKind::ImportProject, QStringLiteral("/p/site.kprj") } },
        { "project_capitals", { QStringLiteral("/p/site.KPRJ") },
            { TCommandKind::ImportProject, QStringLiteral("/p/site.KPRJ") } },
        { "run_now", { QStringLiteral("/p/site.kprj"), QStringLiteral("/RUN_NOW") },
            { TCommandKind::RunProjectNow, QStringLiteral("/p/site.kprj") } },
        { "run_now_any_case", { QStringLiteral("/p/site.Kprj"), QStringLiteral("/run_Now") },
            { TCommandKind::RunProjectNow, QStringLiteral("/p/site.Kprj") } },
        { "relative_to_sender", { QStringLiteral("../p/site.kprj"), QStringLiteral("/RUN_NOW") },
            { TCommandKind::RunProjectNow, QStringLiteral("/home/ann/p/site.kprj") } },
        { "other_switch_imports", { QStringLiteral("site.kprj"), QStringLiteral("/later") },
            { TCommandKind::ImportProject, QStringLiteral("/home/ann/dl/site.kprj") } },
        { "quoted_blanks_kept", { QStringLiteral(" /p/my site.kprj ") },
            { TCommandKind::ImportProject, QStringLiteral("/p/my site.kprj") } },
        { "file_url_from_a_launcher", { QStringLiteral("file:///p/my%20site.kprj") },
            { TCommandKind::ImportProject, QStringLiteral("/p/my site.kprj") } },
        { "file_url_run_now", { QStringLiteral("file:///p/site.kprj"), QStringLiteral("/RUN_NOW") },
            { TCommandKind::RunProjectNow, QStringLiteral("/p/site.kprj") } },
        { "file_url_of_another_file", { QStringLiteral("file:///p/notes.txt") }, {} },
        { "other_file", { QStringLiteral("notes.txt") }, {} },
        { "ftp", { QStringLiteral("ftp://example.com/") }, {} },
        { "none", {}, {} },
    };
    // Rules the cases show. An http or https address in any case becomes a new project from that
    // address, unchanged. A path ending in .kprj, in any case, is imported, or run at once when
    // the next parameter is /RUN_NOW in any case; any other switch still imports. Relative paths
    // are made absolute, so "../p/site.kprj" from /home/ann/dl gives /home/ann/p/site.kprj. Outer
    // blanks are trimmed and file: URLs are decoded to paths. Other files, ftp and no parameters
    // all give the default command.
    for (const Case& c : cases) {
        const TCommand command = CommandOf(c.parameters, cwd);
        // The case name goes with each failure, pointing at its row.
        EXPECT_EQ(command.kind, c.expected.kind) << c.name;
        EXPECT_EQ(command.target, c.expected.target) << c.name;
    }
}

} // namespace
} // namespace ks
