/*
 * Tests TProfileFile, which reads and writes sectioned key=value text, along with the one-shot Ini
 * functions and the MRU helpers built on it. Section and key names match in any letter case, and
 * on reads the first matching section or key wins. Values lose surrounding spaces and one outer
 * pair of quotes. Writes edit the held lines in place, so untouched lines keep their bytes, and
 * Text or Save ends every line with CR LF. Each Ini function and each MRU call reads the file,
 * changes it and writes it back; the MRU helpers also keep the caller's vector in step with a
 * numbered section.
 */
#include "content/profile_file.h"

#include "content/file_utils.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A hand-made project file: LF ends, odd spacing, a comment, an unknown key,
// a duplicated section and key, quotes, a line without "=".
const char* const kProject = "; made by hand\n"
                             "[Project]\n"
                             "Version = 7\n"
                             "  URL=http://host/ \n"
                             "Description=\"  quoted, with spaces  \"\n"
                             "Half=\"open\n"
                             "Inner=a \"b\" c\n"
                             "Two=\"\"x\"\"\n"
                             "Version=8\n"
                             "Unknown Key=kept\n"
                             "flag line\n"
                             "=no name\n"
                             "\n"
                             "[URLs]\n"
                             "URL0=http://host/a\n"
                             "[project]\n"
                             "Version=9\n"
                             "Extra=x\n";

TEST(TProfileFile, ReadsTheWayThePlatformProfileDid)
{
    // Only the first of two sections whose names fold alike is searched, so Extra, which lives
    // only in [project], reads as missing. Version reads 7 from the first of its two lines. A line
    // without = and a comment line are not keys for ReadString.
    const TProfileFile ini = TProfileFile::FromText(kProject);
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        { "section and key fold letters", "PROJECT", "version", "7" },
        { "first of two equal keys wins", "Project", "Version", "7" },
        { "spaces around name and value dropped", "project", "url", "http://host/" },
        { "one outer pair of quotes stripped, inner spaces kept", "Project", "Description", "  quoted, with spaces  " },
        { "a lone opening quote stays", "Project", "Half", "\"open" },
        { "inner quotes stay", "Project", "Inner", "a \"b\" c" },
        { "only one pair is stripped", "Project", "Two", "\"x\"" },
        { "first of two equal sections wins", "Project", "Extra", "missing" },
        { "line without = reads as missing", "Project", "flag line", "missing" },
        { "missing key", "Project", "Nothing", "missing" },
        { "missing section", "Nowhere", "Version", "missing" },
        { "comment is no key", "Project", "; made by hand", "missing" },
        { "other section", "urls", "URL0", "http://host/a" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "missing"), c.expected) << c.name;
}

TEST(TProfileFile, ListsNamesValuesAndSections)
{
    const TProfileFile ini = TProfileFile::FromText(kProject);
    // Sections keeps names as written, so both Project and project appear. SectionNames keeps
    // duplicate keys and the bare flag line but drops =no name, whose name is empty.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string> { "Project", "URLs", "project" }));
    EXPECT_EQ(ini.SectionNames("PROJECT"),
        (std::vector<std::string> {
            "Version", "URL", "Description", "Half", "Inner", "Two", "Version", "Unknown Key", "flag line" }));
    // Values as they stand, quotes kept, in step with the names.
    EXPECT_EQ(ini.SectionValues("project"),
        (std::vector<std::string> {
            "7", "http://host/", "\"  quoted, with spaces  \"", "\"open", "a \"b\" c", "\"\"x\"\"", "8", "kept", "" }));
    EXPECT_TRUE(ini.SectionNames("none").empty());
    EXPECT_TRUE(ini.SectionExists("urls"));
    // KeyExists sees the line without =, although ReadString reports it missing; its value counts
    // as empty.
    EXPECT_TRUE(ini.KeyExists("Project", "FLAG LINE"));
    EXPECT_FALSE(ini.KeyExists("Project", "Extra"));
}

