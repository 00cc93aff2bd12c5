// Link admission: the template's file types, depth, filters and locations,
// and the project's skip and required lists, decided in their fixed order.

#include "engine/crawl/admission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks {
namespace {

// One row: the template and the link, built up by name so each row says
// only what differs from the defaults (every level, anywhere, no filters).
struct AdmitCase {
    // Becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P, so each row
    // needs its own name made only of letters, digits and underscores, the only characters gtest
    // accepts there.
    std::string name;
    // Starts from DefaultTemplate, which opens depth and both locations and sets no file types or
    // filters, so a row that changes nothing is admitted and its outcome comes from the one
    // setting it changes.
    TKSTemplate tpl = DefaultTemplate();
    std::string link;
    // A row is a media link unless it calls Page() or Type(); the depth and [PL] rows rely on
    // Page() to make the link a page, since depth and [PL] exclusions leave media alone.
    std::string type = "Images";
    // Steps from the start page: with Depth(1) a page at level 1 passes and one at level 2 gets
    // RejectDepth, while Depth(0) already rejects a page at level 1.
    int level = 1;
    // The extension of the page the link was found on; ".css" marks a reference from a style
    // sheet, which the table admits past every filter but not past the scheme check.
    std::string pageExt = ".htm";
    std::string linkText;
    // The accepting rule reached when no earlier rule decides, so a row without Expect asserts
    // that every check passed.
    TAdmitRule expected = TAdmitRule::AcceptLocation;
    std::vector<std::string> skip;
    std::vector<std::string> required;
    std::string startDir = "http://h/d/";

    // Static so the member initializer of tpl can call it before any builder runs.
    static TKSTemplate DefaultTemplate()
    {
        TKSTemplate t;
        t.Depth = kDepthAllLevels;
        t.PageLocation = kLocationAnywhere;
        t.ResourceLocation = kLocationAnywhere;
        return t;
    }

