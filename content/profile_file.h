// content/profile_file.h — INI ("profile") files, the format of every
// settings-like file of the system: project files, templates, the file-type
// groups, the parser rules' neighbours.
//
// Rules the stored files rely on:
//  - section and key names compare without regard to ASCII letter case;
//    the first matching section and the first matching key win;
//  - one outer pair of double quotes around a value is removed when read;
//  - writing a key replaces its value in place and keeps every other line
//    (comments, order, unknown keys) as it was; a new key goes to the end of
//    its section, a new section to the end of the file;
//  - lines end in CR LF when written; LF, CR LF and CR are accepted.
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
    // "mm/dd/yyyy hh:mm:ss" form. A missing or unreadable value gives fallback.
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
    void DeleteKey(std::string_view section, std::string_view name);
    void EraseSection(std::string_view section);
    // Section names in file order.
    std::vector<std::string> Sections() const;
    // Key names of a section in file order (nothing if the section is missing).
    std::vector<std::string> SectionNames(std::string_view section) const;
    // Values of a section's entries in file order, values only.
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
    std::string m_path;
    std::vector<std::string> m_lines;
};

// One-shot forms that read the file, and for writes change and save it at
// once, as the platform's profile functions do.
std::string IniReadString(const std::string& file, std::string_view section, std::string_view name,
    std::string_view fallback);
void IniWriteString(const std::string& file, std::string_view section, std::string_view name,
    std::string_view value);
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
