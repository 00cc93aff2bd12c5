// Profile files and the address list: a project file of a few hundred lines
// read once per load, a project saved from scratch, and the sorted
// case-insensitive address index growing to a large site.
#include "content/fast_string_list.h"
#include "content/profile_file.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The 28 keys of the [Project] section. The read benchmark looks up each one, and the write
// benchmark writes each one.
const char* const kProjectKeys[]
    = { "Version", "PageSaver Project", "URL", "Start Page Title", "Server", "Can Update", "User Name", "Password",
          "Description", "Keywords", "Destination", "Save Full Path", "Status", "Schedule", "Run Method",
          "Start Page Type", "Selected Start Page", "Create Autorun", "Total Bytes", "Total Pages", "Total Resources",
          "Pages Saved", "Resources Saved", "Page Errors", "Resource Errors", "Elapsed Time", "Last Run", "Next Run" };

// Builds CRLF-separated INI text with three sections: one line per key under [Project], `urls`
// numbered entries under [URLs], and three keys under [Template]. For example, urls = 10 gives 3
// headers and 28 + 10 + 3 = 41 key lines.
std::string ProjectText(int urls)
{
    std::string text = "[Project]\r\n";
    for (const char* key : kProjectKeys)
        text += std::string(key) + "=some value of " + key + "\r\n";
    text += "[URLs]\r\n";
    for (int i = 0; i < urls; ++i)
        text += "URL" + std::to_string(i) + "=http://www.example.com/folder/page" + std::to_string(i) + ".htm\r\n";
    text += "[Template]\r\nTemplate Name=Default\r\nFile Types=HTML,Images\r\nDepth=3\r\n";
    return text;
}

void BM_ProfileReadProject(benchmark::State& state)
{
    // The text is built outside the loop, so only parsing and look-ups are timed.
    const std::string text = ProjectText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each iteration parses the whole text again. Only [Project] and [Template] are read, but
        // the cost still grows with the number of [URLs] lines that must be parsed past.
        const ks::TProfileFile ini = ks::TProfileFile::FromText(text);
        for (const char* key : kProjectKeys)
            benchmark::DoNotOptimize(ini.ReadString("Project", key, ""));
        benchmark::DoNotOptimize(ini.ReadInteger("Template", "Depth", -1));
    }
    // Reporting bytes per second lets the three text sizes be compared on throughput instead of
    // time per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ProfileReadProject)->Arg(10)->Arg(300)->Arg(3000);

void BM_ProfileWriteProject(benchmark::State& state)
{
    const auto urls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each iteration starts from empty text, so every WriteString adds a new key, and the
        // first write to a section also adds that section.
        ks::TProfileFile ini = ks::TProfileFile::FromText("");
        for (const char* key : kProjectKeys)
            ini.WriteString("Project", key, "value");
        for (int i = 0; i < urls; ++i)
            ini.WriteString("URLs", "URL" + std::to_string(i), "http://www.example.com/page.htm");
        ini.WriteInteger("Template", "Depth", 3);
        // Serialising back to text is part of the timed work, as it is when a project is saved.
        benchmark::DoNotOptimize(ini.Text());
    }
}
BENCHMARK(BM_ProfileWriteProject)->Arg(10)->Arg(300)->Arg(3000);

std::vector<std::string> Addresses(int count)
{
    // A fixed seed gives every run and every argument the same address list.
    std::mt19937 random(1);
    std::vector<std::string> addresses;
    addresses.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        addresses.push_back("http://www.example.com/folder/sub/page" + std::to_string(random()) + ".htm");
    return addresses;
}

void BM_AddressIndexGrow(benchmark::State& state)
{
    const std::vector<std::string> addresses = Addresses(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ks::TFastStringList index;
        // Sorting is switched on before the first Add, so each Add places its address in order.
        // The whole index is rebuilt every iteration.
        index.SetSorted(true);
        for (const std::string& address : addresses)
            index.Add(address);
        benchmark::DoNotOptimize(index.Count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * addresses.size()));
}
BENCHMARK(BM_AddressIndexGrow)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_AddressIndexFind(benchmark::State& state)
{
    const std::vector<std::string> addresses = Addresses(static_cast<int>(state.range(0)));
    ks::TFastStringList index;
    index.SetSorted(true);
    for (const std::string& address : addresses)
        index.Add(address);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.IndexOf(addresses[next]));
        // The step 7919 has no common factor with 100,000 (2^5·5^5), so the index visits every
        // address once before repeating, in scattered order: 0, 7919, 15838, and so on.
        next = (next + 7919) % addresses.size();
    }
}
BENCHMARK(BM_AddressIndexFind)->Arg(100'000);

} // namespace
