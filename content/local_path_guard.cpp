// content/local_path_guard.cpp — segment guards, link encoding and the
// lexical containment check.
#include "content/local_path_guard.h"

#include <algorithm>
#include <filesystem>

namespace ks {

namespace {

bool IsOnlyDots(std::string_view segment)
{
    return !segment.empty() && segment.find_first_not_of('.') == std::string_view::npos;
}

bool NeedsEncoding(unsigned char c)
{
    if (c <= 0x20 || c >= 0x7F)
        return true;
    switch (c) {
    case '"':
    case '#':
    case '%':
    case '\'':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
        return true;
    default:
        return false;
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::filesystem::path NormalPath(std::string_view path)
{
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return std::filesystem::path(slashed).lexically_normal();
}

} // namespace

std::string SafePathSegment(std::string_view segment)
{
    std::string safe(segment);
    if (IsOnlyDots(safe))
        return std::string(safe.size(), '_');
    for (char& c : safe) {
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    }
    return safe;
}

std::string SafeFolderPath(std::string_view folder)
{
    std::string safe;
    safe.reserve(folder.size() + 1);
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view segment = folder.substr(start, end - start);
        if (IsOnlyDots(segment)) {
            safe.append(segment.size(), '_').push_back('/');
        } else if (!segment.empty()) {
            for (char c : segment)
                safe.push_back(c == '\0' ? '_' : c);
            safe.push_back('/');
        }
        start = end + 1;
    }
    return safe;
}

std::string EncodeLinkText(std::string_view text)
{
    std::string encoded;
    AppendLinkText(encoded, text);
    return encoded;
}

void AppendLinkText(std::string& link, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    link.reserve(link.size() + text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (NeedsEncoding(c)) {
            link.push_back('%');
            link.push_back(kHex[c >> 4]);
            link.push_back(kHex[c & 0x0F]);
        } else {
            link.push_back(ch);
        }
    }
}

std::string PercentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::string LexicallyNormal(std::string_view path)
{
    return NormalPath(path).generic_string();
}

bool IsInsideFolder(std::string_view path, std::string_view folder)
{
    const std::filesystem::path normalPath = NormalPath(path);
    const std::filesystem::path normalFolder = NormalPath(folder);
    if (normalFolder.empty() || normalFolder == ".") {
        return normalPath.is_relative() && (normalPath.empty() || *normalPath.begin() != "..");
    }
    // Compare element by element, so "/d" does not contain "/dx" and a
    // trailing "/" of either side does not matter.
    auto p = normalPath.begin();
    for (const auto& part : normalFolder) {
        if (part.empty())
            continue; // the trailing "/" of a folder
        while (p != normalPath.end() && p->empty())
            ++p;
        if (p == normalPath.end() || *p != part)
            return false;
        ++p;
    }
    return true;
}

} // namespace ks
