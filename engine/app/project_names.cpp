#include "engine/app/project_names.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"

#include <QtGlobal>

namespace ks {

namespace {

bool ProjectFileExists(const std::string& projectFolder, const std::string& name)
{
    return FileExists(projectFolder + name + std::string(kProjectFileExt));
}

// "name(3)" → "name" and 3; anything else → itself and 0.
std::string CutCount(const std::string& name, int& start)
{
    start = 0;
    if (name.empty() || name.back() != ')')
        return name;
    const std::size_t open = name.find('(');
    if (open == std::string::npos)
        return name;
    const std::size_t close = name.find(')', open);
    const std::string digits = name.substr(open + 1, close - open - 1);
    const int number = StrToIntDef(digits, -1);
    if (digits.empty() || number < 0)
        return name;
    start = number;
    return name.substr(0, open);
}

} // namespace

bool ValidateProjectUrl(std::string& address, std::string& errorText)
{
    errorText.clear();
    if (!NormaliseUrl(address)) {
        errorText = QT_TRANSLATE_NOOP("ks::EngineTexts", "无效的网址");
        return false;
    }
    if (StartsText(address, "http://") || StartsText(address, "https://"))
        return true;
    // One whole text, so that a translation can word it as its language needs.
    errorText = QT_TRANSLATE_NOOP("ks::EngineTexts", "无效的网址\n注意: file:// 和 ftp:// 在这个版本不支持 Kestrow.");
    return false;
}

std::string SuggestProjectNameIn(
    const std::string& name, const std::string& projectFolder, const std::string& sitesFolder)
{
    std::string kept = name;
    for (int count = 0; ProjectFileExists(projectFolder, kept); ++count)
        kept = name + "(" + std::to_string(count) + ")";

    int number = 0;
    const std::string stem = CutCount(kept, number);
    // A candidate must be free as a site folder and, like the name found
    // above, as a project file: taking the count off may lead back to a
    // name whose project exists, and a new project must never take it over.
    auto taken = [&](const std::string& candidate) {
        return FolderExists(sitesFolder + candidate) || ProjectFileExists(projectFolder, candidate);
    };
    std::string candidate = stem;
    while (taken(candidate))
        candidate = stem + "(" + std::to_string(number++) + ")";
    return candidate;
}

std::string SuggestProjectName(const std::string& name, const std::string& sitesFolder)
{
    const std::string category = App().LastCategory();
    const std::string folder = App().ProjectsFolder() + (category.empty() ? std::string() : category + "/");
    return SuggestProjectNameIn(name, folder, sitesFolder);
}

std::string ProjectBaseNameOfUrl(const std::string& address)
{
    std::string name = UrlShortHostName(address);
    const std::string folder = UrlFolder(address);
    if (!folder.empty())
        name.append("_").append(ReplaceCharBy(ExcludeTrailingSlash(folder), '/', "_"));
    return name;
}

std::string SuggestProjectNameFromUrl(const std::string& address, const std::string& sitesFolder)
{
    // A leading "." would hide the project file and its site folder from
    // every listing.
    std::string name = ProjectBaseNameOfUrl(address);
    name.erase(0, name.find_first_not_of('.'));
    return name.empty() ? name : SuggestProjectName(name, sitesFolder);
}

} // namespace ks
