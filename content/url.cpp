// content/url.cpp — the split cache, the components derived from it,
// NormaliseUrl and the decoding helpers. Resolving is in url_resolve.cpp.
#include "content/url.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "content/text_utils.h"
#include "content/url_view.h"

namespace ks {

using url_detail::UrlView;

namespace {

// The engine asks for several components of the same address in a row
// (site, folder, file name, extension, extra info), so the last eleven
// different addresses keep their split. Slots are refilled strictly in turn.
class SplitCache {
public:
    // Runs read(components) under the lock, splitting the address into the
    // next slot first when no slot holds it; returns what read returns.
    template <typename Read> auto With(std::string_view address, Read&& read)
    {
        std::lock_guard lock(m_mutex);
        return read(SlotFor(address).components);
    }

    void Reset()
    {
        std::lock_guard lock(m_mutex);
        for (TURL& slot : m_slots)
            slot = TURL {};
        m_next = 0;
    }

    std::string SlotAddress(int slot)
    {
        std::lock_guard lock(m_mutex);
        if (slot < 0 || slot >= kSplitCacheSlots)
            return {};
        return m_slots[static_cast<std::size_t>(slot)].address;
    }

private:
    TURL& SlotFor(std::string_view address)
    {
        for (TURL& slot : m_slots) {
            if (slot.address == address)
                return slot;
        }
        TURL& slot = m_slots[static_cast<std::size_t>(m_next)];
        m_next = (m_next + 1) % kSplitCacheSlots;
        Fill(slot, address);
        return slot;
    }

    // Assigning into the slot's strings reuses their buffers, so a warm
    // cache splits without allocating.
    static void Fill(TURL& slot, std::string_view address)
    {
        slot.address.assign(address);
        TUrlComponents& out = slot.components;
        out.scheme.clear();
        out.host.clear();
        out.user.clear();
        out.password.clear();
        out.path.clear();
        out.extraInfo.clear();

        UrlView view;
        if (!url_detail::ParseUrlView(address, view))
            return;
        out.scheme.assign(view.scheme);
        out.host.assign(view.host);
        out.user.assign(view.user);
        out.password.assign(view.password);
        url_detail::AppendPercentDecoded(out.path, view.path);
        url_detail::AppendPercentDecoded(out.extraInfo, view.extraInfo);
        if (!FitsCapacities(out))
            out = TUrlComponents {};
    }

    static bool FitsCapacities(const TUrlComponents& c)
    {
        return c.scheme.size() <= kUrlSchemeCapacity && c.host.size() <= kUrlHostCapacity
            && c.user.size() <= kUrlUserCapacity && c.password.size() <= kUrlPasswordCapacity
            && c.path.size() <= kUrlPathCapacity && c.extraInfo.size() <= kUrlExtraInfoCapacity;
    }

    std::mutex m_mutex;
    std::array<TURL, kSplitCacheSlots> m_slots; // guarded by m_mutex
    int m_next = 0; // guarded by m_mutex
};

SplitCache& TheSplitCache()
{
    static SplitCache cache;
    return cache;
}

std::string_view AfterLastSlash(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool StartsWithDrive(std::string_view text)
{
    return text.size() >= 2 && url_detail::IsAsciiLetter(text[0]) && text[1] == ':';
}

// A "://" in the query or fragment is data, not a scheme: a typed
// "host/page?from=http://x" still gets "http://" put in front of it.
bool HasSchemeSeparator(std::string_view address)
{
    const std::size_t separator = address.find("://");
    return separator != std::string_view::npos && separator < url_detail::FindQueryOrFragment(address, 0);
}

bool EqualsFoldedLower(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
        if (folded != lower[i])
            return false;
    }
    return true;
}

// Replaces, in place and left to right, every occurrence of find (compared
// exactly, or with ASCII letters folded when find is given in lower case and
// foldCase is set) by the single character by.
void ReplaceByChar(std::string& text, std::string_view find, char by, bool foldCase)
{
    std::size_t write = 0;
    std::size_t read = 0;
    while (read < text.size()) {
        const std::string_view rest(text.data() + read, text.size() - read);
        if (rest.size() >= find.size()
            && (foldCase ? EqualsFoldedLower(rest.substr(0, find.size()), find) : rest.starts_with(find))) {
            text[write++] = by;
            read += find.size();
        } else {
            text[write++] = text[read++];
        }
    }
    text.resize(write);
}

} // namespace

TUrlComponents SplitUrl(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return c; });
}

std::string UrlScheme(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return c.scheme; });
}

std::string UrlProtocol(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return c.scheme + "://"; });
}

std::string UrlHost(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return c.host; });
}

