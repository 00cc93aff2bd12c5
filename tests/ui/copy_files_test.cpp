// Which stored file an address of a copy names: always one inside the
// copy's folder, with symbolic links followed before that is checked.
#include "tests/support/temp_world.h"
#include "ui/browser/copy_files.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

// Converts a filesystem path to a QString through its native string, for comparison with the
// results.
QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(CopyFiles, AnAddressNamesAFileInsideTheFolderOrNothing)
{
    test::TempDir dir;
    const fs::path folder = dir.path() / "site";
    test::WriteBytes(folder / "a.htm", "a");
    test::WriteBytes(folder / "sub/index.htm", "i");
    test::WriteBytes(folder / "sub/page?x=1.htm", "q");
    test::WriteBytes(dir.path() / "outside.txt", "o");
    // Three links: one to a file outside the folder, one to the folder's parent, and one to a file
    // inside.
    fs::create_symlink(dir.path() / "outside.txt", folder / "out.txt");
    fs::create_symlink(dir.path(), folder / "up");
    fs::create_symlink(folder / "a.htm", folder / "same.htm");
    const QString root = Q(folder);
    struct Case {
        const char* path;
        TCopyFile::Outcome outcome;
        const char* file;
    } cases[] = {
        { "/a.htm", TCopyFile::Serve, "a.htm" },
        { "/sub/", TCopyFile::Serve, "sub/index.htm" },
        { "/sub", TCopyFile::AddSlash, "" },
        { "/", TCopyFile::NotFound, "" },
        { "/sub/page?x=1.htm", TCopyFile::Serve, "sub/page?x=1.htm" },
        { "/same.htm", TCopyFile::Serve, "a.htm" },
        { "/missing.htm", TCopyFile::NotFound, "" },
        { "/../outside.txt", TCopyFile::Refused, "" },
        { "/sub/../../outside.txt", TCopyFile::Refused, "" },
        { "/out.txt", TCopyFile::Refused, "" },
        { "/up/outside.txt", TCopyFile::Refused, "" },
        { "/a\\..\\..\\outside.txt", TCopyFile::Refused, "" },
    };
    // A folder address ending in "/" serves its index.htm, and without the slash it gets AddSlash.
    // The root has no index, so it is NotFound. "?" is part of the stored name, not a query. A
    // link to an inside file serves its real target. Any ".." escape, backslash separators, or a
    // link leading out is Refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TCopyFile file = ResolveCopyFile(root, QString::fromUtf8(c.path));
        EXPECT_EQ(file.outcome, c.outcome);
        // The expected paths are canonical, so they compare equal even if the temp folder sits
        // behind a link. An empty name means no path.
        EXPECT_EQ(file.path, *c.file ? Q(fs::canonical(folder) / c.file) : QString());
    }
}

TEST(CopyFiles, AStoredFileIsServedAsItsNameSays)
{
    test::TempDir dir;
    struct Case {
        const char* name;
        const char* bytes;
        const char* type;
    } cases[] = {
        { "page.html", "<?xml version=\"1.0\"?><!DOCTYPE html><html><br></html>", "text/html" },
        { "page.htm", "<html></html>", "text/html" },
        { "style.css", "body{}", "text/css" },
        { "app.js", "var a;", "application/javascript" },
        { "noname", "<!DOCTYPE html><html><head></head></html>", "text/html" },
    };
    // The extension decides the type, even for an .html file that opens with an XML prolog. A file
    // without an extension whose bytes start with a doctype still gets text/html.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(dir.path() / c.name, c.bytes);
        EXPECT_EQ(CopyFileContentType(Q(dir.path() / c.name)), QByteArray(c.type));
    }
}

} // namespace
} // namespace ks
