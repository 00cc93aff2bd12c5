// content/template.h — TKSTemplate, the reusable rules of a project: which
// media types to fetch, where page and media links may lead, how many link
// levels to follow, which addresses to include or exclude, size limits.
//
// A template lives in a ".ktpl" file of its own, or as the "Template"
// section inside a project file; both are INI files:
//
//   [Template]
//   Template Name=整个网站  - 完整站点
//   Description=...                       (read only; a save keeps it)
//   File Types=.gif,.jpg                  (comma text, see comma_text.h)
//   Page Location=1
//   Resource Location=2
//   Depth=-1
//   URL Filters Exclude=[PL]logout,[AL]/ads/
//   URL Filters Include=""[AL]a b",[LT]news"   (wrapped once more: see below)
//   Page File Size Min=0  ... Resource File Size Max=0
//
// Reading gives the defaults 1, 2, -1 and 0 to missing numbers; a missing or
// empty list value leaves that list as it was. Saving writes only these
// keys, in place: "Description", other keys and other sections stay.
//
//   TKSTemplate t;  t.TemplateFile = "/tpl/Site.ktpl";
//   t.LoadTemplate();        // file missing: PageLocation 1, Depth -1, ...
//   t.Depth = 2;  t.SaveTemplate();   // creates /tpl/ when missing
//
//   TProfileFile project("/p/site.kprj");   // inside a project file
//   t.SaveTemplate(project);  project.Save();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TProfileFile;

inline constexpr std::string_view kTemplateFileExt = ".ktpl";
inline constexpr std::string_view kTemplateSection = "Template";

// Where followed links may lead (PageLocation, ResourceLocation).
inline constexpr std::uint8_t kLocationCurrentFolder = 0;
inline constexpr std::uint8_t kLocationCurrentSite = 1;
inline constexpr std::uint8_t kLocationAnywhere = 2;
// Depth: -1 every level, 0 the start page only, n the start page and n levels.
inline constexpr std::int32_t kDepthAllLevels = -1;

class TKSTemplate {
public:
    std::string TemplateFile;
    std::string TemplateName;
    std::string Description;
    // Admitted media extensions with their dot (".gif"); empty admits every type.
    std::vector<std::string> FileTypes;
    std::uint8_t PageLocation = 0;
    std::uint8_t ResourceLocation = 0;
    std::int32_t Depth = 0;
    std::vector<std::string> ExcludeFilters;
    std::vector<std::string> IncludeFilters;
    std::int32_t PageSizeMin = 0;
    std::int32_t PageSizeMax = 0;
    std::int32_t ResourceSizeMin = 0;
    std::int32_t ResourceSizeMax = 0;

    // Reads TemplateFile; a missing or unreadable file gives the defaults.
    void LoadTemplate();
    void LoadTemplate(const TProfileFile& ini);
    // Writes TemplateFile, creating its folder first; throws TFileError when
    // it cannot be written (or TemplateFile is empty).
    void SaveTemplate() const;
    // Changes the "Template" section of ini; the caller saves it.
    void SaveTemplate(TProfileFile& ini) const;

    // ext (with its dot) is listed in FileTypes, letters folded.
    bool HasFileType(std::string_view ext) const;
};

// The values as written to the file: the comma text of the list, wrapped in
// one more pair of double quotes where the profile reader would otherwise
// take a pair away from the comma text.
std::string FilterListValue(const std::vector<std::string>& filters);
std::string FileTypesValue(const std::vector<std::string>& fileTypes);

} // namespace ks
