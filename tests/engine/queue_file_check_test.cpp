// Queue files that are not pairs of address and record lines: each fault is
// found with its line, and a sound file (also one with the older separator
// or short records) is not taken for a damaged one.
#include "engine/queue/queue_file_check.h"

#include "engine/queue/url_line_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks {
namespace {

// Sound records of eleven fields, each ending in a tab: state 5, result text, file type, content
// type, level, referer, last modified, fetch mode, title, size and frame flag.
const std::string kPage = "5\tHTTP/1.1 200 OK\tHTML\ttext/html\t0\t\t\t1\tHome\t5120\t\t";
const std::string kImage = "5\tHTTP/1.1 200 OK\tImages\timage/gif\t1\thttp://h/\t\t1\tlogo\t2048\t\t";

// Rebuilds an address index from the very lines being checked and passes both to QueueFileProblem,
// which gives back the first problem found or nothing.
std::optional<std::string> ProblemOf(const std::vector<std::string>& lines, char separator = '\t')
{
    TUrlLineIndex index;
    index.Rebuild(lines);
    return QueueFileProblem(lines, separator, index);
}

TEST(QueueFileCheck, FindsTheFirstFaultWithItsLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string expected; // the start of the problem
    } const cases[] = {
        { "LostRecordShiftsTheRest", { "http://h/", "http://h/logo.gif", kImage },
            "line 2: a record that is not one (field 1" },
        { "LostAddressLine", { "http://h/", kPage, kImage, "http://h/x.htm", kPage }, "line 3: not an address" },
        { "RandomBytesAsAddress", { "\x1b[2J\x07\xff", kPage }, "line 1: not an address: \"\\x1B[2J\\x07\\xFF\"" },
        { "ControlBytesInAnAddress", { "http://h/\x1b[31m", kPage }, "line 1: an address holding control bytes" },
        { "StateThatIsNoNumber", { "http://h/", "x\tOK\tHTML\t" }, "line 2: a record that is not one (field 1" },
        { "StateOutOfRange", { "http://h/", "12\tOK\tHTML\t" }, "line 2: a state that does not exist: 12" },
        { "LevelThatIsNoNumber", { "http://h/", "5\tOK\tHTML\ttext/html\tdeep\t" },
            "line 2: a record that is not one (field 5" },
        { "SizeThatIsNoNumber", { "http://h/", "5\t\t\t\t0\t\t\t1\t\t12kB\t\t" },
            "line 2: a record that is not one (field 10" },
        { "AddressMetTwice", { "http://h/", kPage, "http://H/", kPage }, "line 3: an address met twice" },
        { "EmptyAddressLine", { "", kPage }, "line 1: not an address" },
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = ProblemOf(c.lines);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_TRUE(problem->starts_with(c.expected)) << c.name << ": " << *problem;
        // Every character of a problem must be printable ASCII, so bytes taken from the file come
        // back escaped, as \x1B does in RandomBytesAsAddress.
        for (const char ch : *problem)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7F)
                << c.name << ": the problem is shown as it stands";
    }
}

// A record may stop after any field or be empty, and a last address may lack its record; a
// javascript: address and non-ASCII bytes pass, while control bytes in an address fail.
TEST(QueueFileCheck, SoundFilesPass)
{
    const char old = static_cast<char>(0xB6);
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        char separator;
    } const cases[] = {
        { "Empty", {}, '\t' },
        { "PageAndImage", { "http://h/", kPage, "https://h/logo.gif", kImage }, '\t' },
        { "ShortRecord", { "http://h/", "0\t" }, '\t' },
        { "StateAlone", { "http://h/", "5" }, '\t' },
        { "EmptyRecord", { "http://h/", "" }, '\t' },
        { "EmptyNumbers", { "http://h/", "0\t\t\t\t\t\t\t\t\t\t\t" }, '\t' },
        { "OlderSeparator", { "http://h/", std::string("5") + old + "OK" + old + "HTML" + old }, old },
        { "LastAddressWithoutItsRecord", { "http://h/", kPage, "http://h/logo.gif" }, '\t' },
        { "ScriptAddress", { "javascript:alert(1)", kPage }, '\t' },
        { "NonAsciiInAnAddress", { "http://h/\xC3\xA9t\xC3\xA9.htm", kPage }, '\t' },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProblemOf(c.lines, c.separator), std::nullopt) << c.name;
}

} // namespace
} // namespace ks
