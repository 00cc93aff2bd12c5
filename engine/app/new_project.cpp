/*
 * Builds a new project from a start address as an unsaved TKSTask, or imports one from a project
 * file. MakeNewProject checks the address, then the template (through FindTemplateFile), then the
 * name, and stops at the first that fails, returning a TNewProject with only the error and
 * message. NameTaken is the exception: the task is still returned so the caller can see which file
 * is in the way. SaveToRunNow is the step that follows a successful MakeNewProject.
 */
#include "engine/app/new_project.h"

#include "engine/app/project_import.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/project_names.h"
#include "engine/app/template_names.h"
#include "engine/project/project.h"

#include <filesystem>
#include <vector>

namespace ks {

namespace {

std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    // A relative destination is made absolute against the working directory, with its "." and ".."
    // parts removed. The error code keeps a failure from throwing.
    const std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
    return IncludeTrailingSlash(path.generic_string());
}

TNewProject Failed(TNewProjectError error, std::string message)
{
    TNewProject made;
    made.error = error;
    made.message = std::move(message);
    return made;
}

// The name given, reduced to what a file name may keep, or one made from
// the address; empty, with the error, when neither gives one.
std::string ProjectNameOf(const TNewProjectOptions& options, const std::string& address, TNewProject& failure)
{
    if (options.name.empty()) {
        std::string name = SuggestProjectNameFromUrl(address, App().MyWebsitesFolder());
        if (name.empty())
            failure = Failed(TNewProjectError::NoNameFromAddress, "no project name can be made from " + address);
        return name;
    }
    std::string name = FilterNameText(options.name, true);
    if (name.empty()) {
        failure = Failed(TNewProjectError::UnusableName, "\"" + options.name + "\" leaves no usable name");
    } else if (name.front() == '.') {
        // The project would be hidden from every listing, "list" and "status" included.
        failure = Failed(TNewProjectError::UnusableName,
            "\"" + options.name + "\" would make a hidden project \"" + name + "\" (a name may not start with \".\")");
        // The empty name is what tells MakeNewProject to stop; the failure is only read after
        // that.
        name.clear();
    }
    return name;
}

void ApplyTemplate(TKSTask& task, const std::string& templateFile)
{
    // Without a template file the rules' defaults apply: pages from the current site, resources
    // from anywhere, and every level.
    if (templateFile.empty()) {
        task.Template.PageLocation = kLocationCurrentSite;
        task.Template.ResourceLocation = kLocationAnywhere;
        task.Template.Depth = kDepthAllLevels;
    } else {
        task.Template.TemplateFile = templateFile;
        task.Template.LoadTemplate();
    }
}

// The project file in the projects folder's current category.
std::string ProjectFileOf(const std::string& name)
{
    const std::string category = App().LastCategory();
    // An empty category puts the file directly in ProjectsFolder. Category "General" and name
    // "docs" give ProjectsFolder + "General/docs" + the extension.
    return App().ProjectsFolder() + (category.empty() ? std::string() : IncludeTrailingSlash(category)) + name
        + std::string(kProjectFileExt);
}

} // namespace

std::optional<std::string> FindTemplateFile(const std::string& wanted, TNewProjectError& error, std::string& message)
{
    const std::vector<std::string> listed = App().Templates();
    // Listed entries read "name=path". In an entry without '=', find gives npos and npos + 1 wraps
    // to 0, so both lambdas return the whole entry.
    const auto pathOf = [](const std::string& entry) { return entry.substr(entry.find('=') + 1); };
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    if (wanted.empty())
        return listed.empty() ? std::string() : pathOf(listed.front());
    if (FileExists(wanted))
        return std::filesystem::absolute(wanted).generic_string();
    // A template answers to its stored name and to its English one.
    const auto namesOf = [&nameOf](const std::string& entry) {
        const std::string stored = nameOf(entry);
        return std::vector<std::string> { stored, EnglishTemplateName(stored) };
    };
    for (const std::string& entry : listed)
        for (const std::string& name : namesOf(entry))
            if (SameText(name, wanted))
                return pathOf(entry);
    std::vector<std::string> matches;
    for (const std::string& entry : listed) {
        for (const std::string& name : namesOf(entry)) {
            // The last part is the text after the final "  - " (4 characters): "Group  - Two
            // levels" answers to "Two levels". The break keeps one entry from being counted twice
            // when both of its names match.
            const std::size_t last = name.rfind("  - ");
            if (SameText(last == std::string::npos ? name : name.substr(last + 4), wanted)) {
                matches.push_back(pathOf(entry));
                break;
            }
        }
    }
    if (matches.size() == 1)
        return matches.front();
    const std::string inFolder = App().TemplatesFolder() + wanted + std::string(kTemplateFileExt);
    // The templates folder is tried only when no listed name matched at all. Several matches stay
    // ambiguous.
    if (matches.empty() && FileExists(inFolder))
        return inFolder;
    error = matches.empty() ? TNewProjectError::UnknownTemplate : TNewProjectError::AmbiguousTemplate;
    message = matches.empty() ? "no template \"" + wanted + "\"" : "\"" + wanted + "\" names several templates";
    return std::nullopt;
}

TNewProject MakeNewProject(const TNewProjectOptions& options)
{
    std::string address = options.address;
    std::string message;
    // The checked copy, not options.address, is what the name and the task's URL are made from.
    if (!ValidateProjectUrl(address, message))
        return Failed(TNewProjectError::BadAddress, message);
    TNewProjectError error = TNewProjectError::None;
    const std::optional<std::string> templateFile = FindTemplateFile(options.templateName, error, message);
    if (!templateFile)
        return Failed(error, message);
    TNewProject made;
    const std::string name = ProjectNameOf(options, address, made);
    // made already holds the failure that ProjectNameOf wrote.
    if (name.empty())
        return made;

    made.task = std::make_unique<TKSTask>();
    TKSTask& task = *made.task;
    task.URL = address;
    ApplyTemplate(task, *templateFile);
    // Applied after the template is loaded, so it wins over the template's depth.
    if (options.depth)
        task.Template.Depth = *options.depth;
    task.Destination
        = options.destination.empty() ? App().MyWebsitesFolder() + name + "/" : AbsoluteFolder(options.destination);
    task.FileName = ProjectFileOf(name);
    // The task is kept with NameTaken, so the caller still has FileName.
    if (FileExists(task.FileName)) {
        made.error = TNewProjectError::NameTaken;
        made.message = "a project named \"" + name + "\" exists already";
    }
    return made;
}

TNewProject ImportProjectFile(const std::string& path)
{
    // The copy starts afresh, as the projects view's import makes it: its
    // queue stayed with the original.
    const std::unique_ptr<TKSTask> task = PrepareImportedProject(path);
    if (!task || task->URL.empty())
        return Failed(TNewProjectError::BadAddress, path + " holds no start address");
    // Saved before it is loaded back, since LoadProject reads the copy from its own FileName.
    task->SaveProject();
    // Read afresh from the copy's own file, so that nothing of it (such as
    // where its queue file lies) still points at the original.
    TNewProject made;
    made.task = TKSTask::LoadProject(task->FileName);
    return made;
}

void SaveToRunNow(TKSTask& task)
{
    // Marked to run now before it is tracked as active.
    task.RunMethod = TRunMethod::New;
    task.ScheduleNow();
    App().TrackActiveProject(task);
}

} // namespace ks
