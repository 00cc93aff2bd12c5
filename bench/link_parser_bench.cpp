// Speed of the link parser on realistic files: a whole walk of a page with
// NextPageLink (the parse worker's loop, also with LinkText after each link),
// the rewriting walk of the relink pass (ReplaceLink on every link), a style
// sheet and a script file. Reports bytes per second and links per walk.
//
// The files are generated here, deterministically: a news portal front page,
// an old table-layout forum thread, a documentation page with long text, a
// style sheet and a script, 20-60 KB each, with the tags, attributes, inline
// scripts, styles and handlers such pages have.
//
//   build-parser-bench/bench/link_parser_bench --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/link_parser.h"

namespace {

// A small fixed generator, so every run walks the same bytes.
class Dice {
public:
    // The state must not be zero: a zero state stays zero under the shifts and every Next would
    // return 0; each seed used below is nonzero.
    explicit Dice(std::uint32_t seed)
        : m_state(seed)
    {
    }
    // Three xor-shift steps on the unsigned 32-bit state; left shifts drop high bits, which is
    // defined for unsigned types, so the sequence is the same on every platform.
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Returns 0 to n - 1 by remainder; n must be above zero. Below(9) gives 0 to 8, so 1 +
    // Below(9) yields the month digits 1 to 9.
    std::size_t Below(std::size_t n) { return Next() % n; }
    // The array size N is deduced from the argument, so Pick takes only real arrays, not pointers,
    // and never indexes past the end.
    template <class T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

private:
    std::uint32_t m_state;
};

// Thirty-six words, short function words among them so generated text reads like prose; they also
// make slugs, names, file names and hosts.
const char* const kWords[] = {
    "harbour",
    "council",
    "weather",
    "the",
    "of",
    "and",
    "market",
    "report",
    "season",
    "storm",
    "village",
    "a",
    "new",
    "school",
    "budget",
    "road",
    "bridge",
    "festival",
    "to",
    "in",
    "with",
    "local",
    "people",
    "said",
    "week",
    "police",
    "year",
    "north",
    "plans",
    "for",
    "water",
    "station",
    "opening",
    "after",
    "minister",
    "team",
};

// Seven sections; the portal's navigation gets one link per section and each teaser picks one for
// its address and class.
const char* const kSections[] = { "world", "politics", "business", "sport", "culture", "science", "travel" };

// Joins count picked words with single spaces and no trailing space; a count of 0 gives an empty
// string.
std::string Words(Dice& dice, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += dice.Pick(kWords);
    }
    return text;
}

// Four hyphen-joined words and a number from 10000 to 99999, as in storm-the-road-a-43127; every
// call takes five draws from the dice.
std::string Slug(Dice& dice)
{
    std::string slug = dice.Pick(kWords);
    for (int i = 0; i < 3; ++i)
        slug += std::string("-") + dice.Pick(kWords);
    return slug + "-" + std::to_string(10000 + dice.Below(90000));
}