TEST(TProfileFile, WriteReplacesInPlaceAndKeepsEveryOtherLine)
{
    TProfileFile ini = TProfileFile::FromText(kProject);
    // An existing key is rewritten as Name=value, using the file's spelling of the name and
    // dropping the spaces around =. A new key goes after the section's last entry, before the
    // blank line that closes it. A new section is added at the end after one blank line.
    ini.WriteString("PROJECT", "VERSION", "10");
    ini.WriteString("urls", "URL1", "http://host/b");
    ini.WriteString("Project", "New Key", "new");
    ini.WriteString("Template", "Depth", "3");
    EXPECT_EQ(ini.Text(),
        "; made by hand\r\n"
        "[Project]\r\n"
        "Version=10\r\n"
        "  URL=http://host/ \r\n"
        "Description=\"  quoted, with spaces  \"\r\n"
        "Half=\"open\r\n"
        "Inner=a \"b\" c\r\n"
        "Two=\"\"x\"\"\r\n"
        "Version=8\r\n"
        "Unknown Key=kept\r\n"
        "flag line\r\n"
        "=no name\r\n"
        "New Key=new\r\n"
        "\r\n"
        "[URLs]\r\n"
        "URL0=http://host/a\r\n"
        "URL1=http://host/b\r\n"
        "[project]\r\n"
        "Version=9\r\n"
        "Extra=x\r\n"
        "\r\n"
        "[Template]\r\n"
        "Depth=3\r\n");
}

TEST(TProfileFile, WrittenValueCannotAddLines)
{
    TProfileFile ini = TProfileFile::FromText("");
    // Each CR and each LF in the value becomes a space, so one\r\n[Project]\nStatus=2 is stored on
    // a single line and cannot start a section or a key.
    ini.WriteString("Project", "Description", "one\r\n[Project]\nStatus=2");
    ini.WriteString("Project", "Status", "0");
    EXPECT_EQ(ini.Text(), "[Project]\r\nDescription=one  [Project] Status=2\r\nStatus=0\r\n");
    EXPECT_EQ(ini.ReadString("Project", "Status", ""), "0");
}

TEST(TProfileFile, EmptyValueIsNotMissing)
{
    TProfileFile ini = TProfileFile::FromText("[S]\nEmpty=\nQuotes=\"\"\n");
    // An empty value and a pair of quotes with nothing inside both read as an empty string, not
    // the fallback; ReadInteger treats an empty value as no number and returns its default.
    EXPECT_EQ(ini.ReadString("S", "Empty", "fallback"), "");
    EXPECT_EQ(ini.ReadString("S", "Quotes", "fallback"), "");
    EXPECT_EQ(ini.ReadInteger("S", "Empty", 5), 5);
}

TEST(TProfileFile, DeleteKeyAndEraseSection)
{
    TProfileFile ini = TProfileFile::FromText("[A]\nk=1\nk=2\n\n[B]\nx=1\n; note\n\n[a]\nk=3\n[C]\ny=1\n");
    // Only the first k of the first section matching a, here [A], is removed, so k=2 becomes the
    // value read.
    ini.DeleteKey("a", "K");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "2");
    // Takes the section line with its keys, comments and trailing blank line up to the next
    // section, but keeps the blank line before it.
    ini.EraseSection("b");
    EXPECT_EQ(ini.Text(), "[A]\r\nk=2\r\n\r\n[a]\r\nk=3\r\n[C]\r\ny=1\r\n");
    // Removes both [A] and [a], every section whose name folds to A, whereas DeleteKey touched
    // only the first.
    ini.EraseSection("A");
    EXPECT_EQ(ini.Text(), "[C]\r\ny=1\r\n");
    ini.EraseSection("missing");
    ini.DeleteKey("C", "missing");
    EXPECT_EQ(ini.Text(), "[C]\r\ny=1\r\n");
}

TEST(TProfileFile, TypedValues)
{
    TProfileFile ini = TProfileFile::FromText("[S]\n"
                                              "Int= -42 \n"
                                              "Big=5000000000\n"
                                              "Bad=12abc\n"
                                              "True=true\n"
                                              "FALSE=False\n"
                                              "Two=2\n"
                                              "Float=1.5\n"
                                              "Date=06/19/2004 22:22:17\n"
                                              "NoDate=\n");
    // Surrounding spaces are allowed and values beyond 32 bits are read in full, but 12abc is not
    // a number and gives the default.
    EXPECT_EQ(ini.ReadInteger("S", "Int", 0), -42);
    EXPECT_EQ(ini.ReadInteger("S", "Big", 0), 5000000000);
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 7), 7);
    // true and false are read in any letter case, and any non-zero integer reads as true; text
    // such as 12abc returns whichever default is passed.
    EXPECT_TRUE(ini.ReadBool("S", "True", false));
    EXPECT_FALSE(ini.ReadBool("S", "false", true));
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
    EXPECT_FALSE(ini.ReadBool("S", "Bad", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Float", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Bad", 2.5), 2.5);
    // A date reads back to the same text FormatFileDate writes. An empty value gives a zero date,
    // and unreadable text returns the default.
    EXPECT_EQ(FormatFileDate(ini.ReadDateTime("S", "Date", {})), "06/19/2004 22:22:17");
    EXPECT_TRUE(ini.ReadDateTime("S", "NoDate", {}).IsZero());
    EXPECT_EQ(ini.ReadDateTime("S", "Bad", TDateTime { 3.0 }).days, 3.0);

    TProfileFile out = TProfileFile::FromText("");
    out.WriteInteger("S", "Int", -5);
    out.WriteBool("S", "On", true);
    out.WriteBool("S", "Off", false);
    out.WriteFloat("S", "Float", 0.1);
    out.WriteDateTime("S", "Date", EncodeDateTime(2004, 6, 19, 22, 22, 17));
    out.WriteDateTime("S", "Zero", TDateTime {});
    // Booleans are written as 1 and 0, 0.1 in a short form that reads back equal, and a zero date
    // as an empty value.
    EXPECT_EQ(out.Text(), "[S]\r\nInt=-5\r\nOn=1\r\nOff=0\r\nFloat=0.1\r\nDate=06/19/2004 22:22:17\r\nZero=\r\n");
    EXPECT_DOUBLE_EQ(out.ReadFloat("S", "Float", 0), 0.1);
}

