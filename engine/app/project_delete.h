// engine/app/project_delete.h — deleting projects and category folders, always
// to the user's trash (freedesktop trash, QFile::moveToTrash), so that a
// delete can be undone. Nothing but a project's own files and its own site
// folder is ever touched:
//
//  - a project goes as its ".dwn" queue file, then its ".kprj" file, and only
//    a project file inside the projects folder;
//  - its site folder goes only when CheckSiteFolder offers it: an existing
//    folder that is not one of the program's or the user's folders (home,
//    documents, the projects, sites, templates and data folders) nor holds
//    one, and that no other project's site folder shares, lies in or holds;
//  - a category folder goes only when no project file is left in it.
//
//   TSiteFolderCheck check = CheckSiteFolder(file, task->Destination);
//   check.offered, check.preTicked (strictly inside the sites folder), check.reason
//   TTrashResult r = TrashProjectFiles(file);     // r.failed lists what stayed, and why
//   MakeRoomForProject(file, askUser).Ok()         // nothing of another project in the way
//
// A missing file or folder is skipped; any other failure is reported in
// the result, never skipped silently, and never turned into a deletion
// that cannot be undone. Nothing below the running project is touched.
// Main thread.
#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

namespace ks {

inline constexpr const char* kDeleteProjectCaption = QT_TRANSLATE_NOOP("ks::EngineTexts", "Kestrow - 删除方案: ");

struct TSiteFolderCheck {
    bool offered = false; // the folder may go with the project
    bool preTicked = false; // and is proposed: strictly inside the sites folder
    std::string reason; // why it is not offered
};

TSiteFolderCheck CheckSiteFolder(const std::string& projectFile, const std::string& destination);

struct TTrashResult {
    std::vector<std::string> failed; // "path: reason", one per node that stayed
    bool Ok() const { return failed.empty(); }
};

// The project's queue file, then its project file; the references to the
// project are dropped once its file is gone.
TTrashResult TrashProjectFiles(const std::string& projectFile);

// Room for a project file about to be written at projectFile: never where
// the running project is; a project already there goes only when
// confirmReplace() agrees, to the trash with its queue file; a queue file
// left there without a project goes too, or the new project would take it
// up as its own.
enum class TRoomForProject { Free, Replaced, Declined, Refused };
struct TRoomResult {
    TRoomForProject room = TRoomForProject::Free;
    std::vector<std::string> failed; // why, when Refused
    bool Ok() const { return room == TRoomForProject::Free || room == TRoomForProject::Replaced; }
};
TRoomResult MakeRoomForProject(const std::string& projectFile, const std::function<bool()>& confirmReplace);
// The project's site folder, when CheckSiteFolder offers it at this moment.
TTrashResult TrashSiteFolder(const std::string& projectFile, const std::string& destination);
// A category folder below the projects folder that holds no project file.
TTrashResult TrashCategoryFolder(const std::string& folder);

// Every project file below folder, in its sub-folders too, sorted.
std::vector<std::string> ProjectFilesBelow(const std::string& folder);

// The site folders of the projects below the projects folder, but the one
// of projectFile (every one when it is empty).
std::vector<std::string> OtherProjectDestinations(const std::string& projectFile = {});

} // namespace ks
