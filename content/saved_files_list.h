// content/saved_files_list.h — TSavedFilesList: the list a page-saver
// project keeps of every file the page saver wrote, one record per file,
// and the content type a file name suggests.
//
// A record is one line of six TAB-separated fields: status ("200 OK"),
// content type, the absolute address the file was saved from, the page's
// title for a page a save started from (empty for resources and frames),
// the size text ("12 KB", "512 Bytes") and the saved file's date.
//
//   TSavedFilesList list;
//   list.Add({"200 OK", "text/html", "http://h/a.htm", "A", "2 KB", "12/31/2026 10:00:00"});
//   list.Add({... the same address again ...});   // replaces the record
//   list.Text() == "200 OK\ttext/html\thttp://h/a.htm\tA\t2 KB\t12/31/2026 10:00:00\r\n"
//
// One record per address (letters folded): saving a page again replaces
// its records where they stand instead of listing them twice.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ks {

struct TSavedFileRecord {
    std::string status;
    std::string contentType;
    std::string address;
    std::string description;
    std::string size;
    std::string date;

    bool operator==(const TSavedFileRecord&) const = default;
};

class TSavedFilesList {
public:
    // Adds record, or replaces the record of its address. A record that
    // replaces one with a description keeps it when it has none itself (a
    // page saved first as a page, later met again as another page's frame).
    void Add(TSavedFileRecord record);
    const std::vector<TSavedFileRecord>& Records() const { return m_records; }
    bool Empty() const { return m_records.empty(); }
    int Count() const { return static_cast<int>(m_records.size()); }

    // The records as lines, each ended by CR LF.
    std::string Text() const;
    // Replaces the records by the non-empty lines of text.
    void SetText(std::string_view text);

private:
    std::vector<TSavedFileRecord> m_records;
    std::unordered_map<std::string, std::size_t> m_index; // folded address -> record
};

// One record as its line (without line end), and back.
std::string SavedFileLine(const TSavedFileRecord& record);
TSavedFileRecord SavedFileRecordOf(std::string_view line);

// Content type of a file name by its extension, for a download that named
// none: "photo.JPG" -> "image/jpeg", "README" -> "application/octet-stream",
// "x.bmp" -> "image/BMP" (each type keeps its letter case).
std::string ContentTypeForFileName(std::string_view fileName);

} // namespace ks