TEST(TProfileFile, PlainLineSections)
{
    TProfileFile ini = TProfileFile::FromText("[OPTIONS]\nTitle=x\n[FILES]\na.htm\n\nsub/b.htm\n\n[After]\nk=v\n");
    // Blank lines are skipped, and the section name matches in any letter case.
    EXPECT_EQ(ini.SectionLines("files"), (std::vector<std::string> { "a.htm", "sub/b.htm" }));
    // The lines are replaced, but the blank line that separates the section from the next one
    // stays.
    ini.SetSectionLines("FILES", { "c.htm", "legal_notice.htm" });
    EXPECT_EQ(ini.Text(), "[OPTIONS]\r\nTitle=x\r\n[FILES]\r\nc.htm\r\nlegal_notice.htm\r\n\r\n[After]\r\nk=v\r\n");
    ini.SetSectionLines("New", { "line" });
    EXPECT_EQ(ini.SectionLines("new"), (std::vector<std::string> { "line" }));
}

TEST(TProfileFile, FileRoundTripKeepsBytesOfUntouchedLines)
{
    TempDir dir;
    const std::string path = dir.file("site.kprj");
    // The byte-order mark, the CR LF ends, the comment and the spaced-out line all survive Save
    // unchanged; only the written key's line differs.
    WriteBytes(path, "\xEF\xBB\xBF[Project]\r\nName=Site\r\n;keep me\r\nOdd  =  spaced  \r\n");
    TProfileFile ini(path);
    EXPECT_EQ(ini.ReadString("Project", "Name", ""), "Site");
    ini.WriteString("Project", "Name", "Other");
    ini.Save();
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF[Project]\r\nName=Other\r\n;keep me\r\nOdd  =  spaced  \r\n");
}

TEST(TProfileFile, MissingFileIsEmptyAndSaveCreatesFolders)
{
    TempDir dir;
    // A path whose folders do not exist reads as empty, and Save creates those folders.
    TProfileFile ini(dir.file("new/folder/t.ktpl"));
    EXPECT_EQ(ini.ReadString("Template", "Depth", "-1"), "-1");
    ini.WriteInteger("Template", "Depth", 2);
    ini.Save();
    EXPECT_EQ(ReadBytes(dir.path() / "new/folder/t.ktpl"), "[Template]\r\nDepth=2\r\n");
    // A profile built from text has no file behind it, so Save throws TFileError, while SaveAs
    // writes it to the path it is given.
    EXPECT_THROW(TProfileFile::FromText("").Save(), TFileError);
    TProfileFile copy = TProfileFile::FromText("[A]\nb=c\n");
    copy.SaveAs(dir.file("copy.ini"));
    EXPECT_EQ(ReadBytes(dir.path() / "copy.ini"), "[A]\r\nb=c\r\n");
}

