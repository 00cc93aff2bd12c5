/*
 * Renames a node of the projects folder. A project moves with its queue file and session file; a
 * folder moves on its own. RenameProjectNode first refuses a node that holds the running project,
 * then builds and checks the new path. An unchanged path succeeds without touching the disk.
 * Otherwise it renames, and it moves the remembered references only once the rename succeeded.
 */
#include "engine/app/project_rename.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/project_references.h"
#include "engine/app/running_project.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"

#include <QtGlobal>
#include <filesystem>
#include <system_error>

namespace ks {

namespace {

namespace fs = std::filesystem;

TRenameResult Refused(TRenameError error, const std::string& path, std::string message)
{
    return { error, path, std::move(message) };
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    // symlink_status makes a dangling link count as existing; a path whose status cannot be read
    // counts as absent.
    return fs::exists(fs::symlink_status(path, ignored));
}

std::string QueueFileOf(const std::string& projectFile)
{
    // Same folder and stem, queue extension: "/p/G/site.kprj" becomes "/p/G/site" plus the queue
    // extension.
    return ExtractFilePath(projectFile) + FileNameNoExt(projectFile) + std::string(kDownloadStateExt);
}

bool Move(const std::string& from, const std::string& to, std::string& reason)
{
    std::error_code error;
    // std::filesystem::rename may replace an existing target, which is why every caller checks the
    // targets first.
    fs::rename(from, to, error);
    if (error)
        reason = error.message();
    return !error;
}

// The project file first, then its queue file and its session; when a later
// move fails the earlier ones are undone, so the files never part.
TRenameResult RenameProject(const std::string& path, const std::string& target)
{
    const std::string queueFile = QueueFileOf(path);
    const std::string targetQueue = QueueFileOf(target);
    const std::string sessionFile = CookieFileOf(path);
    const std::string targetSession = CookieFileOf(target);
    // These are read before any move, so only files that existed are moved and then undone.
    const bool hasQueue = Exists(queueFile);
    const bool hasSession = Exists(sessionFile);
    // A queue file (or a session) of the new name without its project would
    // be taken for this project's: that name is as taken as the project file's.
    if (Exists(target) || Exists(targetQueue) || Exists(targetSession))
        return Refused(TRenameError::Exists, path,
            QT_TRANSLATE_NOOP("ks::EngineTexts", "这个名称已经存在: ") + FileNameNoExt(target));
    std::string reason;
    if (!Move(path, target, reason))
        return Refused(TRenameError::Failed, path, QT_TRANSLATE_NOOP("ks::EngineTexts", "不能改名: ") + reason);
    if (hasQueue && !Move(queueFile, targetQueue, reason)) {
        std::string ignored;
        // An undo failure is ignored; the reason reported is that of the move that failed.
        Move(target, path, ignored);
        return Refused(TRenameError::Failed, path, QT_TRANSLATE_NOOP("ks::EngineTexts", "不能改名: ") + reason);
    }
    // Undone in reverse order: the queue file back first, then the project file.
    if (hasSession && !Move(sessionFile, targetSession, reason)) {
        std::string ignored;
        if (hasQueue)
            Move(targetQueue, queueFile, ignored);
        Move(target, path, ignored);
        return Refused(TRenameError::Failed, path, QT_TRANSLATE_NOOP("ks::EngineTexts", "不能改名: ") + reason);
    }
    return { TRenameError::None, target, {} };
}

TRenameResult RenameFolder(const std::string& path, const std::string& target)
{
    if (Exists(target))
        return Refused(TRenameError::Exists, path,
            QT_TRANSLATE_NOOP("ks::EngineTexts", "这个名称已经存在: ") + ExtractFileName(target));
    std::string reason;
    if (!Move(path, target, reason))
        return Refused(TRenameError::Failed, path, QT_TRANSLATE_NOOP("ks::EngineTexts", "不能改名: ") + reason);
    return { TRenameError::None, target, {} };
}

} // namespace

bool IsProjectFilePath(const std::string& path)
{
    std::error_code ignored;
    // The extension is compared without regard to case, and the path must be a regular file, so a
    // folder named "x.kprj" is renamed as a folder.
    return SameText(ExtractFileExt(path), kProjectFileExt) && fs::is_regular_file(path, ignored);
}

std::string RenamedNodePath(const std::string& path, bool isProject, const std::string& text)
{
    std::string name = Trim(text);
    // "docs.kprj" loses its extension and gets it back once, so it never becomes "docs.kprj.kprj".
    if (isProject && EndsText(name, kProjectFileExt))
        name = Trim(name.substr(0, name.size() - kProjectFileExt.size()));
    // The string is built with length 3 so that the NUL character is among the rejected ones.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    if (isProject)
        name += kProjectFileExt;
    // The trailing slash is taken off first, so "/p/General/" yields the parent "/p/" plus the new
    // name.
    return ExtractFilePath(ExcludeTrailingSlash(path)) + name;
}

TRenameResult RenameProjectNode(const std::string& path, const std::string& text)
{
    if (HoldsRunningProject(path))
        return Refused(TRenameError::Running, path, kRunningProjectHint);
    const bool isProject = IsProjectFilePath(path);
    const std::string target = RenamedNodePath(path, isProject, text);
    if (target.empty())
        return Refused(
            TRenameError::BadName, path, QT_TRANSLATE_NOOP("ks::EngineTexts", "名称不能为空, 也不能含有 \"/\""));
    // The comparison is exact, so a change only of letter case still goes on to the rename.
    if (target == ExcludeTrailingSlash(path))
        return { TRenameError::None, target, {} };
    const TRenameResult result = isProject ? RenameProject(path, target) : RenameFolder(path, target);
    if (result.error == TRenameError::None)
        MoveProjectReferences(ExcludeTrailingSlash(path), target);
    return result;
}

} // namespace ks
