/*
 * Reads and writes a TKSTemplate's settings as keys of one section of a profile file. Reading
 * gives each missing key its default, keeps a list when its stored value is empty, and turns
 * integers that do not fit 32 bits into the default. Writing wraps list values in quotes where
 * reading the comma text back would otherwise lose a quote. LoadTemplate() and SaveTemplate() work
 * on the file named by TemplateFile; the overloads that take a TProfileFile do the key-by-key
 * work.
 */
#include "content/template.h"

#include "content/comma_text.h"
#include "content/file_utils.h"
#include "content/profile_file.h"
#include "content/text_utils.h"

#include <algorithm>
#include <limits>

namespace ks {

namespace {

constexpr std::string_view kKeyTemplateName = "Template Name";
constexpr std::string_view kKeyDescription = "Description";
constexpr std::string_view kKeyFileTypes = "File Types";
constexpr std::string_view kKeyPageLocation = "Page Location";
constexpr std::string_view kKeyResourceLocation = "Resource Location";
constexpr std::string_view kKeyDepth = "Depth";
constexpr std::string_view kKeyExcludeFilters = "URL Filters Exclude";
constexpr std::string_view kKeyIncludeFilters = "URL Filters Include";
constexpr std::string_view kKeyPageSizeMin = "Page File Size Min";
constexpr std::string_view kKeyPageSizeMax = "Page File Size Max";
constexpr std::string_view kKeyResourceSizeMin = "Resource File Size Min";
constexpr std::string_view kKeyResourceSizeMax = "Resource File Size Max";

constexpr char kQuote = '"';

// A value that does not fit 32 bits is unreadable, so it gives the fallback.
std::int32_t ReadInt32(const TProfileFile& ini, std::string_view name, std::int32_t fallback)
{
    // The fallback is widened to 64 bits, so a stored 5000000000 is caught by the range check and
    // gives the fallback.
    const std::int64_t value = ini.ReadInteger(kTemplateSection, name, fallback);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(value);
}

// Byte fields keep the low eight bits of what was stored, as assigning the
// stored integer to a byte does.
std::uint8_t ReadByte(const TProfileFile& ini, std::string_view name, std::uint8_t fallback)
{
    // A stored 300 fits 32 bits and becomes 44 (300 − 256), and a stored -1 becomes 255.
    return static_cast<std::uint8_t>(ReadInt32(ini, name, fallback));
}

// An empty value leaves the list as it was.
void ReadList(const TProfileFile& ini, std::string_view name, std::vector<std::string>& list)
{
    const std::string value = ini.ReadString(kTemplateSection, name, "");
    // A key that is missing or blank therefore cannot empty a list: the field keeps whatever it
    // held before the load.
    if (!value.empty())
        list = ParseCommaText(value);
}

std::string Wrapped(const std::string& text)
{
    return kQuote + text + kQuote;
}

bool StartsAndEndsWithQuote(const std::string& text)
{
    // Requiring two characters stops a lone quote from counting as both the opening and the
    // closing one.
    return text.size() >= 2 && text.front() == kQuote && text.back() == kQuote;
}

} // namespace

std::string FilterListValue(const std::vector<std::string>& filters)
{
    const std::string text = CommaText(filters);
    // Filters may hold quotes anywhere, so any quote at all causes the whole value to be wrapped,
    // unlike FileTypesValue, which wraps only when the text both opens and closes with one.
    return text.find(kQuote) == std::string::npos ? text : Wrapped(text);
}

// Extensions normally hold no quotes, and the value is written bare. Only a
// comma text that opens and closes with a quote (one entry with a blank, say)
// would lose that pair on reading, so only that one is wrapped.
std::string FileTypesValue(const std::vector<std::string>& fileTypes)
{
    const std::string text = CommaText(fileTypes);
    return StartsAndEndsWithQuote(text) ? Wrapped(text) : text;
}

void TKSTemplate::LoadTemplate()
{
    LoadTemplate(TProfileFile(TemplateFile));
}

void TKSTemplate::LoadTemplate(const TProfileFile& ini)
{
    TemplateName = ini.ReadString(kTemplateSection, kKeyTemplateName, "");
    Description = ini.ReadString(kTemplateSection, kKeyDescription, "");
    ReadList(ini, kKeyFileTypes, FileTypes);
    // The location defaults are the named constants, not 0, so a template without these keys still
    // gets a meaningful location.
    PageLocation = ReadByte(ini, kKeyPageLocation, kLocationCurrentSite);
    ResourceLocation = ReadByte(ini, kKeyResourceLocation, kLocationAnywhere);
    Depth = ReadInt32(ini, kKeyDepth, kDepthAllLevels);
    ReadList(ini, kKeyExcludeFilters, ExcludeFilters);
    ReadList(ini, kKeyIncludeFilters, IncludeFilters);
    PageSizeMin = ReadInt32(ini, kKeyPageSizeMin, 0);
    PageSizeMax = ReadInt32(ini, kKeyPageSizeMax, 0);
    ResourceSizeMin = ReadInt32(ini, kKeyResourceSizeMin, 0);
    ResourceSizeMax = ReadInt32(ini, kKeyResourceSizeMax, 0);
}

void TKSTemplate::SaveTemplate() const
{
    // Throws before any folder is created or any file is opened.
    if (TemplateFile.empty())
        throw TFileError("template has no file name");
    const std::string folder = ExtractFilePath(TemplateFile);
    // A bare file name has no folder part, so no folder is created; otherwise each missing folder
    // on the path is made first.
    if (!folder.empty() && !ForceFolders(folder))
        throw TFileError("cannot create folder " + folder);
    TProfileFile ini(TemplateFile);
    // Every key is written into ini before Save is called once.
    SaveTemplate(ini);
    ini.Save();
}

void TKSTemplate::SaveTemplate(TProfileFile& ini) const
{
    ini.WriteString(kTemplateSection, kKeyTemplateName, TemplateName);
    ini.WriteString(kTemplateSection, kKeyFileTypes, FileTypesValue(FileTypes));
    ini.WriteInteger(kTemplateSection, kKeyPageLocation, PageLocation);
    ini.WriteInteger(kTemplateSection, kKeyResourceLocation, ResourceLocation);
    ini.WriteInteger(kTemplateSection, kKeyDepth, Depth);
    ini.WriteString(kTemplateSection, kKeyExcludeFilters, FilterListValue(ExcludeFilters));
    ini.WriteString(kTemplateSection, kKeyIncludeFilters, FilterListValue(IncludeFilters));
    ini.WriteInteger(kTemplateSection, kKeyPageSizeMin, PageSizeMin);
    ini.WriteInteger(kTemplateSection, kKeyPageSizeMax, PageSizeMax);
    ini.WriteInteger(kTemplateSection, kKeyResourceSizeMin, ResourceSizeMin);
    ini.WriteInteger(kTemplateSection, kKeyResourceSizeMax, ResourceSizeMax);
}

bool TKSTemplate::HasFileType(std::string_view ext) const
{
    // Each listed type is compared whole with SameText, so "jpg" matches "JPG" but ".jpg" does not
    // match "jpg".
    return std::any_of(
        FileTypes.begin(), FileTypes.end(), [ext](const std::string& listed) { return SameText(listed, ext); });
}

} // namespace ks