std::string UrlSite(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) {
        std::string site;
        site.reserve(c.scheme.size() + 3 + c.host.size());
        site.append(c.scheme).append("://").append(c.host);
        return site;
    });
}

std::string UrlHostNoWww(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) {
        const std::string_view host = c.host;
        return std::string(StartsText(host, "www.") ? host.substr(4) : host);
    });
}

std::string UrlPath(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return c.path; });
}

std::string UrlFolder(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) {
        const std::string_view path = c.path;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos)
            return std::string(path);
        // The path starts with its "/", so the folder is what lies between
        // that first character and the last "/", inclusive.
        return slash == 0 ? std::string() : std::string(path.substr(1, slash));
    });
}

std::string UrlFileName(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return std::string(AfterLastSlash(c.path)); });
}

std::string UrlFileExt(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) {
        const std::string_view name = AfterLastSlash(c.path);
        const std::size_t dot = name.rfind('.');
        return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
    });
}

std::string UrlExtraInfo(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) { return c.extraInfo; });
}

std::string UrlFragment(std::string_view address)
{
    return TheSplitCache().With(address, [](const TUrlComponents& c) {
        const std::size_t hash = c.extraInfo.find('#');
        return hash == std::string::npos ? std::string() : c.extraInfo.substr(hash);
    });
}

std::string UrlWithoutFragment(std::string_view address)
{
    return std::string(address.substr(0, address.find('#')));
}

std::string UrlBase(std::string_view address)
{
    const std::size_t query = std::min(address.find('?'), address.size());
    const std::size_t slash = address.rfind('/', query);
    if (slash == std::string_view::npos)
        return std::string(address) + '/';
    return std::string(address.substr(0, slash + 1));
}

std::string UrlShortHostName(std::string_view address)
{
    const std::string host = UrlHost(address);
    std::string name = host.substr(0, std::min(host.rfind('.'), host.size()));
    if (name.starts_with("www.")) {
        name.erase(0, 4);
    } else if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        name[dot] = '_';
    }
    if (const std::size_t dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    return name;
}

bool NormaliseUrl(std::string& address)
{
    std::replace(address.begin(), address.end(), '\\', '/');
    if (!HasSchemeSeparator(address))
        address.insert(0, StartsWithDrive(address) ? "file://" : "http://");

    // The split cache is not used here: every link of every page passes
    // through, and filling the cache with them would only evict the
    // addresses whose components the engine keeps asking for.
    UrlView view;
    if (!url_detail::ParseUrlView(address, view) || !url_detail::FitsCapacities(view))
        return false;
    if (view.host.empty() && view.scheme != "file")
        return false;
    // Every stored address of a site has a path, so that its base folder is
    // the site's root: "http://h" and also "http://h:8080" and "http://h?x"
    // (whose base would otherwise be the bare "http://") get their "/".
    if (view.path.empty() && view.scheme != "file") {
        const std::size_t authorityEnd = address.size() - view.extraInfo.size();
        address.insert(authorityEnd, 1, '/');
    }

    if (address.find("%20") != std::string::npos)
        ReplaceByChar(address, "%20", ' ', false);
    if (address.find('&') != std::string::npos)
        ReplaceByChar(address, "&amp;", '&', true);
    return true;
}

std::string ToBackslashes(std::string_view text)
{
    std::string result(text);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

std::string ToSlashes(std::string_view text)
{
    std::string result(text);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string UrlDecode(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            result.push_back(' ');
        } else if (url_detail::IsDecodableEscape(text, i)) {
            result.push_back(static_cast<char>(HexToInt(text.substr(i + 1, 2))));
            i += 2;
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::int64_t HexToInt(std::string_view text)
{
    if (!text.empty() && (text.back() == 'H' || text.back() == 'h'))
        text.remove_suffix(1);
    // Unsigned arithmetic: more than sixteen digits wrap instead of overflowing.
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = url_detail::HexDigitValue(c);
        if (digit < 0)
            return 0;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(value);
}

void ResetSplitCacheForTesting()
{
    TheSplitCache().Reset();
}

std::string SplitCacheSlotForTesting(int slot)
{
    return TheSplitCache().SlotAddress(slot);
}

std::string RequestAddress(std::string_view address)
{
    static constexpr std::string_view kUnsent = "\"<>\\^`{|}";
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The host is left alone: a name outside ASCII is the resolver's matter.
    const std::size_t scheme = address.find("://");
    const std::size_t pathStart
        = scheme == std::string_view::npos ? 0 : std::min(address.find('/', scheme + 3), address.size());
    std::string out(address.substr(0, pathStart));
    out.reserve(address.size() + 8);
    for (const char c : address.substr(pathStart)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || kUnsent.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace ks
