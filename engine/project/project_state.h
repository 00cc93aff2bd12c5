// engine/project/project_state.h — the typed values a project keeps in its
// ".kprj" file: its status (TProjectStatus), how its next run prepares the
// queue (TRunMethod) and which page opens the downloaded site
// (TStartPageType); the text shown for a status; the numbers they are
// stored as.
//
//   task.Status = TProjectStatus::Downloading;
//   ProjectStatusText(TProjectStatus::ProjectComplete) == "方案完成"
//   ProjectStatusText(StoredProjectStatus(6)) == "未知"   // 6 was never a status
//
// The numbers are the file format: each enumerator keeps the number it has
// always been stored as. A number no enumerator names is kept as it is,
// shown as "未知", and written back unchanged.
#pragma once

#include "engine/core/stored_number.h"

#include <string>

namespace ks {

enum class TProjectStatus : int {
    Idle = 0,
    Scheduled = 1,
    Downloading = 2,
    Stopped = 3,
    Incomplete = 4,
    DownloadComplete = 5,
    ProjectComplete = 7,
    Deleted = 8,
};

// How the next start prepares the queue.
enum class TRunMethod : int {
    New = 0,
    Resume = 1,
    Update = 2,
    RecoverErrors = 3,
};

// The page that opens the downloaded site: the first page saved, a page the
// user chose, a simple table of contents (Start.htm), a framed one (only
// recorded).
enum class TStartPageType : int {
    FirstSaved = 0,
    Selected = 1,
    SimpleContents = 2,
    FramedContents = 3,
};

// "取消预定的", "预定的", ... "未知" for a number that names no status.
std::string ProjectStatusText(TProjectStatus status);

// The numbers of the project file's "Status", "Run Method" and "Start Page
// Type" keys. Only the project file (project_file.cpp) converts; the CLI's
// "info" line shows the number too.
constexpr TProjectStatus StoredProjectStatus(int number)
{
    return static_cast<TProjectStatus>(number);
}
constexpr TRunMethod StoredRunMethod(int number)
{
    return static_cast<TRunMethod>(number);
}
constexpr TStartPageType StoredStartPageType(int number)
{
    return static_cast<TStartPageType>(number);
}

} // namespace ks
