/*
 * Tells whether a path is, or holds, the active project's file while it runs. An idle or missing
 * active project gives an empty file, which PathHoldsFile treats as held by nothing.
 */
#include "engine/app/running_project.h"

#include "content/local_path_guard.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"

namespace ks {

std::string RunningProjectFile()
{
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    return active && active->IsRunning() ? active->FileName : std::string();
}

bool PathHoldsFile(const std::string& path, const std::string& file)
{
    if (path.empty() || file.empty())
        return false;
    return IsInsideFolder(file, path);
}

bool HoldsRunningProject(const std::string& path)
{
    return PathHoldsFile(path, RunningProjectFile());
}

} // namespace ks
