// Saving a project under a new path: the new files first, the old ones last.
#include "ui/project_editor/project_move.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"

#include <QCoreApplication>

namespace ks {

namespace {

std::string QueueFileOf(const std::string& projectFile)
{
    return ChangeFileExt(projectFile, kDownloadStateExt);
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

    task.FileName = newFile;
    try {
        task.SaveProject();
    } catch (...) {
        task.FileName = oldFile;
        if (carriesQueue)
            DeleteFileIfExists(newQueue);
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
