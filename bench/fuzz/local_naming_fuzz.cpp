// Whatever a crawled address holds, its local file stays below the
// destination folder, and the link a page gets to it leads to that file.
// The input is an address, optionally followed by a NUL and a name that the
// rename list holds for it (renamelist.txt can be overwritten by a download).
#include "content/local_naming.h"
#include "content/local_path_guard.h"
#include "content/rename_list.h"
#include "content/url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::string_view kDest = "/sites/project/";

void Check(const std::string& address, const ks::TRenameList& renames)
{
    for (const bool fullPath : { true, false }) {
        ks::TRenameList naming = renames;
        for (const char* type : { "", "text/html" }) {
            const std::string file = ks::LocalFileOf(kDest, "", address, fullPath, naming, type);
            if (!ks::IsInsideFolder(file, kDest))
                std::abort();
        }
    }
    const ks::TLocalCopy target = ks::LocalCopyOf(address, renames);
    if (target.name.empty())
        return;
    const std::string file = ks::LexicallyNormal(ks::LocalFileOf(kDest, target, true));
    for (const char* page : { "http://host/a/b/p.htm", "http://other.host/x/", "http://host/" }) {
        std::string link = ks::LocalLinkTo(target, ks::LocalCopyOf(ks::UrlBase(page), renames));
        link.resize(std::min(link.size(), link.find('#')));
        const std::string reached = ks::LexicallyNormal(ks::LocalFolderOf(kDest, page) + ks::PercentDecode(link));
        if (reached != file)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string address = input.substr(0, nul);
    ks::TRenameList renames;
    if (nul != std::string::npos)
        renames.Add(address.substr(0, address.find('#')), input.substr(nul + 1));
    Check(address, renames);
    Check("http://host/" + address, renames);
    return 0;
}
