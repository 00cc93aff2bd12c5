// Any text read as a profile: writing it out and reading it again changes
// nothing, and writing one key changes that key's value and nothing else.
// The input's first line is the value written; the rest is the profile.
#include "content/profile_file.h"
#include "content/text_utils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Entry {
    std::string section, name, value;
};

// What a reader sees: every readable entry of every first-of-its-name section.
std::vector<Entry> Readable(const ks::TProfileFile& ini)
{
    std::vector<Entry> entries;
    for (const std::string& section : ini.Sections()) {
        for (const std::string& name : ini.SectionNames(section))
            entries.push_back({ section, name, ini.ReadString(section, name, "\x01missing") });
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view value = split == std::string_view::npos ? input : input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const ks::TProfileFile ini = ks::TProfileFile::FromText(text);
    const std::string written = ini.Text();
    const ks::TProfileFile again = ks::TProfileFile::FromText(written);
    Check(again.Text() == written);
    const std::vector<Entry> before = Readable(ini);
    const std::vector<Entry> reread = Readable(again);
    Check(before.size() == reread.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        Check(before[i].value == reread[i].value);

    ks::TProfileFile changed = ks::TProfileFile::FromText(written);
    changed.WriteString("Fuzz", "Key", value);
    std::string expected = ks::Trim(ks::ReplaceCharBy(ks::ReplaceCharBy(value, '\r', " "), '\n', " "));
    if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"')
        expected = expected.substr(1, expected.size() - 2);
    Check(changed.ReadString("fuzz", "KEY", "\x01missing") == expected);
    // Every other readable entry reads as before.
    for (const Entry& entry : before) {
        if (ks::SameText(entry.section, "Fuzz") && ks::SameText(entry.name, "Key"))
            continue;
        Check(changed.ReadString(entry.section, entry.name, "\x01missing") == entry.value);
    }
    return 0;
}
