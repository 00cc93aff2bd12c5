/*
 * Keeps an INI-style profile as a vector of lines, each holding its own text plus the offsets of
 * its name and value, so a write replaces or inserts one line and leaves every other line's text
 * as it was. The constructor or FromText fills the vector through ParseText, which splits the text
 * on CR, LF or CR LF and classifies each piece with ParseLine. Lookups go through FindSection and
 * FindEntry, and every typed read and write goes through ReadString or WriteString. Text joins the
 * lines with CR LF, and Save writes that to the path. The free Ini* and Mru* functions each open a
 * fresh profile per call, and their writes save at once.
 */
#include "content/profile_file.h"

#include "content/file_utils.h"
#include "content/text_utils.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace ks {

namespace {

// A leading UTF-8 byte-order mark is taken off by ParseText, remembered in m_hasBom, and put back
// by Text.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    // Space, every control character and NUL count as blank. The cast keeps bytes of 0x80 and up,
    // such as UTF-8 letters, from turning negative and being taken as blank.
    return static_cast<unsigned char>(c) <= 32;
}

// A written name or value stays on its line.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    // Each CR and each LF becomes its own space, so "a\r\nb" is written as "a  b" with two spaces.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string_view StripOuterQuotes(std::string_view value)
{
    // Only one pair is removed, so ""x"" reads as "x" in quotes. A lone quote of size 1 is kept as
    // it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

std::string FloatText(double value)
{
    char text[64];
    // to_chars gives the shortest text that reads back to the same double, with "." whatever the
    // locale: 0.1 gives "0.1". On an error the text is empty.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace

TProfileFile::TProfileFile(std::string path)
    : m_path(std::move(path))
{
    // A missing file leaves no lines and no byte-order mark, so every read gives its fallback.
    if (!FileExists(m_path))
        return;
    try {
        ParseText(LoadRawFile(m_path));
    } catch (const TFileError&) {
        // An unreadable file reads like a missing one: every value its default.
        m_lines.clear();
    }
}

TProfileFile TProfileFile::FromText(std::string_view text)
{
    // The empty path makes Save throw until SaveAs gives the profile a file.
    TProfileFile profile { std::string() };
    profile.ParseText(text);
    return profile;
}

TProfileFile::Line TProfileFile::ParseLine(std::string text)
{
    Line line;
    line.text = std::move(text);
    const std::string_view t = line.text;
    std::size_t begin = 0;
    std::size_t end = t.size();
    while (begin < end && IsBlank(t[begin]))
        ++begin;
    while (end > begin && IsBlank(t[end - 1]))
        --end;
    if (begin == end)
        return line;
    // A ";" counts only as the first non-blank character. A ";" later in a line stays part of the
    // name or value.
    if (t[begin] == ';') {
        line.kind = Line::Kind::Comment;
        return line;
    }
    if (t[begin] == '[') {
        // The name runs from "[" to the first "]" untrimmed, and anything after "]" is ignored: "[
        // A ] x" names the section " A ".
        const std::size_t close = t.find(']', begin + 1);
        if (close != std::string_view::npos) {
            line.kind = Line::Kind::Section;
            line.nameBegin = static_cast<std::uint32_t>(begin + 1);
            line.nameEnd = static_cast<std::uint32_t>(close);
            return line;
        }
        // "[" without "]" is no section header; the line reads as an entry.
    }
    line.kind = Line::Kind::Entry;
    // The search stops at the trimmed end and takes the first "=", so "a = b=c" gives the name "a"
    // and the value "b=c".
    const std::size_t equals = t.substr(0, end).find('=', begin);
    std::size_t nameEnd = (equals == std::string_view::npos) ? end : equals;
    while (nameEnd > begin && IsBlank(t[nameEnd - 1]))
        --nameEnd;
    line.nameBegin = static_cast<std::uint32_t>(begin);
    line.nameEnd = static_cast<std::uint32_t>(nameEnd);
    if (equals != std::string_view::npos) {
        std::size_t valueBegin = equals + 1;
        // "name=" ends with valueBegin equal to end, so hasValue is set with an empty value, and
        // ReadString returns "" rather than the fallback.
        while (valueBegin < end && IsBlank(t[valueBegin]))
            ++valueBegin;
        line.valueBegin = static_cast<std::uint32_t>(valueBegin);
        line.valueEnd = static_cast<std::uint32_t>(end);
        line.hasValue = true;
    }
    return line;
}

void TProfileFile::ParseText(std::string_view text)
{
    m_lines.clear();
    m_hasBom = text.starts_with(kUtf8Bom);
    if (m_hasBom)
        text.remove_prefix(kUtf8Bom.size());
    // This reserves one slot per LF plus one. CR-only text may still grow the vector.
    m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t begin = 0;
    while (begin < text.size()) {
        // A CR followed by LF is taken as one break, so "a\r\n\r\nb" gives the lines "a", "" and
        // "b". A final break adds no empty line, because the loop stops once begin reaches the
        // end.
        const std::size_t end = FindFirstOf(text, "\r\n", begin);
        if (end == std::string_view::npos) {
            m_lines.push_back(ParseLine(std::string(text.substr(begin))));
            return;
        }
        m_lines.push_back(ParseLine(std::string(text.substr(begin, end - begin))));
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
    }
}

std::size_t TProfileFile::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // The first header that matches wins. Later headers of the same name are never searched by
        // reads or writes.
        if (m_lines[i].kind == Line::Kind::Section && SameText(m_lines[i].Name(), section))
            return i;
    }
    return std::string::npos;
}

