// Speed of the relink pass over a stored site: RelinkPage on realistic pages
// (about 30 KB, about 100 links of every kind) whose files lie on the local
// disk, plus the two naming operations it calls for every link. Reports
// pages per second (items, wall-clock time: the disk counts) and bytes per
// second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/local_naming.h"
#include "content/local_path_guard.h"
#include "content/relink.h"
#include "content/url.h"

namespace {

namespace fs = std::filesystem;

// The pool of page files the relink benchmarks cycle through. The after-crawl benchmark relinks
// all 200 before writing the originals back.
constexpr int kPagesInPool = 200;
// PageText adds filler paragraphs until the page is within 40 bytes of this size, then closes the
// body, so each page ends close to 30 KB.
constexpr std::size_t kTargetPageSize = 30 * 1024;

// Four folders at different depths. Page i goes to folder i % 4, so page 5 lies in
// products/garden/tools/, and the same links need different relative forms on different pages.
const std::vector<std::string> kPageFolders = {
    "http://www.example.com/news/2023/05/",
    "http://www.example.com/products/garden/tools/",
    "http://www.example.com/docs/guide/",
    "http://www.example.com/",
};

// Links as a page of www.example.com writes them, and whether the crawl
// stored their target. About 100 per page.
struct BenchLink {
    std::string text;
    // Tells StoredSite whether to create a local file for the link's target, so that some links
    // point to stored files and others to none.
    bool stored;
};

// Builds 40 + 40 + 15 + 2 = 97 links. They mix absolute, root-relative, query (with &amp;),
// other-host, fragment, mailto and folder addresses.
std::vector<BenchLink> PageLinks()
{
    std::vector<BenchLink> links;
    for (int i = 0; i < 20; ++i) {
        links.push_back({ "http://www.example.com/news/2023/05/article-" + std::to_string(i) + ".html", true });
        links.push_back({ "/products/garden/item" + std::to_string(i) + ".htm", true });
    }
    for (int i = 0; i < 10; ++i) {
        links.push_back({ "/images/photo" + std::to_string(i) + ".jpg", true });
        links.push_back({ "/catalog/list.php?cat=" + std::to_string(i) + "&amp;page=2", true });
        links.push_back({ "http://cdn.example.net/static/img/banner" + std::to_string(i) + ".gif", true });
        links.push_back({ "http://www.example.com/archive/old" + std::to_string(i) + ".html", false });
    }
    for (int i = 0; i < 5; ++i) {
        links.push_back(
            { "http://www.example.com/news/2023/05/article-" + std::to_string(i) + ".html#comments", true });
        links.push_back({ "http://partner.example.org/offer" + std::to_string(i) + ".htm", false });
        links.push_back({ "#section" + std::to_string(i), false });
    }
    links.push_back({ "mailto:info@example.com", false });
    links.push_back({ "/docs/guide/", true });
    return links;
}

std::string Filler(int n)
{
    return "<p class=\"body\">Paragraph " + std::to_string(n)
        + " of the article: the garden tools on sale this week, with prices, stock and delivery times for every "
          "region. Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.</p>\r\n";
}

// Every third link (n % 3 == 0) gets an icon, icon0 to icon9, and the head and body refer to a
// stylesheet, a script and two background images. The StoredSite constructor stores all of these
// as well.
std::string PageText(const std::vector<BenchLink>& links)
{
    std::string page
        = "<html><head><title>Garden tools</title>\r\n"
          "<link rel=\"stylesheet\" href=\"/css/site.css\">\r\n"
          "<script src=\"/js/menu.js\"></script>\r\n</head>\r\n<body background=\"/images/bg.gif\">\r\n"
          "<table width=\"100%\"><tr><td style=\"background:url(/images/bar.gif)\">Menu</td></tr></table>\r\n";
    int n = 0;
    for (const BenchLink& link : links) {
        page += "<div class=\"item\"><a href=\"" + link.text + "\" title=\"More\">Item " + std::to_string(n) + "</a>";
        page += (n % 3 == 0) ? "<img src=\"/images/icon" + std::to_string(n % 10) + ".gif\" alt=\"\"></div>\r\n"
                             : "</div>\r\n";
        page += Filler(n++);
    }
    // The 40-byte margin leaves room for the closing tags added below.
    while (page.size() < kTargetPageSize - 40)
        page += Filler(n++);
    page += "</body></html>\r\n";
    return page;
}

// A stored site in a folder of the system's temporary folder (local disk),
// removed at exit.
class StoredSite {
public:
    StoredSite()
    {
        // Parser rules are loaded before anything else. If loading fails, the constructor throws
        // and no folder is created.
        const auto load = ks::LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_BENCH) + "/parser.ini");
        if (!load)
            throw std::runtime_error(load.Message);
        // The process id in the folder name keeps concurrent runs from sharing one tree.
        m_root = fs::temp_directory_path() / ("kestrow-relink-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_root);
        // A generic-separator path with a trailing slash, used as the destination for every
        // LocalFileOf and RelinkPage call.
        m_dest = m_root.generic_string() + "/";

        const std::vector<BenchLink> links = PageLinks();
        for (const BenchLink& link : links) {
            if (!link.stored)
                continue;
            // Each stored link is resolved against the site root before its file is chosen.
            const std::string address = ks::AbsoluteUrl(link.text, "http://www.example.com/");
            // Addresses containing ".php" are stored with the content type text/html, and the
            // others with an empty one.
            Store(address, link.text.find(".php") != std::string::npos ? "text/html" : "");
        }
        for (int i = 0; i < 10; ++i)
            Store("http://www.example.com/images/icon" + std::to_string(i) + ".gif", "image/gif");
        for (const char* address : { "http://www.example.com/css/site.css", "http://www.example.com/js/menu.js",
                 "http://www.example.com/images/bg.gif", "http://www.example.com/images/bar.gif" })
            Store(address, "");

        m_original = PageText(links);
        for (int i = 0; i < kPagesInPool; ++i) {
            const std::string address = kPageFolders[i % kPageFolders.size()] + "page" + std::to_string(i) + ".html";
            // Page file names come from the same rename list as the stored links, so every name is
            // decided through one m_renames.
            m_pages.push_back({ address, ks::LocalFileOf(m_dest, "", address, true, m_renames, "text/html") });
        }
        WriteOriginals();
    }

