/*
 * Checks the file helpers against real files in a fresh TempDir per test: text loading that turns
 * every line end into CR LF, raw saving, appending and copying, and replacing a file so that it is
 * either old or new and never half written. The replacement paths (SaveTextFileAtomic,
 * ReplaceTextFile, TReplacementWriter, the unnamed-file calls) share one contract. A reader
 * already holding the old file keeps all of it, the file mode stays, and a failure leaves the old
 * file with no temporary file beside it. RemoveAbandonedTempFiles clears temporaries left by
 * processes that are gone. The remaining tests pin down path splitting, unique names, file facts,
 * wildcard masks and folder searches.
 */
#include "content/file_utils.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Each CR, LF or CR LF becomes one CR LF, LF followed by CR counts as two ends, and a last line
// without an end gets one.
TEST(LoadTextFile, EveryLineEndsInCrLf)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* text;
    } const cases[] = {
        { "bare line feeds and no final end", "a\nb\n\nc", "a\r\nb\r\n\r\nc\r\n" },
        { "CR LF kept, not doubled", "a\r\nb\r\n", "a\r\nb\r\n" },
        { "bare carriage returns", "a\rb\r", "a\r\nb\r\n" },
        { "LF CR is two ends", "a\n\rb", "a\r\n\r\nb\r\n" },
        { "empty file", "", "" },
        { "one empty line", "\n", "\r\n" },
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteBytes(dir.path() / "t.txt", c.bytes);
        EXPECT_EQ(LoadTextFile(dir.file("t.txt")), c.text) << c.name;
    }
    // A large page is read in pieces: the same ends where a piece ends
    // between the first two bytes of a case (CR | LF, LF | CR).
    const std::string filler(20 * 65536 - 2, 'x');
    for (const auto& c : cases) {
        // The empty case has no first two bytes to put across a piece end, so it is skipped.
        if (*c.bytes == '\0')
            continue;
        WriteBytes(dir.path() / "big.txt", filler + c.bytes);
        // EXPECT_TRUE with == keeps a failure from printing strings over a megabyte long.
        EXPECT_TRUE(LoadTextFile(dir.file("big.txt")) == filler + c.text) << "large, " << c.name;
    }
}

TEST(LoadTextFile, LfFileSavedBackHasCrLfAndFinalCrLf)
{
    TempDir dir;
    WriteBytes(dir.path() / "page.htm", "<html>\n<body>\n</html>");
    // Loading converts the line ends and adds the final one; saving then writes the text as given.
    SaveTextFile(dir.file("page.htm"), LoadTextFile(dir.file("page.htm")));
    EXPECT_EQ(ReadBytes(dir.path() / "page.htm"), "<html>\r\n<body>\r\n</html>\r\n");
}

TEST(LoadTextFile, KeepsNulBytes)
{
    TempDir dir;
    WriteBytes(dir.path() / "u16.htm", std::string("<\0h\0>\0\n", 7));
    // An explicit length is needed because a literal would stop at the first NUL; the 7 bytes
    // become 8 as the LF gets its CR.
    EXPECT_EQ(LoadTextFile(dir.file("u16.htm")), std::string("<\0h\0>\0\r\n", 8));
}

TEST(FileOperations, MissingFilesThrowOnOpen)
{
    TempDir dir;
    EXPECT_THROW(LoadTextFile(dir.file("none.txt")), TFileError);
    EXPECT_THROW(LoadRawFile(dir.file("none.bin")), TFileError);
    EXPECT_THROW(AppendFileToFile(dir.file("t.bin"), dir.file("none.bin")), TFileError);
    WriteBytes(dir.path() / "file", "x");
    // A regular file stands where a folder would have to be made, so the save cannot create its
    // folder and throws.
    EXPECT_THROW(SaveTextFile(dir.file("file/below.txt"), "x"), TFileError);
}

