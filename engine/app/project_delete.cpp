#include "engine/app/project_delete.h"

#include "content/file_utils.h"
#include "content/local_path_guard.h"
#include "content/profile_file.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/project_references.h"
#include "engine/app/project_rename.h"
#include "engine/app/running_project.h"
#include "engine/project/project.h"
#include "engine/project/project_keys.h"
#include "engine/project/project_session.h"
#include "platform/app_folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ks {

namespace {

namespace fs = std::filesystem;

std::string Normal(const std::string& path)
{
    return ExcludeTrailingSlash(LexicallyNormal(path));
}

// The path with every link resolved as far as it exists.
std::string Resolved(const std::string& path)
{
    std::error_code ignored;
    const fs::path resolved = fs::weakly_canonical(path, ignored);
    return ignored ? Normal(path) : Normal(resolved.generic_string());
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// One of the two paths lies in the other (or they are one).
bool Overlap(const std::string& a, const std::string& b)
{
    return PathHoldsFile(a, b) || PathHoldsFile(b, a);
}

// The folders a project's site folder may never be nor hold.
std::vector<std::string> KeptFolders(const std::string& projectFile)
{
    return { HomeFolder(), DocumentsFolder(), App().MyWebsitesFolder(), App().ProjectsFolder(), App().TemplatesFolder(),
        DataFolder(), ExtractFilePath(projectFile) };
}

bool IsKeptFolder(const std::string& folder, const std::string& projectFile)
{
    // "/usr", "/tmp": a folder right below the root is nobody's site folder.
    if (std::count(folder.begin(), folder.end(), '/') < 2)
        return true;
    return std::ranges::any_of(KeptFolders(projectFile), [&](const std::string& kept) {
        return !kept.empty() && (PathHoldsFile(folder, kept) || PathHoldsFile(Resolved(folder), Resolved(kept)));
    });
}

bool IsShared(const std::string& folder, const std::string& projectFile)
{
    return std::ranges::any_of(OtherProjectDestinations(projectFile), [&](const std::string& other) {
        return Overlap(folder, Normal(other)) || Overlap(Resolved(folder), Resolved(other));
    });
}

// The user's data folder holds the trash; it is made when missing, since
// without it the trash could not be made either.
bool TrashFolderReady()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir().mkpath(data);
}

// A trash's own "files" folder: "Trash/files/" in the data folder, or
// ".Trash/<uid>/files/" or ".Trash-<uid>/files/" at the top of a disk.
bool IsInTrash(const QString& path)
{
    return path.contains(QStringLiteral("/Trash/files/")) || path.contains(QStringLiteral("/.Trash"));
}

// Moves one node to the trash; a missing node is skipped. When no trash can
// be found the system may put the node somewhere else instead: it is moved
// back and the failure reported.
void Trash(const std::string& path, TTrashResult& result)
{
    if (!Exists(path))
        return;
    if (!TrashFolderReady()) {
        result.failed.push_back(path + QT_TRANSLATE_NOOP("ks::EngineTexts", ": 找不到回收站"));
        return;
    }
    QFile file(QString::fromStdString(path));
    if (!file.moveToTrash()) {
        result.failed.push_back(path + ": " + file.errorString().toStdString());
        return;
    }
    const QString trashed = file.fileName();
    if (!IsInTrash(trashed)) {
        std::error_code ignored;
        fs::rename(trashed.toStdString(), path, ignored);
        result.failed.push_back(path + QT_TRANSLATE_NOOP("ks::EngineTexts", ": 找不到回收站"));
    }
}

TTrashResult Refused(const std::string& path, const std::string& reason)
{
    TTrashResult result;
    result.failed.push_back(path + ": " + reason);
    return result;
}

} // namespace

TSiteFolderCheck CheckSiteFolder(const std::string& projectFile, const std::string& destination)
{
    TSiteFolderCheck check;
    const std::string folder = Normal(destination);
    std::error_code ignored;
    if (destination.empty() || folder.empty() || folder.front() != '/' || !fs::is_directory(folder, ignored)) {
        check.reason = QT_TRANSLATE_NOOP("ks::EngineTexts", "文件夹不存在");
        return check;
    }
    if (IsKeptFolder(folder, projectFile)) {
        check.reason = QT_TRANSLATE_NOOP("ks::EngineTexts", "这个文件夹不是方案自己的文件夹");
        return check;
    }
    if (IsShared(folder, projectFile)) {
        check.reason = QT_TRANSLATE_NOOP("ks::EngineTexts", "其它方案也使用这个文件夹");
        return check;
    }
    check.offered = true;
    const std::string sites = Normal(App().MyWebsitesFolder());
    check.preTicked = PathHoldsFile(sites, folder) && PathHoldsFile(Resolved(sites), Resolved(folder));
    return check;
}

