// The lexical path checks of the local path guard, held against
// std::filesystem's lexically_normal over every short path made of the
// elements that matter ("", ".", "..", names, both slashes).
#include "content/local_path_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ks {
namespace {

// Backslashes are turned into slashes first because std::filesystem treats them as separators only
// on Windows. lexically_normal then resolves "." and ".." and collapses repeated separators, so
// "/a\\..\\b" becomes "/b".
std::filesystem::path ReferenceNormal(std::string_view path)
{
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return std::filesystem::path(slashed).lexically_normal();
}

// Containment as the element-by-element comparison of normalised paths.
bool ReferenceInside(std::string_view path, std::string_view folder)
{
    const std::filesystem::path normalPath = ReferenceNormal(path);
    const std::filesystem::path normalFolder = ReferenceNormal(folder);
    // An empty or "." folder accepts any relative path unless the path's first element after
    // normalising is "..".
    if (normalFolder.empty() || normalFolder == ".")
        return normalPath.is_relative() && (normalPath.empty() || *normalPath.begin() != "..");
    // The folder's elements are walked in step with the path's. For example, "/d/" normalises to
    // the elements "/", "d" and "", and empty elements are skipped on both sides, so "/d" and
    // "/d/" accept the same paths. The root element must match as well, so a relative path is
    // never inside an absolute folder.
    auto p = normalPath.begin();
    for (const auto& part : normalFolder) {
        if (part.empty())
            continue;
        while (p != normalPath.end() && p->empty())
            ++p;
        if (p == normalPath.end() || *p != part)
            return false;
        ++p;
    }
    return true;
}

// Every path of up to four elements from a small alphabet, with and without
// a leading slash, with "/" or "\" between the elements.
std::vector<std::string> ShortPaths()
{
    // "..." is an ordinary name, not a climb.
    const std::vector<std::string> elements = { "", ".", "..", "a", "b", "..." };
    std::vector<std::string> paths = { "", "/", "\\" };
    std::vector<std::string> level = { "" };
    for (int depth = 1; depth <= 4; ++depth) {
        std::vector<std::string> next;
        for (const std::string& prefix : level) {
            for (const std::string& element : elements) {
                // Separators alternate by depth, so a depth-four path looks like "a/..\\b/.".
                const std::string joined = depth == 1 ? element : prefix + (depth % 2 ? "\\" : "/") + element;
                next.push_back(joined);
                paths.push_back(joined);
                paths.push_back("/" + joined);
            }
        }
        level = std::move(next);
    }
    // Gives 3 + 2 × (6 + 36 + 216 + 1296) = 3111 paths.
    return paths;
}

TEST(LocalPathGuard, LexicallyNormalAgreesWithTheStandardLibrary)
{
    for (const std::string& path : ShortPaths())
        EXPECT_EQ(LexicallyNormal(path), ReferenceNormal(path).generic_string()) << "path \"" << path << "\"";
}

TEST(LocalPathGuard, IsInsideFolderAgreesWithAnElementWiseComparison)
{
    // 12 folders × 4 heads × 9 tails make 432 comparisons; the heads "d" and "/dx" probe relative
    // paths and shared text prefixes.
    const std::vector<std::string> folders
        = { "", ".", "/", "/d", "/d/", "/d/x/", "d", "d/", "/d/../e/", "/dx", "./d", "\\d\\" };
    const std::vector<std::string> tails = { "", "/", "/x", "/x/..", "/../e", "/../d/y", "x/../..", "/./y/", "/..." };
    for (const std::string& folder : folders) {
        for (const std::string& head : { std::string(), std::string("/d"), std::string("d"), std::string("/dx") }) {
            for (const std::string& tail : tails) {
                const std::string path = head + tail;
                EXPECT_EQ(IsInsideFolder(path, folder), ReferenceInside(path, folder))
                    << "path \"" << path << "\" folder \"" << folder << "\"";
            }
        }
    }
}

TEST(LocalPathGuard, ClimbingOutOfTheDestinationIsCaught)
{
    struct Case {
        const char* name;
        const char* path;
        bool inside;
    };
    const Case cases[] = {
        { "a stored file", "/d/host/a/../b.htm", true },
        { "the destination itself", "/d/", true },
        { "one level too far", "/d/host/../../e/x.htm", false },
        { "a sibling sharing the prefix", "/dx/x.htm", false },
        { "backslashes climb too", "/d/host\\..\\..\\e", false },
        { "a climb above the root stays at the root", "/../d/x", true },
    };
    // The last row shows ".." at the root staying at the root, so "/../d/x" normalises to "/d/x".
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.path, "/d/"), c.inside) << c.name;
}

} // namespace
} // namespace ks

namespace ks {
namespace {

// The lead byte gives the sequence length: below 0x80 one byte, from 0xC0 two, from 0xE0 three,
// from 0xF0 four. A stray continuation byte (0x80 to 0xBF) gives 0 and fails, and so does a
// sequence cut off by the end of the text.
bool IsWholeUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // Each following byte must have 10 as its top two bits.
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(FittingSegment, LongNamesAreShortenedKeepingTheirExtensionAndStayingApart)
{
    // 305 bytes, more than the limit, since the fitted form comes out exactly kMaxSegmentBytes
    // long.
    const std::string longName = std::string(300, 'a') + ".html";
    const std::string fitted = FittingSegment(longName);
    EXPECT_EQ(fitted.size(), kMaxSegmentBytes);
    EXPECT_TRUE(fitted.starts_with(std::string(kMaxSegmentBytes - 14, 'a') + "~"));
    EXPECT_TRUE(fitted.ends_with(".html"));
    // The short form is a pure function of the name, yet names that differ only past the kept
    // prefix still get different forms.
    EXPECT_EQ(FittingSegment(longName), fitted) << "the same name always gets the same short form";
    EXPECT_NE(FittingSegment(std::string(300, 'a') + "b.html"), fitted);

    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9"; // é, two bytes each
    // 400 bytes of two-byte characters plus ".htm": shortening must not cut a character in half.
    const std::string fittedAccents = FittingSegment(accents + ".htm");
    EXPECT_LE(fittedAccents.size(), kMaxSegmentBytes);
    EXPECT_TRUE(IsWholeUtf8(fittedAccents));

    // A name exactly at the limit is left unchanged.
    EXPECT_EQ(FittingSegment(std::string(kMaxSegmentBytes, 'x')), std::string(kMaxSegmentBytes, 'x'));
    EXPECT_EQ(SafePathSegment(longName), fitted);
    const std::string folder = SafeFolderPath("a/" + std::string(400, 'f') + "/b/");
    EXPECT_TRUE(folder.starts_with("a/")) << folder;
    EXPECT_TRUE(folder.ends_with("/b/")) << folder;
    // "a/" (2) + the fitted folder + "/" (1) + "b/" (2).
    EXPECT_EQ(folder.size(), 2 + kMaxSegmentBytes + 1 + 2);
}

} // namespace
} // namespace ks
