// Fuzzes the address operations with texts as crawled pages may hold them.
// The input is "link\nbase"; besides crashes and sanitizer faults it checks
// what must hold for any input: ResolveUrl's length limit, no "." or ".."
// segment left in a resolved path, and that AbsoluteUrl only gives
// addresses that split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/url.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool HasDotSegment(std::string_view path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view link = input.substr(0, newline);
    const std::string_view base = newline == std::string_view::npos ? "http://host/d/" : input.substr(newline + 1);

    const std::string resolved = ks::ResolveUrl(link, base);
    Check(resolved.size() <= ks::kMaxResolvedUrlLength);
    if (resolved.starts_with("http://host/") && base == "http://host/d/") {
        const std::string_view rest(resolved);
        const std::size_t pathEnd = std::min(rest.find_first_of("?#"), rest.size());
        Check(!HasDotSegment(rest.substr(11, pathEnd - 11)));
    }

    const std::string absolute = ks::AbsoluteUrl(link, base);
    if (!absolute.empty()) {
        const ks::TUrlComponents parts = ks::SplitUrl(absolute);
        Check(!parts.scheme.empty());
        Check(!parts.host.empty() || parts.scheme == "file");
    }

    std::string typed(input);
    ks::NormaliseUrl(typed);
    (void)ks::UrlDecode(input);
    (void)ks::HexToInt(input);
    (void)ks::UrlFolder(input);
    (void)ks::UrlFileExt(input);
    (void)ks::UrlFragment(input);
    (void)ks::UrlShortHostName(input);
    (void)ks::UrlBase(input);
    return 0;
}
