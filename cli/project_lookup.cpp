/*
 * Turns a project named on the command line into one project file path, and prints errors to
 * stderr with the program's prefix. FindProject takes an existing file ending in the project
 * extension as it is. Otherwise it compares the argument with each project file below the projects
 * folder, both by the name RelativeToProjects shows and by the bare file name, and returns a path
 * only when exactly one file matches.
 */
#include "cli/project_lookup.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"

#include <cstdio>
#include <filesystem>

namespace ks::cli {

void PrintError(const std::string& message)
{
    std::fprintf(stderr, "kestrow-cli: %s\n", message.c_str());
}

std::string RelativeToProjects(const std::string& path)
{
    std::string shown = path;
    if (StartsText(shown, App().ProjectsFolder()))
        shown.erase(0, App().ProjectsFolder().size());
    if (EndsText(shown, kProjectFileExt))
        shown.resize(shown.size() - kProjectFileExt.size());
    return shown;
}

std::vector<std::string> AllProjectFiles()
{
    return FilesMatching(App().ProjectsFolder(), "*.kprj", true);
}

std::optional<std::string> FindProject(const std::string& argument, std::string& error)
{
    if (EndsText(argument, kProjectFileExt) && FileExists(argument)) {
        std::error_code failure;
        // The error_code overload keeps a failing absolute() from throwing, and lexically_normal
        // drops "." and ".." parts without touching the disk.
        return std::filesystem::absolute(argument, failure).lexically_normal().generic_string();
    }
    std::vector<std::string> matches;
    for (const std::string& file : AllProjectFiles()) {
        const std::string shown = RelativeToProjects(file);
        // The same file name in two category folders matches twice by its bare name, so the error
        // lists both.
        if (shown == argument || FileNameNoExt(ExtractFileName(file)) == argument)
            matches.push_back(file);
    }
    if (matches.size() == 1)
        return matches.front();
    if (matches.empty()) {
        error = "no project \"" + argument + "\" (see 'kestrow-cli list')";
    } else {
        error = "\"" + argument + "\" names several projects:";
        for (const std::string& file : matches)
            error += "\n  " + RelativeToProjects(file);
    }
    return std::nullopt;
}

} // namespace ks::cli
