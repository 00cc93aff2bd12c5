// content/url_view.cpp — the address splitter without copies.
#include "content/url_view.h"

#include "content/url.h"

namespace ks::url_detail {

std::size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !IsAsciiLetter(text[0]))
        return 0;
    std::size_t i = 1;
    while (i < text.size() && IsSchemeChar(text[i]))
        ++i;
    return (i < text.size() && text[i] == ':') ? i : 0;
}

namespace {

// The port is checked but not kept: digits only, at most 65535. An empty
// port ("host:") is accepted, as in file://C:/dir where the drive reads as
// a host with an empty port.
bool IsValidPort(std::string_view port)
{
    if (port.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : port) {
        if (!IsAsciiDigit(c))
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

// host, or "[v6]", optionally followed by ":" and a port.
bool SplitHostPort(std::string_view hostPort, std::string_view& host)
{
    std::size_t hostEnd;
    if (!hostPort.empty() && hostPort[0] == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos)
            return false;
        hostEnd = close + 1;
    } else {
        hostEnd = hostPort.find(':');
        if (hostEnd == std::string_view::npos)
            hostEnd = hostPort.size();
    }
    host = hostPort.substr(0, hostEnd);
    if (hostEnd == hostPort.size())
        return true;
    if (hostPort[hostEnd] != ':')
        return false;
    return IsValidPort(hostPort.substr(hostEnd + 1));
}

} // namespace

bool ParseUrlView(std::string_view text, UrlView& view)
{
    view = UrlView {};
    const std::size_t schemeLength = SchemeLength(text);
    if (schemeLength == 0 || text.substr(schemeLength, 3) != "://")
        return false;

    const std::size_t authorityStart = schemeLength + 3;
    const std::size_t authorityEnd = FindAuthorityEnd(text, authorityStart);
    std::string_view authority = text.substr(authorityStart, authorityEnd - authorityStart);

    // The last "@" ends the user part, so an "@" typed inside a password
    // does not cut the host.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        const std::size_t colon = userInfo.find(':');
        view.user = userInfo.substr(0, colon);
        if (colon != std::string_view::npos)
            view.password = userInfo.substr(colon + 1);
        authority.remove_prefix(at + 1);
    }
    if (!SplitHostPort(authority, view.host)) {
        view = UrlView {};
        return false;
    }

    view.scheme = text.substr(0, schemeLength);
    const std::size_t extraStart = FindQueryOrFragment(text, authorityEnd);
    view.path = text.substr(authorityEnd, extraStart - authorityEnd);
    view.extraInfo = text.substr(extraStart);
    return true;
}

void AppendPercentDecoded(std::string& out, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t percent = text.find('%', i);
        const std::size_t plainEnd = percent == std::string_view::npos ? text.size() : percent;
        out.append(text.data() + i, plainEnd - i);
        i = plainEnd;
        if (i == text.size())
            break;
        if (IsDecodableEscape(text, i)) {
            out.push_back(static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2])));
            i += 3;
        } else {
            out.push_back('%');
            ++i;
        }
    }
}

std::size_t PercentDecodedLength(std::string_view text)
{
    std::size_t length = text.size();
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
        if (IsDecodableEscape(text, i)) {
            length -= 2;
            i += 2;
        }
    }
    return length;
}

bool FitsCapacities(const UrlView& view)
{
    return view.scheme.size() <= kUrlSchemeCapacity && view.host.size() <= kUrlHostCapacity
        && view.user.size() <= kUrlUserCapacity && view.password.size() <= kUrlPasswordCapacity
        && PercentDecodedLength(view.path) <= kUrlPathCapacity
        && PercentDecodedLength(view.extraInfo) <= kUrlExtraInfoCapacity;
}

} // namespace ks::url_detail
