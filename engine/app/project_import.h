// engine/app/project_import.h — taking a project file from elsewhere (dropped
// on the window, named on the command line) in as a new project of the
// current category: a copy under a name that no project file of the category
// and no site folder uses yet, storing into a site folder of its own.
//
//   auto task = PrepareImportedProject("/media/usb/site.kprj");
//   task->FileName    == ProjectsFolder + LastCategory + "/site(0).kprj"  (site.kprj taken)
//   task->Destination == MyWebsitesFolder + "site(0)/"
//   task->SaveProject();     // once the user confirmed it
//
// The copy starts afresh: its queue stayed with the original (and its
// counters, status, schedule and rename list with it), so it is idle, with
// nothing counted, nothing scheduled and an empty queue. Its addresses,
// template, filters and login come along. Nothing is written here.
#pragma once

#include <memory>
#include <string>

namespace ks {

class TKSTask;

// Null when path is no readable file.
std::unique_ptr<TKSTask> PrepareImportedProject(const std::string& path);

} // namespace ks
