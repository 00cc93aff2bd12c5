/*
 * Keeps what the application remembers by path in step with a renamed or deleted node: the active
 * list, the last task and category, and the active and selected slots. An empty target means drop.
 * Each helper tests with PathHoldsFile, so moving a folder carries every reference below it.
 */
#include "engine/app/project_references.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/running_project.h"
#include "engine/project/project.h"

#include <memory>

namespace ks {

namespace {

// path moved from below from to below to; path itself when it was not below.
std::string Moved(const std::string& path, const std::string& from, const std::string& to)
{
    if (!PathHoldsFile(from, path))
        return path;
    // Swaps the prefix: for "/p/General/a.kprj" moved from "/p/General" to "/p/Work", substr(10)
    // is "/a.kprj", giving "/p/Work/a.kprj". When path equals from, the rest is empty and the
    // result is to.
    return to + path.substr(std::min(path.size(), ExcludeTrailingSlash(from).size()));
}

// The part of a path below the projects folder; empty when it is not below.
std::string CategoryOf(const std::string& folder)
{
    const std::string projects = App().ProjectsFolder();
    // With the projects folder "/p/", the folder "/p/Work/" gives "Work"; the projects folder
    // itself gives "".
    if (!PathHoldsFile(projects, folder) || folder.size() <= projects.size())
        return {};
    return ExcludeTrailingSlash(folder.substr(projects.size()));
}

void MoveActiveList(const std::string& from, const std::string& to)
{
    for (const std::string& listed : App().ActiveProjects()) {
        if (!PathHoldsFile(from, listed))
            continue;
        // An empty target leaves moved empty, so the entry is only removed.
        const std::string moved = to.empty() ? std::string() : Moved(listed, from, to);
        App().RemoveActiveProject(listed);
        if (!moved.empty())
            App().AddActiveProject(moved);
    }
}

// A node that goes leaves its parent folder as the last node.
void MoveLastNodes(const std::string& from, const std::string& to)
{
    // On a drop, the last task and category fall back to the parent of from; for
    // "/p/General/gone.kprj" that is "/p/General".
    const std::string parent = ExcludeTrailingSlash(ExtractFilePath(ExcludeTrailingSlash(from)));
    const std::string lastTask = App().LastTask();
    if (PathHoldsFile(from, lastTask))
        App().SetLastTask(to.empty() ? parent : Moved(lastTask, from, to));
    const std::string category = App().LastCategory();
    const std::string categoryFolder = App().ProjectsFolder() + category;
    if (!category.empty() && PathHoldsFile(from, categoryFolder))
        App().SetLastCategory(CategoryOf(to.empty() ? parent : Moved(categoryFolder, from, to)));
}

void MoveSlots(const std::string& from, const std::string& to)
{
    const std::shared_ptr<TKSTask> selected = App().SelectedTask();
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    // A running active project is never reloaded, only an idle one.
    if (active && !active->IsRunning() && PathHoldsFile(from, active->FileName))
        App().ReloadActiveTask(to.empty() ? std::string() : Moved(active->FileName, from, to));
    if (selected && PathHoldsFile(from, selected->FileName))
        App().SelectTask(to.empty() ? std::string() : Moved(selected->FileName, from, to));
}

} // namespace

void MoveProjectReferences(const std::string& from, const std::string& to)
{
    MoveActiveList(from, to);
    MoveLastNodes(from, to);
    MoveSlots(from, to);
}

void DropProjectReferences(const std::string& path)
{
    MoveProjectReferences(path, {});
}

} // namespace ks
