// engine/app/new_project.h — a new project from a start address: the checks,
// the template, the name, the destination and the project file's place, as
// kestrow-cli's "mirror" and the desktop program's "Save web" make it.
//
//   TNewProjectOptions options;
//   options.address = "http://www.example.com/docs/";
//   options.templateName = "这个网页和 2 层";         // or a .ktpl file; empty: the first listed
//   TNewProject made = MakeNewProject(options);
//   if (made.error != TNewProjectError::None) ...   // made.message says why
//   SaveToRunNow(*made.task);                       // saved, listed, "Now"
//
// The name is the one given (reduced to what a file name may hold) or one
// made from the address; a project file of that name in the current
// category is an error (NameTaken), never overwritten.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ks {

class TKSTask;

struct TNewProjectOptions {
    std::string address; // the start address
    std::string templateName; // a template's name (in full or its last part), a file; empty: the first listed
    std::string name; // the project's name; empty: made from the address
    std::optional<int> depth; // overrides the template's (-1: every level)
    std::string destination; // the site folder; empty: the sites folder + name
};

enum class TNewProjectError {
    None,
    BadAddress, // not an http or https address
    UnknownTemplate, // no template of that name
    AmbiguousTemplate, // several templates of that name
    UnusableName, // the name given holds nothing a file name may keep
    NoNameFromAddress, // no name given and none can be made from the address
    NameTaken, // a project file of that name exists: task->FileName names it
};

struct TNewProject {
    TNewProjectError error = TNewProjectError::None;
    std::string message; // for the user, when error is not None
    // The project, not saved; with NameTaken, only its FileName counts.
    std::unique_ptr<TKSTask> task;
};

TNewProject MakeNewProject(const TNewProjectOptions& options);

// The template file wanted names: a file, a listed template's name (in full
// or its last part), or a name below the templates folder. Empty when
// wanted is empty and no template is listed: the rules' defaults. Nothing,
// with the error and its message, when there is no such template or
// several.
std::optional<std::string> FindTemplateFile(const std::string& wanted, TNewProjectError& error, std::string& message);

// A project file from elsewhere (dropped on the window, named on the command
// line) copied into the projects folder's current category: its values
// kept, its name made unique there and among the site folders
// (SuggestProjectName from the file's own name), its destination the sites
// folder's folder of that name, idle. Saved; made.task is the copy. The
// original is only read. BadAddress when the file holds no start address
// (nothing a copy could download).
//
//   ImportProjectFile("/media/usb/site.KPRJ").task->FileName == ".../General/site.kprj"
TNewProject ImportProjectFile(const std::string& path);

// Saved as a new project that is to run now, and listed among the active
// projects, so that it is not lost should the program end before it starts.
// Throws TFileError when the file cannot be written.
void SaveToRunNow(TKSTask& task);

} // namespace ks