std::size_t TProfileFile::SectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    // Lines before the first header belong to no section, and no lookup reaches them.
    while (i < m_lines.size() && m_lines[i].kind != Line::Kind::Section)
        ++i;
    return i;
}

std::size_t TProfileFile::FindEntry(std::string_view section, std::string_view name) const
{
    const std::size_t header = FindSection(section);
    if (header == std::string::npos)
        return std::string::npos;
    for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != Line::Kind::Section; ++i) {
        if (m_lines[i].kind == Line::Kind::Entry && SameText(m_lines[i].Name(), name))
            return i;
    }
    return std::string::npos;
}

std::size_t TProfileFile::AppendPoint(std::size_t header) const
{
    std::size_t point = SectionEnd(header);
    // The loop steps back over trailing blank lines but never above header + 1. Example: header 3,
    // entry 4, blanks 5 and 6, next header 7: SectionEnd gives 7, and the point becomes 5, so the
    // blanks stay ahead of the next header.
    while (point > header + 1 && m_lines[point - 1].kind == Line::Kind::Blank)
        --point;
    return point;
}

std::size_t TProfileFile::AddSection(std::string_view section)
{
    // A blank line keeps sections apart for whoever reads the file.
    if (!m_lines.empty() && m_lines.back().kind != Line::Kind::Blank)
        m_lines.push_back(ParseLine(std::string()));
    std::string header = "[";
    header.append(OneLine(section));
    header.push_back(']');
    m_lines.push_back(ParseLine(std::move(header)));
    // The new header is always the last line, so the append point of a new section is the end of
    // the file.
    return m_lines.size() - 1;
}

std::string TProfileFile::ReadString(std::string_view section, std::string_view name, std::string_view fallback) const
{
    const std::size_t entry = FindEntry(section, name);
    // A line without "=" reads as missing, the same as an absent key.
    if (entry == std::string::npos || !m_lines[entry].hasValue)
        return std::string(fallback);
    return std::string(StripOuterQuotes(m_lines[entry].Value()));
}

void TProfileFile::WriteString(std::string_view section, std::string_view name, std::string_view value)
{
    const std::size_t entry = FindEntry(section, name);
    if (entry != std::string::npos) {
        // The name keeps its spelling in the file; only the value changes.
        Line& line = m_lines[entry];
        // The line is rebuilt from the trimmed name, so "  Name = x" becomes "Name=new". Leading
        // blanks and any spacing around "=" are lost.
        line = ParseLine(std::string(line.Name()) + "=" + OneLine(value));
        return;
    }
    std::size_t header = FindSection(section);
    if (header == std::string::npos)
        header = AddSection(section);
    const std::size_t point = AppendPoint(header);
    // Inserting shifts the index of every later line. Nothing keeps indices across calls, so the
    // next lookup searches again.
    m_lines.insert(
        m_lines.begin() + static_cast<std::ptrdiff_t>(point), ParseLine(OneLine(name) + "=" + OneLine(value)));
}

std::int64_t TProfileFile::ReadInteger(std::string_view section, std::string_view name, std::int64_t fallback) const
{
    return StrToInt64Def(ReadString(section, name, ""), fallback);
}

