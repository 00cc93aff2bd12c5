// ui/project_editor/project_move.h — saving an edited project under its
// (possibly new) project file without ever losing it.
//
// A project that changes folder or name is first written whole under the
// new path, with its queue file copied beside it; only then are the old
// project file and queue file removed. A failure on the way leaves the old
// files as they were and the project's FileName unchanged.
//
//   SaveProjectAs(task, projects + "Other/site.kprj");   // throws TFileError
#pragma once

#include <string>

namespace ks {

class TKSTask;

// Saves task as newFile. The queue file that belongs with it afterwards is
// its own: the one of its old file (copied, then the old removed), the one
// it just wrote, or none (the files of a project that newFile replaces go to
// the trash first, with MakeRoomForProject). A newFile that is the old file
// under another spelling is a save in place. The list of active projects follows the new path. Throws
// TFileError, with task.FileName and every file as before, when the new
// files cannot be written.
void SaveProjectAs(TKSTask& task, const std::string& newFile);

} // namespace ks