// A current news front page: many teasers with pictures, an inline data blob
// and tracking script, a style block, long class lists.
std::string NewsPortal()
{
    // Each generator makes its own Dice with a fixed seed, so its text does not depend on which
    // files were built before it.
    Dice dice(7);
    // The head puts addresses in link and script elements and also inside inline script and style
    // text.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Harbour Times - News, sport and weather</title>\n"
                       "<link rel=\"preconnect\" href=\"https://cdn.example.net\">\n"
                       "<link rel=\"stylesheet\" href=\"/assets/css/main.4f2a9c.css\">\n"
                       "<link rel=\"icon\" type=\"image/png\" href=\"/favicon-32.png\">\n"
                       "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/rss/front.xml\">\n"
                       "<script async src=\"https://cdn.example.net/js/analytics.min.js\"></script>\n"
                       "<script type=\"text/javascript\">\n"
                       "  window.dataLayer = window.dataLayer || [];\n"
                       "  function track(e) { dataLayer.push({'event': e, 'page': '/index.html'}); }\n"
                       "  var preload = ['img/logo.gif', 'img/spinner.gif'];\n"
                       "</script>\n<style>\n"
                       "  .hero { background: url(/img/hero-bg.jpg) no-repeat center; }\n"
                       "  .teaser__title { font: 600 1.1rem/1.3 Georgia, serif; color: #111; }\n"
                       "  @media (max-width: 600px) { .rail { display: none } }\n"
                       "</style>\n</head>\n<body class=\"front page--home theme-light\">\n"
                       "<header class=\"site-header\"><a class=\"logo\" href=\"/\"><img src=\"/img/logo.svg\" "
                       "alt=\"Harbour Times\" width=\"180\" height=\"40\"></a>\n<nav class=\"main-nav\"><ul>\n";
    for (const char* section : kSections) {
        page += "<li class=\"main-nav__item\"><a class=\"main-nav__link\" href=\"/" + std::string(section)
            + "/\" data-track=\"nav\">" + section + "</a></li>\n";
    }
    page += "</ul></nav></header>\n<main id=\"content\" class=\"grid grid--front\">\n";
    // Whole teasers are appended until the page reaches 52000 bytes, so it ends up to one teaser
    // plus the footer past that size.
    while (page.size() < 52000) {
        const std::string section = dice.Pick(kSections);
        // For example /sport/2024/03/ followed by a slug and .html; the month digit is 1 to 9.
        const std::string url
            = "/" + section + "/2024/0" + std::to_string(1 + dice.Below(9)) + "/" + Slug(dice) + ".html";
        // The picture base has no extension; the 480 and 960 width suffixes and .jpg are added in
        // src and srcset.
        const std::string img = "/img/2024/" + std::to_string(dice.Below(1000)) + "/" + Slug(dice);
        // Each teaser carries the article address twice, a picture in src and a two-entry srcset,
        // an onclick handler and a link back to its section.
        page += "<article class=\"teaser teaser--" + section + " teaser--with-image\" data-id=\""
            + std::to_string(dice.Next() % 1000000)
            + "\">\n"
              "  <a class=\"teaser__media\" href=\""
            + url
            + "\" onclick=\"track('teaser')\">"
              "<img class=\"teaser__img\" src=\""
            + img + "-480.jpg\" srcset=\"" + img + "-480.jpg 480w, " + img
            + "-960.jpg 960w\" sizes=\"(max-width: 600px) 100vw, 480px\" width=\"480\" height=\"270\" "
              "alt=\""
            + Words(dice, 6)
            + "\" loading=\"lazy\"></a>\n"
              "  <h2 class=\"teaser__title\"><a href=\""
            + url + "\">" + Words(dice, 7 + dice.Below(5))
            + "</a></h2>\n"
              "  <p class=\"teaser__standfirst\">"
            + Words(dice, 25 + dice.Below(20))
            + ".</p>\n"
              "  <footer class=\"teaser__meta\"><time datetime=\"2024-05-"
            + std::to_string(10 + dice.Below(18)) + "T08:30:00Z\">" + std::to_string(1 + dice.Below(12))
            + " hours ago</time> <a class=\"tag\" href=\"/" + section + "/\">" + section
            + "</a></footer>\n</article>\n";
    }
    // The footer adds a mailto link and a script whose JSON holds paths, so the walk also meets
    // addresses inside script text.
    page += "</main>\n<footer class=\"site-footer\"><p>&copy; 2024 Harbour Times. <a href=\"/about/\">About</a> "
            "<a href=\"/contact.html\">Contact</a> <a href=\"mailto:news@harbour.example\">Tips</a></p></footer>\n"
            "<script>window.__STATE__ = {\"edition\":\"uk\",\"next\":\"/page/2.html\",\"logo\":\"/img/logo.gif\"};"
            "</script>\n</body></html>\n";
    return page;
}