TEST(FileOperations, SaveAppendCopyCreateFolders)
{
    TempDir dir;
    // Holds a NUL, 0xff, a CR LF and 0x1a with an explicit length of 5; raw loading must keep all
    // of them unchanged, unlike text loading.
    const std::string binary("\x00\xff\r\n\x1a", 5);
    SaveRawFile(dir.file("a/b/raw.swf"), binary);
    EXPECT_EQ(LoadRawFile(dir.file("a/b/raw.swf")), binary);

    AppendTextFile(dir.file("new/log.txt"), "one\r\n");
    AppendTextFile(dir.file("new/log.txt"), "two\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "new/log.txt"), "one\r\ntwo\r\n");

    AppendFileToFile(dir.file("new/log.txt"), dir.file("a/b/raw.swf"));
    EXPECT_EQ(ReadBytes(dir.path() / "new/log.txt"), "one\r\ntwo\r\n" + binary);

    WriteBytes(dir.path() / "target.txt", "old contents, longer");
    // The target is longer than the source, so an equal result shows that the old tail was cut
    // off.
    EXPECT_TRUE(CopyFileForce(dir.file("a/b/raw.swf"), dir.file("target.txt")));
    EXPECT_EQ(ReadBytes(dir.path() / "target.txt"), binary);
    EXPECT_TRUE(CopyFileForce(dir.file("a/b/raw.swf"), dir.file("x/y/copy.swf")));
    EXPECT_EQ(ReadBytes(dir.path() / "x/y/copy.swf"), binary);
    // A missing source gives false here rather than the TFileError the other operations throw.
    EXPECT_FALSE(CopyFileForce(dir.file("none"), dir.file("copy2")));
}

TEST(FileOperations, BackslashesInPathsAreSlashes)
{
    TempDir dir;
    WriteBytes(dir.path() / "sub/f.txt", "x\n");
    std::string windowsStyle = dir.file("sub/f.txt");
    // Turns every slash into a backslash; the calls below must still find the file.
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    EXPECT_TRUE(FileExists(windowsStyle));
    EXPECT_EQ(LoadTextFile(windowsStyle), "x\r\n");
    // Two is the size on disk of "x\n", not of the converted text.
    EXPECT_EQ(FileSizeOf(windowsStyle), 2);
    EXPECT_EQ(ExtractFilePath("C:\\sites\\a.htm"), "C:/sites/");
    EXPECT_EQ(ExtractFileName("C:\\sites\\a.htm"), "a.htm");
}

TEST(SaveTextFileAtomic, ReplacesWholeFileAndKeepsItsMode)
{
    TempDir dir;
    const std::string path = dir.file("p/site.kprj");
    SaveTextFileAtomic(path, "first\r\n");
    EXPECT_EQ(ReadBytes(path), "first\r\n");
    ::chmod(path.c_str(), 0640);
    // The second save replaces the file and must keep the 0640 mode set just before.
    SaveTextFileAtomic(path, "second");
    EXPECT_EQ(ReadBytes(path), "second");
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "p"), fs::directory_iterator()), 1);
}

TEST(SaveTextFileAtomic, FailureLeavesOldFileAndThrows)
{
    TempDir dir;
    const std::string path = dir.file("folder");
    fs::create_directories(path + "/inside");
    // The path is a folder with content, so the save must throw without removing it.
    EXPECT_THROW(SaveTextFileAtomic(path, "x"), TFileError);
    EXPECT_TRUE(FolderExists(path + "/inside"));
    // Only "folder" remains in the directory, so no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Both ways of replacing a file: a reader that had the old file open keeps
// reading all of it, the mode stays, and a write that fails (here the file
// size limit of a nearly full disk) leaves the old file and no temporary one.
TEST(ReplacingAFile, OldOrNewNeverHalf)
{
    struct Case {
        const char* name;
        // Capture-less lambdas convert to this plain function pointer, so each way of replacing
        // fits one signature.
        void (*replace)(const std::string&, std::string_view);
    } const cases[] = {
        { "flushed", [](const std::string& path, std::string_view text) { SaveTextFileAtomic(path, text); } },
        { "unflushed", ReplaceTextFile },
        { "written in pieces",
            [](const std::string& path, std::string_view text) {
                TReplacementWriter out(path);
                // Seven-byte pieces make the writer gather many small writes.
                for (std::size_t at = 0; at < text.size(); at += 7)
                    out.Write(text.substr(at, 7));
                out.Commit();
            } },
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("site/page.htm");
        const std::string old(3000, 'o');
        WriteBytes(path, old);
        ::chmod(path.c_str(), 0604);
        // Opened before the replacement; pread below reads through this descriptor, not through
        // the path.
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(reader, 0);

        c.replace(path, "new");
        std::string seen(old.size() + 1, '\0');
        // Asking for one byte more than the old size and getting exactly 3000 shows the old
        // contents were neither cut nor overwritten for this reader.
        const ssize_t got = ::pread(reader, seen.data(), seen.size(), 0);
        ::close(reader);
        EXPECT_EQ(got, static_cast<ssize_t>(old.size())) << c.name;
        EXPECT_EQ(ReadBytes(path), "new") << c.name;
        struct stat info { };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0604u) << c.name;

        {
            // The limit holds only inside this block, and the 5000-byte write goes over it.
            const test::TFileSizeLimit limit(100);
            EXPECT_THROW(c.replace(path, std::string(5000, 'n')), TFileError) << c.name;
        }
        EXPECT_EQ(ReadBytes(path), "new") << c.name;
        // Only page.htm is left in the folder after the failed write.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "site"), fs::directory_iterator()), 1) << c.name;

        // A folder in the way stays where it is.
        fs::create_directories(dir.path() / "site/folder/inside");
        EXPECT_THROW(c.replace(dir.file("site/folder"), "x"), TFileError) << c.name;
        EXPECT_TRUE(FolderExists(dir.file("site/folder/inside"))) << c.name;
    }
}

