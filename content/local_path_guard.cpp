// content/local_path_guard.cpp — segment guards, link encoding and the
// lexical containment check.
#include "content/local_path_guard.h"

#include "content/text_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ks {

namespace {

// NUL ends a name for the system; FAT, exFAT and NTFS refuse every control.
bool IsControlByte(char c)
{
    return static_cast<unsigned char>(c) < 0x20;
}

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

// The elements of a path ("\\" read as "/"), as lexically_normal leaves
// them: "." and empty elements dropped, each ".." taking away the element
// before it (above the root it is dropped; a relative path keeps a leading
// one). The check runs for every link of every relinked page, so it works
// on the string rather than on a std::filesystem::path.
struct TNormalPath {
    bool absolute = false;
    bool trailingSlash = false; // the path ended in "/", "." or ".."
    std::vector<std::string_view> elements;
};

TNormalPath Normalised(std::string_view path)
{
    TNormalPath normal;
    normal.absolute = !path.empty() && (path.front() == '/' || path.front() == '\\');
    normal.elements.reserve(16); // one allocation for the usual depths, not one per doubling
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = FindFirstOf(path, "/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view element = path.substr(start, end - start);
        const bool last = end == path.size();
        if (element == "..") {
            if (!normal.elements.empty() && normal.elements.back() != "..")
                normal.elements.pop_back();
            else if (!normal.absolute)
                normal.elements.push_back(element);
        } else if (!element.empty() && element != ".") {
            normal.elements.push_back(element);
        }
        if (last)
            normal.trailingSlash = element.empty() || element == "." || element == "..";
        start = end + 1;
    }
    return normal;
}

std::string Joined(const TNormalPath& normal)
{
    std::string text;
    if (normal.absolute)
        text.push_back('/');
    for (std::size_t i = 0; i < normal.elements.size(); ++i) {
        if (i > 0)
            text.push_back('/');
        text.append(normal.elements[i]);
    }
    if (text.empty())
        return ".";
    // A trailing "/" stays, but not after ".." nor after the root alone.
    if (normal.trailingSlash && !normal.elements.empty() && normal.elements.back() != "..")
        text.push_back('/');
    return text;
}

} // namespace

std::string SafePathSegment(std::string_view segment)
{
    std::string safe(segment);
    if (IsOnlyDots(safe))
        return std::string(safe.size(), '_');
    for (char& c : safe) {
        if (c == '/' || c == '\\' || IsControlByte(c))
            c = '_';
    }
    return FittingSegment(UnreservedSegment(std::move(safe)));
}

std::string UnreservedSegment(std::string segment)
{
    // Checked on every segment of every link: the common case is one compare.
    static constexpr std::size_t kLongest = kPartFileSuffix.size() + kSideFileSuffix.size();
    const std::string_view tail = std::string_view(segment).substr(segment.size() - std::min(segment.size(), kLongest));
    if (EndsText(tail, kPartFileSuffix)
        || (EndsText(tail, kSideFileSuffix)
            && EndsText(tail.substr(0, tail.size() - kSideFileSuffix.size()), kPartFileSuffix)))
        segment.push_back('_');
    return segment;
}

std::string FittingSegment(std::string_view segment)
{
    if (segment.size() <= kMaxSegmentBytes)
        return std::string(segment);
    // FNV-1a: the same name always gets the same short form, in every run.
    std::uint32_t hash = 2166136261u;
    for (const char c : segment)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char mark[10];
    std::snprintf(mark, sizeof mark, "~%08x", hash);
    const std::size_t dot = segment.rfind('.');
    const bool shortExtension = dot != std::string_view::npos && dot > 0 && segment.size() - dot <= 16;
    const std::string_view extension = shortExtension ? segment.substr(dot) : std::string_view();
    std::size_t keep = kMaxSegmentBytes - extension.size() - (sizeof mark - 1);
    // Whole characters only: no UTF-8 sequence is cut.
    while (keep > 0 && (static_cast<unsigned char>(segment[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(segment.substr(0, keep)).append(mark).append(extension);
}

std::string SafeFolderPath(std::string_view folder)
{
    std::string safe;
    safe.reserve(folder.size() + 1);
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = FindFirstOf(folder, "/\\", start);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view segment = folder.substr(start, end - start);
        if (IsOnlyDots(segment)) {
            safe.append(segment.size(), '_').push_back('/');
        } else if (!segment.empty()) {
            std::string kept(segment);
            std::replace_if(kept.begin(), kept.end(), IsControlByte, '_');
            safe.append(FittingSegment(UnreservedSegment(std::move(kept)))).push_back('/');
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
    if (path.empty())
        return {};
    return Joined(Normalised(path));
}

bool IsInsideFolder(std::string_view path, std::string_view folder)
{
    const TNormalPath normalPath = Normalised(path);
    const TNormalPath normalFolder = Normalised(folder);
    if (!normalFolder.absolute && normalFolder.elements.empty()) {
        // The current folder: any relative path that does not climb out.
        return !normalPath.absolute && (normalPath.elements.empty() || normalPath.elements.front() != "..");
    }
    if (normalPath.absolute != normalFolder.absolute || normalPath.elements.size() < normalFolder.elements.size())
        return false;
    return std::equal(normalFolder.elements.begin(), normalFolder.elements.end(), normalPath.elements.begin());
}

} // namespace ks