// An older forum thread: table layout, font tags, background pictures,
// rollover handlers, smileys, signatures.
std::string ForumThread()
{
    Dice dice(11);
    std::string page
        = "<html><head><title>Harbour Forum :: Storm damage on the north pier</title>\n"
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
          "<link rel=\"stylesheet\" href=\"templates/subSilver/subSilver.css\" type=\"text/css\">\n"
          "<script language=\"JavaScript\" type=\"text/javascript\">\n<!--\n"
          "function swap(n, f) { document.images[n].src = f; }\n"
          "var on = new Image(); on.src = 'templates/subSilver/images/reply_on.gif';\n//-->\n</script>\n"
          "</head>\n<body bgcolor=\"#E5E5E5\" background=\"templates/subSilver/images/bg.gif\" text=\"#000000\">\n"
          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"10\" border=\"0\" align=\"center\"><tr>"
          "<td class=\"bodyline\"><a href=\"index.php\"><img src=\"templates/subSilver/images/logo_phpBB.gif\" "
          "border=\"0\" alt=\"Forum Index\" vspace=\"1\" /></a></td></tr></table>\n";
    // post numbers the anchors, post ids and rollover image names of each post.
    int post = 0;
    while (page.size() < 40000) {
        ++post;
        // Each post nests tables and adds an anchor, an avatar, a link with a fragment, a quote
        // link whose query holds &amp; and whose handlers pass image paths in single quotes, a
        // smiley and an external signature link.
        page += "<table width=\"100%\" cellpadding=\"3\" cellspacing=\"1\" border=\"0\" class=\"forumline\">\n"
                "<tr><td width=\"150\" align=\"left\" valign=\"top\" class=\"row1\" background=\"templates/subSilver/"
                "images/cellpic1.gif\"><span class=\"name\"><a name=\""
            + std::to_string(1000 + post) + "\"></a><b>" + dice.Pick(kWords) + "_" + std::to_string(dice.Below(100))
            + "</b></span><br /><span class=\"postdetails\">"
              "Joined: "
            + std::to_string(1 + dice.Below(28)) + " Mar 2004<br />Posts: " + std::to_string(dice.Below(900))
            + "<br /><img src=\"images/avatars/" + std::to_string(dice.Below(400))
            + ".gif\" alt=\"\" border=\"0\" />"
              "</span></td>\n<td class=\"row1\" width=\"100%\" height=\"28\" valign=\"top\"><table width=\"100%\" "
              "border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"100%\"><a href=\"viewtopic.php?p="
            + std::to_string(20000 + post) + "#" + std::to_string(20000 + post)
            + "\"><img src=\"templates/subSilver/"
              "images/icon_minipost.gif\" width=\"12\" height=\"9\" alt=\"Post\" border=\"0\" /></a>"
              "<span class=\"postdetails\">Posted: Tue May 11, 2004 "
            + std::to_string(dice.Below(24)) + ":" + std::to_string(10 + dice.Below(50))
            + " pm</span></td>\n<td valign=\"top\" nowrap=\"nowrap\">"
              "<a href=\"posting.php?mode=quote&amp;p="
            + std::to_string(20000 + post) + "\" onmouseover=\"swap('q" + std::to_string(post)
            + "','templates/subSilver/images/lang_english/icon_quote_on.gif')\" onmouseout=\"swap('q"
            + std::to_string(post) + "','templates/subSilver/images/lang_english/icon_quote.gif')\"><img name=\"q"
            + std::to_string(post)
            + "\" src=\"templates/subSilver/images/lang_english/icon_quote.gif\" alt=\"Reply "
              "with quote\" border=\"0\" /></a></td></tr>\n<tr><td colspan=\"2\"><hr /></td></tr>\n"
              "<tr><td colspan=\"2\"><span class=\"postbody\">"
            + Words(dice, 30 + dice.Below(60)) + " <img src=\"images/smiles/icon_" + dice.Pick(kWords)
            + ".gif\" alt=\"\" border=\"0\" /> " + Words(dice, 20 + dice.Below(40))
            + "<br />_________________<br /><font size=\"1\"><a href=\"http://www." + dice.Pick(kWords)
            + ".example.org/\" target=\"_blank\" class=\"postlink\">my " + dice.Pick(kWords)
            + " page</a></font></span></td></tr></table></td></tr></table>\n";
    }
    page += "</body></html>\n";
    return page;
}

