// content/profile_file.h — INI ("profile") files, the format of every
// settings-like file of the system: project files, templates, the file-type
// groups, the parser rules' neighbours.
//
// Rules the stored files rely on:
//  - section and key names compare without regard to ASCII letter case;
//    the first matching section and the first matching key win;
//  - an entry is "name=value"; spaces and control characters around the name
//    and the value are dropped when read; a line starting with ";" is a
//    comment; "[name]" (up to the first "]") starts a section;
//  - one outer pair of double quotes around a value is removed when read;
//  - writing a key replaces its value in place and keeps every other line
//    (comments, order, unknown keys) as it was; a new key goes to the end of
//    its section, a new section to the end of the file;
//  - lines end in CR LF when written; LF, CR LF and CR are accepted; a line
//    break inside a written name or value becomes a space, so a value can
//    never add lines (keys, sections) of its own.
//
//   TProfileFile ini("/p/site.kprj");
//   ini.WriteString("Project", "Name", "Site");
//   ini.ReadString("PROJECT", "name", "") == "Site"
//   ini.Save();
#pragma once

#include "content/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TProfileFile {
public:
    // Reads path when it exists; a missing file is an empty profile.
    explicit TProfileFile(std::string path);
    // An in-memory profile made from text (no file behind it until SaveAs).
    static TProfileFile FromText(std::string_view text);

    const std::string& Path() const { return m_path; }

    std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) const;
    void WriteString(std::string_view section, std::string_view name, std::string_view value);

    // Typed values: integers and booleans ("1"/"0"; "true"/"false" read too)
    // as decimal texts, floats with "." as the decimal point, dates in the
    // "mm/dd/yyyy hh:mm:ss" form (a zero date is written as an empty text).
    // A missing, empty or unreadable value gives fallback.
    std::int64_t ReadInteger(std::string_view section, std::string_view name, std::int64_t fallback) const;
    void WriteInteger(std::string_view section, std::string_view name, std::int64_t value);
    bool ReadBool(std::string_view section, std::string_view name, bool fallback) const;
    void WriteBool(std::string_view section, std::string_view name, bool value);
    double ReadFloat(std::string_view section, std::string_view name, double fallback) const;
    void WriteFloat(std::string_view section, std::string_view name, double value);
    TDateTime ReadDateTime(std::string_view section, std::string_view name, TDateTime fallback) const;
    void WriteDateTime(std::string_view section, std::string_view name, TDateTime value);

    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view name) const;
    // Removes the first matching key of the first matching section.
    void DeleteKey(std::string_view section, std::string_view name);
    // Removes the section, and any later section of the same name, with all their lines.
    void EraseSection(std::string_view section);
    // Section names in file order.
    std::vector<std::string> Sections() const;
    // Key names of a section in file order (nothing if the section is missing).
    std::vector<std::string> SectionNames(std::string_view section) const;
    // Values of a section's entries in file order, values only, as they stand
    // (outer quotes kept, as the platform's section read gives them); lines
    // without "=" give an empty value, so both lists run in parallel.
    std::vector<std::string> SectionValues(std::string_view section) const;
    // The section's lines as they stand in the file (not parsed as keys),
    // without empty lines: for sections that hold plain lists.
    std::vector<std::string> SectionLines(std::string_view section) const;
    // Replaces a section's body by these plain lines (created at the end when missing).
    void SetSectionLines(std::string_view section, const std::vector<std::string>& lines);

    // The whole profile as it would be written (CR LF line ends).
    std::string Text() const;
    // Writes to Path() atomically (temporary file, then rename); throws TFileError.
    void Save() const;
    void SaveAs(const std::string& path);

private:
    // One line of the file, kept as written, with where its parts lie.
    struct Line {
        enum class Kind : std::uint8_t { Blank, Comment, Section, Entry };
        std::string text;
        Kind kind = Kind::Blank;
        // Section: the name inside the brackets. Entry: the name before "="
        // (the whole line when there is none), trimmed.
        std::uint32_t nameBegin = 0, nameEnd = 0;
        // Entry: the value after "=", trimmed, quotes kept. An entry line
        // without "=" has a name and no value: it reads as missing.
        std::uint32_t valueBegin = 0, valueEnd = 0;
        bool hasValue = false;

        std::string_view Name() const { return std::string_view(text).substr(nameBegin, nameEnd - nameBegin); }
        std::string_view Value() const { return std::string_view(text).substr(valueBegin, valueEnd - valueBegin); }
    };
    static Line ParseLine(std::string text);
    void ParseText(std::string_view text);
    // Index of the first section header of that name, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the next section header after header, or the line count.
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindEntry(std::string_view section, std::string_view name) const;
    // Where a new line of the section goes: after its last non-blank line.
    std::size_t AppendPoint(std::size_t header) const;
    std::size_t AddSection(std::string_view section);

    std::string m_path;
    std::vector<Line> m_lines;
    bool m_hasBom = false;
};

// One-shot forms that read the file, and for writes change and save it at
// once, as the platform's profile functions do.
std::string IniReadString(
    const std::string& file, std::string_view section, std::string_view name, std::string_view fallback);
void IniWriteString(const std::string& file, std::string_view section, std::string_view name, std::string_view value);
void IniDeleteKey(const std::string& file, std::string_view section, std::string_view name);
std::vector<std::string> IniSectionNames(const std::string& file, std::string_view section);
std::vector<std::string> IniSectionValues(const std::string& file, std::string_view section);
void IniEraseSection(const std::string& file, std::string_view section);

// The ten-entry recently-used list kept in a section of an INI file and
// mirrored in list: MruAdd moves or inserts item at pos, MruDelete removes
// the entry at pos; both keep at most ten entries and rewrite the section as
// "0" ... "9" = entry.
inline constexpr std::size_t kMruCapacity = 10;
void MruAdd(const std::string& file, std::string_view section, const std::string& item, int pos,
    std::vector<std::string>& list);
void MruDelete(const std::string& file, std::string_view section, std::vector<std::string>& list, int pos);

} // namespace ks
