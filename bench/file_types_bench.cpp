// The per-link work of admission that this module owns: the file type of
// every found address, and the exclude and include filters, with the
// delivered "ftypes.ini" and a template's filter lists of realistic size.
#include "content/file_types.h"
#include "content/url_filter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes the data folder from KESTROW_DATA_DIR when that variable is set, otherwise from
// KESTROW_DATA_DIR_FOR_BENCH, so a run can point at another copy of the delivered files without a
// rebuild.
std::string DataDir()
{
    const char* fromEnvironment = std::getenv("KESTROW_DATA_DIR");
    // A set but empty variable still counts as given, and the lists are then read from
    // "/ftypes.ini".
    return fromEnvironment != nullptr ? fromEnvironment : KESTROW_DATA_DIR_FOR_BENCH;
}

// Ten addresses shared by both benchmarks: pages, style, image, video, font, document and
// executable files, two with query strings and one ending in a slash.
const std::vector<std::string> kLinks = {
    "http://www.example.com/",
    "http://www.example.com/docs/guide/install.html",
    "http://www.example.com/static/css/site.min.css",
    "http://cdn.example.net/assets/img/hero-banner-1920.webp",
    "http://www.example.com/media/videos/intro-2024.mp4",
    "http://www.example.com/download/kestrow-7.0.0-setup.exe",
    "http://www.example.com/thumb.php?file=holiday&type=jpg",
    "http://www.example.com/search?q=offline+browser&page=2",
    "http://fonts.example.org/s/notosans/v30/regular.woff2",
    "http://www.example.com/papers/2023/annual-report.pdf",
};

const std::vector<std::string> kExclude
    = { "[AL]doubleclick.net", "[AL]googlesyndication.com", "[AL]googleadservices.com", "[AL]google-analytics.com",
          "[AL]googletagmanager.com", "[AL]/ads/", "[PL]logout", "[PL]logoff", "[PL]signout" };
const std::vector<std::string> kInclude = { "[PL]/docs/", "[PL]/papers/", "[ML]/img/", "[LT]download" };

void BM_FileTypeOfUrl(benchmark::State& state)
{
    // The lists are loaded before the timed loop, so reading ftypes.ini is not measured, only the
    // lookups.
    const ks::TFileTypeLists lists = ks::LoadFileTypeLists(DataDir() + "/ftypes.ini");
    for (auto _ : state) {
        for (const std::string& link : kLinks)
            benchmark::DoNotOptimize(ks::FileTypeOfUrl(link, lists));
    }
    // One item per address per iteration, so ten items per pass over the list.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLinks.size()));
}
BENCHMARK(BM_FileTypeOfUrl);

void BM_ExcludeAndIncludeFilters(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::size_t i = 0; i < kLinks.size(); ++i) {
            // Indices 0, 3, 6 and 9 are passed as non-pages and the other six as pages, so both
            // kinds of link reach each filter.
            const bool isPage = i % 3 != 0;
            benchmark::DoNotOptimize(ks::ExcludeFiltersReject(kExclude, kLinks[i], isPage));
            benchmark::DoNotOptimize(ks::IncludeFiltersAdmit(kInclude, kLinks[i], isPage, "Download the report"));
        }
    }
    // Each item here stands for both filter calls on one address.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLinks.size()));
}
BENCHMARK(BM_ExcludeAndIncludeFilters);

} // namespace
