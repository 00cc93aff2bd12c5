/*
 * Turns a project file from elsewhere into a new, unsaved project. It reads the file into a fresh
 * task, StartAfresh clears every trace of past runs, and the task then gets a free name in the
 * current category, with a site folder of that name below the sites folder.
 */
#include "engine/app/project_import.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/project_names.h"
#include "engine/project/project.h"

namespace ks {

namespace {

// Resets the run state that stays with the original's queue: status, schedule, run times, run
// method, every counter and the rename list.
void StartAfresh(TKSTask& task)
{
    {
        // The task's queue lock is held only while its rename list is cleared.
        TKSTask::TQueueLock lock(task);
        task.RenameList().Clear();
    }
    task.Status = TProjectStatus::Idle;
    task.Schedule.clear();
    task.NextRun = TDateTime {};
    task.LastRun = TDateTime {};
    task.ElapsedTime = TDateTime {};
    task.RunMethod = TRunMethod::New;
    for (std::atomic<int>* count : { &task.PagesSaved, &task.ResourcesSaved, &task.PageErrors, &task.ResourceErrors,
             &task.TotalPages, &task.TotalResources, &task.PagesParsed, &task.PagesDispatched, &task.MediaDispatched })
        *count = 0;
    task.TotalBytes = 0;
    // The original's keychain entry stays the original's alone.
    task.DetachPasswordKey();
}

} // namespace

std::unique_ptr<TKSTask> PrepareImportedProject(const std::string& path)
{
    if (!FileExists(path))
        return nullptr;
    auto task = std::make_unique<TKSTask>();
    task->FileName = path;
    task->ReadProjectFile();
    StartAfresh(*task);

    // A leading "." would hide the copy from every listing.
    std::string name = task->ProjectName();
    // Leading dots are cut: "..site" becomes "site", and a name made only of dots becomes empty.
    name.erase(0, name.find_first_not_of('.'));
    const std::string sites = App().MyWebsitesFolder();
    if (!name.empty())
        name = SuggestProjectName(name, sites);
    task->Destination = name.empty() ? sites : sites + name + "/";
    const std::string category = App().LastCategory();
    // With no last category, the file goes straight into the projects folder.
    task->FileName = App().ProjectsFolder() + (category.empty() ? std::string() : category + "/") + name
        + std::string(kProjectFileExt);
    return task;
}

} // namespace ks
