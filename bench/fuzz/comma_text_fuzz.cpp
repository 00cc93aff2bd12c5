// Any list survives the comma form, and through a template file's value:
// the input is cut into entries at NUL bytes.
#include "content/comma_text.h"
#include "content/profile_file.h"
#include "content/template.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> list(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0')
            list.emplace_back();
        else if (c != '\r' && c != '\n') // a profile value is one line
            list.back() += c;
    }
    if (list.size() == 1 && list.front().empty())
        list.clear();

    if (ks::ParseCommaText(ks::CommaText(list)) != list)
        std::abort();

    ks::TProfileFile ini = ks::TProfileFile::FromText("");
    ks::TKSTemplate saved;
    saved.IncludeFilters = list;
    saved.FileTypes = list;
    saved.SaveTemplate(ini);
    ks::TKSTemplate loaded;
    loaded.LoadTemplate(ks::TProfileFile::FromText(ini.Text()));
    if (!list.empty() && (loaded.IncludeFilters != list || loaded.FileTypes != list))
        std::abort();
    ks::ParseCommaText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