// A text written in pieces of any size, small ones gathered and large ones
// passed through, comes out whole; a writer dropped before its commit leaves
// the old file and no temporary one; one kept hands its file over.
TEST(TReplacementWriter, WritesThePiecesInOrderOrNothing)
{
    TempDir dir;
    const std::string path = dir.file("page.htm");
    WriteBytes(path, "old");
    // Sizes from 0 to 700,000 bytes cover the empty, small and large pieces.
    const std::vector<std::string> pieces { "a", std::string(100'000, 'b'), "", std::string(700'000, 'c'), "d",
        std::string(300'000, 'e') };
    std::string whole;
    {
        TReplacementWriter out(path);
        for (const std::string& piece : pieces) {
            out.Write(piece);
            whole += piece;
        }
        // Nothing reaches the path before Commit.
        EXPECT_EQ(ReadBytes(path), "old") << "not in place before the commit";
        out.Commit();
    }
    EXPECT_EQ(ReadBytes(path), whole);

    {
        // Destroyed without Commit: the old file stays and the temporary file is removed, as the
        // count of one entry below shows.
        TReplacementWriter dropped(path);
        dropped.Write(std::string(400'000, 'x'));
    }
    EXPECT_EQ(ReadBytes(path), whole);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    std::string kept;
    {
        TReplacementWriter out(path);
        out.Write("kept");
        // Keep hands the temporary file's path to the caller, so the writer's destruction leaves
        // that file in place.
        kept = out.Keep();
    }
    EXPECT_EQ(ReadBytes(kept), "kept");
    // Moves the kept temporary file over the path, replacing the old contents.
    PutReplacementInPlace(kept, path);
    EXPECT_EQ(ReadBytes(path), "kept");
}

TEST(TMappedFile, ReadsTheBytesOfAnySizeAndAnEmptyFile)
{
    TempDir dir;
    // 12,293 bytes of 'm', then a NUL and "end": 12,297 bytes in all, not a multiple of 4096, and
    // with a byte that ends a C string.
    const std::string bytes = std::string(3 * 4096 + 5, 'm') + '\0' + "end";
    WriteBytes(dir.file("big"), bytes);
    WriteBytes(dir.file("empty"), "");
    EXPECT_EQ(TMappedFile(dir.file("big")).Bytes(), bytes);
    // An empty file gives empty bytes rather than a failure, while a missing file throws.
    EXPECT_TRUE(TMappedFile(dir.file("empty")).Bytes().empty());
    EXPECT_THROW(TMappedFile(dir.file("missing")), TFileError);
}

// A process killed between writing a replacement and renaming it into
// place leaves the temporary file; only such files of a process gone are
// deleted, and only in the folder named.
TEST(RemoveAbandonedTempFiles, DeletesOnlyWhatAGoneProcessLeft)
{
    // Above the largest process id Linux gives out (2^22): no such process.
    const std::string gone = "999999999";
    // This process is running, so a temporary file named with its id must be left alone.
    const std::string running = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool deleted;
    } const cases[] = {
        { "page.htm.tmp-" + gone + "-0-52113", true },
        { "site.kprj.tmp-" + gone + "-12-7", true },
        { "page.htm.tmp-" + running + "-0-52113", false }, // still being written, perhaps
        { "page.htm", false },
        { "page.htm.tmp-" + gone + "-0", false },
        { "page.htm.tmp-" + gone + "-0-1-2", false },
        { "page.htm.tmp-" + gone + "-0-x", false },
        { "page.htm.tmp-0-0-1", false },
        { ".tmp-" + gone + "-0-1", false },
        { "page.htm:part", false },
    };
    TempDir dir;
    for (const Case& c : cases)
        WriteBytes(dir.path() / "site" / c.name, "x");
    // The same deletable name one folder down survives, because only the named folder is searched.
    WriteBytes(dir.path() / "site/below" / cases[0].name, "x");
    // A folder with a deletable name survives, so only files are removed.
    fs::create_directories(dir.path() / "site" / ("folder.tmp-" + gone + "-1-1"));

    RemoveAbandonedTempFiles(dir.file("site"));
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(dir.file("site/" + c.name)), !c.deleted) << c.name;
    EXPECT_TRUE(FileExists(dir.file("site/below/" + cases[0].name)));
    EXPECT_TRUE(FolderExists(dir.file("site/folder.tmp-" + gone + "-1-1")));
    // A missing folder is not an error.
    EXPECT_NO_THROW(RemoveAbandonedTempFiles(dir.file("missing")));
}

// A file written without a name shows in its folder only once named; a name
// that is taken is refused by NameUnnamedFile and replaced by PlaceUnnamedFile.
TEST(UnnamedFile, ShowsOnlyOnceNamedAndReplacesOnlyWhenPlaced)
{
    TempDir dir;
    WriteBytes(dir.path() / "site/old.htm", "old");
    // Returns the sorted entry names of the site folder, so a temporary or unnamed file that
    // becomes visible would show up in the comparisons.
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path() / "site"))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    auto writeUnnamed = [&](const std::string& text) {
        // Takes the folder with its trailing slash; the file it opens has no name in that folder
        // until it is named.
        const int fd = OpenUnnamedFile(dir.file("site/"));
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        return fd;
    };

    const int fresh = writeUnnamed("new page");
    // The written file does not yet appear in the listing.
    EXPECT_EQ(names(), std::vector<std::string> { "old.htm" });
    // Gives the open file a name, which shows it in the folder.
    ASSERT_TRUE(NameUnnamedFile(fresh, dir.file("site/new.htm")));
    ::close(fresh);
    EXPECT_EQ(ReadBytes(dir.file("site/new.htm")), "new page");

    const int update = writeUnnamed("updated");
    // A name that is taken is refused with false, and the old file is left unchanged.
    EXPECT_FALSE(NameUnnamedFile(update, dir.file("site/old.htm")));
    EXPECT_EQ(ReadBytes(dir.file("site/old.htm")), "old");
    // 0 means the file was placed; unlike naming, placing replaces the existing old.htm.
    EXPECT_EQ(PlaceUnnamedFile(update, dir.file("site/old.htm")), 0);
    ::close(update);
    EXPECT_EQ(ReadBytes(dir.file("site/old.htm")), "updated");
    EXPECT_EQ(names(), (std::vector<std::string> { "new.htm", "old.htm" })) << "no temporary name left";

    // A missing folder gives a negative value rather than an exception.
    EXPECT_LT(OpenUnnamedFile(dir.file("missing/")), 0);
}