void TProfileFile::WriteInteger(std::string_view section, std::string_view name, std::int64_t value)
{
    WriteString(section, name, IntToStr(value));
}

bool TProfileFile::ReadBool(std::string_view section, std::string_view name, bool fallback) const
{
    // "true" and "false" match in any letter case. Any other text that parses as an integer gives
    // true when nonzero: "2" reads true, "0" false, and "yes" gives the fallback.
    const std::string text = Trim(ReadString(section, name, ""));
    if (SameText(text, "true"))
        return true;
    if (SameText(text, "false"))
        return false;
    // The minimum int64 stands for "not a number", because a real stored value is expected to
    // differ from it.
    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::min();
    const std::int64_t number = StrToInt64Def(text, none);
    return number == none ? fallback : number != 0;
}

void TProfileFile::WriteBool(std::string_view section, std::string_view name, bool value)
{
    WriteString(section, name, value ? "1" : "0");
}

double TProfileFile::ReadFloat(std::string_view section, std::string_view name, double fallback) const
{
    const std::string text = Trim(ReadString(section, name, ""));
    double value = 0;
    // from_chars reads "." whatever the locale and takes no leading "+". The check on end rejects
    // trailing text, so "1.5x" gives the fallback.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return fallback;
    return value;
}

void TProfileFile::WriteFloat(std::string_view section, std::string_view name, double value)
{
    WriteString(section, name, FloatText(value));
}

TDateTime TProfileFile::ReadDateTime(std::string_view section, std::string_view name, TDateTime fallback) const
{
    return ParseFileDate(ReadString(section, name, "")).value_or(fallback);
}

void TProfileFile::WriteDateTime(std::string_view section, std::string_view name, TDateTime value)
{
    WriteString(section, name, value.IsZero() ? std::string() : FormatFileDate(value));
}

bool TProfileFile::SectionExists(std::string_view section) const
{
    return FindSection(section) != std::string::npos;
}

bool TProfileFile::KeyExists(std::string_view section, std::string_view name) const
{
    return FindEntry(section, name) != std::string::npos;
}

void TProfileFile::DeleteKey(std::string_view section, std::string_view name)
{
    const std::size_t entry = FindEntry(section, name);
    // Only the first match is removed. A duplicate key further down becomes the one found next.
    if (entry != std::string::npos)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry));
}

void TProfileFile::EraseSection(std::string_view section)
{
    // Each pass searches again because erasing shifts indices. It removes a header through the
    // line before the next header, comments and blank separators included.
    for (std::size_t header = FindSection(section); header != std::string::npos; header = FindSection(section)) {
        const std::size_t end = SectionEnd(header);
        m_lines.erase(
            m_lines.begin() + static_cast<std::ptrdiff_t>(header), m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

std::vector<std::string> TProfileFile::Sections() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Section)
            names.emplace_back(line.Name());
    }
    return names;
}

std::vector<std::string> TProfileFile::SectionNames(std::string_view section) const
{
    std::vector<std::string> names;
    const std::size_t header = FindSection(section);
    if (header == std::string::npos)
        return names;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        // Entries with an empty name, such as a line "=x", are skipped. SectionValues uses the
        // same filter, so the two lists stay index for index.
        if (m_lines[i].kind == Line::Kind::Entry && !m_lines[i].Name().empty())
            names.emplace_back(m_lines[i].Name());
    }
    return names;
}

std::vector<std::string> TProfileFile::SectionValues(std::string_view section) const
{
    std::vector<std::string> values;
    const std::size_t header = FindSection(section);
    if (header == std::string::npos)
        return values;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        if (m_lines[i].kind == Line::Kind::Entry && !m_lines[i].Name().empty())
            values.emplace_back(m_lines[i].Value());
    }
    return values;
}

std::vector<std::string> TProfileFile::SectionLines(std::string_view section) const
{
    std::vector<std::string> lines;
    const std::size_t header = FindSection(section);
    if (header == std::string::npos)
        return lines;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        // Comments and untrimmed entry text are included. Only lines with nothing but blanks are
        // dropped.
        if (m_lines[i].kind != Line::Kind::Blank)
            lines.push_back(m_lines[i].text);
    }
    return lines;
}

