// Saving a project under a new path: the new files first, the old ones last.
#include "ui/project_editor/project_move.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"

#include <QCoreApplication>

#include <filesystem>
#include <system_error>

namespace ks {

namespace {

std::string QueueFileOf(const std::string& projectFile)
{
    return ChangeFileExt(projectFile, kDownloadStateExt);
}

// The session is moved, never copied: a secret is kept in one place only.
bool MoveSession(const std::string& fromProject, const std::string& toProject)
{
    std::error_code error;
    std::filesystem::rename(CookieFileOf(fromProject), CookieFileOf(toProject), error);
    return !error;
}

void SaveInPlace(TKSTask& task)
{
    task.SaveProject();
    App().TrackActiveProject(task);
}

} // namespace

void SaveProjectAs(TKSTask& task, const std::string& newFile)
{
    const std::string oldFile = task.FileName;
    // "General/./site.kprj" is still the file itself: saved where it is,
    // never written and then deleted as the old one.
    if (IsSameFile(oldFile, newFile))
        return SaveInPlace(task);

    const std::string oldQueue = QueueFileOf(oldFile);
    const std::string newQueue = QueueFileOf(newFile);
    const bool oldProjectExists = FileExists(oldFile);
    const bool carriesQueue = oldProjectExists && FileExists(oldQueue);
    if (carriesQueue && (!ForceFolders(ExtractFilePath(newFile)) || !CopyFileForce(oldQueue, newQueue)))
        throw TFileError(QCoreApplication::translate("ks::TdlgEditTask", "不能写入文件: ").toStdString() + newQueue);
    const bool carriesSession = oldProjectExists && CarriesSession(oldFile);
    if (carriesSession && (!ForceFolders(ExtractFilePath(newFile)) || !MoveSession(oldFile, newFile))) {
        if (carriesQueue)
            DeleteFileIfExists(newQueue);
        throw TFileError(
            QCoreApplication::translate("ks::TdlgEditTask", "不能写入文件: ").toStdString() + CookieFileOf(newFile));
    }

    task.FileName = newFile;
    try {
        task.SaveProject();
    } catch (...) {
        task.FileName = oldFile;
        if (carriesQueue)
            DeleteFileIfExists(newQueue);
        if (carriesSession)
            MoveSession(newFile, oldFile);
        throw;
    }
    if (oldProjectExists) {
        DeleteFileIfExists(oldFile);
        DeleteFileIfExists(oldQueue);
        App().RemoveActiveProject(oldFile);
    }
    App().TrackActiveProject(task);
}

} // namespace ks
