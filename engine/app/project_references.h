// engine/app/project_references.h — what the program remembers of a project
// by its path: its place in the list of active projects, the last selected
// node and category, and the active and selected project slots. When a node
// of the projects folder is renamed or deleted these must follow it, or the
// scheduler would look for a file that is gone and the slots would save the
// project back under its old name.
//
//   MoveProjectReferences("/p/General/old.kprj", "/p/General/new.kprj");
//   MoveProjectReferences("/p/General", "/p/Work");      // every project below
//   DropProjectReferences("/p/General/gone.kprj");
//
// Main thread. The caller makes sure the project (or no project below the
// folder) runs: a running project's slot is never replaced.
#pragma once

#include <string>

namespace ks {

// Every reference to from, or to a path below the folder from, now names
// the same place below to; the slots that held such a project hold it
// afresh from its new file.
void MoveProjectReferences(const std::string& from, const std::string& to);

// Every reference to path, or to a path below it, is dropped; a slot that
// held such a project is emptied.
void DropProjectReferences(const std::string& path);

} // namespace ks
