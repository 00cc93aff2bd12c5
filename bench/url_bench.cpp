// Speed of the address operations that run for every link of every crawled
// page: splitting (from the cache and not), resolving, normalising and the
// two together (AbsoluteUrl). Reports items per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/url.h"

namespace {

// Page addresses as the engine holds them (normalised) and the bases made
// from them with UrlBase.
const std::vector<std::string> kPages = {
    "http://www.example.com/",
    "https://news.example.org/world/2023/05/article-12345.html",
    "http://shop.example.net/catalog/category.php?id=42&sort=price",
    "https://docs.example.com/guide/v2/getting-started/index.html",
    "http://blog.example.com/2019/11/a-long-post-title-with-words/",
    "https://www.example.co.uk/products/garden/tools/spade.htm",
};

// Links as pages write them.
const std::vector<std::string> kLinks = {
    "../images/logo.png",
    "/css/site.css?v=3",
    "article-12346.html",
    "https://cdn.example.net/js/app.min.js",
    "//fonts.example.com/css?family=Open+Sans",
    "#top",
    "?page=2",
    "./sub/page.html",
    "../../index.html",
    "img/photo%20one.jpg",
    "product.php?id=7&amp;ref=list",
    "http://www.example.com/about/team.html",
    "contact.htm",
    "/",
    "downloads/manual_v2.pdf",
    "../2019/10/older-post/",
};

std::vector<std::string> Bases()
{
    std::vector<std::string> bases;
    for (const std::string& page : kPages)
        bases.push_back(ks::UrlBase(page));
    return bases;
}

// Distinct absolute addresses, more of them than the split cache has slots.
std::vector<std::string> ManyAddresses()
{
    std::vector<std::string> addresses;
    for (const std::string& base : Bases()) {
        for (const std::string& link : kLinks) {
            std::string address = ks::AbsoluteUrl(link, base);
            if (!address.empty())
                addresses.push_back(address);
        }
    }
    return addresses;
}

void BM_SplitUrlCacheHit(benchmark::State& state)
{
    const std::vector<std::string> addresses(kPages.begin(), kPages.begin() + 5);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::SplitUrl(addresses[i]));
        if (++i == addresses.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitUrlCacheHit);

// One component, as the engine asks for them (folder, file name, extension).
void BM_UrlFileExtCacheHit(benchmark::State& state)
{
    const std::vector<std::string> addresses(kPages.begin(), kPages.begin() + 5);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::UrlFileExt(addresses[i]));
        if (++i == addresses.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UrlFileExtCacheHit);

// Cycling through more addresses than slots: every call refills a slot.
void BM_SplitUrlCacheMiss(benchmark::State& state)
{
    const std::vector<std::string> addresses = ManyAddresses();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::SplitUrl(addresses[i]));
        if (++i == addresses.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitUrlCacheMiss);

void BM_UrlFileExtCacheMiss(benchmark::State& state)
{
    const std::vector<std::string> addresses = ManyAddresses();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::UrlFileExt(addresses[i]));
        if (++i == addresses.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UrlFileExtCacheMiss);

void BM_ResolveUrl(benchmark::State& state)
{
    const std::vector<std::string> bases = Bases();
    std::size_t link = 0;
    std::size_t base = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::ResolveUrl(kLinks[link], bases[base]));
        if (++link == kLinks.size()) {
            link = 0;
            if (++base == bases.size())
                base = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolveUrl);

// Normalising resolved links; each is first copied into a reused buffer, so
// the figure includes one copy of the address and no allocation.
void BM_NormaliseUrl(benchmark::State& state)
{
    std::vector<std::string> resolved;
    for (const std::string& base : Bases()) {
        for (const std::string& link : kLinks)
            resolved.push_back(ks::ResolveUrl(link, base));
    }
    std::string buffer;
    buffer.reserve(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        buffer.assign(resolved[i]);
        benchmark::DoNotOptimize(ks::NormaliseUrl(buffer));
        if (++i == resolved.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormaliseUrl);

void BM_AbsoluteUrl(benchmark::State& state)
{
    const std::vector<std::string> bases = Bases();
    std::size_t link = 0;
    std::size_t base = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::AbsoluteUrl(kLinks[link], bases[base]));
        if (++link == kLinks.size()) {
            link = 0;
            if (++base == bases.size())
                base = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AbsoluteUrl);

// Several engine threads asking for components at once: the cost of the one
// lock under contention.
void BM_UrlFileExtContended(benchmark::State& state)
{
    const std::vector<std::string> addresses(kPages.begin(), kPages.begin() + 5);
    std::size_t i = static_cast<std::size_t>(state.thread_index());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ks::UrlFileExt(addresses[i % addresses.size()]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UrlFileExtContended)->Threads(2)->UseRealTime();

} // namespace
