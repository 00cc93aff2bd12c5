// engine/app/project_rename.h — giving a node of the projects folder a new
// name: a project (its ".kprj" file together with its ".dwn" queue file) or
// a category folder (with every project in it). Whatever remembered the old
// path follows (project_references.h).
//
//   RenameProjectNode("/p/General/site.kprj", "docs")
//       -> .path == "/p/General/docs.kprj"; site.dwn is now docs.dwn
//   RenameProjectNode("/p/General", "Work")      -> .path == "/p/Work"
//   RenameProjectNode("/p/General/site.kprj", "../x")  -> BadName
//
// Refused while the node is the running project or holds it, when the name
// is empty or could leave the folder ("/", "." or ".."), and when the new
// project file, its queue file or the new folder exists already. Main thread.
#pragma once

#include "engine/app/running_project.h"

#include <string>

namespace ks {

enum class TRenameError { None, Running, BadName, Exists, Failed };

struct TRenameResult {
    TRenameError error = TRenameError::None;
    std::string path; // the node's path afterwards (the old one when refused)
    std::string message; // for the user when refused
};

// A file whose extension is ".kprj" in any letter case.
bool IsProjectFilePath(const std::string& path);

// The path the node gets for the edited text: a project's name gets ".kprj"
// (a text ending in ".kprj" in any case keeps just that one); a folder's
// name is taken as it stands. Empty when the text is no usable name.
std::string RenamedNodePath(const std::string& path, bool isProject, const std::string& text);

TRenameResult RenameProjectNode(const std::string& path, const std::string& text);

} // namespace ks