TTrashResult TrashProjectFiles(const std::string& projectFile)
{
    if (HoldsRunningProject(projectFile))
        return Refused(projectFile, kRunningProjectHint);
    if (!PathHoldsFile(App().ProjectsFolder(), projectFile) || !SameText(ExtractFileExt(projectFile), kProjectFileExt))
        return Refused(projectFile, QT_TRANSLATE_NOOP("ks::EngineTexts", "不是方案文件"));
    TTrashResult result;
    // The queue first: a queue file left without its project would be taken
    // up by the next project of that name.
    Trash(ExtractFilePath(projectFile) + FileNameNoExt(projectFile) + std::string(kDownloadStateExt), result);
    if (!result.Ok())
        return result;
    // So is a session: the next project of that name would log in with it.
    Trash(CookieFileOf(projectFile), result);
    if (!result.Ok())
        return result;
    Trash(projectFile, result);
    if (result.Ok())
        DropProjectReferences(projectFile);
    return result;
}

TRoomResult MakeRoomForProject(const std::string& projectFile, const std::function<bool()>& confirmReplace)
{
    TRoomResult result;
    if (HoldsRunningProject(projectFile)) {
        result.room = TRoomForProject::Refused;
        result.failed.emplace_back(kRunningProjectHint);
        return result;
    }
    const std::string queueFile
        = ExtractFilePath(projectFile) + FileNameNoExt(projectFile) + std::string(kDownloadStateExt);
    if (FileExists(projectFile)) {
        if (!confirmReplace()) {
            result.room = TRoomForProject::Declined;
            return result;
        }
        result.room = TRoomForProject::Replaced;
    } else if (!FileExists(queueFile) && !CarriesSession(projectFile)) {
        return result;
    }
    TTrashResult trashed = TrashProjectFiles(projectFile);
    if (!trashed.Ok()) {
        result.room = TRoomForProject::Refused;
        result.failed = std::move(trashed.failed);
    }
    return result;
}

TTrashResult TrashSiteFolder(const std::string& projectFile, const std::string& destination)
{
    if (!Exists(Normal(destination)))
        return {};
    if (PathHoldsFile(destination, RunningProjectFile()))
        return Refused(destination, kRunningProjectHint);
    const TSiteFolderCheck check = CheckSiteFolder(projectFile, destination);
    if (!check.offered)
        return Refused(destination, check.reason);
    TTrashResult result;
    Trash(Normal(destination), result);
    return result;
}

TTrashResult TrashCategoryFolder(const std::string& folder)
{
    const std::string path = Normal(folder);
    const std::string projects = Normal(App().ProjectsFolder());
    if (!PathHoldsFile(projects, path) || path == projects)
        return Refused(path, QT_TRANSLATE_NOOP("ks::EngineTexts", "不是方案文件夹"));
    if (HoldsRunningProject(path))
        return Refused(path, kRunningProjectHint);
    if (!ProjectFilesBelow(path).empty())
        return Refused(path, QT_TRANSLATE_NOOP("ks::EngineTexts", "文件夹中还有方案"));
    TTrashResult result;
    Trash(path, result);
    if (result.Ok())
        DropProjectReferences(path);
    return result;
}

std::vector<std::string> ProjectFilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && SameText(ExtractFileExt(it->path().generic_string()), kProjectFileExt))
            files.push_back(it->path().generic_string());
    }
    std::ranges::sort(files);
    return files;
}

std::vector<std::string> OtherProjectDestinations(const std::string& projectFile)
{
    std::vector<std::string> destinations;
    const std::string sites = App().MyWebsitesFolder();
    for (const std::string& file : ProjectFilesBelow(App().ProjectsFolder())) {
        if (!projectFile.empty() && Normal(file) == Normal(projectFile))
            continue;
        const std::string destination = ReadProjectDestination(TProfileFile(file), sites);
        if (!destination.empty())
            destinations.push_back(destination);
    }
    return destinations;
}

} // namespace ks
