// cli/project_lookup.h — how kestrow-cli names projects and reports errors.
//
//   FindProject("docs", error)          → ".../我的 Kestrow 方案/docs.kprj"
//   FindProject("site.kprj", error)     → that file, made absolute
//   RelativeToProjects(".../方案/work/docs.kprj") == "work/docs"
//   PrintError("no such file")          → stderr "kestrow-cli: no such file"
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ks::cli {

void PrintError(const std::string& message);

// A project file's name as `list` shows it: below the projects folder,
// without the extension.
std::string RelativeToProjects(const std::string& path);

std::vector<std::string> AllProjectFiles();

// A project named on the command line: a ".kprj" file, or a name (with or
// without its category folder) in the projects folder. Nothing, with the
// reason in error, when there is none or several.
std::optional<std::string> FindProject(const std::string& argument, std::string& error);

} // namespace ks::cli