TEST(IniFunctions, OneShotReadsAndWritesGoStraightToTheFile)
{
    TempDir dir;
    const std::string path = dir.file("ftypes.ini");
    WriteBytes(path, "[FILE TYPES]\nHTML=.htm;.html;\nImages=.gif;.jpg;\n");
    // Names fold letter case: Plugins is added under FILE TYPES, and images replaces Images while
    // keeping the file's spelling.
    IniWriteString(path, "file types", "Plugins", ".swf;");
    IniWriteString(path, "FILE TYPES", "images", ".gif;.jpg;.png;");
    EXPECT_EQ(IniReadString(path, "File Types", "IMAGES", ""), ".gif;.jpg;.png;");
    EXPECT_EQ(IniSectionNames(path, "FILE TYPES"), (std::vector<std::string> { "HTML", "Images", "Plugins" }));
    EXPECT_EQ(
        IniSectionValues(path, "FILE TYPES"), (std::vector<std::string> { ".htm;.html;", ".gif;.jpg;.png;", ".swf;" }));
    IniDeleteKey(path, "FILE TYPES", "html");
    EXPECT_EQ(ReadBytes(path), "[FILE TYPES]\r\nImages=.gif;.jpg;.png;\r\nPlugins=.swf;\r\n");
    IniEraseSection(path, "file types");
    // Erasing the only section leaves an empty file in place.
    EXPECT_EQ(ReadBytes(path), "");

    // Removing from a file that is not there creates nothing.
    IniDeleteKey(dir.file("none.ini"), "S", "k");
    IniEraseSection(dir.file("none.ini"), "S");
    EXPECT_FALSE(FileExists(dir.file("none.ini")));
    EXPECT_EQ(IniReadString(dir.file("none.ini"), "S", "k", "d"), "d");
}

class MruTest : public ::testing::Test {
protected:
    // Lists the MRU section as name=value; pairs in file order, so tests check both the numbering
    // and the values.
    std::string SectionText() const
    {
        const TProfileFile ini(path);
        std::string text;
        for (const std::string& name : ini.SectionNames("MRU_Search"))
            text += name + "=" + ini.ReadString("MRU_Search", name, "") + ";";
        return text;
    }
    // dir must be declared before path, because path's initializer asks dir for a file name and
    // members are built in declaration order.
    TempDir dir;
    std::string path = dir.file("browser.ini");
};

TEST_F(MruTest, AddInsertsMovesAndKeepsTen)
{
    WriteBytes(path, "[Page Loading]\nImages=1\n[MRU_Search]\n0=old\n");
    std::vector<std::string> list { "old" };
    // The item is inserted at the given position in the vector, then the section is rewritten as
    // keys 0 to n-1; the other section stays as it was.
    MruAdd(path, "MRU_Search", "first", 0, list);
    EXPECT_EQ(list, (std::vector<std::string> { "first", "old" }));
    EXPECT_EQ(SectionText(), "0=first;1=old;");

    // OLD matches old in any letter case, so the old copy is removed and the new spelling is
    // inserted at position 0.
    MruAdd(path, "MRU_Search", "OLD", 0, list);
    EXPECT_EQ(list, (std::vector<std::string> { "OLD", "first" })) << "an existing copy moves, in any letter case";

    for (int i = 2; i < 10; ++i)
        MruAdd(path, "MRU_Search", "q" + std::to_string(i), static_cast<int>(list.size()), list);
    ASSERT_EQ(list.size(), 10u);
    // After the loop the list holds OLD, first and q2 to q9, ten entries. Inserting eleventh makes
    // eleven, so the last one, q9, drops out and q8 ends the list.
    MruAdd(path, "MRU_Search", "eleventh", 0, list);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "eleventh");
    EXPECT_EQ(list.back(), "q8") << "the last entry dropped out";
    EXPECT_EQ(SectionText(), "0=eleventh;1=OLD;2=first;3=q2;4=q3;5=q4;6=q5;7=q6;8=q7;9=q8;");

    // 99 is past the end, so far is added at the end, and the full list is cut back to ten, which
    // drops far itself.
    MruAdd(path, "MRU_Search", "far", 99, list);
    EXPECT_EQ(list.back(), "q8") << "a position past the end adds at the end, where a full list cuts it again";
    // pop_back changes only the vector, which leaves room for the next add to keep far.
    list.pop_back();
    MruAdd(path, "MRU_Search", "far", 99, list);
    EXPECT_EQ(list.back(), "far");
    EXPECT_EQ(IniReadString(path, "Page Loading", "Images", ""), "1") << "other sections untouched";
}

TEST_F(MruTest, DeleteRemovesAndRenumbers)
{
    std::vector<std::string> list;
    for (const char* s : { "a", "b", "c" })
        MruAdd(path, "MRU_Search", s, static_cast<int>(list.size()), list);
    // Removes b and renumbers the rest, so c moves from key 2 to key 1.
    MruDelete(path, "MRU_Search", list, 1);
    EXPECT_EQ(list, (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(SectionText(), "0=a;1=c;");
    MruDelete(path, "MRU_Search", list, 5);
    EXPECT_EQ(list.size(), 2u);
    MruDelete(path, "MRU_Search", list, 0);
    MruDelete(path, "MRU_Search", list, 0);
    // Once the list is empty the whole section is removed rather than left with no keys.
    EXPECT_EQ(SectionText(), "");
    EXPECT_FALSE(TProfileFile(path).SectionExists("MRU_Search"));
}

} // namespace
} // namespace ks
