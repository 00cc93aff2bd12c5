/*
 * Names, places and keeps the project file of a page-saver save. SuggestPageSaverProjectName turns
 * a title, or else the first address's base name, into a file-safe name and numbers it until
 * neither a project file in the current category nor a sites-folder entry has it. The constructor
 * loads an existing project, moving a damaged file aside first, or makes a new one, then marks it
 * and sets its destination. BeginSaving and AddSavedPage both go through ListAddress, which lists
 * an address once, and then Write.
 */
#include "engine/page_saver/page_saver_project.h"

#include "content/file_utils.h"
#include "content/local_naming.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/app/app_context.h"
#include "engine/app/project_names.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace ks {
namespace {

// What a project name may not hold: it names a file and a folder.
std::string ProjectNameOf(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (std::string_view("\\/:*?\"<>|\t\r\n").find(c) == std::string_view::npos)
            kept += c;
    std::string name = Trim(SafeFileName(kept));
    // Leading dots go after trimming, so a title of only dots yields an empty name rather than one
    // naming the parent folder.
    name.erase(0, name.find_first_not_of('.'));
    return name;
}

std::string CategoryFolder()
{
    const std::string category = App().LastCategory();
    // An empty category means the projects folder itself; otherwise the category becomes a
    // subfolder ending in "/".
    return App().ProjectsFolder() + (category.empty() ? std::string() : IncludeTrailingSlash(category));
}

bool NameTaken(const std::string& name)
{
    // Both a folder and a plain file of that name in the sites folder count, since either would
    // clash with the folder PageSaverSiteFolder builds.
    return FileExists(CategoryFolder() + name + ".kprj") || FolderExists(App().MyWebsitesFolder() + name)
        || FileExists(App().MyWebsitesFolder() + name);
}

bool SameAddress(const std::string& a, const std::string& b)
{
    return SameText(a, b);
}

} // namespace

std::string SuggestPageSaverProjectName(const std::string& title, const std::string& firstAddress)
{
    std::string name = ProjectNameOf(title);
    if (name.empty() && !firstAddress.empty())
        name = ProjectNameOf(ProjectBaseNameOfUrl(firstAddress));
    if (name.empty())
        return name;
    if (!NameTaken(name))
        return name;
    // No upper bound: with "News" and "News(1)" taken, this returns "News(2)".
    for (int n = 1;; ++n) {
        const std::string candidate = name + "(" + std::to_string(n) + ")";
        if (!NameTaken(candidate))
            return candidate;
    }
}

// The project made in a damaged file's place must not write over it: what
// it held may still be wanted.
void KeepDamagedFileAside(const std::string& path, const TProjectProblem& problem)
{
    std::string aside = path + ".damaged";
    // For "a.kprj" this tries "a.kprj.damaged", then "a.kprj.damaged-1", "-2" … and takes the
    // first free one.
    for (int count = 1; FileExists(aside); ++count)
        aside = path + ".damaged-" + std::to_string(count);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    // A failed rename throws, so the new project is never written over the damaged file.
    if (error)
        throw TFileError("cannot keep the damaged project file aside " + path + ": " + error.message());
    PostLog(TLogLevel::Warning, "The project file was damaged (" + problem.Text() + "); it is kept as " + aside, path);
}

std::string PageSaverSiteFolder(const std::string& name)
{
    const std::string sites = App().MyWebsitesFolder();
    return name.empty() ? sites : sites + name + "/";
}

std::string PageSaverProjectPath(const std::string& name)
{
    return CategoryFolder() + name + ".kprj";
}

TPageSaverProject::TPageSaverProject(const std::string& projectFile, const std::string& destination)
{
    if (FileExists(projectFile)) {
        std::optional<TProjectProblem> problem;
        m_task = TKSTask::LoadProject(projectFile, problem);
        // The file is moved aside whenever a problem was reported, whether or not a task came
        // back.
        if (problem)
            KeepDamagedFileAside(projectFile, *problem);
    }
    if (!m_task) {
        m_task = std::make_unique<TKSTask>();
        m_task->Category = App().LastCategory();
    }
    // Set even on a loaded project, so later writes go to the path given here.
    m_task->FileName = projectFile;
    m_task->IsPageSaverProject = true;
    // Normalised to forward slashes with a trailing "/".
    m_task->Destination = IncludeTrailingSlash(ToSlashes(destination));
}

TPageSaverProject::~TPageSaverProject() = default;

const std::string& TPageSaverProject::FileName() const
{
    return m_task->FileName;
}

const std::string& TPageSaverProject::Destination() const
{
    return m_task->Destination;
}

std::string TPageSaverProject::ListFile() const
{
    return ChangeFileExt(m_task->FileName, ".dwn");
}

void TPageSaverProject::ListAddress(const std::string& address)
{
    TKSTask& task = *m_task;
    const bool listed = SameAddress(task.URL, address)
        || std::any_of(
            task.URLs.begin(), task.URLs.end(), [&](const std::string& url) { return SameAddress(url, address); });
    if (listed)
        return;
    // The first address becomes URL; any later one is appended to URLs.
    if (task.URL.empty())
        task.URL = address;
    else
        task.URLs.push_back(address);
}

void TPageSaverProject::Write()
{
    // The category folder may not exist yet for a new project.
    ForceFolders(ExtractFilePath(m_task->FileName));
    m_task->SaveProject();
}

void TPageSaverProject::BeginSaving(const std::vector<std::string>& addresses)
{
    for (const std::string& address : addresses)
        ListAddress(address);
    // Written even when every address was already listed.
    Write();
}

void TPageSaverProject::AddSavedPage(const std::string& address, const TRenameList& renameList)
{
    ListAddress(address);
    // The project file's writing also writes its rename list beside the
    // site: it must be the one the pages were just saved with.
    m_task->RenameList().SetText(renameList.Text());
    Write();
}

} // namespace ks
