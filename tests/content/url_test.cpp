// Tests for content/url.h: splitting and its cache, the derived components,
// resolving, normalising and the decoding helpers.
#include "content/url.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ks {
namespace {

// ---------------------------------------------------------------- splitting

struct SplitCase {
    const char* name;
    std::string address;
    TUrlComponents expected; // scheme, host, user, password, path, extraInfo
};

std::string Repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

const TUrlComponents kNoSplit {};

std::vector<SplitCase> SplitCases()
{
    return {
        { "PlainAddress", "http://host/a/b.htm?x=1#f", { "http", "host", "", "", "/a/b.htm", "?x=1#f" } },
        { "UserPasswordAndPortDropped", "ftp://u:p@host:21/x", { "ftp", "host", "u", "p", "/x", "" } },
        { "UserWithoutPassword", "http://u@host/", { "http", "host", "u", "", "/", "" } },
        { "LastAtEndsUserPart", "http://u:p@x@host/", { "http", "host", "u", "p@x", "/", "" } },
        { "AtInPathIsNoUser", "http://host/a@b", { "http", "host", "", "", "/a@b", "" } },
        { "NoPath", "http://host", { "http", "host", "", "", "", "" } },
        { "QueryWithoutPath", "http://host?x=1", { "http", "host", "", "", "", "?x=1" } },
        { "FragmentOnly", "http://host/a#top", { "http", "host", "", "", "/a", "#top" } },
        { "CaseKept", "HTTP://Host.COM/X.HTM", { "HTTP", "Host.COM", "", "", "/X.HTM", "" } },
        { "Ipv6Host", "http://[::1]:8080/x", { "http", "[::1]", "", "", "/x", "" } },
        { "FileWithDrive", "file://C:/site/index.htm", { "file", "C", "", "", "/site/index.htm", "" } },
        { "FileWithEmptyHost", "file:///home/x", { "file", "", "", "", "/home/x", "" } },
        { "EscapesDecodedInPathAndExtra", "http://host/a%20b/%41?q=%2F%26",
            { "http", "host", "", "", "/a b/A", "?q=/&" } },
        { "EscapesInHostAndUserKept", "http://u%41@h%41/", { "http", "h%41", "u%41", "", "/", "" } },
        { "BadEscapesCopied", "http://host/100%zz%4", { "http", "host", "", "", "/100%zz%4", "" } },
        { "NulEscapeKept", "http://host/a%00b", { "http", "host", "", "", "/a%00b", "" } },
        { "NoScheme", "host/x", kNoSplit },
        { "OpaqueScheme", "mailto:a@host", kNoSplit },
        { "SchemeNotAtStart", "host/x?u=http://y/", kNoSplit },
        { "NonDigitPort", "http://host:8o/", kNoSplit },
        { "PortTooLarge", "http://host:65536/", kNoSplit },
        { "UnclosedIpv6", "http://[::1/x", kNoSplit },
        { "Empty", "", kNoSplit },
        { "SchemeAtCapacity", Repeat('s', 32) + "://h/", { Repeat('s', 32), "h", "", "", "/", "" } },
        { "SchemeOverCapacity", Repeat('s', 33) + "://h/", kNoSplit },
        { "HostAtCapacity", "http://" + Repeat('h', 256) + "/", { "http", Repeat('h', 256), "", "", "/", "" } },
        { "HostOverCapacity", "http://" + Repeat('h', 257) + "/", kNoSplit },
        { "UserOverCapacity", "http://" + Repeat('u', 129) + "@h/", kNoSplit },
        { "PasswordOverCapacity", "http://u:" + Repeat('p', 129) + "@h/", kNoSplit },
        { "PathAtCapacity", "http://h/" + Repeat('p', 2047), { "http", "h", "", "", "/" + Repeat('p', 2047), "" } },
        { "PathOverCapacity", "http://h/" + Repeat('p', 2048), kNoSplit },
        { "PathCapacityCountsDecoded", "http://h/%41" + Repeat('p', 2046),
            { "http", "h", "", "", "/A" + Repeat('p', 2046), "" } },
        { "ExtraInfoOverCapacity", "http://h/?" + Repeat('q', 2048), kNoSplit },
    };
}

class SplitUrlTest : public testing::TestWithParam<SplitCase> { };

TEST_P(SplitUrlTest, GivesComponents)
{
    ResetSplitCacheForTesting();
    EXPECT_EQ(SplitUrl(GetParam().address), GetParam().expected);
    // A second ask is answered from the cache, with the same result.
    EXPECT_EQ(SplitUrl(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitUrlTest, testing::ValuesIn(SplitCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------- derived components

struct DerivedCase {
    const char* name;
    std::string (*operation)(std::string_view);
    const char* address;
    const char* expected;
};

const DerivedCase kDerivedCases[] = {
    { "SchemeAsWritten", UrlScheme, "HTTPS://host/", "HTTPS" },
    { "ProtocolOfUnsplittable", UrlProtocol, "host/x", "://" },
    { "Protocol", UrlProtocol, "https://host/x", "https://" },
    { "SiteDropsUserAndPort", UrlSite, "http://u:p@host:81/x", "http://host" },
    { "SiteOfUnsplittable", UrlSite, "no address", "://" },
    { "HostNoWwwAnyCase", UrlHostNoWww, "http://WwW.host.com/", "host.com" },
    { "HostNoWwwNeedsDot", UrlHostNoWww, "http://wwwhost.com/", "wwwhost.com" },
    { "PathDecoded", UrlPath, "http://host/a%20b?x", "/a b" },
    { "FolderOfNestedFile", UrlFolder, "http://host/a/b/c.htm", "a/b/" },
    { "FolderOfRoot", UrlFolder, "http://host/", "" },
    { "FolderOfRootFile", UrlFolder, "http://host/index.htm", "" },
    { "FolderOfFolder", UrlFolder, "http://host/a/b/", "a/b/" },
    { "FolderWithoutPath", UrlFolder, "http://host", "" },
    { "FolderIgnoresQuerySlash", UrlFolder, "http://host/a/p.php?u=/x/y", "a/" },
    { "FileNameOfFolder", UrlFileName, "http://host/a/b/", "" },
    { "FileNameWithoutQuery", UrlFileName, "http://host/a/c.htm?x=1", "c.htm" },
    { "FileExtOfDottedFolder", UrlFileExt, "http://host/a.b/c", "" },
    { "FileExtCaseKept", UrlFileExt, "http://host/x.HTM", ".HTM" },
    { "FileExtLastDot", UrlFileExt, "http://host/x.tar.gz", ".gz" },
    { "FileExtOfFolder", UrlFileExt, "http://host/a.b/", "" },
    { "ExtraInfo", UrlExtraInfo, "http://host/a?x=1#y", "?x=1#y" },
    { "FragmentFromFirstHash", UrlFragment, "http://host/a?x#y#z", "#y#z" },
    { "NoFragment", UrlFragment, "http://host/a?x", "" },
    { "WithoutFragmentFromFirstHash", UrlWithoutFragment, "http://host/a?x#y#z", "http://host/a?x" },
    { "WithoutFragmentWhenNone", UrlWithoutFragment, "http://host/a?x", "http://host/a?x" },
    { "BaseStopsAtQuery", UrlBase, "http://host/x/y.htm?p=/q", "http://host/x/" },
    { "BaseOfFolder", UrlBase, "http://host/x/", "http://host/x/" },
    { "BaseWithoutPath", UrlBase, "http://host", "http://" },
    { "BaseWithoutSlash", UrlBase, "page.htm", "page.htm/" },
    { "ShortNameDropsWww", UrlShortHostName, "http://www.aaa.bbb.ccc/", "aaa" },
    { "ShortNameJoinsFirstTwo", UrlShortHostName, "http://ddd.eee.fff/", "ddd_eee" },
    { "ShortNameOfIp", UrlShortHostName, "http://192.168.0.1/", "192_168" },
    { "ShortNameWwwIsCaseSensitive", UrlShortHostName, "http://WWW.aaa.bbb/", "WWW_aaa" },
    { "ShortNameWithoutDot", UrlShortHostName, "http://localhost:8080/", "localhost" },
};

class DerivedTest : public testing::TestWithParam<DerivedCase> { };

TEST_P(DerivedTest, Gives)
{
    EXPECT_EQ(GetParam().operation(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DerivedTest, testing::ValuesIn(kDerivedCases),
    [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------------- normalising

struct NormaliseCase {
    const char* name;
    std::string input;
    bool usable;
    std::string output;
};

std::vector<NormaliseCase> NormaliseCases()
{
    return {
        { "RootSlashAdded", "http://host", true, "http://host/" },
        { "PathUnchanged", "http://host/x", true, "http://host/x" },
        { "CaseKept", "HTTP://Host/X", true, "HTTP://Host/X" },
        { "HttpPutInFront", "host/x", true, "http://host/x" },
        { "DriveBecomesFile", "C:\\site\\index.htm", true, "file://C:/site/index.htm" },
        { "FileWithEmptyHost", "file:///home/x.htm", true, "file:///home/x.htm" },
        { "FileProtocolMustBeLowerCase", "FILE:///home/x.htm", false, "FILE:///home/x.htm" },
        { "FtpWithEmptyHost", "ftp:///x", false, "ftp:///x" },
        { "EmptyText", "", false, "http://" },
        { "UnsplittableKeepsEarlierSteps", "host:bad\\x", false, "http://host:bad/x" },
        { "BackslashesTurned", "http:\\\\host\\a\\b.htm", true, "http://host/a/b.htm" },
        { "EncodedSpaceDecoded", "http://host/x%20y.htm", true, "http://host/x y.htm" },
        { "EveryEncodedSpace", "http://host/%20%20?q=%20", true, "http://host/  ?q= " },
        { "OtherEscapesKept", "http://host/%41%2520", true, "http://host/%41%2520" },
        { "AmpEntityDecoded", "http://host/a.htm?x=1&amp;y=2", true, "http://host/a.htm?x=1&y=2" },
        { "AmpEntityAnyCase", "http://host/a.htm?x=1&AMP;y=2&Amp;z", true, "http://host/a.htm?x=1&y=2&z" },
        { "PortGetsRootSlash", "http://host:8080", true, "http://host:8080/" },
        { "UserGetsRootSlash", "http://u@host", true, "http://u@host/" },
        { "QueryGetsRootSlashBeforeIt", "http://host?x=1", true, "http://host/?x=1" },
        { "SchemeInQueryOnly", "host/x?from=http://y", true, "http://host/x?from=http://y" },
        { "LeadingSpaceNotUsable", " http://host/", false, " http://host/" },
        { "OpaqueGetsHttp", "mailto:a@host", true, "http://mailto:a@host/" },
        { "HostOverCapacity", "http://" + Repeat('h', 257) + "/", false, "http://" + Repeat('h', 257) + "/" },
    };
}

class NormaliseUrlTest : public testing::TestWithParam<NormaliseCase> { };

TEST_P(NormaliseUrlTest, RewritesInPlace)
{
    std::string address = GetParam().input;
    EXPECT_EQ(NormaliseUrl(address), GetParam().usable);
    EXPECT_EQ(address, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Table, NormaliseUrlTest, testing::ValuesIn(NormaliseCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- resolving

struct ResolveCase {
    const char* name;
    std::string link;
    std::string base;
    std::string expected;
};

std::vector<ResolveCase> ResolveCases()
{
    const std::string page = "http://host/d/p.php?y=2";
    return {
        { "FileInFolder", "x.htm", "http://host/d/e.htm", "http://host/d/x.htm" },
        { "DoubleSlashCollapsed", "img//a.gif", "http://host/d/", "http://host/d/img/a.gif" },
        { "SlashRunCollapsed", "img///a.gif", "http://host/d/", "http://host/d/img/a.gif" },
        { "NetworkPathKeepsHost", "//other/x.htm", "http://host/d/", "http://other/x.htm" },
        { "NetworkPathTakesBaseScheme", "//other/x", "https://host/", "https://other/x" },
        { "NetworkPathStopsCleaning", "//other//x", "http://host/", "http://other//x" },
        { "ParentFolder", "../x.htm", "http://host/d/e/", "http://host/d/x.htm" },
        { "ParentAboveRootDropped", "../../../x.htm", "http://host/d/", "http://host/x.htm" },
        { "DotSegmentsInside", "a/./b/../c.htm", "http://host/d/", "http://host/d/a/c.htm" },
        { "DotAlone", ".", "http://host/d/e.htm", "http://host/d/" },
        { "DotDotAlone", "..", "http://host/d/e.htm", "http://host/" },
        { "TrailingDotDot", "a/..", "http://host/d/", "http://host/d/" },
        { "RootRelative", "/abs/y.htm", "http://host/d/e.htm", "http://host/abs/y.htm" },
        { "RootRelativeDots", "/a/../b", "http://host/d/", "http://host/b" },
        { "QueryOnlyKeepsPath", "?x=1", page, "http://host/d/p.php?x=1" },
        { "FragmentOnlyKeepsQuery", "#a", page, "http://host/d/p.php?y=2#a" },
        { "EmptyLinkGivesBase", "", page, page },
        { "BaseFragmentDropped", "", "http://host/d/p.htm#top", "http://host/d/p.htm" },
        { "RelativeDropsBaseQuery", "q.htm", page, "http://host/d/q.htm" },
        { "OtherSchemeStaysAbsolute", "https://other/z", "http://host/d/", "https://other/z" },
        { "AbsoluteDotsRemoved", "ftp://other/./a/../z", "http://host/", "ftp://other/z" },
        { "AbsoluteDoubleSlashesCollapsed", "http://host//a///b", "http://x/", "http://host/a/b" },
        { "OpaqueStaysAsWritten", "mailto:a@b", "http://host/d/", "mailto:a@b" },
        { "SameSchemeWithoutSlashes", "http:page.htm", "http://host/d/", "http://host/d/page.htm" },
        { "QueryDoubleSlashLeftAlone", "a.php?u=http://other/x//y", "http://host/d/",
            "http://host/d/a.php?u=http://other/x//y" },
        { "CleaningStopsAtQuery", "a//b//c.php?//x", "http://host/d/", "http://host/d/a/b/c.php?//x" },
        { "BackslashAsSlash", "img\\a.gif", "http://host/d/", "http://host/d/img/a.gif" },
        { "BackslashNetworkPath", "\\\\other\\x", "http://host/d/", "http://other/x" },
        { "BackslashInQueryKept", "a.php?p=c:\\x", "http://host/d/", "http://host/d/a.php?p=c:\\x" },
        { "SpacesAroundTrimmed", "  x.htm\r\n", "http://host/d/", "http://host/d/x.htm" },
        { "BaseWithoutPath", "x.htm", "http://host", "http://host/x.htm" },
        { "BaseUserAndPortKept", "x", "http://u@host:81/d/", "http://u@host:81/d/x" },
        { "RelativeBaseFails", "x.htm", "d/e.htm", "" },
        { "EmptyBaseFails", "x.htm", "", "" },
        { "AbsoluteWithEmptyBase", "http://host/x", "", "http://host/x" },
        { "LongestResult", "http://h/" + Repeat('a', 1014), "", "http://h/" + Repeat('a', 1014) },
        { "TooLong", "http://h/" + Repeat('a', 1015), "", "" },
    };
}

class ResolveUrlTest : public testing::TestWithParam<ResolveCase> { };

TEST_P(ResolveUrlTest, Gives)
{
    EXPECT_EQ(ResolveUrl(GetParam().link, GetParam().base), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ResolveUrlTest, testing::ValuesIn(ResolveCases()),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ absolute form

const ResolveCase kAbsoluteCases[] = {
    { "ParentFolder", "../x.htm", "http://host/d/e/", "http://host/d/x.htm" },
    { "SpacesAndAmpersands", "x%20y.htm?a=1&amp;b=2", "http://host/d/", "http://host/d/x y.htm?a=1&b=2" },
    { "SiteGetsRootSlash", "//other", "http://host/d/", "http://other/" },
    { "DriveBecomesFile", "C:\\dir\\x.htm", "http://host/", "file://C:/dir/x.htm" },
    { "JavascriptIsNoAddress", "javascript:void(0)", "http://host/", "" },
    { "DataIsNoAddress", "data:image/png;base64,AAAA", "http://host/", "" },
    { "TelIsNoAddress", "tel:123", "http://host/", "" },
    { "EmptyHostFails", "ftp:///x", "http://host/", "" },
    { "UnresolvableFails", "x.htm", "", "" },
};

class AbsoluteUrlTest : public testing::TestWithParam<ResolveCase> { };

TEST_P(AbsoluteUrlTest, Gives)
{
    EXPECT_EQ(AbsoluteUrl(GetParam().link, GetParam().base), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AbsoluteUrlTest, testing::ValuesIn(kAbsoluteCases),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- decoding

struct DecodeCase {
    const char* name;
    std::string text;
    std::string expected;
};

const DecodeCase kDecodeCases[] = {
    { "PlusAndEscape", "a+b%41", "a bA" },
    { "LowerCaseHex", "%2f%e4%b8%ad", "/\xe4\xb8\xad" },
    { "PercentAtEnd", "100%", "100%" },
    { "PercentWithOneCharacter", "%4", "%4" },
    { "PercentWithoutHex", "50%zz", "50%zz" },
    { "PercentWithTrailingH", "%1H", "%1H" },
    { "NulEscapeKept", "a%00b", "a%00b" },
    { "EscapedPercent", "%2541", "%41" },
};

class UrlDecodeTest : public testing::TestWithParam<DecodeCase> { };

TEST_P(UrlDecodeTest, Gives)
{
    EXPECT_EQ(UrlDecode(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UrlDecodeTest, testing::ValuesIn(kDecodeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexToIntTest, ReadsHexadecimalNumerals)
{
    const struct {
        const char* text;
        std::int64_t value;
    } rows[] = {
        { "1fH", 31 },
        { "1fh", 31 },
        { "FF", 255 },
        { "1G", 0 },
        { "", 0 },
        { "H", 0 },
        { "-1", 0 },
        { "1 ", 0 },
        { "HH", 0 },
        { "7FFFFFFFFFFFFFFF", INT64_MAX },
        { "FFFFFFFFFFFFFFFF", -1 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(HexToInt(row.text), row.value) << '"' << row.text << '"';
}

TEST(SlashesTest, TurnEverySeparator)
{
    EXPECT_EQ(ToBackslashes("a/b//c"), "a\\b\\\\c");
    EXPECT_EQ(ToSlashes("a\\b\\\\c"), "a/b//c");
}

// -------------------------------------------------------------- split cache

std::string NumberedAddress(int n)
{
    return "http://host" + std::to_string(n) + ".example/dir" + std::to_string(n) + "/f.htm?q=" + std::to_string(n);
}

TUrlComponents NumberedComponents(int n)
{
    const std::string k = std::to_string(n);
    return { "http", "host" + k + ".example", "", "", "/dir" + k + "/f.htm", "?q=" + k };
}

TEST(SplitCacheTest, SlotsAreRefilledInTurn)
{
    ResetSplitCacheForTesting();
    for (int n = 0; n < kSplitCacheSlots; ++n)
        SplitUrl(NumberedAddress(n));
    for (int slot = 0; slot < kSplitCacheSlots; ++slot)
        EXPECT_EQ(SplitCacheSlotForTesting(slot), NumberedAddress(slot));

    // A repeated address is a hit: nothing moves.
    EXPECT_EQ(SplitUrl(NumberedAddress(3)), NumberedComponents(3));
    EXPECT_EQ(SplitCacheSlotForTesting(0), NumberedAddress(0));

    // The twelfth different address takes the first slot...
    EXPECT_EQ(SplitUrl(NumberedAddress(11)), NumberedComponents(11));
    EXPECT_EQ(SplitCacheSlotForTesting(0), NumberedAddress(11));
    // ...and asking for the first again splits it anew into the next slot.
    EXPECT_EQ(SplitUrl(NumberedAddress(0)), NumberedComponents(0));
    EXPECT_EQ(SplitCacheSlotForTesting(1), NumberedAddress(0));
    EXPECT_EQ(SplitCacheSlotForTesting(2), NumberedAddress(2));
}

TEST(SplitCacheTest, RefilledSlotForgetsOldComponents)
{
    ResetSplitCacheForTesting();
    SplitUrl("ftp://user:secret@host:21/a/b.txt?x#y");
    for (int n = 1; n < kSplitCacheSlots; ++n)
        SplitUrl(NumberedAddress(n));
    // Slot 0 is refilled with an address lacking user, password and extra info.
    EXPECT_EQ(SplitUrl("http://other/"), (TUrlComponents { "http", "other", "", "", "/", "" }));
    EXPECT_EQ(SplitCacheSlotForTesting(0), "http://other/");
    // And with one that does not split at all.
    for (int n = 1; n < kSplitCacheSlots; ++n)
        SplitUrl(NumberedAddress(100 + n));
    EXPECT_EQ(SplitUrl("not an address"), TUrlComponents {});
}

TEST(SplitCacheTest, ThreadsSplittingDifferentAddressesGetTheirOwnComponents)
{
    ResetSplitCacheForTesting();
    constexpr int kThreads = 6;
    constexpr int kAddressesPerThread = 5; // 30 addresses in all: the cache keeps turning over
    constexpr int kRounds = 2000;
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < kRounds; ++round) {
                const int n = t * kAddressesPerThread + round % kAddressesPerThread;
                const std::string address = NumberedAddress(n);
                if (SplitUrl(address) != NumberedComponents(n))
                    ++wrong;
                if (UrlFolder(address) != "dir" + std::to_string(n) + "/")
                    ++wrong;
                if (UrlSite(address) != "http://host" + std::to_string(n) + ".example")
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace ks

namespace ks {
namespace {

TEST(RequestAddress, EncodesWhatARequestLineCannotCarry)
{
    EXPECT_EQ(
        RequestAddress("http://h/a b/\xC3\xA9.htm?q=\"x\"&r=<1>"), "http://h/a%20b/%C3%A9.htm?q=%22x%22&r=%3C1%3E");
    EXPECT_EQ(RequestAddress("http://h/already%20encoded/p.htm"), "http://h/already%20encoded/p.htm");
    EXPECT_EQ(RequestAddress("http://h\xC3\xA9.example/"), "http://h\xC3\xA9.example/");
    EXPECT_EQ(RequestAddress("http://h"), "http://h");
}

} // namespace
} // namespace ks