TEST(FlushFileSystemOf, FlushesAFolderAndNamesAMissingOne)
{
    TempDir dir;
    EXPECT_NO_THROW(FlushFileSystemOf(dir.path().string()));
    // A missing path throws TFileError.
    EXPECT_THROW(FlushFileSystemOf(dir.file("missing")), TFileError);
}

TEST(PathParts, NamesAndExtensions)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
        const char* noExt;
    } const cases[] = {
        { "/d/name.ext", "/d/", "name.ext", ".ext", "name" },
        { "/d/archive.tar.gz", "/d/", "archive.tar.gz", ".gz", "archive.tar" },
        { "/d.x/name", "/d.x/", "name", "", "name" },
        { "name.htm", "", "name.htm", ".htm", "name" },
        { "/d/", "/d/", "", "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(FileNameNoExt(c.path), c.noExt) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("/d/a.htm", ".dwn"), "/d/a.dwn");
    EXPECT_EQ(ChangeFileExt("/d.x/a", ".dwn"), "/d.x/a.dwn");
    EXPECT_EQ(IncludeTrailingSlash("/d"), "/d/");
    EXPECT_EQ(IncludeTrailingSlash("/d/"), "/d/");
    // An empty path stays empty and does not become "/".
    EXPECT_EQ(IncludeTrailingSlash(""), "");
    EXPECT_EQ(ExcludeTrailingSlash("/d//"), "/d");
    // Every trailing slash is removed except the one root slash.
    EXPECT_EQ(ExcludeTrailingSlash("/"), "/");
}

TEST(UniqueFileName, CountsFromZeroBeforeTheExtension)
{
    TempDir dir;
    const std::string path = dir.file("name.ext");
    // A free name comes back unchanged; a taken one gets "(n)" before the extension, counting from
    // 0.
    EXPECT_EQ(UniqueFileName(path), path);
    WriteBytes(path, "");
    EXPECT_EQ(UniqueFileName(path), dir.file("name(0).ext"));
    WriteBytes(dir.file("name(0).ext"), "");
    EXPECT_EQ(UniqueFileName(path), dir.file("name(1).ext"));
    // A folder of that name takes the name as well.
    fs::create_directory(dir.file("name(1).ext"));
    // A folder of that name also counts as taken.
    EXPECT_EQ(UniqueFileName(path), dir.file("name(2).ext"));
    WriteBytes(dir.file("noext"), "");
    // Without an extension the counter goes at the end.
    EXPECT_EQ(UniqueFileName(dir.file("noext")), dir.file("noext(0)"));
}

TEST(UniqueFolderName, Sequences)
{
    struct Case {
        const char* name;
        std::vector<const char*> existing;
        const char* asked;
        const char* expected;
    } const cases[] = {
        { "free name is itself", {}, "site", "site" },
        { "taken name counts from 0", { "site" }, "site", "site(0)" },
        { "counting goes on", { "site", "site(0)", "site(1)" }, "site", "site(2)" },
        { "numbered name tries the base first", {}, "site(3)", "site" },
        { "then the number it had", { "site" }, "site(3)", "site(3)" },
        { "then the next one", { "site", "site(3)" }, "site(3)", "site(4)" },
        { "a word in brackets is part of the name", { "site(x)" }, "site(x)", "site(x)(0)" },
        { "empty brackets are part of the name", { "site()" }, "site()", "site()(0)" },
        { "a bracket alone is not cut to nothing", { "(3)" }, "(3)", "(3)(0)" },
        { "a file of that name takes it too", { "file:site" }, "site", "site(0)" },
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (std::string e : c.existing) {
            // The "file:" prefix makes a regular file instead of a folder.
            if (e.starts_with("file:"))
                WriteBytes(dir.path() / e.substr(5), "");
            else
                fs::create_directories(dir.path() / e);
        }
        EXPECT_EQ(UniqueFolderName(dir.file(c.asked)), dir.file(c.expected)) << c.name;
    }
}

TEST(UniqueFolderName, BracketsInParentFoldersAreLeftAlone)
{
    TempDir dir;
    fs::create_directories(dir.path() / "My (2) Sites" / "site");
    // Only the last part of the path is numbered; "(2)" in a parent folder is left as it is.
    EXPECT_EQ(UniqueFolderName(dir.file("My (2) Sites/site")), dir.file("My (2) Sites/site(0)"));
    // A trailing slash is dropped from the result.
    EXPECT_EQ(UniqueFolderName(dir.file("My (2) Sites/site/")), dir.file("My (2) Sites/site(0)"));
}

TEST(FileFacts, SizeDateAndSizeText)
{
    TempDir dir;
    // A missing file gives size 0 and a zero date instead of throwing.
    EXPECT_EQ(FileSizeOf(dir.file("none")), 0);
    EXPECT_TRUE(FileDateOf(dir.file("none")).IsZero());
    EXPECT_FALSE(FileExists(dir.file("none")));
    // FileExists is false for a folder.
    EXPECT_FALSE(FileExists(dir.path().string()));
    EXPECT_TRUE(FolderExists(dir.path().string()));

    struct Case {
        std::size_t size;
        const char* text;
    } const cases[] = { { 0, "0 Bytes" }, { 1023, "1023 Bytes" }, { 1024, "1 KB" }, { 1536, "2 KB" }, { 2560, "2 KB" },
        { 2561, "3 KB" }, { 1048576, "1024 KB" } };
    for (const auto& c : cases) {
        WriteBytes(dir.path() / "f", std::string(c.size, 'x'));
        EXPECT_EQ(FileSizeText(dir.file("f")), c.text) << c.size;
    }

    const std::time_t before = std::time(nullptr);
    WriteBytes(dir.path() / "new", "x");
    const std::time_t written = ToTimeT(FileDateOf(dir.file("new")));
    // One second of slack on each side allows for timestamp resolution.
    EXPECT_GE(written, before - 1);
    EXPECT_LE(written, std::time(nullptr) + 1);
}

TEST(FileFacts, SizeIfExistsAnswersBothQuestionsAtOnce)
{
    TempDir dir;
    WriteBytes(dir.path() / "page.html", "12345");
    WriteBytes(dir.path() / "empty", "");
    fs::create_directories(dir.path() / "folder");
    fs::create_symlink(dir.path() / "page.html", dir.path() / "link.html");
    struct Case {
        const char* name;
        std::optional<std::int64_t> expected;
    } const cases[] = {
        { "page.html", 5 },
        { "empty", 0 },
        { "link.html", 5 }, // a link counts as the file it leads to, as for FileExists
        { "folder", std::nullopt },
        { "none", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        EXPECT_EQ(FileSizeIfExists(path), c.expected) << c.name;
        // Checks for each case that a size is returned exactly when FileExists is true.
        EXPECT_EQ(FileSizeIfExists(path).has_value(), FileExists(path)) << c.name;
    }
}

TEST(FileFacts, ForceAndDelete)
{
    TempDir dir;
    EXPECT_TRUE(ForceFolders(dir.file("a/b/c")));
    EXPECT_TRUE(FolderExists(dir.file("a/b/c")));
    EXPECT_TRUE(ForceFolders(dir.file("a/b/c")));
    WriteBytes(dir.path() / "f", "x");
    // A file in the way gives false rather than an exception.
    EXPECT_FALSE(ForceFolders(dir.file("f/sub")));
    EXPECT_TRUE(DeleteFileIfExists(dir.file("f")));
    EXPECT_FALSE(DeleteFileIfExists(dir.file("f")));
    // A folder is not deleted, so this returns false and the folder stays.
    EXPECT_FALSE(DeleteFileIfExists(dir.file("a")));
    EXPECT_TRUE(FolderExists(dir.file("a")));
}

TEST(FileFacts, SameFileThroughAnyPath)
{
    TempDir dir;
    ForceFolders(dir.file("a"));
    WriteBytes(dir.path() / "a" / "f", "x");
    WriteBytes(dir.path() / "a" / "g", "x");
    // The same existing file is recognised through ".", doubled slashes and "..".
    EXPECT_TRUE(IsSameFile(dir.file("a/f"), dir.file("a/./f")));
    EXPECT_TRUE(IsSameFile(dir.file("a/f"), dir.file("a//f")));
    EXPECT_TRUE(IsSameFile(dir.file("a/f"), dir.file("a/../a/f")));
    EXPECT_FALSE(IsSameFile(dir.file("a/f"), dir.file("a/g")));
    EXPECT_FALSE(IsSameFile(dir.file("a/f"), dir.file("a/missing")));
    // For files that do not exist, only the same path text counts as the same file.
    EXPECT_TRUE(IsSameFile(dir.file("a/missing"), dir.file("a/missing")));
    EXPECT_FALSE(IsSameFile(dir.file("a/missing"), dir.file("a/./missing")));
}

TEST(MatchesMask, WildcardsWithoutLetterCase)
{
    struct Case {
        const char* text;
        const char* mask;
        bool matches;
    } const cases[] = {
        { "index.HTM", "*.htm", true },
        { "index.html", "*.htm", false },
        { "a.htm", "?.htm", true },
        { "ab.htm", "?.htm", false },
        { "", "*", true },
        { "", "?", false },
        { "abcabd", "*ab?", true },
        { "/d/_Reports/r.htm", "*/_reports/*", true },
        { "aaa", "a*a*a", true },
        { "aa", "a*a*a", false },
        { "x", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.text, c.mask), c.matches) << c.text << " ~ " << c.mask;
}

// site/
//   a.htm  b.GIF  .hidden.htm
//   pages/ c.htm  deep/ d.htm
//   x.htm/ e.htm          (a folder whose name matches the mask)
//   .git/  f.htm
class FilesMatchingTest : public ::testing::Test {
protected:
    // Builds the tree drawn above, each file holding one byte.
    void SetUp() override
    {
        for (const char* f :
            { "a.htm", "b.GIF", ".hidden.htm", "pages/c.htm", "pages/deep/d.htm", "x.htm/e.htm", ".git/f.htm" })
            WriteBytes(dir.path() / "site" / f, "x");
    }
    // Builds the full path that FilesMatching is expected to return.
    std::string Site(const char* relative) const { return dir.file(std::string("site/") + relative); }
    TempDir dir;
};

TEST_F(FilesMatchingTest, RecursiveSearchesEveryFolderDepthFirst)
{
    // The hidden ".hidden.htm" and everything under ".git" are left out; the "x.htm" folder is
    // searched like any other.
    EXPECT_EQ(FilesMatching(dir.file("site"), "*.htm", true),
        (std::vector<std::string> {
            Site("a.htm"), Site("pages/c.htm"), Site("pages/deep/d.htm"), Site("x.htm/e.htm") }));
    // A trailing slash on the folder gives the same paths, and "*.gif" finds "b.GIF" because
    // letter case is ignored.
    EXPECT_EQ(FilesMatching(dir.file("site/"), "*.gif", true), (std::vector<std::string> { Site("b.GIF") }));
    // The mask is tested against the full path, so a folder name inside the path can match.
    EXPECT_EQ(FilesMatching(dir.file("site"), "*/pages/*", true),
        (std::vector<std::string> { Site("pages/c.htm"), Site("pages/deep/d.htm") }));
}

TEST_F(FilesMatchingTest, FlatSearchEntersOnlyFoldersWhoseNamesMatch)
{
    // Without recursion, a subfolder is entered only when its own name matches the mask.
    EXPECT_EQ(FilesMatching(dir.file("site"), "*.htm", false),
        (std::vector<std::string> { Site("a.htm"), Site("x.htm/e.htm") }));
}

TEST_F(FilesMatchingTest, FolderListings)
{
    // Returns bare sorted names and, unlike FilesMatching, keeps the hidden file.
    EXPECT_EQ(FolderFiles(dir.file("site"), "*.htm"), (std::vector<std::string> { ".hidden.htm", "a.htm" }));
    EXPECT_EQ(FolderFiles(dir.file("site"), "*"), (std::vector<std::string> { ".hidden.htm", "a.htm", "b.GIF" }));
    // Lists ".git" as well, so hidden folders are left out only by FilesMatching.
    EXPECT_EQ(SubFolders(dir.file("site")), (std::vector<std::string> { ".git", "pages", "x.htm" }));
    // A missing folder gives empty results rather than an error.
    EXPECT_TRUE(SubFolders(dir.file("none")).empty());
    EXPECT_TRUE(FilesMatching(dir.file("none"), "*", true).empty());
}

TEST_F(FilesMatchingTest, LinkedFoldersAreNotEntered)
{
    fs::create_directory_symlink(dir.path() / "site", dir.path() / "site" / "pages" / "loop");
    // The link points back to site, so following it would loop; the count stays at the four files
    // of the recursive test.
    EXPECT_EQ(FilesMatching(dir.file("site"), "*.htm", true).size(), 4u);
}

} // namespace
} // namespace ks