    ~StoredSite()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor at
        // exit.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // RelinkPage rewrites page files in place. Writing the original text again returns every page
    // to its state right after the crawl.
    void WriteOriginals() const
    {
        for (const Page& page : m_pages)
            ks::SaveTextFile(page.file, m_original);
    }

    struct Page {
        std::string address;
        std::string file;
    };
    const std::vector<Page>& Pages() const { return m_pages; }
    const std::string& Dest() const { return m_dest; }
    const ks::TRenameList& Renames() const { return m_renames; }
    std::size_t PageSize() const { return m_original.size(); }

private:
    void Store(const std::string& address, const std::string& contentType)
    {
        // The file holds only a short placeholder. The address decides where it is saved.
        ks::SaveTextFile(ks::LocalFileOf(m_dest, "", address, true, m_renames, contentType), "stored\r\n");
    }

    fs::path m_root;
    std::string m_dest;
    ks::TRenameList m_renames;
    std::string m_original;
    std::vector<Page> m_pages;
};

StoredSite& Site()
{
    // Built on first use by whichever benchmark runs first, and destroyed at exit, which removes
    // the folder.
    static StoredSite site;
    return site;
}

// First relinking after a crawl: every page still holds the links as the
// server sent them. Argument 0: each page on its own (the single-page call);
// 1: the pages of one pass share what they learnt about stored files.
void BM_RelinkPage_AfterCrawl(benchmark::State& state)
{
    StoredSite& site = Site();
    // Pages left relinked by an earlier benchmark in the same run are restored first, so the first
    // pass also starts from crawl output.
    site.WriteOriginals();
    // Used only with argument 1. It persists across iterations, so later pages reuse what earlier
    // ones found about stored files.
    ks::TStoredFiles passStored;
    std::size_t next = 0;
    for (auto _ : state) {
        // Once all 200 pages are done, the originals are written back with timing paused, so every
        // timed call relinks an untouched page.
        if (next == site.Pages().size()) {
            state.PauseTiming();
            site.WriteOriginals();
            next = 0;
            state.ResumeTiming();
        }
        const StoredSite::Page& page = site.Pages()[next++];
        if (state.range(0) == 0) {
            ks::RelinkPage(site.Dest(), page.file, "text/html", site.Renames(), page.address);
        } else {
            ks::RelinkPage(site.Dest(), page.file, "text/html", site.Renames(), page.address, passStored);
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Bytes are counted from the original page size, not from the rewritten file.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(site.PageSize()));
}
BENCHMARK(BM_RelinkPage_AfterCrawl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The relink command run again on pages already relinked.
void BM_RelinkPage_Again(benchmark::State& state)
{
    StoredSite& site = Site();
    ks::TStoredFiles passStored;
    std::size_t next = 0;
    for (auto _ : state) {
        // Pages are never restored here. When run alone, the first 200 iterations see the crawl
        // text and later ones see relinked pages.
        const StoredSite::Page& page = site.Pages()[next++ % site.Pages().size()];
        if (state.range(0) == 0) {
            ks::RelinkPage(site.Dest(), page.file, "text/html", site.Renames(), page.address);
        } else {
            ks::RelinkPage(site.Dest(), page.file, "text/html", site.Renames(), page.address, passStored);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(site.PageSize()));
}
BENCHMARK(BM_RelinkPage_Again)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LocalFileOf(benchmark::State& state)
{
    StoredSite& site = Site();
    std::vector<std::string> addresses;
    for (const BenchLink& link : PageLinks())
        addresses.push_back(ks::AbsoluteUrl(link.text, "http://www.example.com/news/"));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ks::LocalFileOf(site.Dest(), "", addresses[next++ % addresses.size()], true, site.Renames()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalFileOf);

void BM_LocalLinkTo(benchmark::State& state)
{
    StoredSite& site = Site();
    std::vector<std::string> addresses;
    for (const BenchLink& link : PageLinks())
        addresses.push_back(ks::AbsoluteUrl(link.text, "http://www.example.com/news/"));
    std::size_t next = 0;
    for (auto _ : state) {
        // Each link is expressed relative to a page in products/garden/tools/.
        benchmark::DoNotOptimize(ks::LocalLinkTo(
            addresses[next++ % addresses.size()], "http://www.example.com/products/garden/tools/", site.Renames()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalLinkTo);

// The containment check the relink pass makes for every "../" link: a
// climbing path resolved against the page's local folder and held against
// the destination.
void BM_IsInsideFolder(benchmark::State& state)
{
    // The first path climbs three levels from news/2023/05 back to the site folder. The second
    // climbs from docs/guide to products. The third climbs four levels, past /sites/dest. The
    // fourth holds "./" and "//" as well as "..".
    const std::vector<std::string> paths = {
        "/sites/dest/www.example.com/news/2023/05/../../../img/a/pic-17.png",
        "/sites/dest/www.example.com/docs/guide/../../products/garden/tools/rake.htm",
        "/sites/dest/www.example.com/news/../../../../etc/passwd",
        "/sites/dest/www.example.com/./products//garden/tools/../spade.htm",
    };
    std::size_t next = 0;
    for (auto _ : state) {
        // Normalising runs inside the loop, so its cost is timed together with the containment
        // check.
        const std::string file = ks::LexicallyNormal(paths[next++ % paths.size()]);
        benchmark::DoNotOptimize(ks::IsInsideFolder(file, "/sites/dest/"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsInsideFolder);

} // namespace
