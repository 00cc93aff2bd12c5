/*
 * Keeps the records of saved files, one per address, with letters folded, in the order they were
 * first added, and turns them into and back from TAB-separated lines ended by CR LF. Add looks up
 * the folded address in m_index, which maps it to a position in m_records; a hit overwrites the
 * record where it stands, and a miss appends. SetText clears both containers and passes each
 * non-empty line through SavedFileRecordOf and Add, so when the text repeats an address, the last
 * line's record sits at the first line's place. It also maps a file name's extension to a content
 * type.
 */
#include "content/saved_files_list.h"

#include "content/text_utils.h"

#include <array>
#include <utility>

namespace ks {
namespace {

constexpr char kTab = '\t';

// Sorted by extension (upper case, without its dot).
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> kTypesByExtension { {
    { "AU", "audio/basic" },
    { "ASP", "text/html" },
    { "ASPX", "text/html" },
    { "AVI", "video/x-msvideo" },
    { "BMP", "image/BMP" },
    { "CFM", "text/html" },
    { "CSS", "text/css" },
    { "DOC", "application/MSWord" },
    { "EPS", "application/Postscript" },
    { "GIF", "image/gif" },
    { "HTM", "text/html" },
    { "HTML", "text/html" },
    { "HTX", "text/html" },
    { "JPEG", "image/jpeg" },
    { "JPG", "image/jpeg" },
    { "JS", "application/x-javascript" },
    { "JSP", "text/html" },
    { "MID", "audio/midi" },
    { "MOV", "video/quicktime" },
    { "MPEG", "video/mpeg" },
    { "MPG", "video/mpeg" },
    { "MP2", "audio/mpeg" },
    { "MP3", "audio/mpeg" },
    { "NSF", "text/html" },
    { "PDF", "application/pdf" },
    { "PHP", "text/html" },
    { "PHP3", "text/html" },
    { "PHTML", "text/html" },
    { "PNG", "image/png" },
    { "PS", "application/Postscript" },
    { "QT", "video/quicktime" },
    { "RA", "audio/x-realaudio" },
    { "RTF", "application/RTF" },
    { "SHTM", "text/html" },
    { "SHTML", "text/html" },
    { "SND", "audio/basic" },
    { "TIF", "image/TIFF" },
    { "TIFF", "image/TIFF" },
    { "WAV", "audio/x-wav" },
    { "WPD", "application/Wordperfect5.1" },
    { "ZIP", "application/ZIP" },
} };

std::string FoldedAddress(std::string_view address)
{
    return LowerCase(address);
}

} // namespace

// The text after the last dot is upper-cased and trimmed, so "x.bmp " gives "BMP" and then
// "image/BMP". A name without a dot is compared whole, so "README" is not found. The table is
// scanned one entry at a time, so its order does not affect the result.
std::string ContentTypeForFileName(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::string ext = Trim(UpperCase(dot == std::string_view::npos ? fileName : fileName.substr(dot + 1)));
    for (const auto& [extension, type] : kTypesByExtension)
        if (ext == extension)
            return std::string(type);
    return "application/octet-stream";
}

std::string SavedFileLine(const TSavedFileRecord& record)
{
    std::string line;
    // The fields go out in a fixed order from status to date, with a TAB before each one except
    // the first, which is the order SavedFileRecordOf reads them back in.
    for (const std::string* field :
        { &record.status, &record.contentType, &record.address, &record.description, &record.size, &record.date }) {
        if (field != &record.status)
            line += kTab;
        // A field never holds a line break or a TAB: they would split the record.
        for (char c : *field)
            line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

TSavedFileRecord SavedFileRecordOf(std::string_view line)
{
    TSavedFileRecord record;
    std::string* fields[]
        = { &record.status, &record.contentType, &record.address, &record.description, &record.size, &record.date };
    std::size_t field = 0;
    for (char c : line) {
        if (c == kTab) {
            // Reading stops at the sixth TAB, so anything after it is dropped; a line with fewer
            // TABs leaves its later fields empty.
            if (++field >= std::size(fields))
                break;
            continue;
        }
        fields[field]->push_back(c);
    }
    return record;
}

void TSavedFilesList::Add(TSavedFileRecord record)
{
    const std::string key = FoldedAddress(record.address);
    if (const auto found = m_index.find(key); found != m_index.end()) {
        TSavedFileRecord& held = m_records[found->second];
        // Taking the old description before the move keeps a page's title when the page is met
        // again as a frame with no title.
        if (record.description.empty())
            record.description = held.description;
        held = std::move(record);
        return;
    }
    // The index is taken before push_back, so it is the new record's position.
    m_index.emplace(key, m_records.size());
    m_records.push_back(std::move(record));
}

std::string TSavedFilesList::Text() const
{
    std::string text;
    for (const TSavedFileRecord& record : m_records) {
        text += SavedFileLine(record);
        text += "\r\n";
    }
    return text;
}

void TSavedFilesList::SetText(std::string_view text)
{
    m_records.clear();
    m_index.clear();
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = FindFirstOf(text, "\r\n", from);
        if (end == std::string_view::npos)
            end = text.size();
        // A CR LF pair yields an empty piece between the CR and the LF, which this check skips.
        if (end > from)
            Add(SavedFileRecordOf(text.substr(from, end - from)));
        from = end + 1;
    }
}

} // namespace ks