// Documentation: long paragraphs, code blocks, few links.
std::string DocsPage()
{
    Dice dice(23);
    std::string page
        = "<!doctype html><html><head><meta charset=utf-8><title>Configuration - Tidewater manual</title>"
          "<link rel=stylesheet href=\"../_static/docs.css\"><script src=\"../_static/search.js\" defer></script>"
          "</head><body><div class=\"document\"><nav class=\"toc\"><ul>";
    // Thirty table-of-contents links that hold only a fragment.
    for (int i = 0; i < 30; ++i)
        page += "<li><a class=\"reference internal\" href=\"#section-" + std::to_string(i) + "\">" + Words(dice, 3)
            + "</a></li>";
    page += "</ul></nav><div class=\"body\" role=\"main\">\n";
    int section = 0;
    // Sections are added until 30000 bytes; each has three paragraphs of 90 to 149 picked words
    // besides an inline code name, a code block and one relative link with a fragment, so links
    // are sparse.
    while (page.size() < 30000) {
        page += "<section id=\"section-" + std::to_string(section++) + "\"><h2>" + Words(dice, 4) + "</h2>\n";
        for (int p = 0; p < 3; ++p)
            page += "<p>" + Words(dice, 60 + dice.Below(60)) + " <code class=\"literal\">" + dice.Pick(kWords) + "_"
                + dice.Pick(kWords) + "</code> " + Words(dice, 30) + ".</p>\n";
        page += "<div class=\"highlight\"><pre><span class=\"k\">[" + std::string(dice.Pick(kWords)) + "]</span>\n"
            + dice.Pick(kWords) + " = " + std::to_string(dice.Below(500)) + "\npath = /var/lib/" + dice.Pick(kWords)
            + "\n</pre></div>\n<p>See <a href=\"" + dice.Pick(kWords) + ".html#" + dice.Pick(kWords) + "\">"
            + Words(dice, 3) + "</a>.</p></section>\n";
    }
    page += "</div></div></body></html>\n";
    return page;
}

std::string StyleSheet()
{
    Dice dice(5);
    // Opens with two imports, one in url() form and one as a bare quoted string.
    std::string css = "@charset \"utf-8\";\n@import url(\"base/reset.css\");\n@import 'base/fonts.css';\n";
    while (css.size() < 25000) {
        const std::string name = dice.Pick(kWords);
        // The colour is # followed by a number from 100 to 899, so always three digits.
        css += "." + name + "-" + std::to_string(dice.Below(100)) + " {\n  margin: 0 0 "
            + std::to_string(dice.Below(40)) + "px;\n  padding: 4px 8px;\n  color: #"
            + std::to_string(100 + dice.Below(800)) + ";\n";
        // About one rule in three gets a background picture in url(), and about one in eight is
        // followed by a media query.
        if (dice.Below(3) == 0)
            css += "  background: #fff url(../img/" + name + "/bg_" + std::to_string(dice.Below(50))
                + ".png) repeat-x 0 0;\n";
        css += "  font-family: \"Helvetica Neue\", Arial, sans-serif;\n}\n";
        if (dice.Below(8) == 0)
            css += "@media (min-width: 768px) { ." + name + " { display: flex; } }\n";
    }
    return css;
}

std::string Script()
{
    Dice dice(3);
    std::string js = "(function () {\n  'use strict';\n  var base = '/static/';\n";
    while (js.size() < 30000) {
        const std::string name = std::string(dice.Pick(kWords)) + std::to_string(dice.Below(100));
        js += "  function " + name
            + "(el, opts) {\n    if (!el) { return null; }\n"
              "    var cls = \""
            + dice.Pick(kWords) + "-" + dice.Pick(kWords)
            + "\";\n"
              "    el.className += ' ' + cls;\n    for (var i = 0; i < opts.length; i++) {\n"
              "      el.setAttribute('data-' + opts[i].key, opts[i].value);\n    }\n";
        // About one function in four assigns a picture path built in a string, and about one in
        // six writes markup with an unquoted href through document.write.
        if (dice.Below(4) == 0)
            js += "    el.src = base + 'img/" + std::string(dice.Pick(kWords)) + ".gif';\n";
        if (dice.Below(6) == 0)
            js += "    document.write('<a href=" + std::string(dice.Pick(kWords)) + ".htm>more</a>');\n";
        js += "    return el;\n  }\n";
    }
    js += "})();\n";
    return js;
}

// A generated file and the label the benchmarks show for it.
struct Sample {
    const char* name;
    std::string text;
};

