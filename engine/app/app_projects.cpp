// The application context's projects: the active and the selected project,
// and the list of active projects ("ActiveProjects.lst" in the projects
// folder) with the walks over it at start-up and for the scheduler.

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_clock.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"

#include <algorithm>
#include <utility>

namespace ks {

namespace {
constexpr std::string_view kActiveProjectsFile = "ActiveProjects.lst";
} // namespace

// --- project slots ---

std::shared_ptr<TKSTask> TKSApp::ActiveTask() const
{
    std::lock_guard lock(m_slotMutex);
    return m_activeTask;
}

std::shared_ptr<TKSTask> TKSApp::SelectedTask() const
{
    std::lock_guard lock(m_slotMutex);
    return m_selectedTask;
}

void TKSApp::ReplaceActiveTask(std::shared_ptr<TKSTask> task)
{
    std::shared_ptr<TKSTask> old;
    {
        std::lock_guard lock(m_slotMutex);
        old = std::exchange(m_activeTask, std::move(task));
    }
    // old is freed here, outside the lock, unless a worker still holds it
    // for the rest of its turn.
}

void TKSApp::LoadActiveTask(const std::string& path)
{
    if (const std::shared_ptr<TKSTask> active = ActiveTask();
        active && (active->FileName == path || active->IsRunning()))
        return;
    ReplaceActiveTask(TKSTask::LoadProject(path));
    PostProjectChanged();
}

void TKSApp::ReloadActiveTask(const std::string& path)
{
    ReplaceActiveTask(TKSTask::LoadProject(path));
    PostProjectChanged();
}

void TKSApp::SelectTask(const std::string& path)
{
    std::shared_ptr<TKSTask> selected = TKSTask::LoadProject(path);
    {
        std::lock_guard lock(m_slotMutex);
        m_selectedTask = std::move(selected);
    }
    const std::shared_ptr<TKSTask> active = ActiveTask();
    if (!active || (!active->IsRunning() && active->FileName != path))
        ReplaceActiveTask(TKSTask::LoadProject(path));
    PostProjectChanged();
}

bool TKSApp::IsActiveTask(const TKSTask* task) const
{
    const std::shared_ptr<TKSTask> active = ActiveTask();
    return active && task && active->FileName == task->FileName;
}

// --- active projects ---

std::string TKSApp::ActiveProjectsPath() const
{
    return ProjectsFolder() + std::string(kActiveProjectsFile);
}

std::vector<std::string> TKSApp::ActiveProjects() const
{
    std::lock_guard lock(m_mutex);
    return m_activeProjects;
}

// Paths compare exactly: file names on this system are case-sensitive.
bool TKSApp::IsActiveProject(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_activeProjects.begin(), m_activeProjects.end(), path) != m_activeProjects.end();
}

void TKSApp::AddActiveProject(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    if (std::find(m_activeProjects.begin(), m_activeProjects.end(), path) == m_activeProjects.end())
        m_activeProjects.push_back(path);
    SaveActiveProjectsLocked();
}

void TKSApp::RemoveActiveProject(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_activeProjects, path);
    SaveActiveProjectsLocked();
}

void TKSApp::TrackActiveProject(const TKSTask& task)
{
    if (task.BelongsInActiveList())
        AddActiveProject(task.FileName);
    else
        RemoveActiveProject(task.FileName);
}

void TKSApp::SaveActiveProjects()
{
    std::lock_guard lock(m_mutex);
    SaveActiveProjectsLocked();
}

// One path per line. (Hidden by an attribute elsewhere; here the name stays
// as other tools know it, and the file lives in the program's own folder.)
void TKSApp::SaveActiveProjectsLocked()
{
    std::string text;
    for (const std::string& path : m_activeProjects)
        text += path + "\r\n";
    SaveTextFileAtomic(m_projectsFolder + std::string(kActiveProjectsFile), text);
}

std::string TKSApp::NextDueProject()
{
    for (std::size_t index = 0;;) {
        std::string path;
        {
            std::lock_guard lock(m_mutex);
            if (index >= m_activeProjects.size())
                return {};
            path = m_activeProjects[index];
        }
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path);
        if (!task) {
            RemoveActiveProject(path);
            continue; // the same index now holds the next entry
        }
        if (task->NextRun.IsZero() || task->NextRun <= EngineNow())
            return path;
        ++index;
    }
}

void TKSApp::ResetStaleProjects()
{
    for (std::size_t index = 0;;) {
        std::string path;
        {
            std::lock_guard lock(m_mutex);
            if (index >= m_activeProjects.size())
                return;
            path = m_activeProjects[index];
        }
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path);
        if (!task) {
            RemoveActiveProject(path);
            continue;
        }
        if (task->Status != TProjectStatus::Scheduled || task->Schedule == kScheduleNow) {
            task->Status = TProjectStatus::Idle;
            task->Schedule.clear();
            try {
                task->SaveProject();
                TrackActiveProject(*task); // leaves the list: the next entry moves into its place
            } catch (const TFileError& error) {
                // A project that cannot be written keeps its place; start-up goes on.
                PostLog(TLogLevel::Warning, std::string("Cannot reset the project: ") + error.what(), path);
            }
        }
        std::lock_guard lock(m_mutex);
        if (index < m_activeProjects.size() && m_activeProjects[index] == path)
            ++index;
    }
}

} // namespace ks