void TProfileFile::SetSectionLines(std::string_view section, const std::vector<std::string>& lines)
{
    std::size_t header = FindSection(section);
    if (header == std::string::npos)
        header = AddSection(section);
    // The blank lines that part this section from the next one stay.
    const std::size_t bodyEnd = AppendPoint(header);
    // The old body is erased first and the new lines are inserted after the header. An empty
    // vector leaves only the header and its trailing blanks.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
        m_lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
    std::vector<Line> body;
    body.reserve(lines.size());
    for (const std::string& text : lines)
        body.push_back(ParseLine(OneLine(text)));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(header + 1), std::make_move_iterator(body.begin()),
        std::make_move_iterator(body.end()));
}

std::string TProfileFile::Text() const
{
    // Two extra bytes per line make room for the CR LF, so the single reserve covers the whole
    // output.
    std::size_t size = m_hasBom ? kUtf8Bom.size() : 0;
    for (const Line& line : m_lines)
        size += line.text.size() + 2;
    std::string text;
    text.reserve(size);
    if (m_hasBom)
        text.append(kUtf8Bom);
    for (const Line& line : m_lines) {
        text.append(line.text);
        text.append("\r\n");
    }
    return text;
}

void TProfileFile::Save() const
{
    // A profile made by FromText has no path, so it cannot save until SaveAs sets one.
    if (m_path.empty())
        throw TFileError("profile has no file to save to");
    SaveTextFileAtomic(m_path, Text());
}

void TProfileFile::SaveAs(const std::string& path)
{
    // The path is set before saving, so it stays changed even when Save throws.
    m_path = path;
    Save();
}

std::string IniReadString(
    const std::string& file, std::string_view section, std::string_view name, std::string_view fallback)
{
    // Each call loads and parses the whole file again. Nothing is kept between calls.
    return TProfileFile(file).ReadString(section, name, fallback);
}

void IniWriteString(const std::string& file, std::string_view section, std::string_view name, std::string_view value)
{
    TProfileFile profile(file);
    profile.WriteString(section, name, value);
    profile.Save();
}

void IniDeleteKey(const std::string& file, std::string_view section, std::string_view name)
{
    TProfileFile profile(file);
    // When the key is absent the file is not written, and a missing file is not created.
    if (!profile.KeyExists(section, name))
        return;
    profile.DeleteKey(section, name);
    profile.Save();
}

std::vector<std::string> IniSectionNames(const std::string& file, std::string_view section)
{
    return TProfileFile(file).SectionNames(section);
}

std::vector<std::string> IniSectionValues(const std::string& file, std::string_view section)
{
    return TProfileFile(file).SectionValues(section);
}

void IniEraseSection(const std::string& file, std::string_view section)
{
    TProfileFile profile(file);
    if (!profile.SectionExists(section))
        return;
    profile.EraseSection(section);
    profile.Save();
}

namespace {

void TrimMru(std::vector<std::string>& list)
{
    if (list.size() > kMruCapacity)
        list.resize(kMruCapacity);
}

void WriteMru(const std::string& file, std::string_view section, const std::vector<std::string>& list)
{
    // Erasing first and writing again puts the section at the end of the file, with keys "0" to
    // n-1 in list order.
    TProfileFile profile(file);
    profile.EraseSection(section);
    for (std::size_t i = 0; i < list.size(); ++i)
        profile.WriteString(section, std::to_string(i), list[i]);
    profile.Save();
}

} // namespace

void MruAdd(
    const std::string& file, std::string_view section, const std::string& item, int pos, std::vector<std::string>& list)
{
    // Any entry equal to item in letter case is removed before the insert, so an existing item
    // moves instead of appearing twice. Example: {a, b, c} with "B" at 0 gives {B, a, c}.
    std::erase_if(list, [&](const std::string& entry) { return SameText(entry, item); });
    // The position is clamped to the list as it stands after the removal, so a negative pos means
    // the front and a large pos means the end.
    const auto at = static_cast<std::size_t>(std::clamp(pos, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    TrimMru(list);
    WriteMru(file, section, list);
}

void MruDelete(const std::string& file, std::string_view section, std::vector<std::string>& list, int pos)
{
    // A position out of range leaves the list unchanged, yet the section is still written again.
    if (pos >= 0 && static_cast<std::size_t>(pos) < list.size())
        list.erase(list.begin() + pos);
    TrimMru(list);
    WriteMru(file, section, list);
}

} // namespace ks