const std::vector<Sample>& Pages()
{
    // Built once, on the first call, and kept for the process, so generation is never inside a
    // timed loop; the order news, forum, docs is what the argument 0 to 2 selects.
    static const std::vector<Sample> pages
        = { { "news_portal", NewsPortal() }, { "forum_thread", ForumThread() }, { "docs_page", DocsPage() } };
    return pages;
}

// Loads parser.ini through LoadParserRules once, on the first call, then returns
// ks::ParserRules(); a failed load is printed and the benchmarks still run.
const ks::TParserRules& DeliveredRules()
{
    static const bool loaded = [] {
        const ks::TParserRulesLoad load
            = ks::LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_BENCH) + "/parser.ini", "bench");
        if (!load)
            std::fprintf(stderr, "%s\n", load.Message.c_str());
        return load.Loaded;
    }();
    (void)loaded;
    return ks::ParserRules();
}

using NextLink = std::string (ks::TKSParser::*)();

void Report(benchmark::State& state, std::size_t bytes, std::size_t links)
{
    // Bytes per second count the file's size once per iteration; the product is taken in size_t
    // before the cast.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    // links is from the last iteration, which equals every iteration's count since each walks the
    // same bytes from the start.
    state.counters["links"] = static_cast<double>(links);
}

void WalkFile(benchmark::State& state, const std::string& text, NextLink next, bool withText)
{
    const ks::TParserRules& rules = DeliveredRules();
    std::size_t links = 0;
    for (auto _ : state) {
        // A new parser for each iteration restarts the walk at the start of the text; its
        // construction is timed with the walk.
        ks::TKSParser parser(text, rules);
        // Reset each iteration, so links ends as one walk's count, not a sum.
        links = 0;
        for (std::string link = (parser.*next)(); !link.empty(); link = (parser.*next)()) {
            ++links;
            if (withText)
                benchmark::DoNotOptimize(parser.LinkText());
        }
        // Marks the final scan position as used, so the compiler cannot drop the walk.
        benchmark::DoNotOptimize(parser.ScanPos);
    }
    Report(state, text.size(), links);
}

// The parse worker's walk without the link texts: the parser alone.
void BM_PageWalk(benchmark::State& state)
{
    // The benchmark argument picks the page, and its name labels the result.
    const Sample& page = Pages()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.name);
    WalkFile(state, page.text, &ks::TKSParser::NextPageLink, false);
}
// DenseRange(0, 2) runs arguments 0, 1 and 2, one per page, and must stay within the three entries
// of Pages().
BENCHMARK(BM_PageWalk)->DenseRange(0, 2);

// The parse worker's loop: a link, then its text.
void BM_PageWalkWithLinkText(benchmark::State& state)
{
    const Sample& page = Pages()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.name);
    WalkFile(state, page.text, &ks::TKSParser::NextPageLink, true);
}
BENCHMARK(BM_PageWalkWithLinkText)->DenseRange(0, 2);

// The relink pass's walk: every link replaced by a longer local path.
void BM_PageRewrite(benchmark::State& state)
{
    const Sample& page = Pages()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.name);
    const ks::TParserRules& rules = DeliveredRules();
    std::size_t links = 0;
    for (auto _ : state) {
        ks::TKSParser parser(page.text, rules);
        links = 0;
        for (std::string link = parser.NextPageLink(); !link.empty(); link = parser.NextPageLink()) {
            ++links;
            parser.ReplaceLink("../../www.example.com/local/" + link);
        }
        // Marks the rewritten document's size as used, so the replacements are kept.
        benchmark::DoNotOptimize(parser.Document.size());
    }
    Report(state, page.text.size(), links);
}
BENCHMARK(BM_PageRewrite)->DenseRange(0, 2);

void BM_StyleSheetWalk(benchmark::State& state)
{
    // Generated once for all runs of this benchmark, outside the timed loop.
    static const std::string css = StyleSheet();
    WalkFile(state, css, &ks::TKSParser::NextStyleLink, false);
}
BENCHMARK(BM_StyleSheetWalk);

void BM_ScriptWalk(benchmark::State& state)
{
    // Generated once for all runs, like the style sheet above.
    static const std::string js = Script();
    WalkFile(state, js, &ks::TKSParser::NextScriptLink, false);
}
BENCHMARK(BM_ScriptWalk);

} // namespace