    // Each builder changes one field and returns a copy of the whole row, so a chain works on
    // successive temporaries and the last copy is what lands in kCases.
    AdmitCase FileTypes(std::vector<std::string> v)
    {
        tpl.FileTypes = std::move(v);
        return *this;
    }
    AdmitCase Depth(int v)
    {
        tpl.Depth = v;
        return *this;
    }
    AdmitCase Exclude(std::vector<std::string> v)
    {
        tpl.ExcludeFilters = std::move(v);
        return *this;
    }
    AdmitCase Include(std::vector<std::string> v)
    {
        tpl.IncludeFilters = std::move(v);
        return *this;
    }
    // The cast lets a row pass a mode number outside the named constants, as
    // UnknownLocationModeRejects does to show that such a mode rejects.
    AdmitCase PageLocation(int v)
    {
        tpl.PageLocation = static_cast<std::uint8_t>(v);
        return *this;
    }
    AdmitCase ResourceLocation(int v)
    {
        tpl.ResourceLocation = static_cast<std::uint8_t>(v);
        return *this;
    }
    AdmitCase Link(std::string v)
    {
        link = std::move(v);
        return *this;
    }
    AdmitCase Type(std::string v)
    {
        type = std::move(v);
        return *this;
    }
    // Pages are the "HTML" group; other rows pass "Scripts" or "Text" through Type.
    AdmitCase Page() { return Type("HTML"); }
    AdmitCase Level(int v)
    {
        level = v;
        return *this;
    }
    AdmitCase PageExt(std::string v)
    {
        pageExt = std::move(v);
        return *this;
    }
    AdmitCase Text(std::string v)
    {
        linkText = std::move(v);
        return *this;
    }
    AdmitCase Expect(TAdmitRule v)
    {
        expected = v;
        return *this;
    }
    AdmitCase Skip(std::vector<std::string> v)
    {
        skip = std::move(v);
        return *this;
    }
    AdmitCase Required(std::vector<std::string> v)
    {
        required = std::move(v);
        return *this;
    }
    AdmitCase StartDir(std::string v)
    {
        startDir = std::move(v);
        return *this;
    }
};

// Returns a row holding only its name and the defaults, to which the builders add.
AdmitCase Row(std::string name)
{
    AdmitCase c;
    c.name = std::move(name);
    return c;
}

using R = TAdmitRule;
// Pairs of rows fix the order of the rules: NonHttpFromStyleSheetRejected puts the scheme check
// before the style-sheet pass, ScriptNotInFileTypesRejected puts file types before the script
// pass, and IncludeRunsAfterExclude, where both filters match a.gif, puts exclusion before
// inclusion.
const AdmitCase kCases[] = {
    // Scheme: only http and https, any letter case; unresolvable links are empty.
    Row("FtpRejected").Link("ftp://h/d/a.gif").Expect(R::RejectNotHttp),
    Row("EmptyRejected").Link("").Expect(R::RejectNotHttp),
    Row("MailtoRejected").Link("mailto:a@h").Expect(R::RejectNotHttp),
    Row("UpperCaseHttpsAccepted").Link("HTTPS://h/d/a.gif"),
    Row("NonHttpFromStyleSheetRejected").Link("ftp://h/bg.png").PageExt(".css").Expect(R::RejectNotHttp),

    // A style sheet's references pass whatever the other rules say.
    Row("StyleSheetReferenceBeatsEveryFilter")
        .FileTypes({ ".gif" })
        .Depth(0)
        .Exclude({ "bg" })
        .Include({ "[ML]nothing" })
        .PageLocation(kLocationCurrentFolder)
        .ResourceLocation(kLocationCurrentFolder)
        .Link("http://other/img/bg.png")
        .Level(7)
        .PageExt(".css")
        .Expect(R::AcceptStyleSheetLink)
        .Skip({ "bg" }),

    // File types restrict media only; extensions compare without case; no extension passes.
    Row("MediaTypeNotListedRejected").FileTypes({ ".gif" }).Link("http://h/d/a.png").Expect(R::RejectFileType),
    Row("MediaTypeListedOtherCase").FileTypes({ ".gif" }).Link("http://h/d/A.GIF"),
    Row("MediaWithoutExtensionPasses").FileTypes({ ".gif" }).Link("http://h/d/getimage"),
    Row("PageNotRestrictedByFileTypes").FileTypes({ ".gif" }).Link("http://h/d/a.php").Page(),
    // The file-type list is consulted before scripts are let through.
    Row("ScriptNotInFileTypesRejected")
        .FileTypes({ ".gif" })
        .Link("http://other/x.js")
        .Type("Scripts")
        .Expect(R::RejectFileType),

    // Scripts and style sheets: from anywhere, past depth and filters.
    Row("ScriptFromElsewhereAccepted")
        .Exclude({ "x" })
        .ResourceLocation(kLocationCurrentFolder)
        .Link("http://other/x.JS")
        .Type("Scripts")
        .Expect(R::AcceptScriptOrStyle),
    Row("VbsAccepted")
        .ResourceLocation(kLocationCurrentFolder)
        .Link("http://o/a.vbs")
        .Type("Scripts")
        .Expect(R::AcceptScriptOrStyle),
    Row("StyleSheetLinkAccepted")
        .ResourceLocation(kLocationCurrentFolder)
        .Link("http://o/s.css")
        .Type("Text")
        .Expect(R::AcceptScriptOrStyle),

    // Depth: pages only.
    Row("Depth1PageAtLevel2Rejected").Depth(1).Link("http://h/d/a.htm").Page().Level(2).Expect(R::RejectDepth),
    Row("Depth1ImageAtLevel2Accepted").Depth(1).Link("http://h/d/p.gif").Level(2),
    Row("Depth1PageAtLevel1Accepted").Depth(1).Link("http://h/d/f.htm").Page(),
    Row("Depth0OnlyTheStartPage").Depth(0).Link("http://h/d/a.htm").Page().Expect(R::RejectDepth),
    Row("AllLevels").Depth(-1).Link("http://h/d/a.htm").Page().Level(99),

    // Exclude filters.
    Row("ExcludePlLogoutRejectsPage")
        .Exclude({ "[PL]logout" })
        .Link("http://h/d/Logout.php")
        .Page()
        .Expect(R::RejectExcluded),
    Row("ExcludePlLogoutKeepsImage").Exclude({ "[PL]logout" }).Link("http://h/d/logout.gif"),
    Row("ExcludeMlRejectsImage").Exclude({ "[ML]ads" }).Link("http://h/ads/a.gif").Expect(R::RejectExcluded),
    Row("ExcludeMlKeepsPage").Exclude({ "[ML]ads" }).Link("http://h/ads/a.htm").Page(),
    Row("ExcludeRlReadAsMl").Exclude({ "[RL]ads" }).Link("http://h/ads/a.gif").Expect(R::RejectExcluded),
    Row("ExcludeWithoutMarkerRejectsAll")
        .Exclude({ "ads" })
        .Link("http://h/ads/a.htm")
        .Page()
        .Expect(R::RejectExcluded),
    Row("ExcludeAlRejectsMedia").Exclude({ "[AL]ads" }).Link("http://h/ads/a.gif").Expect(R::RejectExcluded),
    Row("ExcludeLtNeverExcludes").Exclude({ "[LT]next" }).Link("http://h/next.htm").Page().Text("next"),
    Row("ExcludeQuestionMarkMatchesOneCharacter")
        .Exclude({ "a?b" })
        .Link("http://h/d/a-b.gif")
        .Expect(R::RejectExcluded),
    Row("ExcludeQuestionMarkNeedsACharacter").Exclude({ "a?b" }).Link("http://h/d/ab.gif"),

    // Include filters.
    Row("IncludeOnlyMlLeavesPagesAlone").Include({ "[ML].gif" }).Link("http://h/d/a.htm").Page(),
    Row("IncludeOnlyMlRestrictsMedia").Include({ "[ML].gif" }).Link("http://h/d/a.png").Expect(R::RejectNotIncluded),
    Row("IncludeOnlyMlAdmitsMatchingMedia").Include({ "[ML].gif" }).Link("http://h/d/a.gif"),
    Row("IncludeLtNextAnyCase").Include({ "[LT]next" }).Link("http://h/d/p2.htm").Page().Text("Next page"),
    Row("IncludeLtOtherTextRejected")
        .Include({ "[LT]next" })
        .Link("http://h/d/next.htm")
        .Page()
        .Text("Home")
        .Expect(R::RejectNotIncluded),
    Row("IncludeLtLeavesMediaAlone").Include({ "[LT]next" }).Link("http://h/d/a.gif"),
    Row("IncludePlSatisfiedByAddress")
        .Include({ "[PL]/docs/", "[LT]next" })
        .Link("http://h/docs/a.htm")
        .Page()
        .Text("Home"),
    // An entry without a marker concerns every kind of link.
    Row("IncludeWithoutMarkerRestrictsPages")
        .Include({ "/keep/" })
        .Link("http://h/d/a.htm")
        .Page()
        .Expect(R::RejectNotIncluded),
    Row("IncludeWithoutMarkerAdmitsMatch").Include({ "/keep/" }).Link("http://h/keep/a.gif"),
    Row("IncludeRunsAfterExclude")
        .Exclude({ "[AL]a.gif" })
        .Include({ "[AL]a.gif" })
        .Link("http://h/d/a.gif")
        .Expect(R::RejectExcluded),

    // The project's own lists.
    Row("SkipListRejects").Link("http://h/d/Private/a.gif").Expect(R::RejectSkipped).Skip({ "private" }),
    Row("RequiredAllPresent").Link("http://h/d/a.gif").Required({ "h/d/", ".g?f" }),
    Row("RequiredOneMissing").Link("http://h/d/a.gif").Expect(R::RejectNotRequired).Required({ "h/d/", "zzz" }),

    // Locations.
    Row("ResourceAnywhereImageFromOtherHost")
        .PageLocation(kLocationCurrentFolder)
        .ResourceLocation(kLocationAnywhere)
        .Link("http://cdn.other/p.gif"),
    Row("PageFolderRejectsOtherFolder")
        .PageLocation(kLocationCurrentFolder)
        .ResourceLocation(kLocationAnywhere)
        .Link("http://h/other/x.htm")
        .Page()
        .Expect(R::RejectLocation),
    Row("PageFolderAcceptsSubfolderAnyCase").PageLocation(kLocationCurrentFolder).Link("HTTP://H/D/sub/x.htm").Page(),
    Row("PageFolderRejectsOtherHost")
        .PageLocation(kLocationCurrentFolder)
        .Link("http://other/d/x.htm")
        .Page()
        .Expect(R::RejectLocation),
    Row("SiteAcceptsOtherFolder").PageLocation(kLocationCurrentSite).Link("http://H/x/y.htm").Page(),
    Row("SiteRejectsOtherScheme")
        .PageLocation(kLocationCurrentSite)
        .Link("https://h/x.htm")
        .Page()
        .Expect(R::RejectLocation),
    Row("SiteNamedInQueryIsNotTheSite")
        .PageLocation(kLocationCurrentSite)
        .Link("http://x/go?u=http://h/")
        .Page()
        .Expect(R::RejectLocation),
    Row("SiteAsHostPrefixIsNotTheSite")
        .ResourceLocation(kLocationCurrentSite)
        .Link("http://h.other.net/a.gif")
        .Expect(R::RejectLocation),
    Row("UnknownLocationModeRejects").ResourceLocation(3).Link("http://h/d/a.gif").Expect(R::RejectLocation),
    Row("StartFolderWithoutHostAdmitsNothing")
        .PageLocation(kLocationCurrentFolder)
        .Link("http://anywhere/x.htm")
        .Page()
        .Expect(R::RejectLocation)
        .StartDir("http://"),
};

// Needs no state of its own; each test reads its row through GetParam.
class AdmitTable : public testing::TestWithParam<AdmitCase> { };

// Builds the rules and the link from one row and checks which rule decided, not only the yes or
// no.
TEST_P(AdmitTable, DecidesByTheFirstRuleThatApplies)
{
    const AdmitCase& c = GetParam();
    const TAdmissionRules rules { c.tpl, c.skip, c.required };
    // The braces fill the fields by position and five of them are strings, so a swapped pair would
    // still compile and quietly test another link.
    const TAdmitLink link { c.pageExt, c.link, c.level, c.type, c.startDir, c.linkText };
    const TAdmitRule decided = AdmitDecision(rules, link);
    // Compares the rules by their names, so a failure shows two readable names.
    EXPECT_STREQ(AdmitRuleName(decided), AdmitRuleName(c.expected));
    // Admit must agree with the decision: true when the expected rule is an accepting one,
    // whichever that is, and false for every rejection.
    EXPECT_EQ(Admit(rules, link), IsAcceptRule(c.expected));
}

// The lambda hands each row's name to gtest as the case name.
INSTANTIATE_TEST_SUITE_P(Cases, AdmitTable, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<AdmitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ks
